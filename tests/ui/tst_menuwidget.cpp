// The menu widget and its header: the layout, the navigation state (current
// entry, page stack, breadcrumb, back arrow) through taps, selectEntryById
// and openPath, the header's apply mark and refresh button, and the four
// popups with what their answers report.
#include "RecordingMenu.h"
#include "PopupHelper.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMessage.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QtTest>

// Registers QList<int> as a metatype so openPath_data can declare a column of that type with
// QTest::addColumn.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The title's normal colour. build checks it before any change, and header checks it again once
// apply has cleared the modified mark.
const QColor accent(0, 162, 232);

// Reads the WindowText role of the widget's palette. The tests use it to tell the accent title
// from the red one shown while modified.
QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The header title is the breadcrumb joined with " > ". openPath compares the two strings
// directly.
QString title(const RecordingMenu& menu)
{
    return menu.header->titleLabel->text();
}

// The row with that id on the shown page.
QSelvaneMenuItem* shownRow(const RecordingMenu& menu, int id)
{
    // Null while no page is shown. Callers that dereference the result directly rely on the row
    // being on the current page.
    QSelvaneMenuItems* page = menu.currentPage();
    return page ? page->findItem(id) : nullptr;
}

// Where a popup of the menu must stand: centred across on the shown page
// (else the menu) and down on the menu.
QPoint centredOn(const RecordingMenu& menu, QSize popup)
{
    // The static_cast gives both branches the type QWidget*. Example: with a page at x 303, 977
    // wide, and a 600 by 280 popup on the 720-high menu, this gives (303 + 188, 220) = (491, 220).
    const QWidget* across = menu.currentPage() ? static_cast<QWidget*>(menu.currentPage()) : &menu;
    return QPoint(across->mapToGlobal(QPoint(0, 0)).x() + (across->width() - popup.width()) / 2,
                  menu.mapToGlobal(QPoint(0, 0)).y() + (menu.height() - popup.height()) / 2);
}

// Adds Choice row 7 with choices 1 to 3 and makes choice 2 current. showSelection expects that
// choice preselected, and expects "choiceMade 7 2" when OK is pressed without a tap.
QSelvaneMenuItem* choiceRow(QSelvaneMenuItems* page)
{
    QSelvaneMenuItem* row =
        RecordingMenu::addRow(page, 7, QSelvaneMenuItem::Choice, QStringLiteral("Codec"));
    row->addChoice(1, QStringLiteral("G.711"));
    row->addChoice(2, QStringLiteral("G.722"));
    row->addChoice(3, QStringLiteral("Opus"));
    row->setCurrentChoice(2);
    return row;
}

} // namespace

// Each slot builds its own RecordingMenu, which appends a line to calls for each virtual the
// widget invokes. Most checks compare that log.
class TestMenuWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row. A popup left open fails here instead of leaking
    // into the next test.
    void cleanup() { QVERIFY(PopupHelper::closeAllPopups()); }
    void build();
    void breadcrumbFollowsTheStack();
    void backWithOnePageClearsTheHeaderOnly();
    void itemActivatedExtendsOnlyForSubmenus();
    void disabledEntryIsNotSelected();
    void selectEntryById_data();
    void selectEntryById();
    void openPath_data();
    void openPath();
    void header();
    void showMessage();
    void closePopup();
    void showAction_data();
    void showAction();
    void showSelection_data();
    void showSelection();
    void showSelectionUnfilled();
    void showKeyboard_data();
    void showKeyboard();
    void returnPageOnLeaving();
};

