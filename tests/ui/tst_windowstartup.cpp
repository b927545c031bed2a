// The device window's start-up after a login against the demo device over
// loopback: the requests in their order with their exact keys, what the home
// page and the status bar show afterwards, the AES67 module, the keep-alive
// probe, a drop in the middle of the start-up, and the remote numbers a call
// page stores on the device.
#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "StartupRig.h"
#include "TComRpcHelper.h"

#include <QtTest>

#include <functional>

using Request = FakeDevice::Request;

namespace {

bool isRed(const QWidget* indicator)
{
    // The indicator counts as red only when its WindowText colour is exactly Qt::red; a near-red
    // shade counts as not red.
    return indicator->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// The intervals of the window's own timers that run.
QList<int> runningTimers(const QWidget* window)
{
    QList<int> intervals;
    // Only the window's direct children are searched, so timers owned by pages or other widgets
    // are not counted. Inactive timers are skipped.
    for (const QTimer* timer : window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (timer->isActive())
            intervals << timer->interval();
    // The intervals are sorted so comparisons such as {5000, 15000} do not depend on the order in
    // which the timers were created.
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

bool allLevelsUnknown(const QSelvaneWindow* window)
{
    // True when every entry is 99. The tests expect this after a drop and expect it to stop
    // holding once levels arrive. std::all_of also returns true for an empty list.
    return std::all_of(window->levels.begin(), window->levels.end(),
                       [](int level) { return level == 99; });
}

} // namespace

class TestWindowStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestsInOrderWithTheirKeys();
    void homePageShowsTheDevice();
    void aes67Module_data();
    void aes67Module();
    void aes67ResetIsAskedAgain_data();
    void aes67ResetIsAskedAgain();
    void keepAliveProbe_data();
    void keepAliveProbe();
    void keepAliveWaitsForARequest();
    void reconnectAwayFromTheLoginPageStartsAgain();
    void dropDuringTheStartup_data();
    void dropDuringTheStartup();
    void reinitOnTheLoginPageLoadsNothing_data();
    void reinitOnTheLoginPageLoadsNothing();
    void remoteNumberStoredOnTheDevice_data();
    void remoteNumberStoredOnTheDevice();
    void oneLostAnswerDuringTheStartup_data();
    void oneLostAnswerDuringTheStartup();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    FakeDevice& fake() { return m_rig.fake(); }
    // Runs one set-up tick or keep-alive probe now, as its timer would.
    void invoke(const char* slot) { QVERIFY(QMetaObject::invokeMethod(window(), slot)); }
    // Everything the facade sent before has reached the device when this
    // returns.
    void roundTrip()
    {
        RpcParams marker(RpcParams::DoVerb);
        marker.setValue("action", "marker");
        // The marker is itself one logged request, which is why reinitOnTheLoginPageLoadsNothing
        // expects a log of exactly 1 after a round trip.
        QVERIFY(TComRpcHelper(zel::CCom::instance()).call(marker, 5000));
    }

    // One rig per test object; init() starts it and cleanup() stops it around every test function.
    StartupRig m_rig;
};

void TestWindowStartup::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestWindowStartup::cleanup()
{
    // cleanup() runs after every test function.
    m_rig.stop();
}

void TestWindowStartup::requestsInOrderWithTheirKeys()
{
    // With the log cleared first, it holds only what this login sends.
    fake().clearRequests();
    QVERIFY(m_rig.logIn());

    using Values = RpcParams::ValueMap;
    using Names = std::vector<std::string>;
    // exactly() matches only when the whole value map and the whole list of requested names are
    // equal. Any extra key or reordered name fails to match.
    const auto exactly = [](const Values& values, const Names& gets = {}) {
        return [values, gets](const Request& r) {
            return r.params.values == values && r.params.gets == gets;
        };
    };
    // reading() matches a PARAM request to the target that asks for the given name among others,
    // whatever else it asks for.
    const auto reading = [](const std::string& target, const std::string& name) {
        return [target, name](const Request& r) {
            return r.verb == "PARAM" && r.target == target && StartupRig::hasName(r, name);
        };
    };
    // The port is compared as a string because the request values are strings.
    const std::string port = std::to_string(m_rig.levelPort());
    // The order of this table is the order the requests must have on the wire.
    const struct
    {
        const char* what;
        std::function<bool(const Request&)> matches;
    } steps[] = {
        {"tab name",
         exactly(
             {{"target", "db"}, {"cat", "ui"}, {"type", "brindlemor_ui"}, {"controller_id", "web"}},
             {"tabname"})},
        {"passwords", reading("db", "password_al")},
        {"device model", reading("general", "device_opts")},
        {"remote numbers subscription",
         exactly({{"action", "subscribe"}, {"info", "remote_numbers"}})},
        {"upload subscription", exactly({{"action", "subscribe"}, {"info", "upload_progress"}})},
        {"remote numbers and relays",
         exactly({{"target", "ui"}, {"ui", "brindlemor_ui"}},
                 {"remote_aoip1", "remote_aoip2", "remote_voice", "relay1_in", "relay2_in",
                  "relay1_out", "relay2_out"})},
        {"level subscription", exactly({{"action", "subscribe"},
                                        {"event_type", "audio_levels"},
                                        {"port", port},
                                        {"period", "150"}})},
        {"communication events", exactly({{"action", "request"}, {"event_type", "comm_events"}})},
        {"matrix model", reading("audio", "matrix_in1")},
        {"audio model", reading("audio", "input1")},
        {"soft keys", reading("general", "softkey1")},
    };
    const std::vector<Request>& log = fake().requests();
    std::size_t at = 0;
    // Each step is searched forward from just past the previous match, so other requests may sit
    // in between but the order is enforced. For example, if "device model" were logged before
    // "passwords", its search would start past the passwords request, find nothing, and fail
    // naming "device model".
    for (const auto& step : steps) {
        while (at < log.size() && !step.matches(log[at]))
            ++at;
        QVERIFY2(at < log.size(), step.what);
        ++at;
    }
    // Each of these once per login.
    QCOMPARE(m_rig.countRequests("DO", "event_type", "comm_events"), 1);
    QCOMPARE(m_rig.countRequests("PARAM", "remote_aoip1"), 1);
    // The set-up tick every 5 seconds, the keep-alive every 15.
    QCOMPARE(runningTimers(window()), QList<int>({5000, 15000}));
}

void TestWindowStartup::homePageShowsTheDevice()
{
    QVERIFY(m_rig.logIn());
    QSelvaneMainPage* home = window()->mainPage;
    QVERIFY(isRed(home->findChild<QWidget*>("contact1Button"))); // relay 1 in "on"
    QVERIFY(!isRed(home->findChild<QWidget*>("contact2Button")));
    QVERIFY(!isRed(home->findChild<QWidget*>("info1Button")));
    QVERIFY(isRed(home->findChild<QWidget*>("info2Button"))); // relay 2 out "on"
    // The demo device has a mobile modem.
    QVERIFY(home->tileButton(QSelvaneMainPage::TileVoice)->isVisible());
    QCOMPARE(window()->statusBar->batteryPercent(), 76);
    // A loaded model shows state 0 in these tests; after a drop or with nothing loaded it shows
    // -1.
    QVERIFY(TComDevice::instance()->initialised);
    QCOMPARE(TAudioSettings::instance()->state(), 0);
    QCOMPARE(TMatrixSettings::instance()->state(), 0);

    // The device sends levels to the subscribed port; they reach the
    // home page's stream meters.
    QTRY_VERIFY(!allLevelsUnknown(window()));
    QSelvaneBars* send1 = home->statusPanel()->stream(1)->bars()->upper;
    // The upper bar of stream 1 on the status panel shows entry 24 of the window's levels as its
    // first level.
    QTRY_COMPARE(send1->level1(), window()->levels[24]);
}

void TestWindowStartup::aes67Module_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("reset");
    QTest::addColumn<bool>("started");

    // The module starts only when "ravenna" appears in the options and aes67_reset is "off". A
    // reset that is "on" keeps it stopped even though the module is present.
    QTest::newRow("no module") << "ip_dcodec,mobile_1"
                               << "off" << false;
    QTest::newRow("module") << "ip_dcodec,ravenna"
                            << "off" << true;
    QTest::newRow("module being reset") << "ip_dcodec,ravenna"
                                        << "on" << false;
}

void TestWindowStartup::aes67Module()
{
    QFETCH(QString, options);
    QFETCH(QString, reset);
    QFETCH(bool, started);
    // The fake's parameters are set before the clear and the login, so the login reads them as
    // they are.
    fake().setParam("general", "", "device_opts", options.toStdString());
    fake().setParam("audio", "", "aes67_reset", reset.toStdString());
    fake().clearRequests();

    QVERIFY(m_rig.logIn());

    QCOMPARE(TComRavennaController::instance()->state(), started ? 0 : -1);
    QCOMPARE(m_rig.countRequests("PARAM", "rav_firmware_rev"), started ? 1 : 0);
    QCOMPARE(m_rig.countRequests("PARAM", "rav_hardware_rev"), started ? 1 : 0);
    // A started module also writes clk_source on the device; the setting is left untouched
    // otherwise.
    QCOMPARE(fake().param("general", "", "clk_source"), std::string(started ? "aes67" : ""));
    // Later ticks leave a running module alone.
    invoke("setupControllers");
    // The firmware revision is read once at start, and a later tick adds no second read.
    QCOMPARE(m_rig.countRequests("PARAM", "rav_firmware_rev"), started ? 1 : 0);
}

void TestWindowStartup::aes67ResetIsAskedAgain_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("requests"); // of seven ticks

