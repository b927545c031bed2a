// The settings page's core against the demo device over loopback: the top
// menu and its access locks, opening menus by entry, target and path, the
// routing of the framework's operations through the menu table (probe menus
// stand for the menus of the other areas) and the areas' records in it
// sharing no id, the refusal of an apply while a
// call uses what the menu configures, the apply mark of deferred menus, the
// shared value checks, and that no password reaches the log.

#include "QSelvaneWheel.h"
#include "SettingsRig.h"
#include "SettingsRows.h"

#include <QGridLayout>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Page = QSelvane::Page;
using Kind = QSelvaneMenuItem::Kind;

// Every message passed to captureLog is collected here. It is a file-scope list because a plain
// function used as a QtMessageHandler cannot capture state. noPasswordInLog clears it before
// installing the handler.
QStringList s_logLines;

// Matches the QtMessageHandler signature but ignores the type and context. It appends only the
// message text, so while installed, messages of every level land in s_logLines and are not
// printed.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_logLines << message;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of a data-driven
// one. Every case therefore starts with a freshly started rig and reaches the page only through
// it.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void topMenu();
    void accessLocks_data();
    void accessLocks();
    void exitReturnsToReturnPage();
    void opening_data();
    void opening();
    void submenuWithoutMenuOpensNothing();
    void menuRecordsDoNotClash();
    void applyRefusedDuringCall_data();
    void applyRefusedDuringCall();
    void applyMarkFollowsModifiedCheck();
    void failedApplyKeepsEdits();
    void backShowsRefreshButton_data();
    void backShowsRefreshButton();
    void refreshShowsMessage();
    void tapOnTurningWheelClosesIt();
    void typedValues_data();
    void typedValues();
    void typedValueRefusalNamesRow();
    void deviceValueIsNoEdit();
    void noPasswordInLog();

private:
    // Always forwards to the rig, so each test works on the page made by the rig's most recent
    // start in init.
    QSelvaneSettingsPage* page() const { return m_rig.page(); }

    SettingsRig m_rig;
};

