// Menu rows and row pages: how each kind of row is built, what a tap on it
// does (keyboard, choice popup or the menu's itemActivated), how confirmed
// popups, switches and wheels change the row and reach itemChanged, and how
// the page finds its rows.
#include "RecordingMenu.h"
#include "PopupHelper.h"
#include "QPwdLabel.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWheel.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// These are the expected palette colours: accent for enabled value text, grey for disabled text.
const QColor accent(0, 162, 232);
const QColor grey(127, 127, 127);

// Label colours are read from the palette's WindowText role rather than from painted pixels.
QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A row class of the settings page's kind: a plain subclass without a
// meta-object of its own still counts as a menu row.
class PlainRow : public QSelvaneMenuItem
{
public:
    using QSelvaneMenuItem::QSelvaneMenuItem;
};

// Bundles the recording menu with its shown page. open must succeed before choiceRow or page are
// used, because page stays null until then.
struct MenuOnPage
{
    RecordingMenu menu;
    QSelvaneMenuItems* page = nullptr;

    // The Audio menu's empty page, shown.
    bool open()
    {
        // Selects the Audio entry and shows the menu; if either step fails, no page is taken.
        if (!menu.selectEntryById(RecordingMenu::Audio, -1) || !menu.showExposed())
            return false;
        page = menu.currentPage();
        // Calls made while opening are dropped, so each test compares only the calls its own
        // actions cause.
        menu.calls.clear();
        return page != nullptr;
    }

    // Builds a row with choices 1 Mono, 2 Stereo and 3 Dual Mono and makes id 2 current, which is
    // index 1 and shows "Stereo". The kind parameter lets the wheel tests reuse it.
    QSelvaneMenuItem* choiceRow(int id, int kind = QSelvaneMenuItem::Choice)
    {
        QSelvaneMenuItem* row = RecordingMenu::addRow(page, id, kind, QStringLiteral("Mode"));
        row->addChoice(1, QStringLiteral("Mono"));
        row->addChoice(2, QStringLiteral("Stereo"));
        row->addChoice(3, QStringLiteral("Dual Mono"));
        row->setCurrentChoice(2);
        return row;
    }
};

} // namespace

// Each test builds its own menu and page and adds rows through RecordingMenu::addRow; the menu's
// calls list records what the rows report to it.
class TestMenuRows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void build_data();
    void build();
    void tapOpensKeyboard_data();
    void tapOpensKeyboard();
    void keyboardAnswer_data();
    void keyboardAnswer();
    void rowDeletedWhileItsPopupIsOpen();
    void tapOpensChoicePopup();
    void choiceAnswer_data();
    void choiceAnswer();
    void choiceRowWithoutChoicesIgnoresTaps();
    void tapsActivate_data();
    void tapsActivate();
    void switchRow_data();
    void switchRow();
    void wheelRow();
    void liveWheelRow();
    void wheelPositionNamingNoChoiceChangesNothing();
    void closingTheMenuWhileAWheelTurns_data();
    void closingTheMenuWhileAWheelTurns();
    void disabledRow();
    void choiceSetters_data();
    void choiceSetters();
    void passwordLabelPaintsStars();
    void pageFindsItsRows();
};

// Runs after every test function and data row, closing any popup that a failed or early-returning
// test left open, so the next test starts with none.
void TestMenuRows::cleanup()
{
    QVERIFY(PopupHelper::closeAllPopups());
}

// hasValue says whether a value label exists, and stars says whether it is a QPwdLabel. control
// names the right-hand widget: switch, wheel, icon or none.
void TestMenuRows::build_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<bool>("stars");
    QTest::addColumn<QString>("control"); // the widget at the right, if any

    // A Title row has no value label and no right-hand control.
    QTest::newRow("Title") << int(QSelvaneMenuItem::Title) << false << false << "";
    QTest::newRow("Value") << int(QSelvaneMenuItem::Value) << true << false << "";
    QTest::newRow("Switch") << int(QSelvaneMenuItem::Switch) << true << false << "switch";
    QTest::newRow("TextEdit") << int(QSelvaneMenuItem::TextEdit) << true << false << "";
    QTest::newRow("PasswordEdit") << int(QSelvaneMenuItem::PasswordEdit) << true << true << "";
    QTest::newRow("NumberEdit") << int(QSelvaneMenuItem::NumberEdit) << true << false << "";
    QTest::newRow("MaskedNumberEdit")
        << int(QSelvaneMenuItem::MaskedNumberEdit) << true << true << "";
    QTest::newRow("Choice") << int(QSelvaneMenuItem::Choice) << true << false << "";
    QTest::newRow("Submenu") << int(QSelvaneMenuItem::Submenu) << true << false << "icon";
    QTest::newRow("Wheel") << int(QSelvaneMenuItem::Wheel) << true << false << "wheel";
    QTest::newRow("LiveWheel") << int(QSelvaneMenuItem::LiveWheel) << true << false << "wheel";
    QTest::newRow("Action") << int(QSelvaneMenuItem::Action) << true << false << "icon";
}