    QTest::newRow("first module: once, on the fifth tick") << "ravenna" << 1;
    QTest::newRow("second module: every tick") << "ravenna,ravenna_2" << 7;
}

void TestWindowStartup::aes67ResetIsAskedAgain()
{
    QFETCH(QString, options);
    QFETCH(int, requests);
    fake().setParam("general", "", "device_opts", options.toStdString());
    QVERIFY(m_rig.logIn());
    QCOMPARE(TComRavennaController::instance()->state(), 0);

    // The device reports the module's reset: the controller stops.
    QVERIFY(fake().sendInfo("audio_changeset", "core", {{"aes67_reset", "on"}}));
    // The info arrives asynchronously, so the controller's state is polled until it reads -1.
    QTRY_COMPARE(TComRavennaController::instance()->state(), -1);
    fake().clearRequests();
    QList<int> sentOnTick;
    // Each tick runs synchronously. A tick is recorded when it raised the count of aes67_reset
    // reads, so sentOnTick lists tick numbers, e.g. {5} for a single module.
    for (int tick = 1; tick <= 7; ++tick) {
        const int before = m_rig.countRequests("PARAM", "aes67_reset");
        invoke("setupControllers");
        if (m_rig.countRequests("PARAM", "aes67_reset") > before)
            sentOnTick << tick;
    }
    QCOMPARE(sentOnTick.size(), requests);
    if (requests == 1)
        QCOMPARE(sentOnTick, QList<int>({5}));
    // Every logged request that carries aes67_reset must carry it as "on".
    for (const Request& request : fake().requests())
        if (request.has("aes67_reset"))
            QCOMPARE(request.value("aes67_reset"), std::string("on"));
    // After seven ticks the controller has still not restarted.
    QCOMPARE(TComRavennaController::instance()->state(), -1);
}

