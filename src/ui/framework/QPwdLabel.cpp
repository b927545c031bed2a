/*
 * Paints the label as one star per text character, in the label's font, colour and alignment.
 */
#include "QPwdLabel.h"

#include <QPainter>

QPwdLabel::~QPwdLabel() = default;

void QPwdLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRect(0, 0, width(), height()), int(alignment()),
                     QString(text().size(), QLatin1Char('*')));
}