void TestMenuRows::build()
{
    QFETCH(int, kind);
    QFETCH(bool, hasValue);
    QFETCH(bool, stars);
    QFETCH(QString, control);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row =
        RecordingMenu::addRow(fixture.page, 5, kind, QStringLiteral("Title"), QStringLiteral("v"));
    // Waits for the layout to settle at full width before geometry is read; a width above 900
    // tells a laid-out row from a fresh one.
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible() && row->width() > 900; }));
    // A fresh row points back at its page and has index -1; with no choices, its current choice is
    // -1.
    QCOMPARE(row->page, fixture.page);
    QCOMPARE(row->index, -1);
    QCOMPARE(row->currentChoice(), -1);
    QVERIFY(!row->disabled());

    // The title: 42 high at the top, 32-pixel white text.
    QCOMPARE(row->titleLabel->geometry().top(), 0);
    QCOMPARE(row->titleLabel->height(), 42);
    QCOMPARE(row->titleLabel->font().pixelSize(), 32);
    QCOMPARE(textColour(row->titleLabel), QColor(Qt::white));

    QCOMPARE(row->valueLabel != nullptr, hasValue);
    if (hasValue) {
        QCOMPARE(dynamic_cast<QPwdLabel*>(row->valueLabel) != nullptr, stars);
        // The value label starts where the title ends, at 42, in accent, and as plain text so any
        // markup in a value shows literally.
        QCOMPARE(row->valueLabel->geometry().top(), 42);
        QVERIFY(row->valueLabel->height() >= 36);
        QCOMPARE(row->valueLabel->font().pixelSize(), 28);
        QCOMPARE(textColour(row->valueLabel), accent);
        QCOMPARE(row->valueLabel->textFormat(), Qt::PlainText);
    }

    QCOMPARE(row->switchButton != nullptr, control == "switch");
    QCOMPARE(row->wheel != nullptr, control == "wheel");
    QCOMPARE(row->iconLabel != nullptr, control == "icon");
    // Picks whichever right-hand widget exists; the data gives each kind at most one.
    QWidget* right = row->switchButton ? static_cast<QWidget*>(row->switchButton)
                     : row->wheel      ? static_cast<QWidget*>(row->wheel)
                     : row->iconLabel  ? static_cast<QWidget*>(row->iconLabel)
                                       : nullptr;
    if (right) {
        // At the right edge, beside both texts.
        QCOMPARE(right->geometry().right(), row->width() - 1);
        QCOMPARE(right->size(), row->switchButton ? QSize(72, 50) : QSize(72, 72));
        QCOMPARE(row->titleLabel->geometry().right(), right->geometry().left() - 1);
    }
    if (row->switchButton)
        QVERIFY(row->switchButton->isCheckable());
    if (row->wheel)
        QCOMPARE(row->wheel->font().pixelSize(), 22);
    if (row->iconLabel) {
        // An icon row carries a pixmap that is scaled to the label.
        QVERIFY(!row->iconLabel->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(row->iconLabel->hasScaledContents());
    }
}

// fullKeyboard is 1 for the letter kinds and 0 for the digit kinds; the hidden kinds also use
// Password echo.
void TestMenuRows::tapOpensKeyboard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fullKeyboard");
    QTest::addColumn<QLineEdit::EchoMode>("echo");

    QTest::newRow("TextEdit: letters") << int(QSelvaneMenuItem::TextEdit) << 1 << QLineEdit::Normal;
    QTest::newRow("PasswordEdit: letters, hidden")
        << int(QSelvaneMenuItem::PasswordEdit) << 1 << QLineEdit::Password;
    QTest::newRow("NumberEdit: digits")
        << int(QSelvaneMenuItem::NumberEdit) << 0 << QLineEdit::Normal;
    QTest::newRow("MaskedNumberEdit: digits, hidden")
        << int(QSelvaneMenuItem::MaskedNumberEdit) << 0 << QLineEdit::Password;
}

