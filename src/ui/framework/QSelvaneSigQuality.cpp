/*
 * A fixed 29 by 23 indicator. setState clamps and stores the state and bar count, and repaints
 * only when one of them changed. paintEvent draws five black bases, then either a red "SIM" or
 * "PIN" label or the filled bars in black or red.
 */
#include "QSelvaneSigQuality.h"

#include <QPainter>

namespace {

constexpr int MaxBars = 5;
// Bar n (from 1) spans x = 6 (n - 1) to 6 (n - 1) + 4 and rises from y 17
// to barTops[n - 1]; every bar stands on a base at y 19 to 22.
const int barTops[MaxBars] = {12, 9, 6, 3, 0};

} // namespace

QSelvaneSigQuality::QSelvaneSigQuality(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Five bars six pixels apart end at x 28, and the bases end at y 22, hence 29 by 23.
    setFixedSize(29, 23);
    QFont text = font();
    text.setPixelSize(16);
    setFont(text);
}

QSelvaneSigQuality::~QSelvaneSigQuality() = default;

void QSelvaneSigQuality::setState(int state, int bars)
{
    if (bars != m_barCount)
        bars = qBound(0, bars, MaxBars);
    if (state == m_signalState && bars == m_barCount)
        return;
    m_signalState = state;
    m_barCount = bars;
    update();
}

void QSelvaneSigQuality::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    for (int n = 0; n < MaxBars; ++n)
        painter.fillRect(6 * n, 19, 5, 4, Qt::black);

    if (m_signalState == 4 || m_signalState == 5 || m_signalState == 6) {
        painter.setPen(Qt::red);
        painter.drawText(QRect(0, 0, 29, 18), Qt::AlignCenter,
                         m_signalState == 4 ? QStringLiteral("SIM") : QStringLiteral("PIN"));
        return;
    }
    const QColor colour = m_signalState == 0 ? QColor(Qt::black) : QColor(Qt::red);
    // Bar 3 (n 2) fills x 12 to 16 and y 6 to 17, because QRect's corner points are inclusive.
    for (int n = 0; n < m_barCount; ++n)
        painter.fillRect(QRect(QPoint(6 * n, barTops[n]), QPoint(6 * n + 4, 17)), colour);
}