void TestSettingsPage::init()
{
    // Qt Test skips the test function when init fails. The rig's own error text becomes the
    // failure message.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsPage::cleanup()
{
    m_rig.stop();
}

void TestSettingsPage::topMenu()
{
    // The index in this list is the entry id. Ids 0 to 6 must carry these titles in this order;
    // for example, id 4 is "Book" and id 5 is "Tools", as the later tests assume.
    const QStringList titles{"Exit", "Network", "Coding", "Audio", "Book", "Tools", "Status"};
    int lastTop = -1;
    for (int id = 0; id < titles.size(); ++id) {
        QSelvaneMenuEntry* entry = page()->entries->findEntry(id);
        QVERIFY(entry);
        QCOMPARE(entry->titleLabel->text(), titles.at(id));
        // The Qt::ReturnByValue overload returns a QPixmap by value. A null pixmap means the entry
        // has no icon.
        QVERIFY(!entry->iconLabel->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(entry->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
        // In the column's order.
        QVERIFY(entry->y() > lastTop);
        // Each entry must sit strictly lower than the one before it, so two entries at the same
        // height fail as well.
        lastTop = entry->y();
    }
    QCOMPARE(page()->currentPage(), nullptr);
    // -1 is the value selectEntryById refuses just below, so nothing can be reopened before a menu
    // was opened.
    QCOMPARE(page()->lastTopEntry, -1);
    // The device window's "reopen the last menu" finds nothing yet.
    QVERIFY(!page()->selectEntryById(page()->lastTopEntry, -1));
    // Each of the four records starts with slot 0 at -1 and every later slot at 0. The inner loops
    // start at 1 because slot 0 is checked on its own.
    for (int record = 0; record < 4; ++record) {
        QCOMPARE(page()->rxStatistics[record][0], -1);
        QCOMPARE(page()->txStatistics[record][0], -1);
        // The rx and tx report slot counts come from TComAudioConnection and may differ, so each
        // array is walked to its own bound.
        for (int slot = 1; slot < TComAudioConnection::RxReportSlots; ++slot)
            QCOMPARE(page()->rxStatistics[record][slot], 0);
        for (int slot = 1; slot < TComAudioConnection::TxReportSlots; ++slot)
            QCOMPARE(page()->txStatistics[record][slot], 0);
    }
}

// Each row pairs an access level with the expected Audio entry state and the two locks. Level 0
// disables Audio and locks all four rows. Level 1 frees the three tool rows but not Passwords.
// Level 2 frees everything.
void TestSettingsPage::accessLocks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("audioState");
    QTest::addColumn<bool>("toolsLocked");     // soft keys, miscellaneous, troubleshooting
    QTest::addColumn<bool>("passwordsLocked"); // passwords

    QTest::newRow("operator") << 0 << int(QSelvaneMenuEntry::Disabled) << true << true;
    QTest::newRow("expert") << 1 << int(QSelvaneMenuEntry::Normal) << false << true;
    QTest::newRow("administrator") << 2 << int(QSelvaneMenuEntry::Normal) << false << false;
}

void TestSettingsPage::accessLocks()
{
    QFETCH(int, level);
    QFETCH(int, audioState);
    QFETCH(bool, toolsLocked);
    QFETCH(bool, passwordsLocked);
    m_rig.probe(5, {{192, Kind::Submenu, "Softkeys", ""},
                    {206, Kind::Submenu, "Miscellaneous", ""},
                    {225, Kind::Submenu, "Troubleshooting", ""},
                    {229, Kind::Submenu, "Remote Access", ""},
                    {236, Kind::Submenu, "Passwords", ""}});
    m_rig.install();
    QSelvaneMenuEntry* audio = page()->entries->findEntry(QSelvaneSettingsPage::EntryAudio);

    // Nothing to lock without the Tools page.
    QSelvane::accessLevel = QSelvane::ExpertLevel;
    page()->updateTopMenuAccess();
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    // With a null page, the operator level must not reach the Audio entry: it keeps the Normal
    // state updateTopMenuAccess gave it at expert level.
    page()->applyAccessLevel(nullptr);
    QCOMPARE(audio->state(), int(QSelvaneMenuEntry::Normal));

    // Administrator level first, so Tools opens whatever the row's level is; only then is the
    // row's level applied to the open page.
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryTools, -1));
    QSelvane::accessLevel = level;
    page()->applyAccessLevel(page()->currentPage());
    for (int id : {192, 206, 225})
        QCOMPARE(m_rig.row(id)->disabled(), toolsLocked);
    QCOMPARE(m_rig.row(236)->disabled(), passwordsLocked);
    QVERIFY(!m_rig.row(229)->disabled());
    QCOMPARE(audio->state(), audioState);

    // The entry opens only when not locked, by id as by a tap.
    m_rig.tapEntry(QSelvaneSettingsPage::EntryAudio);
    // A tap on a disabled Audio entry leaves Tools (5) current. Otherwise Audio (3) becomes
    // current.
    QCOMPARE(page()->currentEntryId, audioState == QSelvaneMenuEntry::Disabled ? 5 : 3);
    // Tools is reopened so selectEntryById is tried from the same starting state as the tap.
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryTools, -1));
    QCOMPARE(page()->selectEntryById(QSelvaneSettingsPage::EntryAudio, -1),
             audioState != QSelvaneMenuEntry::Disabled);

    // The lock holds also while Audio is the current entry.
    QSelvane::accessLevel = QSelvane::ExpertLevel;
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryTools, -1));
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryAudio, -1));
    // At expert level, opening Audio marks its entry Current.
    QCOMPARE(audio->state(), int(QSelvaneMenuEntry::Current));
    QSelvane::accessLevel = level;
    page()->updateTopMenuAccess();
    // updateTopMenuAccess must replace Current with the row's state: Disabled for operator, Normal
    // for expert and administrator.
    QCOMPARE(audio->state(), audioState);
}

void TestSettingsPage::exitReturnsToReturnPage()
{
    m_rig.installMenuTree();
    // The spy counts pageActivated, which only Exit is expected to emit here.
    QSignalSpy asked(page(), &QSelvaneMenuWidget::pageActivated);
    page()->returnPage = QSelvane::PageAudio;
    m_rig.tapEntry(QSelvaneSettingsPage::EntryBook);
    // Book is entry 4. Opening a menu records it but must not emit pageActivated.
    QCOMPARE(page()->lastTopEntry, 4);
    QCOMPARE(asked.count(), 0);

    m_rig.tapEntry(QSelvaneSettingsPage::EntryExit);
    // Exit emits once, carrying the page stored in returnPage, and leaves no menu shown.
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).value<Page>(), QSelvane::PageAudio);
    // Exit is no menu to reopen.
    QCOMPARE(page()->lastTopEntry, 4);
    QCOMPARE(page()->currentPage(), nullptr);
}