void TestMenuRows::tapOpensKeyboard()
{
    QFETCH(int, kind);
    QFETCH(int, fullKeyboard);
    QFETCH(QLineEdit::EchoMode, echo);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = RecordingMenu::addRow(fixture.page, 3, kind, QStringLiteral("Account"),
                                                  QStringLiteral("1234"));
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    // A tap on the value label opens the keyboard; keyboardAnswer taps the title instead, and both
    // open it.
    tap(row->valueLabel);

    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    // The keyboard is a modal child of the page. It carries the row's title and value and points
    // back at the row through context.
    QCOMPARE(keyboard->parentWidget(), fixture.page);
    QCOMPARE(keyboard->fullKeyboard(), fullKeyboard);
    QCOMPARE(keyboard->lineEdit.echoMode(), echo);
    QCOMPARE(keyboard->windowModality(), Qt::ApplicationModal);
    QCOMPARE(keyboard->label.text(), QStringLiteral("Account"));
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("1234"));
    QCOMPARE(keyboard->context, static_cast<void*>(row));
    // Centred on the whole menu.
    const QPoint menuOrigin = fixture.menu.mapToGlobal(QPoint(0, 0));
    // Centred on the 1280 x 720 menu, an 800 x 400 keyboard would land at the menu origin plus
    // (240, 160).
    QCOMPARE(placedAt(keyboard),
             menuOrigin + QPoint((1280 - keyboard->width()) / 2, (720 - keyboard->height()) / 2));
    // The menu is asked once, with the row's id, to prepare the keyboard, and this happens before
    // the keyboard is shown.
    QCOMPARE(fixture.menu.calls, QStringList{QStringLiteral("prepareKeyboard 3")});
    QCOMPARE(fixture.menu.preparedKeyboard.data(), keyboard);
    QVERIFY(!fixture.menu.preparedWhileShown);
}

// changed is true only when OK is pressed and the text differs from the start. Emptying the field
// counts as a change; no Cancel row reports one.
void TestMenuRows::keyboardAnswer_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed"); // the field's text when answered
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("value"); // the row's value afterwards
    QTest::addColumn<bool>("changed");

    const int text = QSelvaneMenuItem::TextEdit;
    QTest::newRow("changed text, OK") << text << "studio 2"
                                      << "OK"
                                      << "studio 2" << true;
    QTest::newRow("unchanged text, OK") << text << "studio"
                                        << "OK"
                                        << "studio" << false;
    QTest::newRow("changed text, Cancel") << text << "studio 2"
                                          << "Cancel"
                                          << "studio" << false;
    QTest::newRow("emptied text, OK") << text << ""
                                      << "OK"
                                      << "" << true;
    QTest::newRow("changed password, OK") << int(QSelvaneMenuItem::PasswordEdit) << "s3cret"
                                          << "OK"
                                          << "s3cret" << true;
}

void TestMenuRows::keyboardAnswer()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, value);
    QFETCH(bool, changed);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = RecordingMenu::addRow(fixture.page, 3, kind, QStringLiteral("Name"),
                                                  QStringLiteral("studio"));
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    tap(row->titleLabel);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    // Typing is simulated by setting the field's text directly before the button is clicked.
    keyboard->lineEdit.setText(typed);
    QVERIFY(PopupHelper::clickButton(keyboard, button));
    QVERIFY(PopupHelper::waitForNoPopup());

    // For a password row the value label still holds the real text even though it paints stars.
    QCOMPARE(row->valueLabel->text(), value);
    QStringList expected{QStringLiteral("prepareKeyboard 3")};
    if (changed)
        expected << QStringLiteral("itemChanged 3");
    QCOMPARE(fixture.menu.calls, expected);
}

void TestMenuRows::rowDeletedWhileItsPopupIsOpen()
{
    // A page that rebuilds its rows (a refresh) while a popup is open.
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* edit = RecordingMenu::addRow(fixture.page, 3, QSelvaneMenuItem::TextEdit,
                                                   QStringLiteral("Name"), QStringLiteral("a"));
    QSelvaneMenuItem* choice = fixture.choiceRow(7);
    QVERIFY(QTest::qWaitFor([choice] { return choice->isVisible(); }));

    tap(edit->titleLabel);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    keyboard->lineEdit.setText(QStringLiteral("b"));
    // The row is deleted after the field is edited but before OK, so the answer has no row to
    // update.
    delete edit;
    QVERIFY(PopupHelper::clickButton(keyboard, QStringLiteral("OK")));

    tap(choice->titleLabel);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    // A choice is tapped and then its row is deleted, the same sequence for the choice popup.
    tap(popup->findSelectable(1)->label);
    delete choice;
    QVERIFY(PopupHelper::clickButton(popup, QStringLiteral("OK")));
    // Neither answer reaches the menu: the list holds only the two prepare calls and no
    // itemChanged for the deleted rows.
    QCOMPARE(fixture.menu.calls, (QStringList{"prepareKeyboard 3", "prepareSelection 7"}));
}

