/*
 * Paints a status indicator's frame with outline and fill in one colour.
 */
#include "QSelvaneStatusFrame.h"

#include <QPainter>
#include <QWidget>

namespace QSelvane {

void paintStatusFrame(QWidget* widget, int borderWidth, float cornerRadius)
{
    const int pw = borderWidth;
    const int c = pw / 2;
    const QBrush& fill = widget->palette().brush(QPalette::Window);
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(fill.color(), pw));
    painter.setBrush(fill);
    // The pen is centred on the outline, so the rectangle is inset by half the pen: borderWidth 2
    // gives (1, 1, w - 2, h - 2), which keeps the stroke inside the widget.
    const QRect bounds(c, c, widget->width() - pw, widget->height() - pw);
    if (cornerRadius != 0.0f)
        painter.drawRoundedRect(bounds, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    else
        painter.drawRect(bounds);
}

} // namespace QSelvane
