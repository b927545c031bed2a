// The device window against the demo device over loopback: what it is made
// of, which page a request shows (connection, access level, the settings
// page's answer, calls on a codec), what a switch refreshes, and that the
// link closes with the window.
//
// The settings page has no menus of its own yet; the tests give it bare top
// entries (ids 1..6), through the menu framework's own operations, so that
// opening a top menu succeeds and a path into a sub-menu fails.

#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneEditorPage.h"
#include "QSelvaneFolderPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "QSelvanePageWidget.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "TComAudioConnection.h"
#include "WindowRig.h"

#include <QStackedLayout>
#include <QtTest>

using QSelvane::Page;

// Checks how the device window is built and how it switches pages when run against the demo
// device. Before each test, init starts the rig and gives the settings page six bare top entries.
// Each test then calls the window's pageActivated, or emits a page's own pageActivated signal, and
// reads currentPage, the page stack's index and the settings page's openTarget, returnPage,
// currentEntryId and lastTopEntry. Some tests change process-wide state along the way, namely
// QSelvane::accessLevel and the TComDevice connections, and cleanup stops the rig after each test.
class TestWindowNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void navigation_data();
    void navigation();
    void settingsReturnPage();
    void busyCodecRefuses_data();
    void busyCodecRefuses();
    void settingsPageReopensLastMenu();
    void samePageDoesNothing();
    void switchRefreshesStatus();
    void pagesAskForPages();
    void linkClosesWithTheWindow();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    QSelvaneSettingsPage* settings() const { return m_rig.window()->settingsPage; }
    void addTopEntries();
    bool goTo(int page);
    void disconnectLink();

    WindowRig m_rig;
};

void TestWindowNavigation::init()
{
    // If the rig does not start, the test stops here with the rig's own error text, before any
    // entries are added.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Runs after start, because settings() reaches the settings page through the window the rig
    // holds.
    addTopEntries();
}

void TestWindowNavigation::cleanup()
{
    m_rig.stop();
}

void TestWindowNavigation::addTopEntries()
{
    // The ids matter to the rows below: the network menu opens entry 1, the coding menu entry 2
    // and the status menu entry 6, as settingsReturnPage and settingsPageReopensLastMenu check.
    for (int id = 1; id <= 6; ++id)
        settings()->addEntry(new QSelvaneMenuEntry(id, settings()->entries));
}

// Shows a page while connected; true when it is shown.
bool TestWindowNavigation::goTo(int page)
{
    window()->pageActivated(Page(page));
    // Menu values above 16 are shown on the settings page at index 16, so goTo(17) counts as shown
    // when currentPage is 16. A request for 16 itself passes only when currentPage is 16.
    return window()->currentPage == page || (page > 16 && window()->currentPage == 16);
}

void TestWindowNavigation::disconnectLink()
{
    // Closing may take effect only later, so QTRY_COMPARE runs the event loop until the state
    // reads unconnected or it times out.
    zel::CCom::instance()->close();
    QTRY_COMPARE(zel::CCom::instance()->connectionState(), RpcConnection::UnconnectedState);
}

