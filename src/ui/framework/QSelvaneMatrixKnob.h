#pragma once

#include "QSelvaneKnobRange.h"

#include <QAbstractButton>

// The small gain knob of the routing matrix: a plain dial without text.
// While checked, '+' and '-' (or the mouse wheel) step its value within the
// range; it passes no key on to the device window.
class QSelvaneMatrixKnob : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMatrixKnob)

public:
    explicit QSelvaneMatrixKnob(QWidget* parent = nullptr);
    ~QSelvaneMatrixKnob() override;

    // Clamped into the range; emits valueChanged when the value changes.
    void setValue(int value);
    // Move the value into the new range without valueChanged.
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    int value() const { return m_range.value; }
    int step() const { return m_step; }
    int minimum() const { return m_range.minimum; }
    int maximum() const { return m_range.maximum; }

    // For the owning page (matrix input and output); never read here.
    int index = 0;
    int input = -1;
    int output = -1;

signals:
    void valueChanged(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSelvaneKnobRange m_range;
    const int m_step = 1;
};
