/*
 * Draws the status-bar battery as a fixed 24 by 38 pixel widget: a terminal cap, an outline and a
 * fill chosen from the clamped level and the state number. setLevel and setBatteryState store
 * their value and repaint only when it changes, and paintEvent reads both fields together to pick
 * the colours.
 */
#include "QSelvaneBattery.h"

#include <QPainter>

#include <iterator>

namespace {

// At or below this charge the battery is drawn red.
constexpr int LowLevel = 20;
// Above this charge the fill is green; between the two, orange.
constexpr int GoodLevel = 40;
// Height in pixels of a full charge fill.
constexpr int FillHeight = 27;

} // namespace

QSelvaneBattery::QSelvaneBattery(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // The paint event covers every pixel of the widget, so it erases the whole rect first; without
    // that, an older, taller fill would show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(24, 38);
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
}

QSelvaneBattery::~QSelvaneBattery() = default;

void QSelvaneBattery::setLevel(int level)
{
    level = qBound(0, level, 100);
    if (level == m_level)
        return;
    m_level = level;
    update();
}

void QSelvaneBattery::setBatteryState(int state)
{
    if (state == m_batteryState)
        return;
    m_batteryState = state;
    update();
}

void QSelvaneBattery::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    const bool low = m_level <= LowLevel;
    // A low charge turns the cap and outline red in every state, even when the battery is full.
    const QColor colour = low                   ? QColor(Qt::red)
                          : m_batteryState == 3 ? QColor(0, 146, 64)
                                                : QColor(Qt::black);
    painter.setPen(QPen(colour, 2));
    painter.fillRect(5, 0, 14, 5, colour);
    painter.drawRect(1, 6, 22, 31);

    if (m_batteryState == 3) {
        painter.fillRect(3, 8, 18, 27, colour);
    } else if (m_batteryState != 0) {
        // At 50 % the fill is 50 * 27 / 100 = 13 rows, from y 22 down to y 34 inclusive.
        const int fill = m_level * FillHeight / 100;
        const QColor charge = low                   ? QColor(Qt::red)
                              : m_level > GoodLevel ? QColor(Qt::green)
                                                    : QColor(255, 127, 39);
        painter.fillRect(QRect(QPoint(3, 35 - fill), QPoint(20, 34)), charge);
    }

    if (m_batteryState == 2) {
        // The bolt is painted over the level fill.
        static const QPoint bolt[] = {{19, 9}, {4, 24}, {13, 24}, {5, 35}, {20, 20}, {13, 20}};
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawPolygon(bolt, int(std::size(bolt)), Qt::OddEvenFill);
    }
}
