/*
 * Draws a fixed knob that always shows "0" with the dial at its start. While key stepping is
 * enabled, '+' and '-' presses become relative valueChanged(+1) or (-1) signals. Its own value
 * stays 0, and every other key goes on to QSelvaneControlKeys::forward.
 */
#include "QSelvaneKnobMinimal.h"

#include "QSelvaneControlKeys.h"
#include "QSelvaneDial.h"

#include <QKeyEvent>
#include <QPainter>

#include <limits>

QSelvaneKnobMinimal::QSelvaneKnobMinimal(QWidget* parent) : QSelvaneKnob(false, parent)
{
    // The widest int range, so the base knob never clamps or pulls the value.
    setMinimumText(std::numeric_limits<int>::min(), QStringLiteral("m"));
    setMaximumText(std::numeric_limits<int>::max(), QStringLiteral("M"));
    setStep(1);
    setValue(0);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    setChecked(true);
}

QSelvaneKnobMinimal::~QSelvaneKnobMinimal() = default;

void QSelvaneKnobMinimal::keyPressEvent(QKeyEvent* event)
{
    // Emitted directly, bypassing setValue, so the knob's value never moves.
    if (m_keyStepping && event->key() == Qt::Key_Plus) {
        emit valueChanged(1);
        return;
    }
    if (m_keyStepping && event->key() == Qt::Key_Minus) {
        emit valueChanged(-1);
        return;
    }
    QSelvaneControlKeys::forward(event);
}

void QSelvaneKnobMinimal::focusOutEvent(QFocusEvent* event)
{
    // Unlike the knob it stands for, it stays checked.
    QAbstractButton::focusOutEvent(event);
}

void QSelvaneKnobMinimal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 4));
    const QRect frame = QSelvaneDial::frame(size());
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("0"));
    QSelvaneDial::draw(painter, frame, qreal(0));
}