void TestWindowNavigation::construction()
{
    QSelvaneWindow* win = window();
    QCOMPARE(win->size(), QSize(1280, 720));
    QVERIFY(win->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(win->font().pixelSize(), 22);
    QCOMPARE(win->font().weight(), int(QFont::Normal));
    QVERIFY(win->statusBar->isHidden());
    QCOMPARE(win->statusBar->parentWidget(), win);
    // There are 17 stack entries: login at 0, the main page at 1, fourteen page widgets at 2 to
    // 15, and the settings page at 16.
    QCOMPARE(win->pageStack->count(), 17);
    QCOMPARE(win->pageStack->currentIndex(), 0);
    QCOMPARE(win->currentPage, 0);
    // A new window has no pending action, and each of its levels starts at 99.
    QCOMPARE(win->pendingAction, -1);
    for (int level : win->levels)
        QCOMPARE(level, 99);
    QCOMPARE(win->pageStack->widget(0), static_cast<QWidget*>(win->loginPage));
    QCOMPARE(win->pageStack->widget(1), static_cast<QWidget*>(win->mainPage));
    QCOMPARE(win->pageStack->widget(16), static_cast<QWidget*>(win->settingsPage));
    // The order of this array must follow the stack: byIndex[index - 2] holds the widget for that
    // index, so index 2 is aoipCallPage1 and index 15 is editorPage.
    const QWidget* byIndex[] = {
        win->aoipCallPage1,  win->aoipCallPage2,    win->voiceCallPage,    win->audioPage,
        win->mixerInputPage, win->mixerOutput1Page, win->mixerOutput2Page, win->monitoringPage,
        win->headphone1Page, win->headphone2Page,   win->headphone3Page,   win->folderPage,
        win->recordingPage,  win->editorPage,
    };
    for (int index = 2; index <= 15; ++index) {
        // A null page fails here. Otherwise the comparison could match a null stack entry and the
        // inherits call would then run on null.
        QVERIFY(byIndex[index - 2]);
        QCOMPARE(win->pageStack->widget(index), byIndex[index - 2]);
        QVERIFY(win->pageStack->widget(index)->inherits("QSelvanePageWidget"));
    }
    for (int index = 0; index < 17; ++index)
        QCOMPARE(win->pageStack->widget(index)->parentWidget(), win);
    // The pages fill the window under the hidden status bar.
    QCOMPARE(win->loginPage->geometry(), QRect(0, 0, 1280, 720));

    // The UI's own records are addressed with the window's identity.
    m_rig.fake().clearRequests();
    // The requests are cleared first, so lastRequest is the one that readPasswords sends.
    QVERIFY(settings()->readPasswords());
    QCOMPARE(m_rig.fake().lastRequest().value("cat"), std::string("ui"));
    QCOMPARE(m_rig.fake().lastRequest().value("type"), std::string("brindlemor_ui"));
}

void TestWindowNavigation::navigation_data()
{
    // from is the page shown before the request, page is the value requested, connected is the
    // link state at that moment, level is the access level used for the request, and shown is the
    // index expected afterwards.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("shown");

    // Without a link, a request made from the login page stays on login whatever the page or
    // level.
    QTest::newRow("login: home, not connected") << 0 << 1 << false << 2 << 0;
    QTest::newRow("login: audio, not connected") << 0 << 5 << false << 2 << 0;
    QTest::newRow("login: network menu, not connected") << 0 << 17 << false << 2 << 0;
    QTest::newRow("home: login, not connected") << 1 << 0 << false << 0 << 0;
    QTest::newRow("home: audio, not connected") << 1 << 5 << false << 2 << 1;
    QTest::newRow("home: login, connected") << 1 << 0 << true << 0 << 0;
    QTest::newRow("login: home") << 0 << 1 << true << 0 << 1;
    QTest::newRow("home: AoIP call 1") << 1 << 2 << true << 0 << 2;
    QTest::newRow("home: audio") << 1 << 5 << true << 0 << 5;
    QTest::newRow("home: headphone 3") << 1 << 12 << true << 0 << 12;
    QTest::newRow("home: folder") << 1 << 13 << true << 0 << 13;
    QTest::newRow("home: recording") << 1 << 14 << true << 0 << 14;
    QTest::newRow("home: editor") << 1 << 15 << true << 0 << 15;
    QTest::newRow("home: network menu") << 1 << 17 << true << 0 << 16;
    QTest::newRow("home: coding menu") << 1 << 20 << true << 0 << 16;
    QTest::newRow("home: tools menu") << 1 << 24 << true << 0 << 16;
    QTest::newRow("home: book menu") << 1 << 25 << true << 0 << 16;
    QTest::newRow("home: status menu") << 1 << 29 << true << 0 << 16;
    // At level 0 the audio menu is refused and home stays shown; at levels 1 and 2 it opens on the
    // settings page.
    QTest::newRow("home: audio menu, operator") << 1 << 23 << true << 0 << 1;
    QTest::newRow("home: audio menu, expert") << 1 << 23 << true << 1 << 16;
    QTest::newRow("home: audio menu, administrator") << 1 << 23 << true << 2 << 16;
    QTest::newRow("home: SIP account menu") << 1 << 18 << true << 2 << 16;
    QTest::newRow("home: FTP server menu") << 1 << 30 << true << 2 << 16;
    // The bare settings page has no menu to reopen until one has been opened, so home stays shown.
    // Compare settingsPageReopensLastMenu.
    QTest::newRow("home: settings, no menu opened yet") << 1 << 16 << true << 2 << 1;
    QTest::newRow("settings: home") << 17 << 1 << true << 0 << 1;
    QTest::newRow("settings: status menu") << 17 << 29 << true << 0 << 16;
    QTest::newRow("settings: login, not connected") << 17 << 0 << false << 0 << 0;
    // Values outside the pages, 31 here and -1 below, leave home shown.
    QTest::newRow("home: beyond the last page value") << 1 << 31 << true << 2 << 1;
    QTest::newRow("home: negative page value") << 1 << -1 << true << 2 << 1;
}

void TestWindowNavigation::navigation()
{
    QFETCH(int, from);
    QFETCH(int, page);
    QFETCH(bool, connected);
    QFETCH(int, level);
    QFETCH(int, shown);
    // Setting the administrator level first lets goTo reach any from page. The row's own level is
    // set only after that, for the request under test.
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    if (from != 0)
        QVERIFY(goTo(from));
    if (from != 0)
        window()->statusBar->show(); // as a login leaves it
    // The link is dropped only after from is reached, since goTo needs a connection. That is how
    // "home: audio, not connected" can start on home.
    if (!connected)
        disconnectLink();
    QSelvane::accessLevel = level;

    window()->pageActivated(Page(page));

    QCOMPARE(window()->currentPage, shown);
    QCOMPARE(window()->pageStack->currentIndex(), shown);
    if (shown == 0)
        QVERIFY(window()->statusBar->isHidden());
    // Page 30 is the FTP server menu, below Tools and Miscellaneous.
    if (page == QSelvane::PageFtpServer && shown == QSelvane::PageSettings) {
        QVERIFY(settings()->currentPage());
        QCOMPARE(settings()->currentPage()->menuId, 221);
        QCOMPARE(settings()->breadcrumb.size(), 3);
    }
}

void TestWindowNavigation::settingsReturnPage()
{
    QVERIFY(goTo(QSelvane::PageAudio));
    QVERIFY(goTo(QSelvane::PageNetwork));
    // returnPage records the page shown when the settings page took over, here the audio page.
    QCOMPARE(settings()->returnPage, QSelvane::PageAudio);
    QCOMPARE(settings()->currentEntryId, 1);

    // Another menu of the page shown keeps the way back.
    window()->pageActivated(QSelvane::PageCoding);
    QCOMPARE(window()->currentPage, 16);
    QCOMPARE(settings()->currentEntryId, 2);
    QCOMPARE(settings()->openTarget, int(QSelvane::PageCoding));
    QCOMPARE(settings()->returnPage, QSelvane::PageAudio);

    // Leaving the menu asks for the page it came from.
    emit settings()->pageActivated(settings()->returnPage);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAudio));
}

