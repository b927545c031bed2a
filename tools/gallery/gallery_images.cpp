// The image bundle: every image at its natural size with its name, on the
// device's black and on mid-grey (where the transparent ground and the dark
// images of the status bar show), and the button and label sizes the pages
// scale them to.

#include "Gallery.h"

#include <QDirIterator>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

struct Tile
{
    QString name;
    QPixmap pixmap;
    QRect cell;
};

std::vector<Tile> bundleImages()
{
    std::vector<Tile> tiles;
    QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.png")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        tiles.push_back(Tile{it.fileName().chopped(4), QPixmap(path), QRect()});
    }
    std::sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return tiles;
}

// How an image is shown: at its own size, inside a button of a given size (a
// QIcon only shrinks), or stretched into a label (scaled contents).
enum class Fit
{
    Natural,
    Button,
    Label
};

class ImageSheet : public QWidget
{
public:
    ImageSheet(const QColor& background, Fit fit, const QSize& box)
        : m_background(background), m_fit(fit), m_box(box), m_tiles(bundleImages())
    {
        const int width = 1280, margin = 12, labelHeight = 18;
        int x = margin, y = margin, rowHeight = 0;
        for (Tile& tile : m_tiles) {
            const QSize shown = m_fit == Fit::Natural ? tile.pixmap.size() : m_box;
            const QSize cell(std::max(shown.width(), 120) + 10, shown.height() + labelHeight + 10);
            if (x + cell.width() > width - margin) {
                x = margin;
                y += rowHeight;
                rowHeight = 0;
            }
            tile.cell = QRect(QPoint(x, y), cell);
            x += cell.width();
            rowHeight = std::max(rowHeight, cell.height());
        }
        setFixedSize(width, y + rowHeight + margin);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        painter.setFont(font);
        const bool dark = m_background.lightness() < 64;
        for (const Tile& tile : m_tiles) {
            const QSize shown = m_fit == Fit::Natural ? tile.pixmap.size() : m_box;
            const QRect target(tile.cell.left() + (tile.cell.width() - shown.width()) / 2,
                               tile.cell.top() + 4, shown.width(), shown.height());
            // The image's own bounds, faintly, to judge centring and margins.
            painter.setPen(QColor(dark ? 60 : 100, dark ? 60 : 100, dark ? 60 : 100));
            painter.drawRect(target.adjusted(-1, -1, 0, 0));
            if (m_fit == Fit::Label)
                painter.drawPixmap(target, tile.pixmap.scaled(shown, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation));
            else if (m_fit == Fit::Button)
                QIcon(tile.pixmap).paint(&painter, target);
            else
                painter.drawPixmap(target.topLeft(), tile.pixmap);
            painter.setPen(dark ? QColor(200, 200, 200) : Qt::black);
            painter.drawText(QRect(tile.cell.left(), target.bottom() + 3, tile.cell.width(), 16),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("%1 %2x%3")
                                 .arg(tile.name)
                                 .arg(tile.pixmap.width())
                                 .arg(tile.pixmap.height()));
        }
    }

private:
    QColor m_background;
    Fit m_fit;
    QSize m_box;
    std::vector<Tile> m_tiles;
};

} // namespace

GALLERY_SCREEN(imagesOnBlack, "images-on-black")
{
    Q_UNUSED(context);
    return new ImageSheet(Qt::black, Fit::Natural, QSize());
}

GALLERY_SCREEN(imagesOnGrey, "images-on-grey")
{
    Q_UNUSED(context);
    return new ImageSheet(QColor(127, 127, 127), Fit::Natural, QSize());
}

// The 60 x 60 buttons of the folder and recording pages (58 x 58 inside the
// border), where the larger images shrink.
GALLERY_SCREEN(imagesInSmallButtons, "images-in-58px-buttons")
{
    Q_UNUSED(context);
    return new ImageSheet(Qt::black, Fit::Button, QSize(58, 58));
}

// The settings menu's entry labels (80 x 80, margin 5) stretch their image.
GALLERY_SCREEN(imagesInMenuLabels, "images-in-70px-labels")
{
    Q_UNUSED(context);
    return new ImageSheet(Qt::black, Fit::Label, QSize(70, 70));
}