// Checks the state of a new menu, its fixed layout, the line colours drawn between the areas, and
// the geometry of the first page.
void TestMenuWidget::build()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QCOMPARE(menu.returnPage, QSelvane::PageMain);
    QCOMPARE(menu.currentEntryId, -1);
    QCOMPARE(menu.openTarget, 0);
    QVERIFY(menu.breadcrumb.isEmpty());
    QCOMPARE(menu.messagePopup.data(), nullptr);
    QCOMPARE(menu.pageStack->count(), 0);
    QCOMPARE(menu.currentPage(), nullptr);
    QCOMPARE(menu.findPage(RecordingMenu::Network), nullptr);

    // Entry column 300 wide at the left, its line (a 3-pixel line frame),
    // then the header, 80 high.
    QCOMPARE(menu.entries->geometry(), QRect(0, 0, 300, 720));
    QSelvaneMenuHeader* header = menu.header;
    // The header starts after the 300-wide column plus its 3-pixel line. Its width, 977, is 1280 -
    // 303, so the shown menu is 1280 by 720.
    QCOMPARE(header->mapTo(&menu, QPoint(0, 0)), QPoint(303, 0));
    QCOMPARE(header->size(), QSize(977, 80));
    QCOMPARE(header->menu, &menu);
    QCOMPARE(header->headerLayout->spacing(), 10);
    // Before any entry, the arrow shows over an empty title.
    QVERIFY(header->backButton->isVisible());
    // The arrow takes an 80 by 80 square at the header's left, as high as the header.
    QCOMPARE(header->backButton->geometry(), QRect(0, 0, 80, 80));
    QVERIFY(!header->backButton->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(header->titleLabel->text().isEmpty());
    QCOMPARE(header->titleLabel->font().pixelSize(), 32);
    QCOMPARE(textColour(header->titleLabel), accent);
    QVERIFY(!header->applyButton->isVisible());
    QVERIFY(!header->refreshButton->isVisible());
    QVERIFY(!header->modified());
    QVERIFY(!header->refreshVisible());

    // Lines: white between column and header, under the header.
    const QImage image = menu.grab().toImage();
    // Each 3-pixel line frame draws white only in its middle pixel. Pixel 300 is black, 301 is
    // white. Under the header, rows 80 and 82 are black and row 81 is white.
    QCOMPARE(image.pixelColor(300, 400), QColor(Qt::black));
    QCOMPARE(image.pixelColor(301, 400), QColor(Qt::white));
    QCOMPARE(image.pixelColor(600, 80), QColor(Qt::black));
    QCOMPARE(image.pixelColor(600, 81), QColor(Qt::white));
    QCOMPARE(image.pixelColor(600, 82), QColor(Qt::black));

    // A page fills the rest.
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QSelvaneMenuItems* page = menu.currentPage();
    QVERIFY(page);
    // QTRY because the page's geometry settles only after layout runs. 83 is the header's 80 plus
    // the 3-pixel line, and 637 is 720 - 83.
    QTRY_COMPARE(QRect(page->mapTo(&menu, QPoint(0, 0)), page->size()), QRect(303, 83, 977, 637));
}