void TestMenuRows::tapOpensChoicePopup()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(7);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    tap(row->titleLabel);

    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(popup->parentWidget(), fixture.page);
    // The choice popup is a fixed 600 x 450 modal child of the page, with the row in its context.
    QCOMPARE(popup->size(), QSize(600, 450));
    QCOMPARE(popup->windowModality(), Qt::ApplicationModal);
    QCOMPARE(popup->context, static_cast<void*>(row));
    // Centred on the page across and on the menu down.
    const QPoint page = fixture.page->mapToGlobal(QPoint(0, 0));
    const QPoint menu = fixture.menu.mapToGlobal(QPoint(0, 0));
    // Across, it is centred on the page; down, it is centred on the 720-high menu, so y is the
    // menu top plus 135.
    QCOMPARE(placedAt(popup),
             QPoint(page.x() + (fixture.page->width() - 600) / 2, menu.y() + (720 - 450) / 2));
    QStringList texts;
    for (int id : {1, 2, 3}) {
        QSelvaneMenuSelectable* selectable = popup->findSelectable(id);
        QVERIFY(selectable);
        texts << selectable->label->text();
        // Of the three entries, only id 2, the row's current choice, has its switch checked, and
        // it is also the popup's current entry.
        QCOMPARE(selectable->switchButton->isChecked(), id == 2);
    }
    QCOMPARE(texts, (QStringList{"Mono", "Stereo", "Dual Mono"}));
    QVERIFY(popup->current());
    QCOMPARE(popup->current()->id, 2);
    QCOMPARE(fixture.menu.calls, QStringList{QStringLiteral("prepareSelection 7")});
    QVERIFY(!fixture.menu.preparedWhileShown);
}

// current is a choice index, not an id: Dual Mono, id 3, is index 2. A tapped value of 0 means no
// choice is tapped.
void TestMenuRows::choiceAnswer_data()
{
    QTest::addColumn<QString>("start"); // the row's value text before the tap
    QTest::addColumn<int>("tapped");    // id of the choice tapped in the popup; 0 none
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("value"); // the row's value text afterwards
    QTest::addColumn<int>("current");   // the row's current choice afterwards
    QTest::addColumn<bool>("changed");

    QTest::newRow("another choice, OK") << "Stereo" << 3 << "OK"
                                        << "Dual Mono" << 2 << true;
    QTest::newRow("the same choice, OK") << "Stereo" << 0 << "OK"
                                         << "Stereo" << 1 << false;
    QTest::newRow("tapping the current choice, OK") << "Stereo" << 2 << "OK"
                                                    << "Stereo" << 1 << false;
    QTest::newRow("another choice, Cancel") << "Stereo" << 1 << "Cancel"
                                            << "Stereo" << 1 << false;
    // A device value that no choice holds: nothing is checked, and OK without
    // a choice is a cancel.
    QTest::newRow("no current choice, OK") << "Joint" << 0 << "OK"
                                           << "Joint" << -1 << false;
    QTest::newRow("no current choice, a choice, OK") << "Joint" << 1 << "OK"
                                                     << "Mono" << 0 << true;
}

void TestMenuRows::choiceAnswer()
{
    QFETCH(QString, start);
    QFETCH(int, tapped);
    QFETCH(QString, button);
    QFETCH(QString, value);
    QFETCH(int, current);
    QFETCH(bool, changed);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(7);
    // The strict setValue leaves no current choice when the text matches none, as for Joint;
    // Stereo matches index 1.
    row->setValue(start, true);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    tap(row->valueLabel);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    // The popup has a current entry exactly when the row has a current choice.
    QCOMPARE(popup->current() != nullptr, row->currentChoice() >= 0);
    if (tapped) {
        QSelvaneMenuSelectable* choice = popup->findSelectable(tapped);
        QVERIFY(choice);
        tap(choice->label);
        // Tapping a choice makes it the popup's current entry before the button decides.
        QCOMPARE(popup->current(), choice);
    }
    QVERIFY(PopupHelper::clickButton(popup, button));
    QVERIFY(PopupHelper::waitForNoPopup());

    QCOMPARE(row->valueLabel->text(), value);
    QCOMPARE(row->currentChoice(), current);
    QStringList expected{QStringLiteral("prepareSelection 7")};
    if (changed)
        expected << QStringLiteral("itemChanged 7");
    QCOMPARE(fixture.menu.calls, expected);
}

void TestMenuRows::choiceRowWithoutChoicesIgnoresTaps()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(7);
    // Clearing the choices drops the current choice to -1 but leaves the shown text.
    row->clearChoices();
    QCOMPARE(row->currentChoice(), -1);
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Stereo"));
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    tap(row->titleLabel);
    // Events are processed so that any popup the tap queued would have appeared before the check.
    QCoreApplication::processEvents();
    QVERIFY(!PopupHelper::openPopup());
    // Nothing is prepared either, so the tap is ignored entirely.
    QVERIFY(fixture.menu.calls.isEmpty());
}

