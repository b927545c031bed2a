/*
 * Paints a white, antialiased triangle chosen by the direction given at construction. Its tip
 * touches the middle of one edge and its base spans the opposite edge.
 */
#include "QSelvaneMatrixArrow.h"

#include <QPainter>
#include <QPolygon>

QSelvaneMatrixArrow::QSelvaneMatrixArrow(int direction, QWidget* parent)
    : QWidget(parent), m_direction(direction)
{
}

QSelvaneMatrixArrow::~QSelvaneMatrixArrow() = default;

void QSelvaneMatrixArrow::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPolygon triangle;
    switch (m_direction) {
    case 0:
        triangle << QPoint(w, 0) << QPoint(0, h / 2) << QPoint(w, h);
        break;
    case 1:
        triangle << QPoint(0, 0) << QPoint(w, h / 2) << QPoint(0, h);
        break;
    case 2:
        // Up: for a 20x10 widget the points are (0,10), (10,0) and (20,10).
        triangle << QPoint(0, h) << QPoint(w / 2, 0) << QPoint(w, h);
        break;
    case 3:
        triangle << QPoint(0, 0) << QPoint(w / 2, h) << QPoint(w, 0);
        break;
    // An unknown direction returns before a painter is opened.
    default:
        return;
    }
    QPainter painter(this);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::white, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPolygon(triangle, Qt::OddEvenFill);
}
