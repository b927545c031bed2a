/*
 * A scroll bar that takes no focus and paints only a handle a fifth of its height; the handle's
 * top moves in proportion to the slider value across the range.
 */
#include "QSelvaneSlideScroll.h"

#include "QSelvaneColours.h"

#include <QPainter>
#include <QStyleOptionSlider>

QSelvaneSlideScroll::QSelvaneSlideScroll(QWidget* parent) : QScrollBar(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSelvaneSlideScroll::~QSelvaneSlideScroll() = default;

void QSelvaneSlideScroll::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.eraseRect(rect());
    // An empty range has no position to show.
    if (option.maximum <= option.minimum)
        return;
    const int h = height();
    const int handle = h / 5;
    // With h 100, range 0..200 and value 50, the handle is 20 high and its top is 80 * 50 / 200 =
    // 20.
    const int top = int(qint64(h - handle) * (qint64(option.sliderValue) - option.minimum) /
                        (qint64(option.maximum) - option.minimum));
    painter.fillRect(0, top, width(), handle, QSelvaneColours::accent());
}