// Walks down two submenus and back. It then switches entry, checking the breadcrumb, arrow, page
// stack, page lifetime and the order of the recorded calls.
void TestMenuWidget::breadcrumbFollowsTheStack()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QSelvaneMenuHeader* header = menu.header;
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QCOMPARE(title(menu), QStringLiteral("Network"));
    QCOMPARE(menu.breadcrumb, QStringList{QStringLiteral("Network")});
    QVERIFY(!header->backButton->isVisible());
    QCOMPARE(header->headerLayout->contentsMargins().left(), 10);
    QCOMPARE(menu.pageStack->count(), 1);
    QCOMPARE(menu.currentEntryId, int(RecordingMenu::Network));
    QCOMPARE(menu.entries->currentEntry(), menu.entry(RecordingMenu::Network));

    // Down two Submenu rows, by tapping them.
    QPointer<QSelvaneMenuItems> networkPage = menu.currentPage();
    tap(shownRow(menu, 11)->titleLabel);
    QCOMPARE(title(menu), QStringLiteral("Network > Interfaces"));
    QVERIFY(header->backButton->isVisible());
    QCOMPARE(header->headerLayout->contentsMargins().left(), 0);
    QCOMPARE(menu.currentPage()->menuId, 11);
    QPointer<QSelvaneMenuItems> interfacesPage = menu.currentPage();
    // The new page's rows become visible only after it is laid out, so the test waits before
    // tapping row 111.
    QVERIFY(QTest::qWaitFor([&] { return shownRow(menu, 111)->isVisible(); }));
    tap(shownRow(menu, 111)->iconLabel);
    QCOMPARE(title(menu), QStringLiteral("Network > Interfaces > Ethernet"));
    QCOMPARE(menu.pageStack->count(), 3);
    // The pages below stay on the stack, and findPage still finds them by menuId.
    QCOMPARE(menu.findPage(11), interfacesPage.data());
    QPointer<QSelvaneMenuItems> ethernetPage = menu.currentPage();

    // Back by the arrow: one page and one title at a time.
    tap(header->backButton);
    QCOMPARE(title(menu), QStringLiteral("Network > Interfaces"));
    QVERIFY(header->backButton->isVisible());
    QCOMPARE(menu.currentPage(), interfacesPage.data());
    QCOMPARE(menu.findPage(111), nullptr);
    // The popped page is deleted after the event loop runs, not inside back(), hence the QTRY on
    // the guarded pointer.
    QTRY_VERIFY(ethernetPage.isNull());
    tap(header->backButton);
    QCOMPARE(title(menu), QStringLiteral("Network"));
    QVERIFY(!header->backButton->isVisible());
    QCOMPARE(menu.currentPage(), networkPage.data());
    // A back with only the entry's page left keeps that page and its title. It is still recorded
    // as a call.
    menu.back();
    QCOMPARE(menu.currentPage(), networkPage.data());
    QCOMPARE(title(menu), QStringLiteral("Network"));

    // Another entry empties the stack and restarts the breadcrumb.
    tap(shownRow(menu, 11)->titleLabel);
    tap(menu.entry(RecordingMenu::Audio)->titleLabel);
    QCOMPARE(title(menu), QStringLiteral("Audio"));
    QCOMPARE(menu.pageStack->count(), 1);
    QCOMPARE(menu.currentPage()->menuId, int(RecordingMenu::Audio));
    QVERIFY(!header->backButton->isVisible());
    // The entry that stops being current returns to the Normal state.
    QCOMPARE(menu.entry(RecordingMenu::Network)->state(), int(QSelvaneMenuEntry::Normal));
    QTRY_VERIFY(networkPage.isNull() && interfacesPage.isNull());
    // A tap on an entry goes straight to selectEntry, with no selectEntryById or openEntry. Each
    // of the three backs is logged, including the one that changed nothing.
    QCOMPARE(menu.calls,
             (QStringList{"selectEntryById 1 -1", "openEntry 1 target -1", "selectEntry 1",
                          "itemActivated 11", "itemActivated 111", "back", "back", "back",
                          "itemActivated 11", "selectEntry 2"}));
}

// The menu is never shown here. The checks rely only on the stack and header state, not on
// geometry.
void TestMenuWidget::backWithOnePageClearsTheHeaderOnly()
{
    RecordingMenu menu;
    // With an empty stack, back must not fail and must leave the stack empty.
    menu.back(); // nothing open: nothing to do
    QCOMPARE(menu.pageStack->count(), 0);
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    menu.header->setModified(true);
    menu.header->setRefreshVisible(true);
    QSelvaneMenuItems* page = menu.currentPage();
    // With one page, back only resets the apply mark and refresh button. The page and breadcrumb
    // stay.
    menu.back();
    QVERIFY(!menu.header->modified());
    QVERIFY(!menu.header->refreshVisible());
    QCOMPARE(menu.currentPage(), page);
    QCOMPARE(menu.breadcrumb, QStringList{QStringLiteral("Network")});
}

void TestMenuWidget::itemActivatedExtendsOnlyForSubmenus()
{
    RecordingMenu menu;
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    menu.header->setModified(true);
    // Row 12 is a Value row. Activating it leaves the breadcrumb, the modified mark and the hidden
    // arrow as they were.
    menu.itemActivated(shownRow(menu, 12)); // a Value row
    QCOMPARE(menu.breadcrumb, QStringList{QStringLiteral("Network")});
    QVERIFY(menu.header->modified());
    QVERIFY(menu.header->backButton->isHidden());

    // A Submenu row clears the header state.
    menu.header->setRefreshVisible(true);
    // Row 11 is a Submenu row. Activating it pushes a page, extends the breadcrumb and resets both
    // header flags.
    menu.itemActivated(shownRow(menu, 11));
    QCOMPARE(menu.breadcrumb, (QStringList{"Network", "Interfaces"}));
    QVERIFY(!menu.header->modified());
    QVERIFY(!menu.header->refreshVisible());
}

