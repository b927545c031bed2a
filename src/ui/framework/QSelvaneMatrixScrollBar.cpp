/*
 * Paints the whole bar in the disabled colour and, for a non-empty range, an accent handle placed
 * in proportion to the value.
 */
#include "QSelvaneMatrixScrollBar.h"

#include "QSelvaneColours.h"

#include <QPainter>

QSelvaneMatrixScrollBar::QSelvaneMatrixScrollBar(bool vertical, QWidget* parent)
    : QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent), m_vertical(vertical)
{
}

QSelvaneMatrixScrollBar::~QSelvaneMatrixScrollBar() = default;

void QSelvaneMatrixScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QSelvaneColours::disabled());
    // An empty range has no position to show.
    if (maximum() <= minimum())
        return;
    const int length = m_vertical ? height() : width();
    const int handle = length / 5;
    // Computed in 64 bits. Example: length 100 gives a handle of 20, and value 25 in 0..50 starts
    // it at 80*25/50 = 40; at the maximum it starts at 80.
    const int start = int(qint64(length - handle) * (qint64(value()) - minimum()) /
                          (qint64(maximum()) - minimum()));
    if (m_vertical)
        painter.fillRect(0, start, width(), handle, QSelvaneColours::accent());
    else
        painter.fillRect(start, 0, handle, height(), QSelvaneColours::accent());
}
