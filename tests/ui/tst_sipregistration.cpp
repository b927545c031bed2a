// The SIP accounts' registration from the demo device to the screen: the
// state the device answers when the start-up after a login asks for it, the
// news it sends once the program subscribes, and what the home page's
// status strip and the stream pages show of it in the device window.

#include "CCom.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSipAccountPanel.h"
#include "QSelvaneSipPanel.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "RpcMessage.h"
#include "TComRpcHelper.h"
#include "WindowRig.h"

#include <QtTest>

using Panel = ISelvaneStatusPanel;

// Each test drives one login, or one set of subscriptions, against the demo device and reads what
// reaches the screen or the connection; init starts the rig and cleanup stops it around every row,
// so device values one row sets do not reach the next.
class TestSipRegistration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shownAfterLogin_data();
    void shownAfterLogin();
    void newsFollowsTheSubscription_data();
    void newsFollowsTheSubscription();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    // The home page's status strip holds a panel per codec stream and, inside it, a SIP panel per
    // account; this walks down to the state that account's panel shows.
    int homeState(int codec, int account) const
    {
        return window()->mainPage->statusPanel()->stream(codec)->sipPanel(account)->accountState();
    }

    WindowRig m_rig;
};

void TestSipRegistration::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSipRegistration::cleanup()
{
    m_rig.stop();
}

// Each row sets device values before the login. An empty string leaves the demo's own value in
// place, and shown1 and shown2 are the states expected for accounts 1 and 2 on codec 1.
void TestSipRegistration::shownAfterLogin_data()
{
    QTest::addColumn<QString>("state1");
    QTest::addColumn<QString>("state2");
    QTest::addColumn<QString>("cause2");
    // The device refuses to answer account 1's state when asked.
    QTest::addColumn<bool>("readRefused");
    QTest::addColumn<int>("shown1");
    QTest::addColumn<int>("shown2");

    QTest::newRow("as the demo keeps them")
        << ""
        << ""
        << "" << false << int(Panel::SipAccountRegisteredIp) << int(Panel::SipAccountIdle);
    // Only account 2 changes here: a "failed" state with a cause is expected to show as refused,
    // while account 1 keeps the demo's registered state.
    QTest::newRow("account 2 refused by its registrar")
        << ""
        << "failed"
        << "403 Forbidden" << false << int(Panel::SipAccountRegisteredIp)
        << int(Panel::SipAccountRefused);
    QTest::newRow("account 1 unregistered")
        << "unregistered"
        << ""
        << "" << false << int(Panel::SipAccountIdle) << int(Panel::SipAccountIdle);
    // The expected states equal the first row's, so with the read of account 1 refused, its
    // registered state must still reach the screen by the news that follows the subscription.
    QTest::newRow("read refused, news after the subscription")
        << ""
        << ""
        << "" << true << int(Panel::SipAccountRegisteredIp) << int(Panel::SipAccountIdle);
}

