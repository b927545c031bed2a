#include "QSelvaneToolbar.h"

#include "QSelvaneColours.h"
#include "QSelvaneDragAxis.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Pixels a drag must exceed, from where it was first seen, to switch the
// handle on or off.
constexpr int SwitchDistance = 9;

} // namespace

QSelvaneToolbar::QSelvaneToolbar(bool leftSide, QWidget* parent)
    : QFrame(parent), m_leftSide(leftSide)
{
}

QSelvaneToolbar::~QSelvaneToolbar() = default;

void QSelvaneToolbar::mousePressEvent(QMouseEvent* event)
{
    QSelvaneDragAxis(m_startX).release();
    event->accept();
}

void QSelvaneToolbar::mouseReleaseEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void QSelvaneToolbar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QSelvaneDragAxis axis(m_startX);
    if (axis.feed(event->localPos().x(), width()) != QSelvaneDragAxis::Inside)
        return;
    // The start stays where the drag was first seen, so small wobbles around
    // it never flip the handle.
    const int inwards = m_leftSide ? axis.distance() : -axis.distance();
    bool active = m_active;
    if (inwards > SwitchDistance)
        active = true;
    else if (inwards < -SwitchDistance)
        active = false;
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void QSelvaneToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = QSelvaneColours::accent();
    const int w = width();
    const int h = height();
    if (m_active) {
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect(0, 0, w, h), 15, 15);
        return;
    }
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    const int top = h / 8;
    const int grip = h * 6 / 8 - h / 8;
    painter.drawRoundedRect(QRect(m_leftSide ? 0 : w - 13, top, 12, grip), 5, 5);
}
