#pragma once

#include "QSelvanePopup.h"

#include <QLabel>
#include <QLineEdit>

#include <array>

class QSelvaneButton;

// The on-screen keyboard of the device UI: a 960 x 455 popup with a prompt
// (label), the text being edited (lineEdit) and 32 touch keys whose texts come
// from five layouts: a numeric pad and four pages of a full keyboard (lower
// case, upper case, two pages of digits and symbols). A keyboard built as the
// numeric pad (fullKeyboard 0) turns into the full keyboard on its "Abc" key.
//
// The caller sets label's text, lineEdit's text and, for passwords,
// lineEdit.setEchoMode(QLineEdit::Password) before show(); in its popupClosed
// slot it reads lineEdit.text() when result is 0 (OK).
class QSelvaneVirtual : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneVirtual)

public:
    // The field of the keyboard; a plain QLineEdit of its own name.
    class QMyLineEdit : public QLineEdit
    {
    public:
        using QLineEdit::QLineEdit;
    };

    static constexpr int KeyCount = 32;
    // The layouts of selectLayout; a numeric keyboard ignores the number.
    enum Layout : int
    {
        LowerCase = 0,
        UpperCase = 1,
        Symbols1 = 2,
        Symbols2 = 3
    };
    // Keys with a function rather than a character.
    enum FunctionKey : int
    {
        KeyShift = 26,
        KeyBackspace = 27,
        KeyCancel = 28,
        KeyMode = 29,
        KeySpace = 30,
        KeyOk = 31
    };

    QSelvaneVirtual(int fullKeyboard, QWidget* parent = nullptr);
    ~QSelvaneVirtual() override;

    void selectLayout(int layout);

    int fullKeyboard() const { return m_fullKeyboard; }
    int currentLayout() const { return m_currentLayout; }
    // Key index (0..31), never null for a valid index.
    QSelvaneButton* key(int index) const;

    QLabel label{this};
    QMyLineEdit lineEdit{this};

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void buttonClicked();

private:
    void switchToFullKeyboard();

    int m_fullKeyboard;
    int m_currentLayout = LowerCase;
    std::array<QSelvaneButton*, KeyCount> m_keys{};
};