void TestMenuWidget::disabledEntryIsNotSelected()
{
    RecordingMenu menu;
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QSelvaneMenuItems* page = menu.currentPage();
    QSelvaneMenuEntry* tools = menu.entry(RecordingMenu::Tools);
    tools->setState(QSelvaneMenuEntry::Disabled);
    // A disabled entry is refused. The current entry, page and breadcrumb are unchanged, and the
    // entry keeps the Disabled state instead of taking the current one.
    QVERIFY(!menu.selectEntry(tools));
    QCOMPARE(menu.currentEntryId, int(RecordingMenu::Network));
    QCOMPARE(menu.currentPage(), page);
    QCOMPARE(menu.breadcrumb, QStringList{QStringLiteral("Network")});
    QCOMPARE(tools->state(), int(QSelvaneMenuEntry::Disabled));
}

void TestMenuWidget::selectEntryById_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("target"); // openTarget afterwards

    // Network is open with target 5; Tools is disabled.
    QTest::newRow("another entry") << int(RecordingMenu::Audio) << true << 24;
    QTest::newRow("the current entry, again") << int(RecordingMenu::Network) << true << 24;
    QTest::newRow("an absent entry") << 42 << false << 5;
    QTest::newRow("a disabled entry") << int(RecordingMenu::Tools) << false << 5;
}

void TestMenuWidget::selectEntryById()
{
    QFETCH(int, entry);
    QFETCH(bool, opened);
    QFETCH(int, target);

    RecordingMenu menu;
    // Tools is disabled so the "a disabled entry" row has something to refuse.
    menu.entry(RecordingMenu::Tools)->setState(QSelvaneMenuEntry::Disabled);
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, 5));
    QCOMPARE(menu.openTarget, 5);
    QPointer<QSelvaneMenuItems> before = menu.currentPage();
    // Clears the log so that only the calls made by the call under test are compared.
    menu.calls.clear();

    QCOMPARE(menu.selectEntryById(entry, 24), opened);
    QCOMPARE(menu.openTarget, target);
    // selectEntryById is always logged. openEntry and selectEntry follow only when the entry
    // opens.
    QStringList expected{QStringLiteral("selectEntryById %1 24").arg(entry)};
    if (opened)
        expected << QStringLiteral("openEntry %1 target 24").arg(entry)
                 << QStringLiteral("selectEntry %1").arg(entry);
    QCOMPARE(menu.calls, expected);
    QCOMPARE(menu.currentEntryId, opened ? entry : int(RecordingMenu::Network));
    // Opened again means a fresh first page.
    QCOMPARE(menu.pageStack->count(), 1);
    // before is a QPointer, so the comparison stays valid even if the old page has been deleted.
    // The page differs exactly when the entry was opened.
    QCOMPARE(menu.currentPage() != before.data(), opened);
}

void TestMenuWidget::openPath_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("shown"); // the breadcrumb afterwards
    QTest::addColumn<int>("pages");

    // Tools is disabled; the Interfaces row (11) is locked.
    QTest::newRow("empty") << QList<int>{} << false << "" << 0;
    // When the first id names no entry, nothing opens and the later ids are never used.
    QTest::newRow("an absent entry opens nothing") << QList<int>{42, 11} << false << "" << 0;
    QTest::newRow("a disabled entry opens nothing") << QList<int>{3} << false << "" << 0;
    QTest::newRow("an entry") << QList<int>{1} << true << "Network" << 1;
    // The locked Interfaces row is still followed. Locking does not stop openPath.
    QTest::newRow("down two locked-or-not submenus")
        << QList<int>{1, 11, 111} << true << "Network > Interfaces > Ethernet" << 3;
    // An id the current page lacks makes openPath return false. The pages already opened remain.
    QTest::newRow("a row the page lacks: the steps before stay")
        << QList<int>{1, 11, 99} << false << "Network > Interfaces" << 2;
    // A last id that names a non-submenu row still succeeds, without pushing a page.
    QTest::newRow("a row that opens no page") << QList<int>{1, 12} << true << "Network" << 1;
    // Entry 9 sets the breadcrumb to its title but pushes no page, and the call reports false.
    QTest::newRow("an entry without a page") << QList<int>{9, 1} << false << "Exit" << 0;
}

