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

// A disabled drop-down still shows which drive or folder is in use: the
// style's own disabled text is a pale grey that all but vanishes on the light
// field, so the text takes the grey of the other disabled controls instead.
inline void setReadableWhenDisabled(QWidget* widget)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, disabled());
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabled());
    widget->setPalette(pal);
}

} // namespace QSelvaneColours