void TestWindowStartup::keepAliveProbe_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("device answers") << true;
    QTest::newRow("device refuses") << false;
}

void TestWindowStartup::keepAliveProbe()
{
    QFETCH(bool, answers);
    QVERIFY(m_rig.logIn());
    if (!answers)
        fake().on("PARAM", "", "network").errorReply(27);
    fake().clearRequests();
    // The fake's count of accepted connections; an unchanged count proves there was no reconnect.
    const int accepted = fake().acceptedCount();

    invoke("keepAliveEvent");

    // One probe sends exactly one network read, whether or not it is answered.
    QCOMPARE(m_rig.countRequests("PARAM", "network"), 1);
    if (answers) {
        QCOMPARE(fake().acceptedCount(), accepted);
        QVERIFY(TComDevice::instance()->initialised);
        QCOMPARE(runningTimers(window()), QList<int>({5000, 15000}));
        return;
    }
    // Closed and opened again with the same ports; back on the login page
    // with nothing loaded.
    QTRY_COMPARE(fake().acceptedCount(), accepted + 1);
    QTRY_COMPARE(zel::CCom::instance()->connectionState(), RpcConnection::ConnectedState);
    // The reconnect reuses the level port that the login subscribed to.
    QCOMPARE(zel::CCom::instance()->audioPort(), m_rig.levelPort());
    QTRY_COMPARE(window()->currentPage, int(QSelvane::PageLogin));
    QVERIFY(window()->statusBar->isHidden());
    QVERIFY(!TComDevice::instance()->initialised);
    QCOMPARE(TAudioSettings::instance()->state(), -1);
    // After the reconnect no window timer is left running, neither the set-up tick nor the
    // keep-alive.
    QCOMPARE(runningTimers(window()), QList<int>());
}

