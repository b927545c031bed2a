#pragma once

#include "QSelvanePopup.h"

#include <QTimer>

class QLabel;
class QSelvaneButton;

// The message box of the device UI: a dark 600 x 280 panel with a centred,
// word-wrapped text and up to two buttons, Cancel and OK. It serves as a
// passing notice (write duration before show() and it closes itself) and as a
// question (OK sets result 0; every other way of closing leaves 1).
//
// An open popup can be given a new text: write duration, then setText; a
// different text restarts (duration > 0) or stops (duration 0) the auto-close.
// The text is shown as plain text: it often comes from the device.
class QSelvaneMessage : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMessage)

public:
    // Bits of buttons.
    enum Button : int
    {
        NoButton = 0,
        CancelButton = 1,
        OkButton = 2,
        CancelAndOk = 3
    };

    QSelvaneMessage(const QString& text, int buttons, QWidget* parent = nullptr);
    ~QSelvaneMessage() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    int buttons() const { return m_buttons; }

    // Pending auto-close time in milliseconds, consumed when the timer starts
    // with it (at show() or setText); 0 or less means none.
    int duration = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void timeout();
    void button1Clicked();
    void button2Clicked();

private:
    QSelvaneButton* makeButton(const QString& text);

    const int m_buttons;
    QString m_text;
    QLabel* m_label = nullptr;
    QSelvaneButton* m_cancelButton = nullptr;
    QSelvaneButton* m_okButton = nullptr;
    // Never single-shot: the first time-out closes the popup.
    QTimer m_timer{this};
};
