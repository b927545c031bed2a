#pragma once

#include "QSelvaneKnob.h"

// A small fixed drawing of a knob for the audio editor: while key stepping is
// on, each '+' or '-' (or wheel turn) emits valueChanged(+1) or (-1) as a
// relative step; the knob itself never changes. It is created checked and
// stays so when it loses the focus.
class QSelvaneKnobMinimal : public QSelvaneKnob
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneKnobMinimal)

public:
    explicit QSelvaneKnobMinimal(QWidget* parent = nullptr);
    ~QSelvaneKnobMinimal() override;

    void enableKeyStepping() { m_keyStepping = true; }
    void disableKeyStepping() { m_keyStepping = false; }
    bool keyStepping() const { return m_keyStepping; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_keyStepping = false;
};
