// What the device window tells the shown page and the status bar, against
// the demo device over loopback: the call indication of each codec from the
// model's state and its call signals, the SIP accounts, the stream
// qualities of a call in sync, and the relay outputs on the home page.

#include "QSelvaneButton.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneNetQuality.h"
#include "QSelvaneSipPanel.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "TComAudioConnection.h"
#include "WindowRig.h"

#include <QtTest>

using Panel = ISelvaneStatusPanel;
using Call = TComAudioConnection;
using Link = TComBaseConnection;

// Qt Test calls init() before and cleanup() after each test function, and it calls each "_data"
// function first to supply the rows that its namesake runs once per row.
class TestWindowStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Every test shares the one TComDevice instance, so each field a test may change is reset
    // here. The next test then starts with an uninitialised model, no SIP account state, single
    // stream and no default network.
    void cleanup();

    void idleIndication_data();
    void idleIndication();
    void callSignals_data();
    void callSignals();
    void sipAccounts_data();
    void sipAccounts();
    void streamsOfACallInSync_data();
    void streamsOfACallInSync();
    void coordinationLineReportChangesNothing();
    void relayOutputsOnTheHomePage();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    // Reads through the main page's status panel, so a test calls showHome() before using it;
    // codec picks the stream panel and account picks the SIP panel within it.
    QSelvaneSipPanel* sip(int codec, int account) const
    {
        return window()->mainPage->statusPanel()->stream(codec)->sipPanel(account);
    }
    // A call on codec 1, 2 or the voice line (3), registered with the model.
    Call* addCall(int codec, const std::string& network = "eth.0");
    void showHome();

    WindowRig m_rig;
};

void TestWindowStatus::init()
{
    // A rig that fails to start aborts the test and reports the rig's own error text.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestWindowStatus::cleanup()
{
    TComDevice* device = TComDevice::instance();
    device->aoip.account1.clear();
    device->aoip.account2.clear();
    device->dualStream = 0;
    device->initialised = false;
    device->defaultNetwork.clear();
    m_rig.stop();
}

// Also used by code outside this class: the Call takes the zero-based codec index, so codec 1
// becomes 0. Its id is 60 + codec, so codecs 1, 2 and 3 get ids 61, 62 and 63 and never collide.
// If the model refuses the connection, the call is deleted here and null is returned, which each
// test checks with QVERIFY.
Call* TestWindowStatus::addCall(int codec, const std::string& network)
{
    auto* call = new Call(zel::CCom::instance(), codec - 1);
    call->id = 60 + codec;
    call->network = network;
    if (!TComDevice::instance()->addConnection(call)) {
        delete call;
        return nullptr;
    }
    return call;
}

void TestWindowStatus::showHome()
{
    // Switching to the main page is what makes the status panel and status bar read the model, as
    // idleIndication shows.
    window()->pageActivated(QSelvane::PageMain);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
}

// Only an initialised model with a default network of eth.0 or mobile.0 shows Idle. Either an
// uninitialised model or the unknown network "auto" leaves the indication Off.
void TestWindowStatus::idleIndication_data()
{
    QTest::addColumn<bool>("initialise");
    QTest::addColumn<QString>("defaultNetwork");
    QTest::addColumn<int>("indication");

    QTest::newRow("model not initialised") << false << "eth.0" << int(Panel::CallIndicationOff);
    QTest::newRow("Ethernet") << true << "eth.0" << int(Panel::CallIndicationIdle);
    QTest::newRow("mobile") << true << "mobile.0" << int(Panel::CallIndicationIdle);
    QTest::newRow("no known network") << true << "auto" << int(Panel::CallIndicationOff);
}

void TestWindowStatus::idleIndication()
{
    QFETCH(bool, initialise);
    QFETCH(QString, defaultNetwork);
    QFETCH(int, indication);
    // The fake device gets the default network before initialize() runs, so initialisation can
    // read it from the device.
    m_rig.fake().setParam("network", "", "default_network", defaultNetwork.toStdString());
    if (initialise)
        QVERIFY(TComDevice::instance()->initialize());
    // Presetting every codec to Established shows whether a later refresh overwrote it, because no
    // row expects Established.
    for (int codec = 1; codec <= 3; ++codec)
        window()->statusBar->setCallState(codec, Panel::CallIndicationEstablished);

    // Nothing while the shown page has no status panel.
    window()->refreshStatus();
    QCOMPARE(window()->statusBar->callState(1), int(Panel::CallIndicationEstablished));

    // Once the main page is shown, the same refresh sets all three codecs to the row's indication.
    showHome();
    for (int codec = 1; codec <= 3; ++codec)
        QCOMPARE(window()->statusBar->callState(codec), indication);
}

// Each row gives the last connection state and call status sent on one codec, and the indication
// the bar must show. A connected call stays in Progress until it is in sync, while a connected
// call that is proceeding already counts as Established.
void TestWindowStatus::callSignals_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("callStatus");
    QTest::addColumn<int>("indication");

    const int settingUp = Link::ConnectionSettingUp;
    const int connected = Link::ConnectionConnected;
    QTest::newRow("codec 1 dialling")
        << 1 << settingUp << int(Call::CallDialling) << int(Panel::CallIndicationProgress);
    QTest::newRow("codec 1 ringing")
        << 1 << settingUp << int(Call::CallRinging) << int(Panel::CallIndicationProgress);
    QTest::newRow("codec 1 active")
        << 1 << connected << int(Call::CallActive) << int(Panel::CallIndicationProgress);
    QTest::newRow("codec 2 negotiating")
        << 2 << connected << int(Call::CallNegotiating) << int(Panel::CallIndicationProgress);
    QTest::newRow("codec 2 waiting for sync")
        << 2 << connected << int(Call::CallWaitingForSync) << int(Panel::CallIndicationProgress);
    QTest::newRow("codec 2 in sync")
        << 2 << connected << int(Call::CallInSync) << int(Panel::CallIndicationEstablished);
    QTest::newRow("codec 1 sync lost")
        << 1 << connected << int(Call::CallSyncLost) << int(Panel::CallIndicationSyncLost);
    QTest::newRow("codec 1 proceeding, connected")
        << 1 << connected << int(Call::CallProceeding) << int(Panel::CallIndicationEstablished);
    QTest::newRow("voice line in sync")
        << 3 << connected << int(Call::CallInSync) << int(Panel::CallIndicationEstablished);
    QTest::newRow("codec 1 disconnecting")
        << 1 << int(Link::ConnectionDisconnecting) << int(Call::CallDisconnected)
        << int(Panel::CallIndicationReleasing);
    QTest::newRow("codec 2 released") << 2 << int(Link::ConnectionReleased)
                                      << int(Call::CallReleased) << int(Panel::CallIndicationIdle);
}