void TestSettingsPage::opening_data()
{
    QTest::addColumn<QList<int>>("path"); // one id: selectEntryById with the target
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("opened");
    // The menu id expected on screen afterwards, or -1 for none. The breadcrumb is only compared
    // when a menu is shown.
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("breadcrumb");

    QTest::newRow("network menu") << QList<int>{1} << -1 << 2 << true << 1
                                  << QStringList{"Network"};
    QTest::newRow("SIP account 1 by path") << QList<int>{1, 10, 77} << -1 << 2 << true << 77
                                           << QStringList{"Network", "AoIP settings", "Account 1"};
    QTest::newRow("coding menu") << QList<int>{2} << 20 << 2 << true << 2 << QStringList{"Coding"};
    // A target picks a menu inside the entry. Entry 2 with target 21 shows menu 99 under "Coding /
    // Codec 1", while target 20 shows the entry's own menu 2.
    QTest::newRow("codec 1 menu") << QList<int>{2} << 21 << 2 << true << 99
                                  << QStringList{"Coding", "Codec 1"};
    QTest::newRow("codec 2 menu") << QList<int>{2} << 22 << 0 << true << 100
                                  << QStringList{"Coding", "Codec 2"};
    QTest::newRow("book menu") << QList<int>{4} << 25 << 2 << true << 4 << QStringList{"Book"};
    QTest::newRow("voice call profiles")
        << QList<int>{4} << 28 << 2 << true << 170 << QStringList{"Book", "Call Profiles"};
    // At operator level row 206 is locked (see accessLocks), yet openPath still walks through it
    // to menu 221.
    QTest::newRow("FTP server through a locked row")
        << QList<int>{5, 206, 221} << -1 << 0 << true << 221
        << QStringList{"Tools", "Miscellaneous", "FTP server"};
    // openPath opens the menus it can reach: Network stays shown even though the call returns
    // false.
    QTest::newRow("path to a row that is not there")
        << QList<int>{1, 11} << -1 << 2 << false << 1 << QStringList{"Network"};
    QTest::newRow("empty path") << QList<int>{} << -1 << 2 << false << -1 << QStringList{};
    QTest::newRow("no such entry") << QList<int>{9} << -1 << 2 << false << -1 << QStringList{};
    // Audio is disabled at operator level, so neither selectEntryById nor openPath opens it or
    // shows anything.
    QTest::newRow("audio menu, operator")
        << QList<int>{3} << -1 << 0 << false << -1 << QStringList{};
    QTest::newRow("audio menu by path, operator")
        << QList<int>{3, 500} << -1 << 0 << false << -1 << QStringList{};
}

void TestSettingsPage::opening()
{
    QFETCH(QList<int>, path);
    QFETCH(int, target);
    QFETCH(int, level);
    QFETCH(bool, opened);
    QFETCH(int, shown);
    QFETCH(QStringList, breadcrumb);
    m_rig.installMenuTree();
    QSelvane::accessLevel = level;

    // A one-element path goes through selectEntryById with the target. Every other path, the empty
    // one included, goes through openPath, so path.first() is only read on a non-empty list.
    const bool byEntry = path.size() == 1;
    const bool result =
        byEntry ? page()->selectEntryById(path.first(), target) : page()->openPath(path);

    QCOMPARE(result, opened);
    QCOMPARE(m_rig.shownMenu(), shown);
    if (shown >= 0)
        QCOMPARE(page()->breadcrumb, breadcrumb);
    if (opened && byEntry)
        QCOMPARE(page()->openTarget, target);
    // Only reached when opened, and no empty-path row expects that, so first() is never taken from
    // an empty list.
    if (opened)
        QCOMPARE(page()->lastTopEntry, path.first());
    // isVisibleTo(header) judges visibility relative to the header, so it works without a shown
    // window. Back must appear exactly when the breadcrumb is deeper than one menu.
    if (shown >= 0)
        QCOMPARE(page()->header->backButton->isVisibleTo(page()->header), breadcrumb.size() > 1);
}

