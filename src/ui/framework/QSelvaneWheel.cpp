/*
 * Moves a position between 0 and the maximum and draws it as a dial whose angle comes from the
 * position and the maximum. Wheel turns and '+'/'-' presses move the position, but only while the
 * button is checked, which a click sets through setCheckable. A focus loss unchecks it and, with
 * revertOnFocusOut, restores the committed position, so an uncommitted turn is dropped. Other keys
 * go on through QSelvaneControlKeys.
 */
#include "QSelvaneWheel.h"

#include "QSelvaneControlKeys.h"
#include "QSelvaneDial.h"

#include <QKeyEvent>
#include <QPainter>

QSelvaneWheel::QSelvaneWheel(QWidget* parent) : QAbstractButton(parent)
{
    // Only a click, not Tab, gives the wheel the focus, so the wheel is not entered by moving
    // through the window.
    setFocusPolicy(Qt::ClickFocus);
    setCheckable(true);
}

QSelvaneWheel::~QSelvaneWheel() = default;

void QSelvaneWheel::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (maximum < m_value)
        m_value = m_committedValue = maximum;
    // A committed position beyond the new end could otherwise come back on
    // a focus loss.
    if (maximum < m_committedValue)
        m_committedValue = maximum;
}

void QSelvaneWheel::setValue(int value)
{
    if (value < 0 || value > m_maximum)
        return;
    m_value = m_committedValue = value;
}

void QSelvaneWheel::wheelEvent(QWheelEvent* event)
{
    // The mouse wheel becomes a key event, so it obeys the same checked state and range checks as
    // '+' and '-'.
    QKeyEvent key = QSelvaneControlKeys::wheelKey(event);
    keyPressEvent(&key);
    event->accept();
}

void QSelvaneWheel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isChecked() && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        const int next = key == Qt::Key_Plus ? m_value + 1 : m_value - 1;
        // The bound is tested on the current position. With maximum 5, '+' at 5 and '-' at 0 do
        // nothing, neither repaint nor emit.
        const bool inside = key == Qt::Key_Plus ? m_value < m_maximum : m_value >= 1;
        if (inside) {
            m_value = next;
            update();
            emit valueChanged(m_value);
        }
        return;
    }
    // Other keys, and '+' or '-' while unchecked, are forwarded instead of being handled here.
    QSelvaneControlKeys::forward(event);
}

void QSelvaneWheel::keyReleaseEvent(QKeyEvent* event)
{
    QSelvaneControlKeys::forward(event);
}

void QSelvaneWheel::focusOutEvent(QFocusEvent* event)
{
    if (revertOnFocusOut && m_value != m_committedValue) {
        m_value = m_committedValue;
        update();
    }
    // Turning ends on every focus loss, whether or not the position was reverted.
    setChecked(false);
    QAbstractButton::focusOutEvent(event);
}

void QSelvaneWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QSelvaneDial::setOutlinePen(painter, this, Qt::darkGray);
    QSelvaneDial::draw(painter, QSelvaneDial::frame(size()),
                       QSelvaneDial::angle(m_value, m_maximum));
}