void TestWindowStartup::keepAliveWaitsForARequest()
{
    // Before the model is loaded the probe has nothing to check.
    fake().clearRequests();
    invoke("keepAliveEvent");
    // The round trip ensures that a probe, had one been sent, would already be in the log before
    // counting.
    roundTrip();
    QCOMPARE(m_rig.countRequests("PARAM", "network"), 0);

    QVERIFY(m_rig.logIn());
    fake().clearRequests();
    // Fired inside another request's loop: no probe, no reconnect.
    fake().on("DO", "slow").delay(300).reply();
    QTimer::singleShot(20, window(), [this] { invoke("keepAliveEvent"); });
    RpcParams slow(RpcParams::DoVerb);
    slow.setValue("action", "slow");
    const int accepted = fake().acceptedCount();
    QVERIFY(TComRpcHelper(zel::CCom::instance()).call(slow, 5000));
    QCOMPARE(m_rig.countRequests("PARAM", "network"), 0);
    // The probe neither read the network nor reconnected while the other request was pending.
    QCOMPARE(fake().acceptedCount(), accepted);
}

void TestWindowStartup::reconnectAwayFromTheLoginPageStartsAgain()
{
    // With returnToLogin off, the rig leaves the window on the home page across the reconnect.
    m_rig.returnToLogin = false;
    QVERIFY(m_rig.logIn());
    fake().clearRequests();
    QVERIFY(m_rig.reconnect());
    // The drop reset everything; the window, still on the home page, starts
    // again by itself a moment later.
    QVERIFY(!TComDevice::instance()->initialised);
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
    // The restart is not immediate, so both the initialisation and the requests are polled.
    QTRY_VERIFY(TComDevice::instance()->initialised);
    QTRY_COMPARE(m_rig.countRequests("DO", "event_type", "comm_events"), 1);
    // Each key is read exactly once, so the restart did not load the device twice.
    QCOMPARE(m_rig.countRequests("PARAM", "device_opts"), 1);
    QCOMPARE(m_rig.countRequests("PARAM", "password_al"), 1);
}

void TestWindowStartup::dropDuringTheStartup_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("key");    // the request during which the link drops
    QTest::addColumn<bool>("announced"); // the main window heard of the login

    QTest::newRow("tab name") << "PARAM"
                              << "tabname" << false;
    QTest::newRow("device model") << "PARAM"
                                  << "aoip_version" << true;
    QTest::newRow("remote numbers") << "PARAM"
                                    << "remote_aoip1" << true;
    QTest::newRow("level subscription") << "DO"
                                        << "event_type" << true;
    QTest::newRow("matrix model") << "PARAM"
                                  << "matrix_in1" << true;
    QTest::newRow("audio model") << "PARAM"
                                 << "input1" << true;
    QTest::newRow("soft keys") << "PARAM"
                               << "softkey1" << true;
}