// Rows that neither edit text nor open a choice popup report a tap on their texts or icon as
// itemActivated, unless disabled. A tap on bare background does not count.
void TestMenuRows::tapsActivate_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where"); // title, value, icon or background
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("activated");

    QTest::newRow("Title") << int(QSelvaneMenuItem::Title) << "title" << false << true;
    QTest::newRow("Value") << int(QSelvaneMenuItem::Value) << "value" << false << true;
    QTest::newRow("Switch, on its texts")
        << int(QSelvaneMenuItem::Switch) << "title" << false << true;
    QTest::newRow("Submenu, on its arrow")
        << int(QSelvaneMenuItem::Submenu) << "icon" << false << true;
    QTest::newRow("Action, on its icon")
        << int(QSelvaneMenuItem::Action) << "icon" << false << true;
    QTest::newRow("Wheel, on its texts")
        << int(QSelvaneMenuItem::Wheel) << "value" << false << true;
    QTest::newRow("LiveWheel, on its texts")
        << int(QSelvaneMenuItem::LiveWheel) << "title" << false << true;
    QTest::newRow("disabled Value") << int(QSelvaneMenuItem::Value) << "value" << true << false;
    QTest::newRow("disabled Submenu") << int(QSelvaneMenuItem::Submenu) << "icon" << true << false;
    QTest::newRow("bare background beside a switch")
        << int(QSelvaneMenuItem::Switch) << "background" << false << false;
}

void TestMenuRows::tapsActivate()
{
    QFETCH(int, kind);
    QFETCH(QString, where);
    QFETCH(bool, disabled);
    QFETCH(bool, activated);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row =
        RecordingMenu::addRow(fixture.page, 5, kind, QStringLiteral("Row"), QStringLiteral("v"));
    row->setDisabled(disabled);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    if (where == "background") {
        // Above the switch, where no child of the row lies.
        const QPoint spot(row->width() - 36, 2);
        QCOMPARE(row->childAt(spot), nullptr);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, spot);
    } else {
        tap(where == "title"   ? row->titleLabel
            : where == "value" ? row->valueLabel
                               : row->iconLabel);
    }
    QCoreApplication::processEvents();
    QVERIFY(!PopupHelper::openPopup());
    QCOMPARE(fixture.menu.calls,
             activated ? QStringList{QStringLiteral("itemActivated 5")} : QStringList{});
}

// With fewer than two choices the switch shows Disabled or Active and has no current choice. With
// two, the first is the off choice and the second the on choice.
void TestMenuRows::switchRow_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("offText");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<int>("offChoice");
    QTest::addColumn<int>("onChoice");

    QTest::newRow("no choices") << QStringList{} << "Disabled"
                                << "Active" << -1 << -1;
    QTest::newRow("one choice is not enough") << QStringList{"Auto"} << "Disabled"
                                              << "Active" << -1 << -1;
    QTest::newRow("two choices") << QStringList{"Off", "On"} << "Off"
                                 << "On" << 0 << 1;
}

void TestMenuRows::switchRow()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, offText);
    QFETCH(QString, onText);
    QFETCH(int, offChoice);
    QFETCH(int, onChoice);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row =
        RecordingMenu::addRow(fixture.page, 5, QSelvaneMenuItem::Switch, QStringLiteral("DHCP"));
    // The choices get ids 10 and 11, but currentChoice reports their indices, 0 and 1.
    for (int i = 0; i < choices.size(); ++i)
        row->addChoice(10 + i, choices.at(i));
    // The text follows the switch when the row is shown.
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    QCOMPARE(row->valueLabel->text(), offText);

    // Set from code: the text follows, the menu is not told.
    row->setChecked(true);
    QVERIFY(row->switchButton->isChecked());
    QCOMPARE(row->valueLabel->text(), onText);
    QCOMPARE(row->currentChoice(), onChoice);
    QVERIFY(fixture.menu.calls.isEmpty());

    // Each tap on the switch toggles it and tells the menu.
    tap(row->switchButton);
    QVERIFY(!row->switchButton->isChecked());
    QCOMPARE(row->valueLabel->text(), offText);
    QCOMPARE(row->currentChoice(), offChoice);
    tap(row->switchButton);
    QVERIFY(row->switchButton->isChecked());
    QCOMPARE(row->valueLabel->text(), onText);
    // Two taps give two itemChanged calls; the earlier setChecked from code gave none.
    QCOMPARE(fixture.menu.calls,
             QStringList({QStringLiteral("itemChanged 5"), QStringLiteral("itemChanged 5")}));
}