void TestSettingsPage::submenuWithoutMenuOpensNothing()
{
    // Row 79 leads to no menu of any area.
    ProbeMenu& network =
        m_rig.probe(1, {{30, Kind::TextEdit, "Name", "a"}, {79, Kind::Submenu, "Unused", ""}});
    // A deferred menu with a model compares its rows against the model values. Typing "b" over "a"
    // therefore sets the modified mark.
    network.deferred = true;
    network.model = {{30, "a"}};
    m_rig.install();
    QVERIFY(page()->selectEntryById(1, -1));
    QVERIFY(m_rig.type(m_rig.row(30), "b"));
    QVERIFY(page()->header->modified());
    // Kept to prove below that the tap replaces neither the menu nor its edits.
    QSelvaneMenuItems* network1 = page()->currentPage();

    m_rig.tapRow(m_rig.row(79));

    QCOMPARE(page()->currentPage(), network1);
    QCOMPARE(page()->breadcrumb, QStringList{"Network"});
    QCOMPARE(page()->header->titleLabel->text(), QString("Network"));
    QVERIFY(!page()->header->backButton->isVisibleTo(page()->header));
    // The unsaved edit survives the tap, so the mark is still set.
    QVERIFY(page()->header->modified());
}

// The areas' records as the page registers them. A later record for the
// same ids and context replaces an earlier one, and only the newest record
// opened by a row is found: two areas that chose the same id would hide a
// menu without a word.
void TestSettingsPage::menuRecordsDoNotClash()
{
    // Taken by reference, so the test reads the page's own records as registered by install.
    const std::deque<SettingsMenuHandler>& records = page()->menuRecords();
    QVERIFY(!records.empty());
    QStringList clashes;
    // Starting b at std::next(a) checks each unordered pair once and never compares a record with
    // itself.
    for (auto a = records.begin(); a != records.end(); ++a) {
        for (auto b = std::next(a); b != records.end(); ++b) {
            // Closed ranges overlap when each starts at or before the other ends. For example,
            // 10..20 and 20..30 clash on 20, while 10..19 and 20..30 do not. Only records in the
            // same context are compared.
            if (a->contextId == b->contextId && a->firstId <= b->lastId && b->firstId <= a->lastId)
                clashes << QStringLiteral("menus %1..%2 and %3..%4 in context %5")
                               .arg(a->firstId)
                               .arg(a->lastId)
                               .arg(b->firstId)
                               .arg(b->lastId)
                               .arg(a->contextId);
            // A row listed in both openedBy lists is a clash whatever the contexts are.
            for (int row : a->openedBy)
                if (b->openedBy.contains(row))
                    clashes << QStringLiteral("row %1 opens menus %2 and %3")
                                   .arg(row)
                                   .arg(a->firstId)
                                   .arg(b->firstId);
        }
    }
    // All clashes are joined into one failure message, so a single run names every pair.
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

void TestSettingsPage::applyRefusedDuringCall_data()
{
    // The menu is opened from Network by openPath {1, menu}. The call is added only after the
    // edit.
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("callType"); // -1: no call
    QTest::addColumn<QString>("callNetwork");
    QTest::addColumn<bool>("refused");

    QTest::newRow("AoIP settings, IP call") << 10 << 0 << "eth.0" << true;
    // The outcome depends on both menu and call. Menu 10 is refused with a call on "eth.0" but not
    // on "isdn.0", and menu 99 is refused for call type 0 but not type 1 on the same network.
    // Menus 125 and 229 are never refused.
    QTest::newRow("AoIP settings, ISDN call") << 10 << 0 << "isdn.0" << false;
    QTest::newRow("SIP account 2, Wi-Fi call") << 78 << 1 << "wifi.0" << true;
    QTest::newRow("ISDN, call on it") << 11 << 0 << "isdn.0" << true;
    QTest::newRow("LAN1, call on LAN2") << 12 << 0 << "eth.1" << false;
    QTest::newRow("LAN2, call on it") << 13 << 0 << "eth.1" << true;
    QTest::newRow("mobile external 1, voice call on it") << 18 << 2 << "mobile.2" << true;
    QTest::newRow("Wi-Fi external 3, call on it") << 23 << 1 << "wifi.3" << true;
    QTest::newRow("codec 1, call on codec 1") << 99 << 0 << "eth.0" << true;
    QTest::newRow("codec 1, call on codec 2") << 99 << 1 << "eth.0" << false;
    QTest::newRow("codec 2, ISDN call on codec 2") << 100 << 1 << "isdn.0" << true;
    QTest::newRow("AES67 interface, call") << 125 << 0 << "eth.0" << false;
    QTest::newRow("remote access, call") << 229 << 0 << "eth.0" << false;
    QTest::newRow("LAN1, no call") << 12 << -1 << "" << false;
}

void TestSettingsPage::applyRefusedDuringCall()
{
    QFETCH(int, menu);
    QFETCH(int, callType);
    QFETCH(QString, callNetwork);
    QFETCH(bool, refused);
    // Network gets a row opening the menu under test, so openPath {1, menu} reaches it.
    m_rig.probe(1, {{menu, Kind::Submenu, "Settings", ""}});
    ProbeMenu& probe = m_rig.probe(menu, {{30, Kind::TextEdit, "Name", "a"}});
    probe.deferred = true;
    probe.model = {{30, "a"}};
    m_rig.install();
    QVERIFY(page()->openPath({1, menu}));
    QVERIFY(m_rig.type(m_rig.row(30), "b"));
    QVERIFY(page()->header->modified());
    // The call exists only from here on, so opening the menu and typing are unaffected by it.
    if (callType >= 0)
        SettingsRig::addCall(callType, callNetwork.toStdString());
    // The log is cleared so only what apply writes remains to be compared.
    m_rig.log.clear();
    const int requests = int(m_rig.fake().requests().size());

    SettingsRig::tap(page()->header->applyButton);

    if (refused) {
        QCOMPARE(SettingsRig::messageText(),
                 QString("Cannot apply changes\n(a connection is established)"));
        // When refused, the probe's apply is never called, and both the mark and the typed value
        // remain.
        QVERIFY(m_rig.log.isEmpty());
        QVERIFY(page()->header->modified());
        QCOMPARE(m_rig.valueText(30), QString("b"));
    } else {
        // Accepted: exactly one apply reaches the probe, the mark clears, and no message is left
        // open.
        QCOMPARE(m_rig.log, QStringList{QString("apply %1").arg(menu)});
        QVERIFY(!page()->header->modified());
        QCOMPARE(PopupHelper::openPopup(), nullptr);
    }
    QCOMPARE(int(m_rig.fake().requests().size()), requests);
}

void TestSettingsPage::applyMarkFollowsModifiedCheck()
{
    m_rig.probe(1, {{12, Kind::Submenu, "LAN1 settings", ""}});
    ProbeMenu& lan = m_rig.probe(12, {{30, Kind::TextEdit, "IP Address", "10.0.0.1"},
                                      {31, Kind::TextEdit, "Gateway", "10.0.0.254"},
                                      {40, Kind::Submenu, "More", ""}});
    lan.deferred = true;
    lan.model = {{30, "10.0.0.1"}, {31, "10.0.0.254"}};
    // Menu 40 is an empty probe; it only gives the "More" row somewhere to go.
    m_rig.probe(40);
    m_rig.install();
    QVERIFY(page()->openPath({1, 12}));
    // A freshly opened menu whose rows equal the model carries no mark.
    QVERIFY(!page()->header->modified());

    QVERIFY(m_rig.type(m_rig.row(30), "10.0.0.5"));
    QVERIFY(page()->header->modified());
    // Typing the other row's original value into row 31 still differs from row 31's own model
    // value, so the mark stays.
    QVERIFY(m_rig.type(m_rig.row(31), "10.0.0.1"));
    QVERIFY(page()->header->modified());
    // Back to the model's value in one row: the other still differs.
    QVERIFY(m_rig.type(m_rig.row(30), "10.0.0.1"));
    QVERIFY(page()->header->modified());
    QVERIFY(m_rig.type(m_rig.row(31), "10.0.0.254"));
    // Only now do both rows equal the model, so the mark clears. It is recomputed from all rows,
    // not toggled per edit.
    QVERIFY(!page()->header->modified());

    // A sub-menu clears the mark; coming back recomputes it from the rows.
    QVERIFY(m_rig.type(m_rig.row(30), "10.0.0.9"));
    m_rig.tapRow(m_rig.row(40));
    QCOMPARE(m_rig.shownMenu(), 40);
    // The sub-menu is not modified, so the header shows no mark while it is open.
    QVERIFY(!page()->header->modified());
    m_rig.log.clear();
    SettingsRig::tap(page()->header->backButton);
    QCOMPARE(m_rig.shownMenu(), 12);
    // Going back must tell menu 12 which child it returns from, exactly once.
    QCOMPARE(m_rig.log, QStringList{"shownAgain 12 after 40"});
    QVERIFY(page()->header->modified());

    SettingsRig::tap(page()->header->applyButton);
    // Checked with contains, so other log lines around the apply are allowed.
    QVERIFY(m_rig.log.contains("apply 12"));
    QVERIFY(!page()->header->modified());

    // Another top entry drops the edits without a question.
    QVERIFY(m_rig.type(m_rig.row(30), "10.0.0.7"));
    m_rig.tapEntry(QSelvaneSettingsPage::EntryTools);
    QVERIFY(!page()->header->modified());
    // Switching entries clears the mark and opens no confirmation popup.
    QCOMPARE(PopupHelper::openPopup(), nullptr);
}

void TestSettingsPage::failedApplyKeepsEdits()
{
    m_rig.probe(1, {{12, Kind::Submenu, "LAN1 settings", ""}});
    ProbeMenu& lan = m_rig.probe(12, {{30, Kind::TextEdit, "IP Address", "10.0.0.1"}});
    lan.deferred = true;
    lan.model = {{30, "10.0.0.1"}};
    // With applies false, the probe's apply reports failure.
    lan.applies = false;
    m_rig.install();
    QVERIFY(page()->openPath({1, 12}));
    QVERIFY(m_rig.type(m_rig.row(30), "10.0.0.5"));

    // Called directly, bypassing the header button.
    page()->apply();

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QVERIFY(page()->header->modified());
    // After a failed apply, the mark and the typed value are both kept.
    QCOMPARE(m_rig.valueText(30), QString("10.0.0.5"));
}

void TestSettingsPage::backShowsRefreshButton_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<bool>("refreshButton");

    // Each path ends in child menu 500. After back, the parent shows the refresh button for Status
    // (6), 119 and 243, but not for LAN (12).
    QTest::newRow("status") << QList<int>{6, 500} << true;
    QTest::newRow("AES67 module") << QList<int>{1, 119, 500} << true;
    QTest::newRow("audio connections") << QList<int>{1, 243, 500} << true;
    QTest::newRow("LAN") << QList<int>{1, 12, 500} << false;
}

