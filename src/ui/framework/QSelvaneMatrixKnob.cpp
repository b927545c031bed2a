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
    if (value < m_minimum)
        value = m_minimum;
    else if (value >= m_maximum)
        value = m_maximum;
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueChanged(m_value);
}

void QSelvaneMatrixKnob::setMinimum(int minimum)
{
    m_minimum = minimum;
    if (m_value < minimum) {
        m_value = minimum;
        update();
    }
}

void QSelvaneMatrixKnob::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_value > maximum) {
        m_value = maximum;
        update();
    }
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
    qint64 next = m_value;
    if (event->key() == Qt::Key_Plus)
        next += m_step;
    else if (event->key() == Qt::Key_Minus)
        next -= m_step;
    else
        return;
    if (next > m_maximum || next < m_minimum)
        return;
    m_value = int(next);
    update();
    emit valueChanged(m_value);
}

void QSelvaneMatrixKnob::focusOutEvent(QFocusEvent* event)
{
    setChecked(false);
    QAbstractButton::focusOutEvent(event);
}

void QSelvaneMatrixKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen = painter.pen();
    pen.setWidth(4);
    pen.setColor(QSelvaneDial::outlineColour(this, QSelvaneColours::disabled()));
    painter.setPen(pen);
    QSelvaneDial::draw(
        painter, QSelvaneDial::frame(size()),
        QSelvaneDial::angle(qreal(m_value) - m_minimum, qreal(m_maximum) - m_minimum));
}