void TestMenuWidget::openPath()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, result);
    QFETCH(QString, shown);
    QFETCH(int, pages);

    RecordingMenu menu;
    menu.entry(RecordingMenu::Tools)->setState(QSelvaneMenuEntry::Disabled);
    // lockedRows lists the row ids RecordingMenu treats as locked; here that is the Interfaces
    // row.
    menu.lockedRows << 11;
    QCOMPARE(menu.openPath(path), result);
    QCOMPARE(menu.breadcrumb.join(QLatin1String(" > ")), shown);
    QCOMPARE(title(menu), shown);
    QCOMPARE(menu.pageStack->count(), pages);
    // value(1) yields an empty string, not an assertion, if fewer than two calls were logged. The
    // second logged call must be selectEntryById for the first id, with target -1.
    if (!path.isEmpty())
        QCOMPARE(menu.calls.value(1), QStringLiteral("selectEntryById %1 -1").arg(path.first()));
    if (pages > 0)
        QCOMPARE(menu.openTarget, -1);
}

// Covers the apply mark and refresh button: their placement, what tapping them logs, and how
// navigation resets them.
void TestMenuWidget::header()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QSelvaneMenuHeader* header = menu.header;

    // Modified: red title and the apply mark at the right.
    header->setModified(true);
    QVERIFY(header->modified());
    QCOMPARE(textColour(header->titleLabel), QColor(Qt::red));
    QVERIFY(header->applyButton->isVisible());
    // The apply button takes the last 80 pixels of the 977-wide header, at x 897.
    QCOMPARE(header->applyButton->geometry(), QRect(977 - 80, 0, 80, 80));
    QVERIFY(!header->applyButton->pixmap(Qt::ReturnByValue).isNull());
    header->setRefreshVisible(true);
    QVERIFY(header->refreshButton->isVisible());
    QCOMPARE(header->refreshButton->geometry(), QRect(977 - 80, 0, 80, 80));
    // Refresh takes the rightmost slot. Apply moves left by 80 plus the layout's 10-pixel spacing:
    // 977 - 170 = 807.
    QCOMPARE(header->applyButton->geometry(), QRect(977 - 170, 0, 80, 80));
    QVERIFY(!header->refreshButton->pixmap(Qt::ReturnByValue).isNull());

    // Tapping them reaches the menu; apply clears the mark.
    tap(header->refreshButton);
    // Refresh is only logged. The button stays visible.
    QVERIFY(header->refreshVisible());
    tap(header->applyButton);
    QVERIFY(!header->modified());
    QCOMPARE(textColour(header->titleLabel), accent);
    QVERIFY(!header->applyButton->isVisible());
    // A tap on the title is no command.
    tap(header->titleLabel);
    // mid(3) skips the three calls logged by selectEntryById. The title tap adds nothing after
    // refresh and apply.
    QCOMPARE(menu.calls.mid(3), (QStringList{"refresh", "apply"}));

    // Every navigation step clears both.
    header->setModified(true);
    tap(shownRow(menu, 11)->titleLabel);
    QVERIFY(!header->modified());
    QVERIFY(!header->refreshVisible());
    QVERIFY(!header->refreshButton->isVisible());
    header->setModified(true);
    header->setRefreshVisible(true);
    // A back from the second page also resets both flags, as the submenu tap above did.
    tap(header->backButton);
    QVERIFY(!header->modified());
    QVERIFY(!header->refreshVisible());
}