void TestSettingsPage::backShowsRefreshButton()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, refreshButton);
    m_rig.installMenuTree();
    QVERIFY(page()->openPath(path));
    // Refresh is hidden while the child is shown.
    QVERIFY(!page()->header->refreshVisible());
    m_rig.log.clear();

    page()->back();

    // The parent is the second-to-last id; every data row has at least two.
    const int parent = path.at(path.size() - 2);
    QCOMPARE(m_rig.shownMenu(), parent);
    QCOMPARE(page()->header->refreshVisible(), refreshButton);
    // Back logs one shownAgain line naming the parent and child 500.
    QCOMPARE(m_rig.log, QStringList{QString("shownAgain %1 after 500").arg(parent)});
}

void TestSettingsPage::refreshShowsMessage()
{
    m_rig.installMenuTree();
    // Nothing shown: nothing to refresh.
    page()->refresh();
    QCOMPARE(PopupHelper::openPopup(), nullptr);

    QVERIFY(page()->selectEntryById(1, -1));
    m_rig.log.clear();
    page()->refresh();
    auto* message = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(message);
    QCOMPARE(message->text(), QString("Refreshing..."));
    // Refresh reaches the shown menu once, naming its id.
    QCOMPARE(m_rig.log, QStringList{"refresh 1"});
    // It goes by itself after a second.
    QVERIFY(PopupHelper::waitForNoPopup(3000));
}

