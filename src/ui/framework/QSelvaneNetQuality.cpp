/*
 * Paints a signal-quality meter: a bar across the top, six stacked segments lit by threshold or a
 * question mark when the quality is unknown, and a triangle at the bottom. Both setters repaint
 * only when their value actually changes.
 */
#include "QSelvaneNetQuality.h"

#include <QPainter>

namespace {

// Each segment's top row and the quality it needs to exceed to light up,
// from the top (best) down; the thresholds step by 15.
struct Segment
{
    int top;
    int above;
};
// A segment is lit when quality is strictly above its threshold: 60 lights the lower four, 85
// lights all six, and 9 or less lights none.
const Segment segments[] = {{6, 84}, {14, 69}, {22, 54}, {30, 39}, {38, 24}, {46, 9}};

} // namespace

QSelvaneNetQuality::QSelvaneNetQuality(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Declared opaque because paintEvent erases the whole rectangle before drawing anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(19, 64);
    QFont mark = font();
    mark.setPixelSize(18);
    setFont(mark);
}

QSelvaneNetQuality::~QSelvaneNetQuality() = default;

void QSelvaneNetQuality::setQuality(int quality)
{
    // 150 is stored as 100 and -5 as -1; the comparison is with the clamped value, so 150 after
    // 100 does not repaint.
    quality = qBound(-1, quality, 100);
    if (quality == m_quality)
        return;
    m_quality = quality;
    update();
}

void QSelvaneNetQuality::setArrowDown(int arrowDown)
{
    if (arrowDown == m_arrowDown)
        return;
    m_arrowDown = arrowDown;
    update();
}

void QSelvaneNetQuality::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    const QColor colour = isEnabled() ? QColor(Qt::white) : QColor(80, 80, 80);
    painter.setBrush(colour);
    painter.setPen(colour);

    // QRect between two points includes both corners, so the top bar is 19 x 4 pixels.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(18, 3)), colour);
    if (m_quality < 0) {
        painter.drawText(QRect(0, 0, 19, 54), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        for (const Segment& segment : segments)
            if (m_quality > segment.above)
                painter.fillRect(0, segment.top, 19, 6, colour);
    }

    static const QPoint up[] = {{1, 63}, {17, 63}, {9, 55}};
    static const QPoint down[] = {{1, 55}, {17, 55}, {9, 63}};
    // The triangle fills rows 55 to 63, below the lowest segment, which ends at row 51.
    painter.drawPolygon(m_arrowDown == 0 ? up : down, 3);
}
