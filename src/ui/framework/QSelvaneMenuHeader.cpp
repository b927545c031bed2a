/*
 * Builds the strip above a menu's pages: a back arrow, a stretching title, and apply and refresh
 * images that start hidden. Each image is a QMyLabel. On release it compares itself with the
 * header's three button pointers and calls the matching menu method. setModified and
 * setRefreshVisible remember their state, so repeated calls cost nothing. setBackVisible only
 * swaps the arrow for a left margin.
 */
#include "QSelvaneMenuHeader.h"

#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneMenuWidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>

namespace {

constexpr int ButtonSize = 80;
constexpr int BackMargin = 4;
constexpr int TitlePixels = 32;
// The gap between the column's line and the title while the arrow is hidden.
constexpr int TitleGap = 10;

} // namespace

QSelvaneMenuHeader::QMyLabel::QMyLabel(QSelvaneMenuHeader* header) : QLabel(header), header(header)
{
    setFixedSize(ButtonSize, ButtonSize);
    setScaledContents(true);
}

QSelvaneMenuHeader::QMyLabel::~QMyLabel() = default;

// The release is accepted before any check, so it does not travel on to the header even when there
// is no menu to call.
void QSelvaneMenuHeader::QMyLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!header || !header->menu)
        return;
    // The label finds its role by comparing pointers with the header's three fields.
    if (this == header->backButton)
        header->menu->back();
    else if (this == header->applyButton)
        header->menu->apply();
    else if (this == header->refreshButton)
        header->menu->refresh();
}

// `menu` is null when the parent is not a QSelvaneMenuWidget, and every image then ignores taps.
QSelvaneMenuHeader::QSelvaneMenuHeader(QWidget* parent)
    : QWidget(parent), menu(qobject_cast<QSelvaneMenuWidget*>(parent))
{
    headerLayout = new QHBoxLayout;
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);

    backButton = new QMyLabel(this);
    backButton->setMargin(BackMargin);
    headerLayout->addWidget(backButton, 0);

    titleLabel = new QLabel(this);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setWordWrap(true);
    // Breadcrumbs hold names of the device's accounts, codecs and the like.
    titleLabel->setTextFormat(Qt::PlainText);
    // The size is taken from the header's own font, not from the label's.
    QFont font = this->font();
    font.setPixelSize(TitlePixels);
    titleLabel->setFont(font);
    QSelvaneColours::setTextColour(titleLabel, QSelvaneColours::accent());
    // Stretch 1 gives the title all the width the three fixed 80-pixel images leave. Hidden images
    // give their room back to the title.
    headerLayout->addWidget(titleLabel, 1);

    applyButton = new QMyLabel(this);
    applyButton->setPixmap(QSelvaneImages::pixmap(QStringLiteral(":/images/check.png")));
    // The image stays hidden until setModified(true) shows it.
    applyButton->hide();
    headerLayout->addWidget(applyButton, 0);

    refreshButton = new QMyLabel(this);
    refreshButton->setPixmap(QSelvaneImages::pixmap(QStringLiteral(":/images/refresh.png")));
    // The image stays hidden until setRefreshVisible(true) shows it.
    refreshButton->hide();
    headerLayout->addWidget(refreshButton, 0);

    setLayout(headerLayout);
}

QSelvaneMenuHeader::~QSelvaneMenuHeader() = default;

void QSelvaneMenuHeader::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    QSelvaneColours::setTextColour(titleLabel,
                                   modified ? QColor(Qt::red) : QSelvaneColours::accent());
    applyButton->setVisible(modified);
}

void QSelvaneMenuHeader::setRefreshVisible(bool visible)
{
    if (visible == m_refreshVisible)
        return;
    m_refreshVisible = visible;
    refreshButton->setVisible(visible);
}

void QSelvaneMenuHeader::setBackVisible(bool visible)
{
    backButton->setVisible(visible);
    // The 10-pixel margin only applies while the arrow's 80-pixel square is gone, so the title
    // does not touch the left edge.
    headerLayout->setContentsMargins(visible ? 0 : TitleGap, 0, 0, 0);
}