void TestSettingsPage::tapOnTurningWheelClosesIt()
{
    m_rig.probe(1, {{40, Kind::Wheel, "Attack", "Off"}});
    m_rig.install();
    QVERIFY(page()->selectEntryById(1, -1));
    QSelvaneMenuItem* wheelRow = m_rig.row(40);
    // A checked wheel is turning; Key_Plus then moves it from "Off" to "On".
    wheelRow->wheel->setChecked(true);
    QTest::keyClick(wheelRow->wheel, Qt::Key_Plus);
    QCOMPARE(m_rig.valueText(40), QString("On"));
    m_rig.log.clear();

    m_rig.tapRow(wheelRow);

    // Tapping the row while the wheel turns unchecks it, restores "Off" at choice 0 and logs
    // nothing, so the turned value is dropped.
    QVERIFY(!wheelRow->wheel->isChecked());
    QCOMPARE(m_rig.valueText(40), QString("Off"));
    QCOMPARE(wheelRow->currentChoice(), 0);
    QVERIFY(m_rig.log.isEmpty());
}

void TestSettingsPage::typedValues_data()
{
    // Names the validator: "address", "optional address", "port", or anything else for DSCP.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("address") << "address"
                             << "192.168.1.10" << true;
    QTest::newRow("address, lowest") << "address"
                                     << "0.0.0.0" << true;
    QTest::newRow("address, highest") << "address"
                                      << "255.255.255.255" << true;
    QTest::newRow("address, part above 255") << "address"
                                             << "192.168.1.256" << false;
    QTest::newRow("address, three parts") << "address"
                                          << "192.168.1" << false;
    QTest::newRow("address, five parts") << "address"
                                         << "1.2.3.4.5" << false;
    QTest::newRow("address, empty part") << "address"
                                         << "1..2.3" << false;
    QTest::newRow("address, letters") << "address"
                                      << "a.b.c.d" << false;
    QTest::newRow("address, sign") << "address"
                                   << "-1.2.3.4" << false;
    QTest::newRow("address, space") << "address"
                                    << "1.2.3.4 " << false;
    // Addresses need exactly four dot-separated parts, each 0 to 255, with at most three digits
    // and no sign or space. "0004" is refused although its value is 4.
    QTest::newRow("address, four digits") << "address"
                                          << "1.2.3.0004" << false;
    QTest::newRow("address, host name") << "address"
                                        << "codec.example" << false;
    QTest::newRow("address, empty") << "address"
                                    << "" << false;
    // The optional form differs only in accepting the empty string; a malformed address is still
    // refused.
    QTest::newRow("optional address, empty") << "optional address"
                                             << "" << true;
    QTest::newRow("optional address, bad") << "optional address"
                                           << "10.0.0" << false;
    QTest::newRow("port, lowest") << "port"
                                  << "1" << true;
    QTest::newRow("port, highest") << "port"
                                   << "65535" << true;
    QTest::newRow("port, zero") << "port"
                                << "0" << false;
    QTest::newRow("port, above range") << "port"
                                       << "65536" << false;
    // Ports run from 1 to 65535. "005060" is refused for its six digits although its value is
    // 5060.
    QTest::newRow("port, six digits") << "port"
                                      << "005060" << false;
    QTest::newRow("port, sign") << "port"
                                << "+5060" << false;
    QTest::newRow("port, letters") << "port"
                                   << "50x0" << false;
    QTest::newRow("port, empty") << "port"
                                 << "" << false;
    QTest::newRow("DSCP, zero") << "dscp"
                                << "0" << true;
    QTest::newRow("DSCP, highest") << "dscp"
                                   << "63" << true;
    QTest::newRow("DSCP, above range") << "dscp"
                                       << "64" << false;
    QTest::newRow("DSCP, negative") << "dscp"
                                    << "-1" << false;
    // DSCP takes whole numbers from 0 to 63 only.
    QTest::newRow("DSCP, fraction") << "dscp"
                                    << "4.5" << false;
    QTest::newRow("DSCP, empty") << "dscp"
                                 << "" << false;
}