void TestWindowNavigation::busyCodecRefuses_data()
{
    QTest::addColumn<int>("page");
    // The values 1 and 2 are the two codecs and 3 is the voice line, as the row names show.
    QTest::addColumn<int>("busyCodec"); // 0: no call
    QTest::addColumn<bool>("opened");

    QTest::newRow("codec 1 menu, no call") << 21 << 0 << true;
    QTest::newRow("codec 1 menu, call on codec 1") << 21 << 1 << false;
    QTest::newRow("codec 1 menu, call on codec 2") << 21 << 2 << true;
    QTest::newRow("codec 2 menu, call on codec 2") << 22 << 2 << false;
    QTest::newRow("codec 2 menu, call on the voice line") << 22 << 3 << true;
    QTest::newRow("profiles 1, call on codec 1") << 26 << 1 << false;
    QTest::newRow("profiles 2, call on codec 2") << 27 << 2 << false;
    QTest::newRow("profiles 2, call on codec 1") << 27 << 1 << true;
    QTest::newRow("voice profiles, call on the voice line") << 28 << 3 << false;
    QTest::newRow("voice profiles, call on codec 1") << 28 << 1 << true;
    QTest::newRow("coding menu, call on codec 1") << 20 << 1 << true;
}

void TestWindowNavigation::busyCodecRefuses()
{
    QFETCH(int, page);
    QFETCH(int, busyCodec);
    QFETCH(bool, opened);
    QVERIFY(goTo(QSelvane::PageMain));
    if (busyCodec != 0) {
        // The connection index is busyCodec - 1, so a call on codec 1 uses index 0. The id 40 +
        // busyCodec gives each row its own id, from 41 to 43.
        auto* call = new TComAudioConnection(zel::CCom::instance(), busyCodec - 1);
        call->id = 40 + busyCodec;
        call->network = "eth.0";
        QVERIFY(TComDevice::instance()->addConnection(call));
        // Marking the connection connected and in sync turns it into a live call for the window to
        // refuse on.
        call->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallInSync);
    }
    // -5 is a value the window is not expected to write. A refused request leaves it unchanged,
    // while an accepted one replaces it with the page requested.
    settings()->openTarget = -5;

    window()->pageActivated(Page(page));

    // For example, page 21 with a call on codec 1 stays on home with openTarget still -5. With the
    // call on codec 2, page 21 opens on the settings page and openTarget becomes 21.
    QCOMPARE(window()->currentPage, opened ? 16 : 1);
    QCOMPARE(settings()->openTarget, opened ? page : -5);
    if (opened)
        QCOMPARE(settings()->returnPage, QSelvane::PageMain);
}

