#pragma once

#include "QSelvaneMenuBase.h"

#include <QList>
#include <QString>

class QColor;
class QSelvaneMenuItems;
class QSelvaneSwitch;
class QSelvaneWheel;

// One row of a menu page: a title, under it (except for Title rows) the
// value, and for some kinds a control at the right. The kind decides what a
// tap on the texts does (see QSelvaneMenuItems::childClicked): open the
// keyboard, open the choice popup, or hand the row to the menu widget.
//
// A row is created with the page it is meant for as parent; that page
// becomes `page` and is the only one that accepts it. What the user changes
// through the switch or the wheel is reported to the menu widget with
// itemChanged; values set from code report nothing.
class QSelvaneMenuItem : public QSelvaneMenuBase
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuItem)

public:
    enum Kind : int
    {
        Title = 0,
        Value = 1,
        Switch = 2,
        TextEdit = 3,
        PasswordEdit = 4,
        NumberEdit = 5,
        MaskedNumberEdit = 6,
        Choice = 7,
        Submenu = 8,
        Wheel = 9,
        LiveWheel = 10,
        Action = 11
    };

    // One choice; ids need not be unique (lookups take the first match).
    // The kind Choice above hides this name where a value is expected: name
    // the type as `struct QSelvaneMenuItem::Choice`, or use ChoiceList.
    struct Choice
    {
        int id;
        QString text;
    };
    using ChoiceList = QList<struct Choice>;

    QSelvaneMenuItem(int id, int kind, QWidget* parent);
    QSelvaneMenuItem(int id, int index, int kind, QWidget* parent);
    ~QSelvaneMenuItem() override;

    // A disabled row ignores taps on its texts and disables its switch or
    // wheel; its value turns grey. The colour is set even when the state does
    // not change, which undoes a colour given with setValue. Hides
    // QWidget::setDisabled on purpose: the row itself stays enabled.
    void setDisabled(bool disabled);
    bool disabled() const { return m_disabled; }

    // Switch rows only; the menu is not told.
    void setChecked(bool checked);

    // The value text; a Choice row then also follows it with its current
    // choice (setCurrentChoiceText without showing). Nothing for Title rows.
    // An invalid colour keeps the current one.
    void setValue(const QString& text, bool strict = false);
    void setValue(const QString& text, const QColor& colour, bool strict = false);
    void setValue(const QString& text, Qt::GlobalColor colour, bool strict = false);

    // Appends a choice; neither the current choice nor the text changes.
    void addChoice(int id, const QString& text);
    // No choices and no current choice; the value text stays.
    void clearChoices();

    // Makes the first choice with that id (or text) current and returns its
    // index. When none matches: -1 (no current choice, text unchanged) when
    // strict, else the first choice. -1 for a row without choices.
    int setCurrentChoice(int id, bool showText = true, bool strict = false);
    int setCurrentChoiceText(const QString& text, bool showText = true, bool strict = false);

    int currentChoice() const { return m_currentChoice; }
    const ChoiceList& choices() const { return m_choices; }

    QSelvaneMenuItems* const page;
    const int kind;
    // A second key beside id; -1 unless given.
    const int index;

    // Null where the kind has none (see the constructor).
    QLabel* valueLabel = nullptr;
    QLabel* iconLabel = nullptr;
    QSelvaneSwitch* switchButton = nullptr;
    QSelvaneWheel* wheel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void switchClicked();
    void wheelChanged(int value);
    void wheelToggled(bool checked);

private:
    void build();
    void refreshControl();
    void refreshSwitchText();
    int selectChoice(int found, bool showText, bool strict);
    void setValueColour(const QColor& colour);
    void tellMenu();

    bool m_disabled = false;
    int m_currentChoice = -1;
    ChoiceList m_choices;
};
