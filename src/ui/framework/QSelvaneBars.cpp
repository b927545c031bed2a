#include "QSelvaneBars.h"

#include "QSelvaneColours.h"

#include <QPainter>

namespace {

// Updates a peak may stay behind a quieter level before it starts to fall.
constexpr int PeakHoldUpdates = 10;
// Steps a released peak falls per update.
constexpr int PeakFallSteps = 2;
// Zone sizes in level steps: the yellow zone starts 38 steps above the quiet
// end (-12) and the red zone 9 steps later (-3).
constexpr int GreenSteps = 38;
constexpr int YellowSteps = 9;

} // namespace

QSelvaneBars::QSelvaneBars(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSelvaneBars::~QSelvaneBars() = default;

void QSelvaneBars::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    update();
}

void QSelvaneBars::setStereo(bool stereo)
{
    if (stereo == m_stereo)
        return;
    m_stereo = stereo;
    update();
}

void QSelvaneBars::setLevel(int level, bool force)
{
    if (applyLevel(level, force, m_level1, m_peak1, m_hold1))
        update();
}

void QSelvaneBars::setLevels(int left, int right, bool force)
{
    const bool changed1 = applyLevel(left, force, m_level1, m_peak1, m_hold1);
    const bool changed2 = applyLevel(right, force, m_level2, m_peak2, m_hold2);
    if (changed1 || changed2)
        update();
}

bool QSelvaneBars::applyLevel(int value, bool force, int& level, int& peak, int& hold) const
{
    if (value == level && value == peak && !force)
        return false;
    const int clamped = qBound(0, value, m_range);
    int newPeak = peak;
    if (peak >= clamped || force) {
        hold = 0;
        newPeak = clamped;
    } else if (++hold > PeakHoldUpdates) {
        // The counter stays bounded: the peak falls on every update from here
        // until it reaches the level, which resets the counter.
        newPeak = qMin(peak + PeakFallSteps, m_range);
    }
    if (clamped == level && newPeak == peak)
        return false;
    level = clamped;
    peak = newPeak;
    return true;
}

void QSelvaneBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    if (!isEnabled())
        return;
    const int w = width();
    const int h = height();
    painter.setPen(QPen(QSelvaneColours::disabled(), 1));
    painter.drawRect(0, 0, w - 2, h - 2);

    const int length = m_vertical ? h - 2 : w - 2;
    const int cross1 = 1;
    const int cross2 = m_vertical ? w - 3 : h - 3;
    if (!m_stereo) {
        paintStrip(painter, length, cross1, cross2, m_level1, m_peak1);
        return;
    }
    const int half = (cross2 - cross1 - 1) / 2;
    paintStrip(painter, length, cross1, cross2 - half - 3, m_level1, m_peak1);
    paintStrip(painter, length, cross1 + half + 3, cross2, m_level2, m_peak2);
}

// One channel's strip: pixels along the meter are counted from 1 at its
// origin (the left edge of a horizontal meter, the bottom of a vertical one);
// across, the strip covers cross1 to one pixel past cross2.
void QSelvaneBars::paintStrip(QPainter& painter, int length, int cross1, int cross2, int level,
                              int peak) const
{
    if (length <= 0 || cross2 < cross1)
        return;
    const int bottom = height() - 1;
    const int thickness = cross2 - cross1 + 2;
    const auto fill = [&](int first, int count, const QColor& colour) {
        if (count <= 0)
            return;
        if (m_vertical)
            painter.fillRect(cross1, bottom - (first + count - 1), thickness, count, colour);
        else
            painter.fillRect(first, cross1, count, thickness, colour);
    };

    const int r = m_range;
    const int bar = length * (r - level) / r;
    const int peakAt = length * (r - peak) / r;
    const int green = length * GreenSteps / r;
    const int yellow = length * YellowSteps / r;
    const int red = length - green - yellow;

    fill(green + 1, 1, QSelvaneColours::disabled());
    fill(green + yellow + 1, 1, QSelvaneColours::disabled());

    const int greenPart = qMin(bar, green);
    const int yellowPart = qMin(bar - greenPart, yellow);
    const int redPart = qMin(bar - greenPart - yellowPart, red);
    fill(1, greenPart, Qt::green);
    fill(green + 1, yellowPart, Qt::yellow);
    fill(green + yellow + 1, redPart, Qt::red);

    if (peakAt > bar && peakAt > 3) {
        const int zoneAt = peakAt - 4;
        const QColor colour = zoneAt < green            ? QColor(Qt::green)
                              : zoneAt < green + yellow ? QColor(Qt::yellow)
                                                        : QColor(Qt::red);
        fill(peakAt - 3, 4, colour);
    }
}
