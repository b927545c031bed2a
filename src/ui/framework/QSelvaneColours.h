#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The colours that the device UI's own widgets share (knobs, meters, handles).
namespace QSelvaneColours {

// A knob, wheel or matrix knob being edited.
inline QColor editing()
{
    return QColor(0, 141, 233);
}
// Scroll and swipe handles, value texts, the current menu entry.
inline QColor accent()
{
    return QColor(0, 162, 232);
}
// Disabled controls, outlines and grooves.
inline QColor disabled()
{
    return QColor(127, 127, 127);
}
// The left and right channels of a knob's routing.
inline QColor leftRouting()
{
    return QColor(80, 255, 0);
}
inline QColor rightRouting()
{
    return QColor(255, 80, 0);
}

// Gives a widget's text (its WindowText role) the colour.
inline void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

} // namespace QSelvaneColours