void TestMenuRows::wheelRow()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(5, QSelvaneMenuItem::Wheel);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    // The window is activated so the wheel can take focus; the focus-out check below depends on
    // this.
    fixture.menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.menu));
    QSelvaneWheel* wheel = row->wheel;
    // Shown: the wheel stands at the shown choice, with one position per choice.
    QCOMPARE(wheel->maximum(), 2);
    QCOMPARE(wheel->value(), 1);
    QVERIFY(wheel->revertOnFocusOut);

    // Turning: the text follows in red; nothing is committed or told.
    tap(wheel);
    QVERIFY(wheel->isChecked());
    QCOMPARE(textColour(row->valueLabel), QColor(Qt::red));
    QTest::keyClick(wheel, Qt::Key_Plus);
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Dual Mono"));
    // While turning, currentChoice stays at the committed index 1, even though the text already
    // shows Dual Mono.
    QCOMPARE(row->currentChoice(), 1);
    QVERIFY(fixture.menu.calls.isEmpty());

    // Released on another choice: committed, told once.
    tap(wheel);
    QVERIFY(!wheel->isChecked());
    QCOMPARE(textColour(row->valueLabel), accent);
    // Committing moves the current choice to index 2, and the wheel's committed value moves with
    // it.
    QCOMPARE(row->currentChoice(), 2);
    QCOMPARE(wheel->committedValue(), 2);
    QCOMPARE(fixture.menu.calls, QStringList{QStringLiteral("itemChanged 5")});

    // Turned away and back: nothing to tell.
    tap(wheel);
    QTest::keyClick(wheel, Qt::Key_Minus);
    QTest::keyClick(wheel, Qt::Key_Plus);
    tap(wheel);
    // There is still one call, because the release landed on the committed choice.
    QCOMPARE(fixture.menu.calls.size(), 1);

    // Turned, then the focus goes elsewhere: back to the committed choice.
    tap(wheel);
    QTest::keyClick(wheel, Qt::Key_Minus);
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Stereo"));
    QVERIFY(wheel->hasFocus());
    // revertOnFocusOut sends the wheel back to the committed index 2 and ends turning, without
    // telling the menu.
    wheel->clearFocus();
    QVERIFY(!wheel->isChecked());
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Dual Mono"));
    QCOMPARE(row->currentChoice(), 2);
    QCOMPARE(textColour(row->valueLabel), accent);
    QCOMPARE(fixture.menu.calls.size(), 1);
}

void TestMenuRows::liveWheelRow()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(5, QSelvaneMenuItem::LiveWheel);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    QVERIFY(!row->wheel->revertOnFocusOut);

    // Every step applies; so does the release.
    tap(row->wheel);
    // A live wheel keeps the accent colour while turning, since its steps apply at once.
    QCOMPARE(textColour(row->valueLabel), accent);
    QTest::keyClick(row->wheel, Qt::Key_Minus);
    QCOMPARE(row->currentChoice(), 0);
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Mono"));
    QTest::keyClick(row->wheel, Qt::Key_Minus); // at the end: no step
    tap(row->wheel);
    QCOMPARE(row->currentChoice(), 0);
    // Worked count: from index 1, the first Minus steps to 0 with one call, the second Minus at 0
    // adds none, and the release adds the second call.
    QCOMPARE(fixture.menu.calls,
             QStringList({QStringLiteral("itemChanged 5"), QStringLiteral("itemChanged 5")}));
}

void TestMenuRows::wheelPositionNamingNoChoiceChangesNothing()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = fixture.choiceRow(5, QSelvaneMenuItem::Wheel);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    tap(row->wheel);
    // The list is replaced while the operator turns.
    row->clearChoices();
    QTest::keyClick(row->wheel, Qt::Key_Plus);
    tap(row->wheel);
    // With no choices the turned position names nothing, so the text stays Stereo, no choice is
    // current and the menu is not told.
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Stereo"));
    QCOMPARE(row->currentChoice(), -1);
    QVERIFY(fixture.menu.calls.isEmpty());
}

// Runs the teardown check for both wheel kinds, which differ in revertOnFocusOut.
void TestMenuRows::closingTheMenuWhileAWheelTurns_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Wheel") << int(QSelvaneMenuItem::Wheel);
    QTest::newRow("LiveWheel") << int(QSelvaneMenuItem::LiveWheel);
}

void TestMenuRows::closingTheMenuWhileAWheelTurns()
{
    // The window goes while the operator turns: the wheel loses the focus as
    // the menu is destroyed, which must not reach the half-destroyed menu
    // (the sanitizers watch).
    QFETCH(int, kind);
    // The fixture is on the heap so it can be destroyed in the middle of the turn.
    auto* fixture = new MenuOnPage;
    QVERIFY(fixture->open());
    QSelvaneMenuItem* row = fixture->choiceRow(5, kind);
    QVERIFY(QTest::qWaitFor([row] { return row->isVisible(); }));
    fixture->menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture->menu));
    tap(row->wheel);
    QTest::keyClick(row->wheel, Qt::Key_Plus);
    QVERIFY(row->wheel->hasFocus());
    // A QPointer goes null when its object is destroyed, so this shows the wheel went down with
    // the menu.
    QPointer<QSelvaneWheel> wheel = row->wheel;
    delete fixture;
    QVERIFY(wheel.isNull());
}