void TestSettingsPage::typedValues()
{
    QFETCH(QString, check);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    bool result = false;
    // Any name other than the first three, a misspelt one included, falls through to isDscpValue.
    if (check == "address")
        result = SettingsRow::isIpv4Address(text, false);
    else if (check == "optional address")
        result = SettingsRow::isIpv4Address(text, true);
    else if (check == "port")
        result = SettingsRow::isPortNumber(text);
    else
        result = SettingsRow::isDscpValue(text);
    QCOMPARE(result, accepted);
}

void TestSettingsPage::typedValueRefusalNamesRow()
{
    m_rig.probe(1, {{30, Kind::TextEdit, "IP Address", "10.0.0.1"}});
    m_rig.install();
    QVERIFY(page()->selectEntryById(1, -1));
    // The refusal message carries the row's title in parentheses on its second line.
    page()->refuseTypedValue(m_rig.row(30));
    auto* message = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(message);
    QCOMPARE(message->text(), QString("Invalid value\n(IP Address)"));
}

void TestSettingsPage::deviceValueIsNoEdit()
{
    m_rig.probe(1, {{30, Kind::Choice, "Network", ""}});
    m_rig.install();
    QVERIFY(page()->selectEntryById(1, -1));
    QSelvaneMenuItem* row = m_rig.row(30);
    row->addChoice(0x100, "Ethernet");
    row->addChoice(0x101, "Ethernet (aux)");

    // A value no choice holds: shown as it is, not an edit of anything.
    SettingsRow::showDeviceChoice(row, 0x302, "Mobile (ext 1)");
    QCOMPARE(row->currentChoice(), -1);
    QCOMPARE(m_rig.valueText(30), QString("Mobile (ext 1)"));
    QVERIFY(!SettingsRow::choiceDiffers(row, 0x302));
    QVERIFY(!SettingsRow::choiceDiffers(row, 0x100));

    // Until the operator picks a choice.
    QVERIFY(m_rig.choose(row, 0x101));
    QCOMPARE(m_rig.valueText(30), QString("Ethernet (aux)"));
    QVERIFY(SettingsRow::choiceDiffers(row, 0x302));
    QVERIFY(!SettingsRow::choiceDiffers(row, 0x101));

    // When the device value matches a choice, that choice is selected by index and its own label
    // is shown; the passed text "ignored" is not.
    SettingsRow::showDeviceChoice(row, 0x100, "ignored");
    QCOMPARE(row->currentChoice(), 0);
    QCOMPARE(m_rig.valueText(30), QString("Ethernet"));
}

