/*
 * Paints the label's text itself, rotated about the widget's centre, white when enabled and in the
 * disabled colour otherwise.
 */
#include "QSelvaneMatrixLabel.h"

#include "QSelvaneColours.h"

#include <QPainter>
#include <QTextOption>

QSelvaneMatrixLabel::QSelvaneMatrixLabel(float angle, QWidget* parent)
    : QLabel(parent), m_angle(angle)
{
    // The text is painted as it is, never as markup.
    setTextFormat(Qt::PlainText);
}

QSelvaneMatrixLabel::~QSelvaneMatrixLabel() = default;

void QSelvaneMatrixLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QSelvaneColours::disabled());
    if (m_angle != 0.0f) {
        // The pivot is the middle pixel: a 100x30 label turns about (49,14). An angle of 0 skips
        // the transform.
        const int cx = (width() - 1) / 2;
        const int cy = (height() - 1) / 2;
        painter.translate(cx, cy);
        painter.rotate(m_angle);
        painter.translate(-cx, -cy);
    }
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.drawText(QRectF(0, 0, width(), height()), text(), option);
}
