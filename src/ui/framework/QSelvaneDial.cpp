/*
 * Geometry, colour and drawing helpers for the dial controls; the knob's paint event calls
 * setOutlinePen, frame and draw in that order.
 */
#include "QSelvaneDial.h"

#include "QSelvaneColours.h"

#include <QAbstractButton>
#include <QPainter>

namespace QSelvaneDial {

QRect frame(const QSize& size)
{
    // The frame is inset 7 pixels on each side: a 100 by 100 control gives QRect(7, 7, 86, 86).
    return QRect(7, 7, size.width() - 14, size.height() - 14);
}

std::optional<qreal> angle(qreal offset, qreal span)
{
    // The negated test also rejects a NaN span.
    if (!(span > 0))
        return std::nullopt;
    // An offset of 0 gives 30 degrees, half the span gives 180, and the full span gives 330.
    return offset / span * 300.0 + 30.0;
}

QColor outlineColour(const QAbstractButton* control, const QColor& disabledColour)
{
    if (!control->isEnabled())
        return disabledColour;
    if (control->hasFocus() && control->isChecked())
        return QSelvaneColours::editing();
    return control->palette().color(QPalette::WindowText);
}

QPen setOutlinePen(QPainter& painter, const QAbstractButton* control, const QColor& disabledColour)
{
    QPen pen = painter.pen();
    pen.setWidth(4);
    pen.setColor(outlineColour(control, disabledColour));
    painter.setPen(pen);
    return pen;
}

void draw(QPainter& painter, const QRect& frame, std::optional<qreal> angle)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(frame);
    if (!angle)
        return;
    const int radius = frame.height() / 2;
    // save and restore keep the translation and rotation out of the caller's later drawing.
    painter.save();
    painter.translate(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
    painter.rotate(*angle);
    painter.drawLine(0, radius - 5, 0, radius + 5);
    painter.restore();
}

} // namespace QSelvaneDial
