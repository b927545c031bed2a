/*
 * A vertical scroll area whose content widget and top-aligned layout are made in the constructor,
 * with a thin slide scroll bar. The three mouse handlers share m_lastY, which they read and update
 * through QSelvaneDragAxis, and m_clickPending. A press resets both; moves after the first one
 * turn the press into a drag and scroll the bar. A release that still has a click pending hands
 * the child under the pointer to childClicked.
 */
#include "QSelvaneSlideWidget.h"

#include "QSelvaneDragAxis.h"
#include "QSelvaneSlideScroll.h"
#include "QSelvaneSlideStyle.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Pixels a drag must cover before the content follows it; smaller moves add
// up until they reach it.
constexpr int DragThreshold = 10;

} // namespace

QSelvaneSlideWidget::QSelvaneSlideWidget(QWidget* parent)
    : QScrollArea(parent), contentWidget(new QWidget), contentLayout(new QVBoxLayout)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widget takes the viewport's width, so rows never need horizontal scrolling.
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(0);

    auto* bar = new QSelvaneSlideScroll(this);
    QSelvaneSlideStyle::install(bar);
    setVerticalScrollBar(bar);

    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->setAlignment(Qt::AlignTop);
    contentWidget->setLayout(contentLayout);
    setWidget(contentWidget);
}

QSelvaneSlideWidget::~QSelvaneSlideWidget() = default;

void QSelvaneSlideWidget::childClicked(QWidget*) {}

void QSelvaneSlideWidget::mousePressEvent(QMouseEvent* event)
{
    QSelvaneDragAxis(m_lastY).release();
    m_clickPending = true;
    event->accept();
}

void QSelvaneSlideWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QSelvaneDragAxis axis(m_lastY);
    const QSelvaneDragAxis::Move move = axis.feed(event->localPos().y(), height());
    if (move == QSelvaneDragAxis::Anchored)
        return;
    // Any second move, however small or wherever, makes it a drag.
    m_clickPending = false;
    if (move != QSelvaneDragAxis::Inside || qAbs(axis.distance()) < DragThreshold)
        return;
    QScrollBar* bar = verticalScrollBar();
    // With value 100, a drag distance of 15 gives 85, clamped to the bar's range.
    const qint64 target = qint64(bar->value()) - axis.distance();
    bar->setValue(int(qBound<qint64>(bar->minimum(), target, bar->maximum())));
    axis.follow();
}

void QSelvaneSlideWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QSelvaneDragAxis(m_lastY).release();
    event->accept();
    if (!m_clickPending)
        return;
    m_clickPending = false;
    const QPoint at(QSelvaneDragAxis::pixel(event->localPos().x()),
                    QSelvaneDragAxis::pixel(event->localPos().y()));
    // Nothing is reported when childAt finds no widget.
    if (QWidget* child = childAt(at))
        childClicked(child);
}