void TestWindowStatus::callSignals()
{
    QFETCH(int, codec);
    QFETCH(int, state);
    QFETCH(int, callStatus);
    QFETCH(int, indication);
    QVERIFY(TComDevice::instance()->initialize());
    showHome();
    Call* call = addCall(codec);
    QVERIFY(call);
    // Taking the call through dialling and then active means each row's status arrives as a change
    // from an active call, as on a real call.
    call->setStatus(Link::ConnectionSettingUp, Call::CallDialling);
    call->setStatus(Link::ConnectionConnected, Call::CallActive);

    call->setStatus(state, callStatus);

    // Only the signalled codec changes; the other two stay at Idle, as an initialised model with
    // no call on them shows.
    QCOMPARE(window()->statusBar->callState(codec), indication);
    for (int other = 1; other <= 3; ++other)
        if (other != codec)
            QCOMPARE(window()->statusBar->callState(other), int(Panel::CallIndicationIdle));
    // A refresh reads the same from the model (a released call is gone from it).
    if (state == Link::ConnectionReleased)
        TComDevice::instance()->removeConnection(call->id);
    // Overwriting with Off forces the refresh to rebuild the indication from the model alone. For
    // the released row the call was removed just before, so Idle must come from its absence.
    window()->statusBar->setCallState(codec, Panel::CallIndicationOff);
    window()->refreshStatus();
    QCOMPARE(window()->statusBar->callState(codec), indication);
}

// Each row sets account 1's registration, account 2's refusal cause, dual stream and the default
// network. With a single stream, account 2 appears on codec 2 stream 1: "403 Forbidden" gives 3
// there. With dual stream, both accounts appear on codec 1, so the same cause shows at (1, 2).
void TestWindowStatus::sipAccounts_data()
{
    QTest::addColumn<bool>("registered1");
    QTest::addColumn<QString>("cause2");
    QTest::addColumn<bool>("dualStream");
    QTest::addColumn<QString>("defaultNetwork");
    // Indications of (codec 1, stream 1), (1, 2), (2, 1), (2, 2).
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("account 1 registered on IP")
        << true << "" << false << "eth.0" << QList<int>{1, 0, 0, 0};
    QTest::newRow("account 1 registered, ISDN default")
        << true << "" << false << "isdn.0" << QList<int>{2, 0, 0, 0};
    QTest::newRow("account 2 refused")
        << false << "403 Forbidden" << false << "eth.0" << QList<int>{0, 0, 3, 0};
    QTest::newRow("dual stream: both on codec 1")
        << true << "403 Forbidden" << true << "eth.0" << QList<int>{1, 3, 0, 0};
}