void TestWindowNavigation::settingsPageReopensLastMenu()
{
    QVERIFY(goTo(QSelvane::PageMain));
    window()->pageActivated(QSelvane::PageSettings);
    // No menu has been opened yet, so the bare settings request stays on home.
    QCOMPARE(window()->currentPage, 1);
    QVERIFY(goTo(QSelvane::PageStatus));
    // Opening the status menu records its top entry 6 as the last one used.
    QCOMPARE(settings()->lastTopEntry, 6);
    emit settings()->pageActivated(QSelvane::PageMain);
    QCOMPARE(window()->currentPage, 1);

    window()->pageActivated(QSelvane::PageSettings);
    QCOMPARE(window()->currentPage, 16);
    QCOMPARE(settings()->currentEntryId, 6);
    // openTarget is -1 because the request named no menu of its own. The settings page reopens
    // entry 6 because of lastTopEntry.
    QCOMPARE(settings()->openTarget, -1);
    QCOMPARE(settings()->returnPage, QSelvane::PageMain);
}

// The page shown again: no refresh, and the settings page is not asked.
void TestWindowNavigation::samePageDoesNothing()
{
    QVERIFY(goTo(QSelvane::PageMain));
    // A switch to the main page would reset this state, as switchRefreshesStatus shows, so keeping
    // it here proves that no switch happened.
    window()->statusBar->setCallState(1, ISelvaneStatusPanel::CallIndicationEstablished);
    window()->pageActivated(QSelvane::PageMain);
    QCOMPARE(window()->statusBar->callState(1),
             int(ISelvaneStatusPanel::CallIndicationEstablished));

    QVERIFY(goTo(QSelvane::PageNetwork));
    // 77 survives only if the settings page was not asked to open anything again.
    settings()->openTarget = 77;
    window()->pageActivated(QSelvane::PageSettings);
    QCOMPARE(settings()->openTarget, 77);
    QCOMPARE(window()->currentPage, 16);
}