void TestMenuWidget::showMessage()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());

    // Without a page: centred on the menu.
    menu.showMessage(QStringLiteral("Reading..."), 0);
    QPointer<QSelvaneMessage> popup = menu.messagePopup.data();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->parentWidget(), &menu);
    QCOMPARE(popup->buttons(), 0);
    QCOMPARE(popup->windowModality(), Qt::ApplicationModal);
    QCOMPARE(placedAt(popup), centredOn(menu, popup->size()));
    // 600 by 280 on the 1280 by 720 menu gives (340, 220).
    QCOMPARE(placedAt(popup), QPoint((1280 - 600) / 2, (720 - 280) / 2));

    // A second call only replaces text and duration; the new duration
    // closes it, and the menu forgets it.
    menu.showMessage(QStringLiteral("Applied."), 30);
    QCOMPARE(menu.messagePopup.data(), popup.data());
    QCOMPARE(popup->text(), QStringLiteral("Applied."));
    QCOMPARE(menu.findChildren<QSelvaneMessage*>().size(), 1);
    // The 30 ms duration closes and deletes the message. messagePopup is guarded, so it reads null
    // afterwards.
    QTRY_VERIFY(popup.isNull());
    QCOMPARE(menu.messagePopup.data(), nullptr);

    // With a page: centred across on the page.
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    // Waits for the new page's final width, because centredOn measures the page.
    QTRY_COMPARE(menu.currentPage()->width(), 977);
    menu.showMessage(QStringLiteral("Reading..."), 0);
    QCOMPARE(placedAt(menu.messagePopup), centredOn(menu, QSize(600, 280)));
    // Only x follows the page: 303 + (977 - 600) / 2 = 491. y is still centred on the menu.
    QCOMPARE(placedAt(menu.messagePopup), QPoint(303 + (977 - 600) / 2, (720 - 280) / 2));
}

void TestMenuWidget::closePopup()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    // closePopup with nothing open must do nothing.
    menu.closePopup(); // none open
    menu.showMessage(QStringLiteral("Reading..."), 0);
    QPointer<QSelvaneMessage> popup = menu.messagePopup.data();
    menu.closePopup();
    QCOMPARE(menu.messagePopup.data(), nullptr);
    // closePopup hides the message and drops the menu's reference at once. Deletion follows after
    // the event loop.
    QVERIFY(!popup->isVisible());
    QTRY_VERIFY(popup.isNull());
    menu.closePopup(); // closed already

    // A message that closed itself is forgotten too.
    menu.showMessage(QStringLiteral("Done"), 0);
    // A message closed through PopupHelper, not through the menu, must also leave messagePopup
    // null.
    QVERIFY(PopupHelper::closePopup(menu.messagePopup, 1));
    QCOMPARE(menu.messagePopup.data(), nullptr);
    menu.closePopup();
    // Neither showMessage nor closePopup logs a call.
    QVERIFY(menu.calls.isEmpty());
}

void TestMenuWidget::showAction_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("rowGone"); // the row's page went while it was open
    QTest::addColumn<bool>("changed");

    // itemChanged is reported only for OK with a row whose page still exists.
    QTest::newRow("OK") << "OK" << true << false << true;
    QTest::newRow("Cancel") << "Cancel" << true << false << false;
    QTest::newRow("OK without a row") << "OK" << false << false << false;
    QTest::newRow("OK after the row went") << "OK" << true << true << false;
}

void TestMenuWidget::showAction()
{
    QFETCH(QString, answer);
    QFETCH(bool, withRow);
    QFETCH(bool, rowGone);
    QFETCH(bool, changed);

    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QTRY_COMPARE(menu.currentPage()->width(), 977);
    menu.calls.clear();
    // Row 12 is the Value row on the Network page.
    QSelvaneMenuItem* row = withRow ? shownRow(menu, 12) : nullptr;

    QSelvaneMessage* question = menu.showAction(QStringLiteral("Reset the codec?"), row);
    QVERIFY(question);
    QVERIFY(question->isVisible());
    QCOMPARE(question, PopupHelper::openPopup<QSelvaneMessage>());
    QCOMPARE(question->text(), QStringLiteral("Reset the codec?"));
    QCOMPARE(question->buttons(), 3);
    // The row travels as the popup's context pointer. The answer handler finds the row through it.
    QCOMPARE(question->context, static_cast<void*>(row));
    QCOMPARE(menu.messagePopup.data(), nullptr);
    QCOMPARE(placedAt(question), centredOn(menu, question->size()));
    if (rowGone) {
        // Deleting the page deletes the row in the context pointer. OK must then report nothing.
        delete menu.currentPage();
        QCOMPARE(menu.currentPage(), nullptr);
    }

    QVERIFY(PopupHelper::clickButton(question, answer));
    QCOMPARE(menu.calls, changed ? QStringList{QStringLiteral("itemChanged 12")} : QStringList{});
}