void TestWindowStatus::sipAccounts()
{
    QFETCH(bool, registered1);
    QFETCH(QString, cause2);
    QFETCH(bool, dualStream);
    QFETCH(QString, defaultNetwork);
    QFETCH(QList<int>, shown);
    m_rig.fake().setParam("network", "", "default_network", defaultNetwork.toStdString());
    QVERIFY(TComDevice::instance()->initialize());
    TComDevice* device = TComDevice::instance();
    // Account 2 is always unregistered; only its cause changes, and an empty cause shows 0 while
    // "403 Forbidden" shows 3.
    device->aoip.account1.setRegistrationState(registered1 ? "registered" : "unregistered", "");
    device->aoip.account2.setRegistrationState("unregistered", cause2.toStdString());
    device->dualStream = dualStream ? 1 : 0;

    showHome();

    // The window's own indication for account 1 must agree with the first SIP panel.
    QCOMPARE(window()->sipAccountIndication(1), shown[0]);
    // The extra parentheses keep the commas of the brace list from being read as QCOMPARE's macro
    // argument separators.
    QCOMPARE((QList<int>{sip(1, 1)->accountState(), sip(1, 2)->accountState(),
                         sip(2, 1)->accountState(), sip(2, 2)->accountState()}),
             shown);
}

// The same in-sync call on an IP network shows its stream qualities; on ISDN the panels stay
// disabled at 100.
void TestWindowStatus::streamsOfACallInSync_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<bool>("live");

    QTest::newRow("IP network") << "eth.0" << true;
    QTest::newRow("ISDN") << "isdn.0" << false;
}

void TestWindowStatus::streamsOfACallInSync()
{
    QFETCH(QString, network);
    QFETCH(bool, live);
    QVERIFY(TComDevice::instance()->initialize());
    showHome();
    Call* call = addCall(1, network.toStdString());
    QVERIFY(call);
    // Reports are indexed by stream first: [0] is stream 1 and [1] is stream 2. Only the first
    // entry of each is set.
    call->dualStream = true;
    call->txReports[0][0] = 80;
    call->rxReports[0][0] = 70;
    call->txReports[1][0] = 60;
    call->rxReports[1][0] = 50;
    call->setStatus(Link::ConnectionConnected, Call::CallActive);

    // The step from active to in sync is what must copy the reports into the panels.
    call->setStatus(Link::ConnectionConnected, Call::CallInSync);

    const int tx[] = {80, 60};
    const int rx[] = {70, 50};
    // On eth.0, stream 1 shows tx 80 and rx 70, and stream 2 shows tx 60 and rx 50. On isdn.0, all
    // four qualities read 100 and both panels are disabled.
    for (int stream = 1; stream <= 2; ++stream) {
        QCOMPARE(sip(1, stream)->accountEnabled(), live);
        QCOMPARE(sip(1, stream)->txQuality()->quality(), live ? tx[stream - 1] : 100);
        QCOMPARE(sip(1, stream)->rxQuality()->quality(), live ? rx[stream - 1] : 100);
    }
    if (!live)
        return;
    // A newer report reaches the shown page at once.
    call->txReports[0][0] = 20;
    TComDevice::instance()->emitAudioCallStatisticChanged(call);
    QCOMPARE(sip(1, 1)->txQuality()->quality(), 20);
}

// Statistics from a call on the voice line (codec 3) must leave the SIP panels of codecs 1 and 2
// disabled and at quality 100.
void TestWindowStatus::coordinationLineReportChangesNothing()
{
    QVERIFY(TComDevice::instance()->initialize());
    showHome();
    window()->refreshStatus();
    Call* call = addCall(3);
    QVERIFY(call);
    call->txReports[0][0] = 10;
    call->rxReports[0][0] = 10;
    TComDevice::instance()->emitAudioCallStatisticChanged(call);
    for (int codec = 1; codec <= 2; ++codec) {
        QVERIFY(!sip(codec, 1)->accountEnabled());
        QCOMPARE(sip(codec, 1)->txQuality()->quality(), 100);
    }
}

// Only codec 1's relays colour the info buttons, and only once relaysKnown is set. A known relay
// on codec 2, or an unknown one on codec 1, leaves both buttons' text unchanged; with both codec 1
// relays on and known, both turn red. This test never calls initialize().
void TestWindowStatus::relayOutputsOnTheHomePage()
{
    showHome();
    auto* info1 = window()->mainPage->findChild<QSelvaneButton*>("info1Button");
    auto* info2 = window()->mainPage->findChild<QSelvaneButton*>("info2Button");
    const QColor red(Qt::red);
    Call* codec2 = addCall(2);
    QVERIFY(codec2);
    codec2->relaysKnown = true;
    codec2->relay1 = true;
    TComDevice::instance()->emitAudioCallRelayChanged(codec2);
    QVERIFY(info1->palette().color(QPalette::WindowText) != red);

    Call* codec1 = addCall(1);
    QVERIFY(codec1);
    codec1->relay1 = true;
    TComDevice::instance()->emitAudioCallRelayChanged(codec1); // not known yet
    QVERIFY(info1->palette().color(QPalette::WindowText) != red);
    codec1->relaysKnown = true;
    codec1->relay2 = true;
    TComDevice::instance()->emitAudioCallRelayChanged(codec1);
    QCOMPARE(info1->palette().color(QPalette::WindowText), red);
    QCOMPARE(info2->palette().color(QPalette::WindowText), red);
}

QTEST_MAIN(TestWindowStatus)
#include "tst_windowstatus.moc"