void TestMenuRows::disabledRow()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* value =
        RecordingMenu::addRow(fixture.page, 1, QSelvaneMenuItem::Value, QStringLiteral("State"));
    QSelvaneMenuItem* toggle =
        RecordingMenu::addRow(fixture.page, 2, QSelvaneMenuItem::Switch, QStringLiteral("DHCP"));
    QSelvaneMenuItem* wheel = fixture.choiceRow(3, QSelvaneMenuItem::Wheel);
    QVERIFY(QTest::qWaitFor([wheel] { return wheel->isVisible(); }));

    // A colour given with the value is undone by setDisabled, even unchanged.
    value->setValue(QStringLiteral("Failed"), Qt::yellow);
    QCOMPARE(textColour(value->valueLabel), QColor(Qt::yellow));
    value->setDisabled(false);
    QCOMPARE(textColour(value->valueLabel), accent);

    // Disabling greys the value text, disables the switch and makes the wheel uncheckable, so the
    // taps below on the value and the wheel do nothing.
    for (QSelvaneMenuItem* row : {value, toggle, wheel})
        row->setDisabled(true);
    QCOMPARE(textColour(value->valueLabel), grey);
    QVERIFY(!toggle->switchButton->isEnabled());
    QVERIFY(!wheel->wheel->isCheckable());
    tap(value->valueLabel);
    tap(wheel->wheel);
    QVERIFY(!wheel->wheel->isChecked());
    QVERIFY(fixture.menu.calls.isEmpty());

    // Re-enabling restores the switch, the wheel's checkability and the accent text.
    wheel->setDisabled(false);
    toggle->setDisabled(false);
    QVERIFY(wheel->wheel->isCheckable());
    QVERIFY(toggle->switchButton->isEnabled());
    QCOMPARE(textColour(wheel->valueLabel), accent);
}

// returned is the index a setter reports and is unused for setValue; current is the index
// afterwards; shown is the value text afterwards.
void TestMenuRows::choiceSetters_data()
{
    QTest::addColumn<QString>("call"); // id, text or value
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("showText");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("returned"); // for id and text
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shown");

    // Choices: 1 Mono, 2 Stereo, 2 Stereo (second), 4 Dual Mono; shown "Start".
    QTest::newRow("id") << "id"
                        << "4" << true << false << 3 << 3 << "Dual Mono";
    // Of the two choices with id 2, the first, index 1, is taken.
    QTest::newRow("id: the first of equal ids") << "id"
                                                << "2" << true << false << 1 << 1 << "Stereo";
    // With showText false the choice becomes current, but the text stays Start.
    QTest::newRow("id, text not shown") << "id"
                                        << "4" << false << false << 3 << 3 << "Start";
    // Without strict, an id that no choice has falls back to the first choice; with strict,
    // nothing becomes current and the text stays.
    QTest::newRow("absent id: the first choice") << "id"
                                                 << "9" << true << false << 0 << 0 << "Mono";
    QTest::newRow("absent id, strict: none") << "id"
                                             << "9" << true << true << -1 << -1 << "Start";
    QTest::newRow("text") << "text"
                          << "Dual Mono" << true << false << 3 << 3 << "Dual Mono";
    // Text matching is exact, so "dual mono" finds nothing and, without strict, falls back to the
    // first choice.
    QTest::newRow("text is case-sensitive") << "text"
                                            << "dual mono" << true << false << 0 << 0 << "Mono";
    QTest::newRow("absent text, strict") << "text"
                                         << "Joint" << true << true << -1 << -1 << "Start";
    // setValue picks the choice whose text equals the value, here index 2, and shows the value
    // itself.
    QTest::newRow("value follows a choice")
        << "value"
        << "Stereo (second)" << true << false << 0 << 2 << "Stereo (second)";
    // A value that no choice holds is shown anyway. Without strict the current choice falls back
    // to the first; with strict it becomes -1.
    QTest::newRow("value no choice holds") << "value"
                                           << "Joint" << true << false << 0 << 0 << "Joint";
    QTest::newRow("value no choice holds, strict") << "value"
                                                   << "Joint" << true << true << 0 << -1 << "Joint";
}