void TestWindowStartup::dropDuringTheStartup()
{
    QFETCH(QString, verb);
    QFETCH(QString, key);
    QFETCH(bool, announced);
    // The fake drops the link on the first request of this verb that carries the key, and only
    // once.
    fake().on(verb.toStdString(), "", key.toStdString()).drop().times(1);

    // Logging in by hand through the login page lets the drop hit the start-up that this login
    // begins.
    m_rig.rig().pressLogIn(QSelvane::OperatorLevel);
    QVERIFY(WindowRig::typePassword(DemoOperatorPassword));

    // Nothing half loaded, nothing running, back on the login page, and the
    // main window's bottom bar not left up on the dead link.
    QTRY_COMPARE(window()->currentPage, int(QSelvane::PageLogin));
    QVERIFY(window()->statusBar->isHidden());
    QVERIFY(!m_rig.bottomBarShown());
    QCOMPARE(m_rig.loginsAnnounced(), announced ? 1 : 0);
    QVERIFY(!TComDevice::instance()->initialised);
    // The device's list of networks is emptied by the drop.
    QVERIFY(TComDevice::instance()->networks.empty());
    QCOMPARE(TAudioSettings::instance()->state(), -1);
    QCOMPARE(TMatrixSettings::instance()->state(), -1);
    QCOMPARE(runningTimers(window()), QList<int>());
    QVERIFY(allLevelsUnknown(window()));

    // The next login starts clean and loads everything.
    QVERIFY(m_rig.reconnect());
    fake().clearRequests();
    QVERIFY(m_rig.logIn());
    QVERIFY(TComDevice::instance()->initialised);
    QCOMPARE(TAudioSettings::instance()->state(), 0);
    QCOMPARE(TMatrixSettings::instance()->state(), 0);
    QCOMPARE(m_rig.countRequests("PARAM", "device_opts"), 1);
    QCOMPARE(m_rig.countRequests("DO", "event_type", "comm_events"), 1);
    QCOMPARE(runningTimers(window()), QList<int>({5000, 15000}));
    // Announcements add up across both logins: the tab-name row gives 0 + 1 = 1, every other row 1
    // + 1 = 2.
    QCOMPARE(m_rig.loginsAnnounced(), announced ? 2 : 1);
    QVERIFY(m_rig.bottomBarShown());
}

void TestWindowStartup::reinitOnTheLoginPageLoadsNothing_data()
{
    QTest::addColumn<bool>("loggedInBefore"); // then dropped: the login page is back

    QTest::newRow("before any login") << false;
    QTest::newRow("after a drop") << true;
}

void TestWindowStartup::reinitOnTheLoginPageLoadsNothing()
{
    QFETCH(bool, loggedInBefore);
    if (loggedInBefore) {
        // Logging in and then reconnecting leaves the login page back after a drop.
        QVERIFY(m_rig.logIn());
        QVERIFY(m_rig.reconnect());
        QTRY_COMPARE(window()->currentPage, int(QSelvane::PageLogin));
    }
    fake().clearRequests();

    // The reinit event arrives while the login page is showing.
    QVERIFY(fake().sendEvent("reinit"));
    // A notice sent after it shows once the reinit has had its turn.
    QVERIFY(fake().sendEvent("display", {{"message", "after the reinit"}}));
    // The notice sent after the reinit is the one on screen, so the reinit was handled before it.
    QCOMPARE(WindowRig::messageText(), QString("after the reinit"));

    roundTrip();
    QCOMPARE(int(fake().requests().size()), 1); // the round trip's own
    // Handling the reinit on the login page sent nothing and left every model unloaded, with no
    // timers running.
    QVERIFY(!TComDevice::instance()->initialised);
    QCOMPARE(TAudioSettings::instance()->state(), -1);
    QCOMPARE(runningTimers(window()), QList<int>());
    QCOMPARE(window()->currentPage, int(QSelvane::PageLogin));

    // The next login loads the device once.
    QVERIFY(PopupHelper::closeAllPopups());
    QVERIFY(m_rig.logIn());
    QCOMPARE(m_rig.countRequests("PARAM", "device_opts"), 1);
    // The login after a reinit subscribes to the levels once, not twice.
    QCOMPARE(m_rig.countRequests("DO", "event_type", "audio_levels"), 1);
}

