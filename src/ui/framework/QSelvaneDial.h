#pragma once

#include <QColor>
#include <QPen>
#include <QRect>

#include <optional>

class QAbstractButton;
class QPainter;

// The round dial that the knobs, the choice wheel and the matrix knob draw:
// a circle and a pointer that turns clockwise from 30 degrees past straight
// down (the start of the range) to 330 degrees (its end).
namespace QSelvaneDial {

// The circle's square inside a control of the given size.
QRect frame(const QSize& size);

// The pointer angle for offset within a range span wide; nothing when the
// range is empty (or inverted), since no position can be shown on it.
std::optional<qreal> angle(qreal offset, qreal span);

// The outline colour of a dial control: disabledColour when disabled, the
// editing colour while it has the focus and is checked, else the palette's
// WindowText colour.
QColor outlineColour(const QAbstractButton* control, const QColor& disabledColour);

// Gives the painter's pen the dial's 4-pixel width and the outline colour of
// control; returns the pen.
QPen setOutlinePen(QPainter& painter, const QAbstractButton* control, const QColor& disabledColour);

// The circle in frame and, when there is an angle, the pointer, which crosses
// the outline by 5 pixels either way. Uses the painter's pen; turns
// antialiasing on.
void draw(QPainter& painter, const QRect& frame, std::optional<qreal> angle);

} // namespace QSelvaneDial