void TestMenuRows::choiceSetters()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(bool, showText);
    QFETCH(bool, strict);
    QFETCH(int, returned);
    QFETCH(int, current);
    QFETCH(QString, shown);

    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItem* row = RecordingMenu::addRow(fixture.page, 7, QSelvaneMenuItem::Choice,
                                                  QStringLiteral("Mode"), QStringLiteral("Start"));
    row->addChoice(1, QStringLiteral("Mono"));
    row->addChoice(2, QStringLiteral("Stereo"));
    row->addChoice(2, QStringLiteral("Stereo (second)"));
    row->addChoice(4, QStringLiteral("Dual Mono"));
    QCOMPARE(row->currentChoice(), -1);
    QCOMPARE(row->valueLabel->text(), QStringLiteral("Start"));

    // The call column picks the setter; only the id and text setters return an index to compare.
    if (call == "id")
        QCOMPARE(row->setCurrentChoice(argument.toInt(), showText, strict), returned);
    else if (call == "text")
        QCOMPARE(row->setCurrentChoiceText(argument, showText, strict), returned);
    else
        row->setValue(argument, strict);
    QCOMPARE(row->currentChoice(), current);
    QCOMPARE(row->valueLabel->text(), shown);
    // No setter reports to the menu.
    QVERIFY(fixture.menu.calls.isEmpty());

    // After clearChoices no id can be found, so setCurrentChoice returns -1 and leaves the text as
    // it was.
    row->clearChoices();
    QCOMPARE(row->currentChoice(), -1);
    QCOMPARE(row->setCurrentChoice(1, true, false), -1);
    QCOMPARE(row->valueLabel->text(), shown);
}

void TestMenuRows::passwordLabelPaintsStars()
{
    // What the label must look like: its font and colour, stars only.
    const auto drawn = [](const QPwdLabel& like, const QString& text) {
        // The reference image uses the label's own font, pen colour and alignment on black, so a
        // match means the label paints exactly this text.
        QImage image(like.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(like.font());
        painter.setPen(like.palette().color(QPalette::WindowText));
        painter.drawText(like.rect(), int(like.alignment()), text);
        return image;
    };

    QWidget host;
    // The host's palette gives a black window and accent text, which the label inherits.
    QPalette pal = host.palette();
    pal.setBrush(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0, 162, 232));
    host.setPalette(pal);
    QPwdLabel label(&host);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setGeometry(0, 0, 300, 40);
    label.setText(QStringLiteral("abc"));

    // The grab is converted to the reference's format so that QImage equality compares pixels, not
    // formats.
    const QImage shown =
        label.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three characters paint exactly three stars; four stars and the plain text both give
    // different images.
    QCOMPARE(shown, drawn(label, QStringLiteral("***")));
    QVERIFY(shown != drawn(label, QStringLiteral("****")));
    QVERIFY(shown != drawn(label, QStringLiteral("abc")));
}

void TestMenuRows::pageFindsItsRows()
{
    MenuOnPage fixture;
    QVERIFY(fixture.open());
    QSelvaneMenuItems* page = fixture.page;
    // The constructor's first two arguments become menuId and contextId; the menu's own page has
    // context -1.
    auto* other = new QSelvaneMenuItems(40, 3, &fixture.menu);
    QCOMPARE(other->menuId, 40);
    QCOMPARE(other->contextId, 3);
    QCOMPARE(page->contextId, -1);
    QCOMPARE(page->menu, &fixture.menu);

    // Only rows made for the page join it.
    auto* foreign = new QSelvaneMenuItem(5, QSelvaneMenuItem::Value, other);
    // A row parented to another page, an unparented row and a null pointer are all turned away,
    // leaving the layout empty.
    page->addItem(foreign);
    QSelvaneMenuItem orphan(5, QSelvaneMenuItem::Value, nullptr);
    page->addItem(&orphan);
    page->addItem(nullptr);
    QCOMPARE(page->contentLayout->count(), 0);
    QCOMPARE(page->findItem(5), nullptr);

    // Widgets that are not rows are skipped, whatever their id; plain
    // subclasses of the row are rows.
    auto* heading = new QSelvaneMenuEntry(5, page);
    // Put straight into the layout, without addItem, so findItem meets a non-row widget with id 5.
    page->contentLayout->addWidget(heading);
    QCOMPARE(page->findItem(5), nullptr);
    auto* first = new PlainRow(5, 0, QSelvaneMenuItem::Value, page);
    auto* second = new QSelvaneMenuItem(5, 1, QSelvaneMenuItem::Value, page);
    page->addItem(first);
    page->addItem(second);
    // findItem returns the first match in layout order. Its second argument matches the rows'
    // second constructor argument, so 1 finds second and 2 finds nothing.
    QCOMPARE(page->findItem(5), first);
    QCOMPARE(page->findItem(5, 1), second);
    QCOMPARE(page->findItem(5, 2), nullptr);
    QCOMPARE(page->findItem(6), nullptr);

    // Removing takes the row out of the page and leaves it alive.
    page->removeItem(first);
    QCOMPARE(page->findItem(5), second);
    QCOMPARE(page->contentLayout->indexOf(first), -1);
    // The removed row still points at the page.
    QCOMPARE(first->page, page);
    // Removing a row that never joined this page leaves the other page's layout untouched.
    page->removeItem(foreign);
    QCOMPARE(other->contentLayout->count(), 0);
    delete first;
}

// QTEST_MAIN supplies main, creating the application object the widgets need and running each
// private slot in declaration order.
QTEST_MAIN(TestMenuRows)
#include "tst_menurows.moc"