void TestWindowStartup::remoteNumberStoredOnTheDevice_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("key"); // empty: nothing is sent

    // The family decides the key, not the codec alone: codec 2 as a voice call goes to
    // remote_voice, and an invalid family sends nothing.
    QTest::newRow("codec 1") << 1 << int(TComDevice::IpFamily) << "remote_aoip1";
    QTest::newRow("codec 2") << 2 << int(TComDevice::IpFamily) << "remote_aoip2";
    QTest::newRow("codec 1 on isdn") << 1 << int(TComDevice::IsdnFamily) << "remote_aoip1";
    QTest::newRow("voice") << 3 << int(TComDevice::VoiceFamily) << "remote_voice";
    QTest::newRow("codec 2 as a voice call") << 2 << int(TComDevice::VoiceFamily) << "remote_voice";
    QTest::newRow("no family") << 1 << int(TComDevice::InvalidFamily) << "";
}

void TestWindowStartup::remoteNumberStoredOnTheDevice()
{
    QFETCH(int, codec);
    QFETCH(int, family);
    QFETCH(QString, key);
    QVERIFY(m_rig.logIn());
    fake().clearRequests();

    QVERIFY(QMetaObject::invokeMethod(
        window(), "remoteNumberChanged", Q_ARG(QSelvane::CodecIndex, QSelvane::CodecIndex(codec)),
        Q_ARG(QString, QStringLiteral("sip:desk@studio")),
        Q_ARG(TComDevice::NetworkFamily, TComDevice::NetworkFamily(family))));
    // The round trip ensures the INFO, if any, has reached the device before the log is read.
    roundTrip();

    std::vector<Request> sent;
    // Only INFO requests are kept, which leaves out the round trip's own DO marker.
    for (const Request& request : fake().requests())
        if (request.verb == "INFO")
            sent.push_back(request);
    if (key.isEmpty()) {
        QVERIFY(sent.empty());
        return;
    }
    QCOMPARE(int(sent.size()), 1);
    // The INFO carries exactly two values: the info type and the one number under its key.
    QCOMPARE(sent.front().params.values,
             (RpcParams::ValueMap{{"info_type", "remote_numbers"},
                                                 {key.toStdString(), "sip:desk@studio"}}));
    // Fire and forget: the demo device keeps it for the UI.
    QCOMPARE(fake().param("ui", "", key.toStdString()), std::string("sip:desk@studio"));
}

// A device that left one read of the start-up unanswered and answers again:
// the set-up tick loads what is missing, with no reconnect and no new login.
void TestWindowStartup::oneLostAnswerDuringTheStartup_data()
{
    QTest::addColumn<QString>("key");
    // One row loses a read in the device model and the other a read in the matrix model.
    QTest::newRow("device model") << "aoip_version";
    QTest::newRow("matrix model") << "matrix_in1";
}

void TestWindowStartup::oneLostAnswerDuringTheStartup()
{
    QFETCH(QString, key);
    // The fake leaves the first read of this key unanswered, and answers later ones as usual.
    fake().on("PARAM", "", key.toStdString()).noReply().times(1);
    const int accepted = fake().acceptedCount();

    m_rig.rig().pressLogIn(QSelvane::OperatorLevel);
    QVERIFY(WindowRig::typePassword(DemoOperatorPassword));
    // The home page shows at once even though one read is still waiting for its answer.
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));

    // That read's time-out, then at most one set-up tick.
    QTRY_VERIFY_WITH_TIMEOUT(TComDevice::instance()->initialised &&
                                 TAudioSettings::instance()->state() == 0 &&
                                 TMatrixSettings::instance()->state() == 0,
                             15000);
    // The levels are subscribed to once and begin to flow.
    QTRY_COMPARE(m_rig.countRequests("DO", "event_type", "audio_levels"), 1);
    QTRY_VERIFY(!allLevelsUnknown(window()));
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
    // No reconnect and no second login were needed to load what was missing.
    QCOMPARE(fake().acceptedCount(), accepted);
    QCOMPARE(m_rig.loginsAnnounced(), 1);
}

QTEST_MAIN(TestWindowStartup)
#include "tst_windowstartup.moc"
