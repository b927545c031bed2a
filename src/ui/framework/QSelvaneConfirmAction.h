#pragma once

#include "QSelvanePopup.h"

#include <array>

class QLabel;
class QSelvaneButton;

// A confirmation question: a dark panel with a message, up to three lines of
// "label: value" naming what the action touches, and Cancel and OK.
//
//   auto* ask = new QSelvaneConfirmAction(page);
//   ask->setMessage("Delete file");
//   ask->setLine1("Media", drive);          // lines before setupUi
//   ask->setMode(row);                      // the caller's action number
//   ask->setupUi();
//   ... connect popupClosed, showCentredOver(page)
//
// In the slot, result() 0 means confirmed; mode() gives the number back.
// Texts are shown as plain text: names often come from the device.
class QSelvaneConfirmAction : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneConfirmAction)

public:
    explicit QSelvaneConfirmAction(QWidget* parent = nullptr);
    ~QSelvaneConfirmAction() override;

    // Also changes the message of a popup already built.
    void setMessage(const QString& text);
    QString message() const { return m_message; }
    // Store a line's texts and mark it shown; they count only before setupUi.
    void setLine1(const QString& label, const QString& value) { setLine(1, label, value); }
    void setLine2(const QString& label, const QString& value) { setLine(2, label, value); }
    void setLine3(const QString& label, const QString& value) { setLine(3, label, value); }
    // Lines 1 to 3; any other number does nothing.
    void setLine(int line, const QString& label, const QString& value);
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // Builds the panel from the texts set so far; once, before show().
    void setupUi();
    // 0 confirmed (OK), 1 cancelled.
    int result() const { return QSelvanePopup::result; }

    // Button texts, used by setupUi.
    QString okText = QStringLiteral("OK");
    QString cancelText = QStringLiteral("Cancel");

protected:
    QSelvaneButton* okButton() const { return m_okButton; }
    QSelvaneButton* cancelButton() const { return m_cancelButton; }
    // The label of line 1; null when line 1 was not shown at setupUi.
    QLabel* line1Label() const { return m_line1Label; }

private slots:
    void slot_onClicked_btn_Cancel();
    void slot_onClicked_btn_Ok();

private:
    struct Line
    {
        QString label;
        QString value;
        bool shown = false;
    };

    QSelvaneButton* makeButton(const QString& text, int x, int y, const QFont& font);

    QString m_message;
    std::array<Line, 3> m_lines;
    int m_mode = 0;
    QSelvaneButton* m_okButton = nullptr;
    QSelvaneButton* m_cancelButton = nullptr;
    QLabel* m_line1Label = nullptr;
    QLabel* m_messageLabel = nullptr;
};