void TestMenuWidget::showSelection_data()
{
    // Tapped 0 keeps choice 2, which choiceRow made current.
    QTest::addColumn<int>("tapped"); // id of the choice tapped; 0 none
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("call");

    QTest::newRow("another choice, OK") << 3 << "OK"
                                        << "choiceMade 7 3";
    QTest::newRow("the current choice, OK") << 0 << "OK"
                                            << "choiceMade 7 2";
    QTest::newRow("another choice, Cancel") << 3 << "Cancel"
                                            << "";
}

void TestMenuWidget::showSelection()
{
    QFETCH(int, tapped);
    QFETCH(QString, answer);
    QFETCH(QString, call);

    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QVERIFY(menu.selectEntryById(RecordingMenu::Audio, -1));
    QSelvaneMenuItem* row = choiceRow(menu.currentPage());
    QTRY_COMPARE(menu.currentPage()->width(), 977);
    menu.calls.clear();

    // true asks for a filled, shown popup with a visible title.
    QSelvaneMenuSelect* popup = menu.showSelection(QStringLiteral("Codec"), row, true);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->parentWidget(), &menu);
    QCOMPARE(popup->windowModality(), Qt::ApplicationModal);
    QCOMPARE(placedAt(popup), centredOn(menu, popup->size()));
    QVERIFY(popup->titleLabel->isVisible());
    QCOMPARE(popup->titleLabel->text(), QStringLiteral("Codec"));
    QCOMPARE(popup->context, static_cast<void*>(row));
    QCOMPARE(popup->current(), popup->findSelectable(2));
    QCOMPARE(popup->findSelectable(3)->label->text(), QStringLiteral("Opus"));
    // prepareSelection is logged once, with the row id. preparedWhileShown being false means the
    // hook ran before the popup was shown.
    QCOMPARE(menu.calls, QStringList{QStringLiteral("prepareSelection 7")});
    QVERIFY(!menu.preparedWhileShown);

    if (tapped)
        tap(popup->findSelectable(tapped)->label);
    QVERIFY(PopupHelper::clickButton(popup, answer));
    // mid(1) drops prepareSelection. OK reports the popup's current selectable id; Cancel reports
    // nothing.
    QCOMPARE(menu.calls.mid(1), call.isEmpty() ? QStringList{} : QStringList{call});
    // The row is the subclass's business.
    QCOMPARE(row->valueLabel->text(), QStringLiteral("G.722"));
    QCOMPARE(row->currentChoice(), 1);
}

void TestMenuWidget::showSelectionUnfilled()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QVERIFY(menu.selectEntryById(RecordingMenu::Audio, -1));
    QSelvaneMenuItem* row = choiceRow(menu.currentPage());
    menu.calls.clear();

    // Unfilled: unshown and empty, for the caller to fill and show.
    QSelvaneMenuSelect* popup = menu.showSelection(QString(), row, false);
    QVERIFY(!popup->isVisible());
    QVERIFY(popup->titleLabel->isHidden());
    QCOMPARE(popup->findSelectable(1), nullptr);
    auto* account = new QSelvaneMenuSelectable(40);
    account->label->setText(QStringLiteral("studio@sip"));
    popup->addSelectable(account);
    popup->setCurrent(account);
    popup->show();
    // OK reports whatever selectable the caller made current, here id 40, together with the row id
    // taken from the context.
    QVERIFY(PopupHelper::clickButton(popup, QStringLiteral("OK")));
    QCOMPARE(menu.calls, QStringList{QStringLiteral("choiceMade 7 40")});

    // Filled without a row: an empty list, and OK is a cancel.
    menu.calls.clear();
    // Without a row the list stays empty. OK then logs nothing, exactly like Cancel.
    popup = menu.showSelection(QStringLiteral("Codec"), nullptr, true);
    QVERIFY(popup->isVisible());
    QVERIFY(PopupHelper::clickButton(popup, QStringLiteral("OK")));
    QVERIFY(menu.calls.isEmpty());
}