void TestSettingsPage::noPasswordInLog()
{
    // Each setter gets its own secret, so a leak can be traced back to the call that leaked it.
    const QStringList secrets{"Tr0ub4dor&3", "Hunter2!x", "S3cret-Op"};
    s_logLines.clear();
    // The previous handler is saved so it can be restored before any check can return early.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);

    // A write the device takes, one it refuses, one whose link drops.
    const bool written = page()->setAdministratorPassword(secrets.at(0), true);
    // The refusal for the expert key makes setExpertPassword fail.
    m_rig.fake().refuseKey("db", "", "password_el", "105-invalid value");
    const bool refused = !page()->setExpertPassword(secrets.at(1), true);
    // The operator key's link drops, making setOperatorPassword fail.
    m_rig.fake().on("PARAM", "", "password_ol").drop();
    const bool dropped = !page()->setOperatorPassword(secrets.at(2), true);
    (void)QTest::qWaitFor([] { return !s_logLines.isEmpty(); }, 2000);

    // Restored before the QVERIFYs. A failing QVERIFY returns at once and would otherwise leave
    // captureLog installed for the later tests.
    qInstallMessageHandler(previous);
    QVERIFY(written);
    QVERIFY(refused);
    QVERIFY(dropped);
    // The administrator value as the fake stored it is checked against the log too, in whatever
    // form it was stored.
    const std::string stored = m_rig.fake().param("db", "", "password_al");
    QVERIFY(!stored.empty());
    // The drop is logged; the log says where and what failed, not what was sent.
    QVERIFY(!s_logLines.isEmpty());
    for (const QString& line : qAsConst(s_logLines)) {
        for (const QString& secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(line));
        QVERIFY2(!line.contains(QString::fromStdString(stored)), qPrintable(line));
        // No key name starting with "password_" may appear, so a log line cannot even reveal which
        // password was involved.
        QVERIFY2(!line.contains("password_"), qPrintable(line));
    }
}

// Creates the application object and runs the private slots in their declared order.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