void TestSipRegistration::shownAfterLogin()
{
    QFETCH(QString, state1);
    QFETCH(QString, state2);
    QFETCH(QString, cause2);
    QFETCH(bool, readRefused);
    QFETCH(int, shown1);
    QFETCH(int, shown2);
    FakeDevice& device = m_rig.fake();
    // The three values live in the device's "network" group under an empty sub-key.
    if (!state1.isEmpty())
        device.setParam("network", "", "sip_state", state1.toStdString());
    if (!state2.isEmpty())
        device.setParam("network", "", "sip_state2", state2.toStdString());
    if (!cause2.isEmpty())
        device.setParam("network", "", "sip_state_cause2", cause2.toStdString());
    // From here on the device answers a read of account 1's state with this error instead of a
    // value.
    if (readRefused)
        device.refuseKey("network", "", "sip_state", "101-parameter not set");

    QVERIFY(m_rig.logIn(QSelvane::OperatorLevel, QString::fromLatin1(DemoOperatorPassword)));
    // The start-up after the login runs asynchronously, and the wait of up to 10 seconds lets it
    // finish before any panel is checked.
    QTRY_VERIFY_WITH_TIMEOUT(TComDevice::instance()->initialised, 10000);
    // The demo streams codec 1 twice: both accounts serve it, codec 2 none.
    QVERIFY(TComDevice::instance()->dualStream);
    // QTRY_COMPARE retries because a state may reach the panel only after the start-up, as from
    // the news in the refused-read row.
    QTRY_COMPARE(homeState(1, 1), shown1);
    QTRY_COMPARE(homeState(1, 2), shown2);
    // In dual streaming codec 2 carries no account, so its panels stay idle whatever a row sets.
    QCOMPARE(homeState(2, 1), int(Panel::SipAccountIdle));
    QCOMPARE(homeState(2, 2), int(Panel::SipAccountIdle));

    // The AoIP call page holds its own panel per account, and once shown it must agree with the
    // home strip.
    window()->pageActivated(QSelvane::PageAoIPCall1);
    QCOMPARE(window()->currentPage, int(QSelvane::PageAoIPCall1));
    QCOMPARE(window()->aoipCallPage1->accountPanel1->accountState, shown1);
    QCOMPARE(window()->aoipCallPage1->accountPanel2->accountState, shown2);
}

// The news values come sorted by key, so info_type is first and, since '2' sorts before '_',
// sip_state2 comes before sip_state_cause2.
void TestSipRegistration::newsFollowsTheSubscription_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("cause");
    // The keys and values of the news, in key order.
    QTest::addColumn<QStringList>("news");

    QTest::newRow("account 1") << "sip_registration"
                               << ""
                               << QStringList{"info_type=sip_registration", "sip_state=registered"};
    QTest::newRow("account 2") << "sip_registration2"
                               << ""
                               << QStringList{"info_type=sip_registration2",
                                              "sip_state2=unregistered"};
    // The cause is set on the device before the subscription and is expected as the third value of
    // the same news.
    QTest::newRow("account 2 with a cause")
        << "sip_registration2"
        << "403 Forbidden"
        << QStringList{"info_type=sip_registration2", "sip_state2=unregistered",
                       "sip_state_cause2=403 Forbidden"};
}

void TestSipRegistration::newsFollowsTheSubscription()
{
    QFETCH(QString, info);
    QFETCH(QString, cause);
    QFETCH(QStringList, news);
    if (!cause.isEmpty())
        m_rig.fake().setParam("network", "", "sip_state_cause2", cause.toStdString());
    zel::CCom* com = zel::CCom::instance();
    // Drops every handler the window has on the connection's messages, so the window does not act
    // on the news and only the recorder below sees it.
    QObject::disconnect(com, &zel::CCom::messageReceived, window(), nullptr);
    QList<RpcParams> received;
    QObject::connect(com, &zel::CCom::messageReceived, window(),
                     [&received](const RpcMessage& message) {
                         // Replies to the subscribe requests are not Info messages and are left
                         // out, so received counts news only.
                         if (message.params().verb == RpcParams::InfoVerb)
                             received.append(message.params());
                     });

    TComRpcHelper rpc(com);
    // Other news are not announced with a registration.
    QVERIFY(rpc.subscribe("network_info"));
    // After both subscriptions exactly one news is expected, the one for the registration
    // subscribed here.
    QVERIFY(rpc.subscribe(info.toStdString()));
    QTRY_COMPARE(received.size(), 1);
    QStringList shown;
    // Each pair is rebuilt as key=value in the order the message holds them, to match the news
    // column.
    for (const auto& pair : received.first().values)
        shown << QString::fromStdString(pair.first + "=" + pair.second);
    QCOMPARE(shown, news);
}

QTEST_MAIN(TestSipRegistration)
#include "tst_sipregistration.moc"
