/*
 * Lays its scroll bar beside (vertical) or above (horizontal) a QScrollArea and hands that bar to
 * the area as its scroll bar for the one direction, so the bar's value is the scroll position. The
 * bar is disabled and only shows where the view is. Moving the pointer over this frame with a
 * button held steps the bar's value by dragStep instead. Press and release both clear the
 * remembered pointer position.
 */
#include "QSelvaneMatrixScrollArea.h"

#include "QSelvaneDragAxis.h"
#include "QSelvaneMatrixScrollBar.h"
#include "QSelvaneSlideStyle.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>

namespace {

constexpr int BarThickness = 10;

} // namespace

QSelvaneMatrixScrollArea::QSelvaneMatrixScrollArea(bool vertical, QWidget* parent)
    : QFrame(parent), m_vertical(vertical)
{
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(vertical ? Qt::AlignLeft : Qt::AlignTop);

    m_scrollBar = new QSelvaneMatrixScrollBar(vertical, this);
    QSelvaneSlideStyle::install(m_scrollBar);
    if (vertical)
        m_scrollBar->setFixedWidth(BarThickness);
    else
        m_scrollBar->setFixedHeight(BarThickness);
    // It only shows the position; dragging the grid moves it.
    m_scrollBar->setEnabled(false);
    layout->addWidget(m_scrollBar, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setFrameStyle(0);
    if (vertical)
        m_scrollArea->setVerticalScrollBar(m_scrollBar);
    else
        m_scrollArea->setHorizontalScrollBar(m_scrollBar);

    layout->addWidget(m_scrollArea, 1);
    setLayout(layout);
}

QSelvaneMatrixScrollArea::~QSelvaneMatrixScrollArea() = default;

void QSelvaneMatrixScrollArea::setWidget(QWidget* widget)
{
    if (m_scrollArea)
        m_scrollArea->setWidget(widget);
}

QWidget* QSelvaneMatrixScrollArea::widget() const
{
    return m_scrollArea ? m_scrollArea->widget() : nullptr;
}

void QSelvaneMatrixScrollArea::mousePressEvent(QMouseEvent* event)
{
    m_lastX = -1;
    m_lastY = -1;
    event->accept();
}

void QSelvaneMatrixScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    // Release clears the remembered pointer position just as a press does.
    mousePressEvent(event);
}

void QSelvaneMatrixScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // QSelvaneDragAxis is built on the remembered coordinate of the scrolling axis. feed checks
    // the new position against the frame's length, and any result other than Inside ends the
    // event.
    QSelvaneDragAxis axis(m_vertical ? m_lastY : m_lastX);
    const qreal position = m_vertical ? event->localPos().y() : event->localPos().x();
    if (axis.feed(position, m_vertical ? height() : width()) != QSelvaneDragAxis::Inside)
        return;
    if (qAbs(axis.distance()) < dragStep)
        return;
    // One step per event: the grid follows the pointer by whole cells.
    const qint64 step = axis.distance() < 0 ? dragStep : -qint64(dragStep);
    const qint64 target = m_scrollBar->value() + step;
    m_scrollBar->setValue(
        int(qBound<qint64>(m_scrollBar->minimum(), target, m_scrollBar->maximum())));
    axis.follow();
}