// A switch hands the new page the levels and the state.
void TestWindowNavigation::switchRefreshesStatus()
{
    QSelvaneStatusBar* bar = window()->statusBar;
    // All three call states are set, so any refresh on a switch will show in them.
    for (int codec = 1; codec <= 3; ++codec)
        bar->setCallState(codec, ISelvaneStatusPanel::CallIndicationEstablished);
    // The audio page has no status panel: nothing is refreshed.
    QVERIFY(goTo(QSelvane::PageAudio));
    QCOMPARE(bar->callState(1), int(ISelvaneStatusPanel::CallIndicationEstablished));

    // A switch to the main page refreshes its status panel. Before the device is initialized, each
    // call state becomes Off.
    QVERIFY(goTo(QSelvane::PageMain));
    for (int codec = 1; codec <= 3; ++codec)
        QCOMPARE(bar->callState(codec), int(ISelvaneStatusPanel::CallIndicationOff));

    QVERIFY(TComDevice::instance()->initialize());
    // Going to the audio page first makes the return to main a real switch again, because a
    // request for the page already shown does nothing.
    QVERIFY(goTo(QSelvane::PageAudio));
    QVERIFY(goTo(QSelvane::PageMain));
    for (int codec = 1; codec <= 3; ++codec)
        QCOMPARE(bar->callState(codec), int(ISelvaneStatusPanel::CallIndicationIdle));
}

void TestWindowNavigation::pagesAskForPages()
{
    QVERIFY(goTo(QSelvane::PageMain));
    // Each emit uses the signal of the page now shown, so every handover in turn is routed through
    // the window.
    emit window()->mainPage->pageActivated(QSelvane::PageFolder);
    QCOMPARE(window()->currentPage, int(QSelvane::PageFolder));
    // The folder page hands over to the editor, the editor to the recorder.
    emit window()->folderPage->pageActivated(QSelvane::PageEditor);
    QCOMPARE(window()->currentPage, int(QSelvane::PageEditor));
    emit window()->editorPage->pageActivated(QSelvane::PageRecording);
    QCOMPARE(window()->currentPage, int(QSelvane::PageRecording));
    emit window()->recordingPage->pageActivated(QSelvane::PageAudio);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAudio));
    emit window()->audioPage->pageActivated(QSelvane::PageMain);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
    emit window()->mainPage->pageActivated(QSelvane::PageTools);
    // The tools menu is a settings menu, so it is shown at index 16.
    QCOMPARE(window()->currentPage, 16);
    emit settings()->pageActivated(QSelvane::PageLogin);
    QCOMPARE(window()->currentPage, 0);
}

// The process-wide objects outlive the window: its link closes with it and
// nothing they say afterwards reaches it.
void TestWindowNavigation::linkClosesWithTheWindow()
{
    zel::CCom* com = zel::CCom::instance();
    QVERIFY(goTo(QSelvane::PageMain));
    m_rig.destroyWindow();
    // Destroying the window has to close the shared connection, because CCom outlives the window.
    QVERIFY(!com->connection().isActive());
    QCOMPARE(com->connectionState(), RpcConnection::UnconnectedState);
    TComDevice* device = TComDevice::instance();
    // No check follows these emits, with their null arguments and changed state. The test fails
    // only if one of them still acts on the destroyed window.
    emit device->deviceStateChanged(TComDevice::DeviceInitialized);
    emit device->audioCallStatusChanged(nullptr);
    emit com->stateChanged(RpcConnection::ConnectedState);
    emit TAudioSettings::instance()->controllerStateChanged(nullptr);
}

QTEST_MAIN(TestWindowNavigation)
#include "tst_windownavigation.moc"
