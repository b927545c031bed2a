/*
 * Paints a flat filled button from the palette's Window and WindowText colours; the base class
 * supplies the clicks, the text and the icon.
 */
#include "QSelvaneButton.h"

#include <QPainter>

QSelvaneButton::QSelvaneButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSelvaneButton::~QSelvaneButton() = default;

void QSelvaneButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int pw = borderWidth;
    // The pen is centred on the rectangle's edge, so the shape is inset by half the pen width:
    // with width 4 the rectangle is (2, 2, w - 4, h - 4) and the stroke reaches the widget's edges
    // exactly.
    const int c = pw / 2;
    // palette() carries the widget's current colour group, so a disabled
    // button takes the Disabled colours.
    const QPalette& pal = palette();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = painter.pen();
    pen.setWidth(pw);
    pen.setColor(pal.color(QPalette::Window));
    painter.setPen(pen);
    painter.setBrush(pal.brush(QPalette::Window));
    if (cornerRadius != 0.0f)
        painter.drawRoundedRect(QRectF(c, c, w - pw, h - pw), cornerRadius, cornerRadius,
                                Qt::AbsoluteSize);
    else
        painter.drawRect(QRect(c, c, w - pw, h - pw));

    // The icon and the text stay inside the outline.
    const QRect inner(pw, pw, w - 2 * pw, h - 2 * pw);
    if (!icon().isNull())
        icon().paint(&painter, inner, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!text().isEmpty()) {
        painter.setPen(QPen(pal.color(QPalette::WindowText), 1));
        painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
}
