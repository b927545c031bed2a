#pragma once

#include <QAbstractButton>

// The choice wheel of the menu rows: a position from 0 to a maximum, each
// position standing for one choice. A click takes it into turning (checked);
// while turning, '+' and '-' (or the mouse wheel) move the position. With
// revertOnFocusOut it returns to the committed position when it loses the
// focus.
class QSelvaneWheel : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneWheel)

public:
    explicit QSelvaneWheel(QWidget* parent = nullptr);
    ~QSelvaneWheel() override;

    // Neither setter repaints nor emits; the caller repaints.
    // A maximum below the position pulls both positions down to it.
    void setMaximum(int maximum);
    // Both the position and the committed position, when 0..maximum.
    void setValue(int value);

    int value() const { return m_value; }
    int committedValue() const { return m_committedValue; }
    int maximum() const { return m_maximum; }

    // On losing the focus, go back to the committed position (written
    // directly by the menu rows).
    bool revertOnFocusOut = false;

signals:
    void valueChanged(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
    int m_committedValue = 0;
    int m_maximum = 0;
};