void TestMenuWidget::showKeyboard_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("calls");

    // Mode 1 gives the full keyboard and 0 the numeric one, as fullKeyboard() reports.
    // prepareKeyboard is logged only when the menu shows the keyboard itself.
    QTest::newRow("full, OK") << 1 << true << true << "OK"
                              << QStringList{"prepareKeyboard 3", "textEntered 3 hunter2"};
    QTest::newRow("numeric, Cancel")
        << 0 << true << true << "Cancel" << QStringList{"prepareKeyboard 3"};
    // Without a row neither prepareKeyboard nor textEntered is logged.
    QTest::newRow("no row, OK") << 1 << false << true << "OK" << QStringList{};
    QTest::newRow("unshown, shown by the caller, OK")
        << 1 << true << false << "OK" << QStringList{"textEntered 3 hunter2"};
}

void TestMenuWidget::showKeyboard()
{
    QFETCH(int, mode);
    QFETCH(bool, withRow);
    QFETCH(bool, show);
    QFETCH(QString, answer);
    QFETCH(QStringList, calls);

    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QVERIFY(menu.selectEntryById(RecordingMenu::Audio, -1));
    // Row 3 is a PasswordEdit row. Its title and value preload the keyboard's label and line edit.
    QSelvaneMenuItem* row =
        RecordingMenu::addRow(menu.currentPage(), 3, QSelvaneMenuItem::PasswordEdit,
                              QStringLiteral("SIP password"), QStringLiteral("secret"));
    menu.calls.clear();

    QSelvaneVirtual* keyboard = menu.showKeyboard(mode, withRow ? row : nullptr, show);
    QVERIFY(keyboard);
    QCOMPARE(keyboard->isVisible(), show);
    QCOMPARE(keyboard->parentWidget(), &menu);
    QCOMPARE(keyboard->fullKeyboard(), mode);
    QCOMPARE(keyboard->windowModality(), Qt::ApplicationModal);
    // Left to the caller, whatever the row.
    QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Normal);
    QCOMPARE(keyboard->label.text(), withRow ? QStringLiteral("SIP password") : QString());
    QCOMPARE(keyboard->lineEdit.text(), withRow ? QStringLiteral("secret") : QString());
    if (!show)
        keyboard->show();
    // The keyboard is centred on the whole 1280 by 720 menu, whether or not a page is open.
    QCOMPARE(placedAt(keyboard),
             QPoint((1280 - keyboard->width()) / 2, (720 - keyboard->height()) / 2));
    keyboard->lineEdit.setText(QStringLiteral("hunter2"));
    QVERIFY(PopupHelper::clickButton(keyboard, answer));
    QCOMPARE(menu.calls, calls);
    // OK reports the entered text through textEntered but does not write it into the row's value
    // label.
    QCOMPARE(row->valueLabel->text(), QStringLiteral("secret"));
}

void TestMenuWidget::returnPageOnLeaving()
{
    RecordingMenu menu;
    QVERIFY(menu.showExposed());
    QList<QSelvane::Page> pages;
    // Records each pageActivated emission. The spy confirms menuItemChanges is never emitted here.
    connect(&menu, &QSelvaneMenuWidget::pageActivated, this,
            [&pages](QSelvane::Page page) { pages << page; });
    QSignalSpy changes(&menu, &QSelvaneMenuWidget::menuItemChanges);
    // The page the menu goes back to on leaving. Navigation below must neither change it nor emit
    // it.
    menu.returnPage = QSelvane::PageAudio;

    // Navigation keeps it and asks for no page.
    QVERIFY(menu.openPath({RecordingMenu::Network, 11, 111}));
    menu.back();
    QVERIFY(menu.selectEntryById(RecordingMenu::Audio, 20));
    QCOMPARE(menu.returnPage, QSelvane::PageAudio);
    QCOMPARE(pages.count(), 0);

    // Leaving (the Exit entry of the subclass) goes back to it.
    tap(menu.entry(RecordingMenu::Exit)->titleLabel);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0), QSelvane::PageAudio);
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(TestMenuWidget)
#include "tst_menuwidget.moc"
