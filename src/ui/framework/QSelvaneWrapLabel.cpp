#include "QSelvaneWrapLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

QTextOption breakingOption(Qt::Alignment alignment)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays out text in lines of width pixels from the top; returns the height.
qreal layOut(QTextLayout& layout, qreal width)
{
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

QSelvaneWrapLabel::QSelvaneWrapLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSelvaneWrapLabel::~QSelvaneWrapLabel() = default;

QSize QSelvaneWrapLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    const int across = margins.left() + margins.right() + 2 * margin();
    const int down = margins.top() + margins.bottom() + 2 * margin();
    return QSize(across, down);
}

bool QSelvaneWrapLabel::wordsFit(int textWidth) const
{
    const QFontMetrics metrics(font());
    const QStringList words = text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        return metrics.horizontalAdvance(word) <= textWidth;
    });
}

int QSelvaneWrapLabel::brokenHeight(int textWidth) const
{
    QTextLayout layout(text(), font());
    layout.setTextOption(breakingOption(alignment()));
    return int(std::ceil(layOut(layout, std::max(1, textWidth))));
}

// QLabel prefers the width of its longest word. A layout that aligns its
// items sizes them at their preferred width and height, so once placed, a
// broken label prefers the width it was given and the height it needs there.
QSize QSelvaneWrapLabel::sizeHint() const
{
    if (!testAttribute(Qt::WA_Resized) || wordsFit(width() - chrome().width()))
        return QLabel::sizeHint();
    return QSize(width(), heightForWidth(width()));
}

// Narrow enough for any place: QLabel's own minimum is the widest word,
// which would push the list wider than its view.
QSize QSelvaneWrapLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QLatin1Char('W')), metrics.height()) + chrome();
}

int QSelvaneWrapLabel::heightForWidth(int width) const
{
    const int textWidth = width - chrome().width();
    if (wordsFit(textWidth))
        return QLabel::heightForWidth(width);
    return brokenHeight(textWidth) + chrome().height();
}

void QSelvaneWrapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() == event->oldSize().width())
        return;
    // The preferred size follows the width while the text is broken, and
    // changes again when it no longer is.
    const bool fitted = wordsFit(event->oldSize().width() - chrome().width());
    const bool fits = wordsFit(event->size().width() - chrome().width());
    if (!fits || fits != fitted)
        updateGeometry();
}

void QSelvaneWrapLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (wordsFit(area.width())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QTextLayout layout(text(), font());
    layout.setTextOption(breakingOption(alignment()));
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    painter.setPen(palette().color(foregroundRole()));
    painter.setClipRect(area);
    layout.draw(&painter, QPointF(area.left(), top));
}
