/*
 * A checkable dial button: a click toggles it checked, and only while it is checked do '+' and '-'
 * move its value by one step through the range object. Wheel turns become the same key events and
 * are fed through keyPressEvent. Losing focus unchecks it. Setters and key steps repaint only when
 * the range reports a change, and only value changes emit valueChanged.
 */
#include "QSelvaneMatrixKnob.h"

#include "QSelvaneColours.h"
#include "QSelvaneControlKeys.h"
#include "QSelvaneDial.h"

#include <QKeyEvent>
#include <QPainter>

QSelvaneMatrixKnob::QSelvaneMatrixKnob(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setCheckable(true);
}

QSelvaneMatrixKnob::~QSelvaneMatrixKnob() = default;

void QSelvaneMatrixKnob::setValue(int value)
{
    if (!m_range.setValue(value))
        return;
    update();
    emit valueChanged(m_range.value);
}

void QSelvaneMatrixKnob::setMinimum(int minimum)
{
    if (m_range.setMinimum(minimum))
        update();
}

void QSelvaneMatrixKnob::setMaximum(int maximum)
{
    if (m_range.setMaximum(maximum))
        update();
}

void QSelvaneMatrixKnob::wheelEvent(QWheelEvent* event)
{
    QKeyEvent key = QSelvaneControlKeys::wheelKey(event);
    keyPressEvent(&key);
    event->accept();
}

void QSelvaneMatrixKnob::keyPressEvent(QKeyEvent* event)
{
    // Every key is used up here: the grid's knobs never type into the window.
    event->accept();
    if (!isChecked())
        return;
    // The delta is built in 64 bits; the range's step reports whether the value actually moved.
    qint64 delta = 0;
    if (event->key() == Qt::Key_Plus)
        delta = m_step;
    else if (event->key() == Qt::Key_Minus)
        delta = -qint64(m_step);
    else
        return;
    if (!m_range.step(delta))
        return;
    update();
    emit valueChanged(m_range.value);
}

void QSelvaneMatrixKnob::focusOutEvent(QFocusEvent* event)
{
    setChecked(false);
    QAbstractButton::focusOutEvent(event);
}

void QSelvaneMatrixKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QSelvaneDial::setOutlinePen(painter, this, QSelvaneColours::disabled());
    QSelvaneDial::draw(painter, QSelvaneDial::frame(size()), m_range.angle());
}
