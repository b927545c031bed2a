// The device window's intake of notifications against the demo device over
// loopback: audio levels straight to the shown page, everything else queued,
// processed outside synchronous requests in arrival order, and routed by its
// type to the models, the status bar and the popups.
#include "QSelvaneBars.h"
#include "QSelvaneBarsEx.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusFtp.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneStreamerPanel.h"
#include "StartupRig.h"
#include "TComRpcHelper.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QtTest>

using Values = FakeDevice::Values;

namespace {

// "key=value" items into values.
Values valuesOf(const QStringList& items)
{
    Values values;
    for (const QString& item : items) {
        // An item without '=' gives -1 here, so left(-1) and mid(0) both yield the whole item as
        // key and as value; a key given twice keeps its last value.
        const int equals = item.indexOf(QLatin1Char('='));
        values[item.left(equals).toStdString()] = item.mid(equals + 1).toStdString();
    }
    return values;
}

// An INFO notification carrying a battery level, the kind the status bar shows and TComDevice
// reports as BatteryChanged.
RpcParams batteryInfo(const char* level)
{
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("info_type", "battery_level");
    info.setValue("level", level);
    return info;
}

// Any verb other than "INFO" gives an EVENT, so the rows' "EVENT" and an unknown verb are treated
// alike.
RpcParams notification(const QString& verb, const QStringList& items)
{
    RpcParams params(verb == QLatin1String("INFO") ? RpcParams::InfoVerb : RpcParams::EventVerb);
    const Values values = valuesOf(items);
    // The parsed items replace the whole value map, so the notification carries only the keys the
    // row names.
    params.values = RpcParams::ValueMap(values.begin(), values.end());
    return params;
}

// A full report: every input and output at level, then the changes.
Values everyLevel(const std::string& level, const Values& changes = {})
{
    // Thirty-one meters in all, in1 to in24 and ou1 to ou7, as many as the window's levels array;
    // for example everyLevel("20", {{"ou1", "12"}}) gives thirty "20" values and ou1 at "12".
    Values values;
    for (int i = 1; i <= 24; ++i)
        values["in" + std::to_string(i)] = level;
    for (int i = 1; i <= 7; ++i)
        values["ou" + std::to_string(i)] = level;
    for (const auto& [key, value] : changes)
        values[key] = value;
    return values;
}

// Counts the paint events each watched widget receives.
class PaintCounter : public QObject
{
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    // A widget never painted since the last reset, or never watched, counts 0.
    int paints(const QObject* widget) const { return m_paints.value(widget); }
    void reset() { m_paints.clear(); }

protected:
    // Returning false lets every paint through, so counting never changes what is drawn.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }

private:
    QHash<const QObject*, int> m_paints;
};

} // namespace

// Each slot runs against a fresh start and login from init() and is torn down by cleanup(), so no
// queued notification or script carries over between tests.
class TestWindowNotifications : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void levelDatagram_data();
    void levelDatagram();
    void levelsReachOnlyTheShownLevelPage();
    void levelsAsAnInfoAreNotLevels();
    void levelsReachEveryPageWithMeters_data();
    void levelsReachEveryPageWithMeters();
    void unchangedMetersAreNotRepainted();
    void routing_data();
    void routing();
    void popups_data();
    void popups();
    void reinitLoadsTheDeviceAgain();
    void requestsOfTheDeviceAreIgnored();
    void heldDuringARequestThenInArrivalOrder();
    void notProcessedInsideALaterRequest();
    void floodIsProcessedInOrder();
    void queueIsBounded();
    void floodIsDrainedInSlices();
    void waitingReinitIsNotQueuedAgain_data();
    void waitingReinitIsNotQueuedAgain();
    void dropForgetsWaitingNotifications();

private:
    QSelvaneWindow* window() const { return m_rig.window(); }
    FakeDevice& fake() { return m_rig.fake(); }
    // A battery notification after everything sent before: once the status
    // bar shows its level, everything before it has been processed.
    bool settle();
    // The battery level each BatteryChanged left in the model, in order.
    void recordBatteryLevels(QList<int>& seen);
    // Reads the state a routing row checks as a short string, so rows can name the before and
    // after values as text.
    QString probe(const QString& name) const;

    // Starts the window and the fake device, and gives the level port, request counts and
    // reconnects the tests use.
    StartupRig m_rig;
    // The last level settle() sent, cycling from 1 to 50.
    int m_marker = 0;
};

void TestWindowNotifications::init()
{
    // Every test needs a started rig; the rig's own error text explains a failed start.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Only the levels and news a test sends: no SIP registration news after
    // the start-up's subscriptions.
    fake().on("DO", "subscribe", "event_type").reply();
    fake().on("DO", "subscribe", "info").reply();
    // Tests run logged in, so the window is on its pages and takes notifications.
    QVERIFY(m_rig.logIn());
}

void TestWindowNotifications::cleanup()
{
    m_rig.stop();
}

bool TestWindowNotifications::settle()
{
    // 0 gives 1, 49 gives 50 and 50 gives 1 again, so two settles in a row never send the same
    // level and the wait below can tell them apart.
    m_marker = m_marker % 50 + 1; // never the demo's 76
    const int level = m_marker;
    if (!fake().sendInfo("battery_level", "", {{"level", std::to_string(level)}}))
        return false;
    // Up to ten seconds; this proves the earlier notifications were handled only because they are
    // processed in arrival order.
    return QTest::qWaitFor([&] { return window()->statusBar->batteryPercent() == level; }, 10000);
}

void TestWindowNotifications::recordBatteryLevels(QList<int>& seen)
{
    TComDevice* device = TComDevice::instance();
    // The window is the context object: the slot runs in its thread and the connection goes when
    // the window does.
    connect(device, &TComDevice::deviceStateChanged, window(),
            [&seen, device](TComDevice::DeviceState state) {
                // The level is read when the signal comes, so each entry is what that one
                // notification left in the model.
                if (state == TComDevice::BatteryChanged)
                    seen << device->batteryLevel;
            });
}

void TestWindowNotifications::levelDatagram_data()
{
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("expected"); // "index=level"; every other index 99

    // A meter's index is N-1 for inN and 23+N for ouN: in3 is 2, ou1 is 24 and ou7 is 30.
    QTest::newRow("only input 3") << QStringList{"in3=-12"} << QStringList{"2=-12"};
    QTest::newRow("first and last of each") << QStringList{"in1=0", "in24=5", "ou1=7", "ou7=50"}
                                            << QStringList{"0=0", "23=5", "24=7", "30=50"};
    // A value that is not a whole number, such as "abc" or "12dB", leaves its meter at 99 like an
    // unsent one.
    QTest::newRow("not a number") << QStringList{"in1=abc", "in2=12dB", "in4=4"}
                                  << QStringList{"3=4"};
    QTest::newRow("empty value") << QStringList{"ou2=", "ou3=-3"} << QStringList{"26=-3"};
    // -7.6 is cut toward zero to -7, not rounded to -8.
    QTest::newRow("fraction keeps its whole part")
        << QStringList{"in5=-7.6"} << QStringList{"4=-7"};
    // The expectations: a bare "-" and " 3" are rejected, "+4" and "0012" read as 4 and 12, "-0"
    // as 0, a number past int clamps to 2147483647, and "4-5" keeps its leading 4.
    QTest::newRow("signs, zeros and long numbers")
        << QStringList{"in6=-",           "in7=+4",   "in8=0012", "in9=-0", "in10=123456789012",
                       "in11=-123456789", "in12=4-5", "in13= 3"}
        << QStringList{"6=4", "7=12", "8=0", "9=2147483647", "10=-123456789", "11=4"};
    // A leading zero, a missing or non-digit index, or one past 24 inputs or 7 outputs names no
    // meter, so every meter ends at 99.
    QTest::newRow("keys that name no meter")
        << QStringList{"in0=1", "in25=1", "ou8=1", "in03=1", "inx=1", "ou=1", "in100=1"}
        << QStringList{};
}

void TestWindowNotifications::levelDatagram()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, expected);
    std::array<int, 31> want;
    want.fill(99);
    for (const QString& item : expected) {
        const QStringList pair = item.split(QLatin1Char('='));
        // Indices from the row's "index=level" pairs; every index not named keeps the 99 filled
        // above.
        want[std::size_t(pair[0].toInt())] = pair[1].toInt();
    }
    // A first datagram that sets every meter, so that 99 is seen to replace it.
    Values all;
    for (int i = 1; i <= 24; ++i)
        all["in" + std::to_string(i)] = "20";
    for (int i = 1; i <= 7; ++i)
        all["ou" + std::to_string(i)] = "20";
    QVERIFY(fake().sendLevels(m_rig.levelPort(), all));
    // The last meter at 20 shows the whole first datagram has been applied before the one under
    // test is sent.
    QTRY_COMPARE(window()->levels[30], 20);

    QVERIFY(fake().sendLevels(m_rig.levelPort(), valuesOf(sent)));
    std::array<int, 31> twenty;
    twenty.fill(20);
    // Once any meter leaves 20 the whole array is compared at once, which assumes the window
    // applies a datagram as a whole.
    QTRY_VERIFY(window()->levels != twenty);
    for (std::size_t i = 0; i < want.size(); ++i)
        QCOMPARE(window()->levels[i], want[i]);
}

void TestWindowNotifications::levelsReachOnlyTheShownLevelPage()
{
    // The upper bar of stream 1 on the home page, whose first level follows ou1.
    QSelvaneBars* send1 = window()->mainPage->statusPanel()->stream(1)->bars()->upper;
    QVERIFY(fake().sendLevels(m_rig.levelPort(), {{"ou1", "12"}}));
    QTRY_COMPARE(send1->level1(), 12);

    // A page without meters is shown: the levels are kept, the home page
    // hears nothing of them.
    window()->pageActivated(QSelvane::PageFolder);
    QCOMPARE(window()->currentPage, int(QSelvane::PageFolder));
    QVERIFY(fake().sendLevels(m_rig.levelPort(), {{"ou1", "30"}}));
    // Index 24 is ou1: the window's own array is updated even while the folder page is shown.
    QTRY_COMPARE(window()->levels[24], 30);
    QCOMPARE(send1->level1(), 12);

    // Back home, the page gets the last levels at once.
    window()->pageActivated(QSelvane::PageMain);
    // A plain compare, not a retry: activating the page pushes the kept levels at once.
    QCOMPARE(send1->level1(), 30);
}

void TestWindowNotifications::levelsAsAnInfoAreNotLevels()
{
    // Over the connection as an EVENT they count; as an INFO they are an
    // untyped info, queued and dropped.
    RpcParams info(RpcParams::InfoVerb);
    info.setValue("event_type", "audio_levels");
    info.setValue("in3", "-12");
    QVERIFY(fake().sendNotification(info));
    // The INFO is queued and dropped; settling first proves it was handled before the meter is
    // checked.
    QVERIFY(settle());
    // 99 is what the meter shows before any level has reached it.
    QCOMPARE(window()->levels[2], 99);

    RpcParams event(RpcParams::EventVerb);
    event.setValue("event_type", "audio_levels");
    event.setValue("in3", "-12");
    QVERIFY(fake().sendNotification(event));
    QTRY_COMPARE(window()->levels[2], -12);
}

void TestWindowNotifications::levelsReachEveryPageWithMeters_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("home") << int(QSelvane::PageMain);
    QTest::newRow("stream 1 call") << int(QSelvane::PageAoIPCall1);
    QTest::newRow("stream 2 call") << int(QSelvane::PageAoIPCall2);
    QTest::newRow("voice call") << int(QSelvane::PageVoiceCall);
    QTest::newRow("audio") << int(QSelvane::PageAudio);
    QTest::newRow("mixer inputs") << int(QSelvane::PageMixerInput);
    QTest::newRow("headphone 1") << int(QSelvane::PageHeadphone1);
    QTest::newRow("headphone 2") << int(QSelvane::PageHeadphone2);
    QTest::newRow("headphone 3") << int(QSelvane::PageHeadphone3);
}

void TestWindowNotifications::levelsReachEveryPageWithMeters()
{
    QFETCH(int, page);
    window()->pageActivated(QSelvane::Page(page));
    QCOMPARE(window()->currentPage, page);
    // The page value doubles as the index of the page in the stack.
    QWidget* shown = window()->pageStack->widget(page);
    const QList<QSelvaneBars*> meters = shown->findChildren<QSelvaneBars*>();
    QVERIFY(!meters.isEmpty());
    const auto allShow = [&meters](int level) {
        for (const QSelvaneBars* meter : meters) {
            // A stereo meter must show the level on both channels; a mono one only on its first.
            if (meter->level1() != level || (meter->stereo() && meter->level2() != level))
                return false;
        }
        return true;
    };

    // Every meter of the page is fed, report after report.
    for (const int level : {17, 23}) {
        QVERIFY(fake().sendLevels(m_rig.levelPort(), everyLevel(std::to_string(level))));
        QTRY_VERIFY2(allShow(level), qPrintable(QString::number(level)));
    }
    // The home page, not shown, heard none of it.
    if (page != QSelvane::PageMain) {
        // The home page's meters must show neither level; what they show otherwise is left open.
        for (const QSelvaneBars* meter : window()->mainPage->findChildren<QSelvaneBars*>())
            QVERIFY(meter->level1() != 17 && meter->level1() != 23);
    }
}

void TestWindowNotifications::unchangedMetersAreNotRepainted()
{
    QSelvaneStatusPanel* panel = window()->mainPage->statusPanel();
    QSelvaneBars* send1 = panel->stream(1)->bars()->upper;
    QSelvaneBars* receive1 = panel->stream(1)->bars()->lower;
    // Hidden widgets get no paint events, so both must be visible for the counts to mean anything.
    QVERIFY(send1->isVisible() && receive1->isVisible());
    const QList<QSelvaneBars*> meters = window()->mainPage->findChildren<QSelvaneBars*>();
    PaintCounter counter;
    for (QSelvaneBars* meter : meters)
        counter.watch(meter);

    // Every meter moves to 20 and shows it.
    QVERIFY(fake().sendLevels(m_rig.levelPort(), everyLevel("20")));
    QTRY_COMPARE(send1->level1(), 20);
    // Both meters painted their change to 20, proving the counter sees paints before the counts
    // are reset.
    QTRY_VERIFY(counter.paints(send1) > 0 && counter.paints(receive1) > 0);
    counter.reset();

    // The same report again and again, then one where only the first
    // stream's left send level moves (louder, so the peak follows at once):
    // once that one is painted, the others would have been by then.
    for (int i = 0; i < 3; ++i)
        QVERIFY(fake().sendLevels(m_rig.levelPort(), everyLevel("20")));
    QVERIFY(fake().sendLevels(m_rig.levelPort(), everyLevel("20", {{"ou1", "12"}})));
    // The changed report has been applied once the first level shows 12.
    QTRY_COMPARE(send1->level1(), 12);
    QTRY_VERIFY(counter.paints(send1) > 0);
    // Every meter but the changed one must have had no paint since the reset, across the three
    // repeats and the changed report.
    for (int i = 0; i < meters.size(); ++i) {
        if (meters[i] != send1)
            QVERIFY2(counter.paints(meters[i]) == 0,
                     qPrintable(QStringLiteral("meter %1 painted %2 times")
                                    .arg(i)
                                    .arg(counter.paints(meters[i]))));
    }
}

QString TestWindowNotifications::probe(const QString& name) const
{
    TComDevice* device = TComDevice::instance();
    if (name == "input1")
        return TAudioSettings::instance()->input1On() ? "on" : "off";
    // Hexadecimal, as the rows write it, for example "80808080".
    if (name == "master gains")
        return QString::number(TMatrixSettings::instance()->masterGains(), 16);
    if (name == "aes67 reset")
        return device->aes67Reset ? "on" : "off";
    if (name == "softkey8")
        return QString::fromStdString(QSelvaneSoftkeys::softkey(7)->deviceValue());
    if (name == "default network")
        return QString::fromStdString(device->defaultNetwork);
    if (name == "contact2") {
        auto* indicator = window()->mainPage->findChild<QWidget*>("contact2Button");
        // The indicator's text colour tells its state: red is "on", any other colour "off".
        return indicator->palette().color(QPalette::WindowText) == QColor(Qt::red) ? "on" : "off";
    }
    if (name == "ftp") {
        auto* ftp = window()->statusBar->findChild<QSelvaneStatusFtp*>("ftp");
        // A hidden indicator gives a null string, which compares equal to the rows' "".
        return ftp->isHidden() ? QString() : ftp->label()->text();
    }
    if (name == "aes67 module")
        return QString::number(TComRavennaController::instance()->state());
    // An unknown name yields this text, so a misspelt probe fails the compare instead of passing.
    return QStringLiteral("unknown probe");
}

void TestWindowNotifications::routing_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString info = QStringLiteral("INFO");
    const QString event = QStringLiteral("EVENT");
    QTest::newRow("audio change set of the audio model")
        << info << QStringList{"info_type=audio_changeset", "info_source=aic", "input1=off"}
        << "input1"
        << "on"
        << "off";
    QTest::newRow("audio change set of the matrix model")
        << info
        << QStringList{"info_type=audio_changeset", "info_source=aic", "matrix_mgn=80808080"}
        << "master gains"
        << "8083807e"
        << "80808080";
    // Audio change sets from a source other than aic leave the audio model as it was.
    QTest::newRow("audio change set of another source")
        << info << QStringList{"info_type=audio_changeset", "info_source=dsp", "input1=off"}
        << "input1"
        << "on"
        << "on";
    QTest::newRow("audio change set of the core")
        << info << QStringList{"info_type=audio_changeset", "info_source=core", "aes67_reset=on"}
        << "aes67 reset"
        << "off"
        << "on";
    // aes67_reset reaches the device model only from the core source, not from aic.
    QTest::newRow("audio change set of the audio model is not the core's")
        << info << QStringList{"info_type=audio_changeset", "info_source=aic", "aes67_reset=on"}
        << "aes67 reset"
        << "off"
        << "off";
    // Without info_type the info is dropped, whatever its source.
    QTest::newRow("info without a type")
        << info << QStringList{"info_source=core", "aes67_reset=on"} << "aes67 reset"
        << "off"
        << "off";
    QTest::newRow("configuration change set of the soft keys")
        << info
        << QStringList{"info_type=config_changeset", "info_source=hcc", "softkey8=C00F01B03"}
        << "softkey8"
        << ""
        << "C00F01B03";
    // Configuration change sets reach the soft keys only from hcc.
    QTest::newRow("configuration change set of another source")
        << info
        << QStringList{"info_type=config_changeset", "info_source=web", "softkey8=C00F01B03"}
        << "softkey8"
        << ""
        << "";
    QTest::newRow("upload progress to the status bar")
        << info << QStringList{"info_type=upload_progress", "percent=45"} << "ftp"
        << ""
        << "FTP 45%";
    // A started upload shows the indicator at 0% before any progress arrives.
    QTest::newRow("upload state to the status bar")
        << event << QStringList{"event_type=upload_state", "state=started"} << "ftp"
        << ""
        << "FTP 0%";
    QTest::newRow("default network to the device model")
        << event << QStringList{"event_type=default_network", "network=wifi.0"} << "default network"
        << "eth.0"
        << "wifi.0";
    // Without event_type the event is dropped and the network stays at eth.0.
    QTest::newRow("event without a type")
        << event << QStringList{"network=wifi.0"} << "default network"
        << "eth.0"
        << "eth.0";
    // relay2 drives the second contact indicator, which turns red.
    QTest::newRow("relay inputs to the device model")
        << event << QStringList{"event_type=relay_in", "relay1=on", "relay2=on"} << "contact2"
        << "off"
        << "on";
    QTest::newRow("AES67 module stopped")
        << info << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_status=2"}
        << "aes67 module"
        << "0"
        << "-1";
    // Both sources shown drive the AES67 controller: a system_status of 2 or 0 stops it here.
    QTest::newRow("AES67 module of the second kind stopped")
        << info
        << QStringList{"info_type=audio_changeset", "info_source=bklyn.0", "system_status=0"}
        << "aes67 module"
        << "0"
        << "-1";
    // A system_status of 3 leaves the running controller at 0.
    QTest::newRow("AES67 module running")
        << info << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_status=3"}
        << "aes67 module"
        << "0"
        << "0";
}

void TestWindowNotifications::routing()
{
    QFETCH(QString, verb);
    QFETCH(QStringList, sent);
    QFETCH(QString, probe);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The demo has no AES67 module; one stands in, running.
    QVERIFY(TComRavennaController::instance()->start({}));
    // Checks the row's starting state, so a change seen after is the notification's doing.
    QCOMPARE(this->probe(probe), before);

    QVERIFY(fake().sendNotification(notification(verb, sent)));
    // The battery marker after the notification shows it has been handled.
    QVERIFY(settle());

    QCOMPARE(this->probe(probe), after);
}

void TestWindowNotifications::popups_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("text"); // null: no popup

    const QString info = QStringLiteral("INFO");
    const QString event = QStringLiteral("EVENT");
    QTest::newRow("shutting down")
        << event << QStringList{"event_type=shuttingdown"} << "System is going down...";
    QTest::newRow("rebooting") << event << QStringList{"event_type=rebooting"}
                               << "System is restarting...";
    // With a cause the update counts as failed, whatever its state.
    QTest::newRow("system update failed")
        << event << QStringList{"event_type=system_update", "cause=no space left", "state=x"}
        << "System update failed!\nno space left\nPlease reboot the unit!";
    // Without a cause the update counts as started and the state ends the text.
    QTest::newRow("system update started")
        << event << QStringList{"event_type=system_update", "state=downloading"}
        << "System update started...\nDo not turn off the unit!\n\ndownloading";
    // No state leaves the text ending in an empty line.
    QTest::newRow("system update saying nothing")
        << event << QStringList{"event_type=system_update"}
        << "System update started...\nDo not turn off the unit!\n\n";
    // The message is sent as UTF-8 and must reach the popup decoded, its tags kept as written.
    QTest::newRow("display, device text")
        << event << QStringList{"event_type=display", "message=Caf\xc3\xa9 <b>on air</b>"}
        << QString::fromLatin1("Caf\xe9 <b>on air</b>");
    // A display event without a message opens no popup.
    QTest::newRow("display without a message")
        << event << QStringList{"event_type=display"} << QString();
    QTest::newRow("shutdown asked") << event << QStringList{"event_type=shutdown_request"}
                                    << "Are you sure you want to bring the system down?";
    QTest::newRow("upload failed")
        << event << QStringList{"event_type=upload_state", "state=error", "cause=login refused"}
        << "FTP upload failed!\nlogin refused";
    // A finished upload opens no popup; only an error does.
    QTest::newRow("upload finished")
        << event << QStringList{"event_type=upload_state", "state=finished"} << QString();
    QTest::newRow("AES67 uploading")
        << info
        << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_update=1",
                       "progress=45"}
        << "AES67 module update...\n\nUploading firmware 45%\n\nDo not turn off the unit!";
    // A missing progress shows as 0%.
    QTest::newRow("AES67 installing without progress")
        << info
        << QStringList{"info_type=audio_changeset", "info_source=bklyn.0", "system_update=2"}
        << "AES67 module update...\n\nInstalling firmware 0%\n\nDo not turn off the unit!";
    QTest::newRow("AES67 update failed")
        << info << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_update=3"}
        << "AES67 module update failed!\n\nPlease reboot the unit!";
    QTest::newRow("AES67 update finished")
        << info << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_update=4"}
        << "AES67 module update finished\n\nPlease reboot the unit!";
    // system_update values other than 1 to 4 open no popup.
    QTest::newRow("AES67 update of an unknown kind")
        << info << QStringList{"info_type=audio_changeset", "info_source=zman.0", "system_update=7"}
        << QString();
    // AES67 updates are only taken from the AES67 sources, not from aic.
    QTest::newRow("AES67 update from another source")
        << info << QStringList{"info_type=audio_changeset", "info_source=aic", "system_update=1"}
        << QString();
}

void TestWindowNotifications::popups()
{
    QFETCH(QString, verb);
    QFETCH(QStringList, sent);
    QFETCH(QString, text);

    QVERIFY(fake().sendNotification(notification(verb, sent)));
    QVERIFY(settle());

    // The open message popup, or null when none is open.
    auto* popup = PopupHelper::openPopup<QSelvaneMessage>();
    if (text.isNull()) {
        QVERIFY(!popup);
        return;
    }
    QVERIFY(popup);
    QCOMPARE(popup->text(), text);
}

void TestWindowNotifications::reinitLoadsTheDeviceAgain()
{
    // Only requests made for the reinit are counted below.
    fake().clearRequests();
    // A value the reload must overwrite: seeing eth.0 again proves the device was read afresh.
    TComDevice::instance()->defaultNetwork = "changed here";

    QVERIFY(fake().sendEvent("reinit"));

    // Exactly one reload of the device options, not one per reinit handled.
    QTRY_COMPARE(m_rig.countRequests("PARAM", "device_opts"), 1);
    QTRY_VERIFY(TComDevice::instance()->initialised);
    QCOMPARE(TComDevice::instance()->defaultNetwork, std::string("eth.0"));
    QCOMPARE(m_rig.countRequests("PARAM", "password_al"), 1);
    QCOMPARE(m_rig.countRequests("PARAM", "input1"), 1);
    QCOMPARE(TAudioSettings::instance()->state(), 0);
    QCOMPARE(TMatrixSettings::instance()->state(), 0);
    // The reload leaves the window on the home page.
    QCOMPARE(window()->currentPage, int(QSelvane::PageMain));
}

void TestWindowNotifications::requestsOfTheDeviceAreIgnored()
{
    RpcParams shown(RpcParams::EventVerb);
    shown.setValue("event_type", "display");
    shown.setValue("message", "from a request");
    // The display event comes framed as a request of the device, not as a notification.
    QVERIFY(fake().sendRaw(FakeDevice::frame(9, RpcMessage::RequestMessage, shown)));
    QVERIFY(settle());
    // Settling proved the frame was read; no popup means it was not taken as a notification.
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
}

void TestWindowNotifications::heldDuringARequestThenInArrivalOrder()
{
    QList<int> seen;
    recordBatteryLevels(seen);
    // On "slow" the device sends levels 61 and 62 and then the reply, all after 200 ms.
    fake()
        .on("DO", "slow")
        .notifyBefore(batteryInfo("61"))
        .notifyBefore(batteryInfo("62"))
        .delay(200)
        .reply();
    // Another three arrive while the reply is still late.
    QTimer::singleShot(50, window(), [this] {
        for (const char* level : {"63", "64", "65"})
            fake().sendInfo("battery_level", "", {{"level", level}});
    });

    RpcParams slow(RpcParams::DoVerb);
    slow.setValue("action", "slow");
    // Blocks up to five seconds for the reply while the five notifications arrive.
    QVERIFY(TComRpcHelper(zel::CCom::instance()).call(slow, 5000));
    // None of them is handled inside the request or before its caller has
    // returned to the event loop.
    QVERIFY(seen.isEmpty());

    // Arrival order, 63, 64 and 65 before 61 and 62, not the order the device was scripted in.
    QTRY_COMPARE(seen.size(), 5);
    QCOMPARE(seen, QList<int>({63, 64, 65, 61, 62}));
}

void TestWindowNotifications::notProcessedInsideALaterRequest()
{
    QList<int> seen;
    recordBatteryLevels(seen);
    fake().on("DO", "slow").delay(200).reply();
    // Starts at {-1} so a hook that never ran is told apart from an empty snapshot.
    QList<int> seenWhenTheRequestEnded{-1};
    // Runs after the window has queued the notification and posted its
    // event, before that event is delivered: a request starts here.
    const QMetaObject::Connection hook = connect(
        zel::CCom::instance(), &zel::CCom::messageReceived, window(), [&](const RpcMessage&) {
            // Disconnects first, so the settle and reply messages that follow do not start more
            // requests.
            QObject::disconnect(hook);
            RpcParams slow(RpcParams::DoVerb);
            slow.setValue("action", "slow");
            TComRpcHelper(zel::CCom::instance()).call(slow, 5000);
            // What had been handled by the time the nested request returned.
            seenWhenTheRequestEnded = seen;
        });
    QVERIFY(fake().sendInfo("battery_level", "", {{"level", "33"}}));

    QTRY_COMPARE(seen, QList<int>({33}));
    // Empty: level 33, already queued, was not handled during the nested request.
    QCOMPARE(seenWhenTheRequestEnded, QList<int>());
    // One slow request, so the hook ran exactly once.
    QCOMPARE(m_rig.countRequests("DO", "action", "slow"), 1);
}

void TestWindowNotifications::floodIsProcessedInOrder()
{
    // Alternating 40 and 41 makes every notification change the level, so each one handled is seen
    // once.
    constexpr int count = 10000;
    QList<int> seen;
    recordBatteryLevels(seen);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        QVERIFY(fake().sendInfo("battery_level", "", {{"level", i % 2 == 0 ? "40" : "41"}}));

    // Up to two minutes for the whole flood.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() == count, 120000);
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[i], i % 2 == 0 ? 40 : 41);
    // Reports the time taken; no limit is checked.
    qInfo("%d notifications routed in %lld ms", count, clock.elapsed());
    // Nothing is left waiting: a later notification comes next.
    QVERIFY(settle());
    // count + 1: settle's marker is the one notification after the flood.
    QCOMPARE(seen.size(), count + 1);
}

void TestWindowNotifications::queueIsBounded()
{
    // Two requests in a row, each while 6000 notifications arrive: the
    // drain after the first cannot run before the second starts, so 12 000
    // wait at once. The oldest beyond 10 000 are dropped.
    constexpr int perRequest = 6000;
    QList<int> seen;
    recordBatteryLevels(seen);
    // Consecutive levels always differ, so each one handled is seen.
    const auto levelOf = [](int i) { return i % 97 + 1; };
    fake().on("DO", "slow").delay(300).reply();
    int sent = 0;
    const auto flood = [&] {
        for (int i = 0; i < perRequest; ++i, ++sent)
            fake().sendInfo("battery_level", "", {{"level", std::to_string(levelOf(sent))}});
    };
    RpcParams slow(RpcParams::DoVerb);
    slow.setValue("action", "slow");
    // Both warnings must appear, or QTest fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("faster than they can be handled"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped 2000"));
    for (int request = 0; request < 2; ++request) {
        // Fires 20 ms into each call, so each flood arrives while that request still waits.
        QTimer::singleShot(20, window(), flood);
        QVERIFY(TComRpcHelper(zel::CCom::instance()).call(slow, 5000));
    }
    // Nothing is handled during or between the two requests.
    QVERIFY(seen.isEmpty());

    // Stops at 10 000 levels, then settle() shows nothing more arrives after the marker.
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 10000, 60000);
    QVERIFY(settle());
    QCOMPARE(seen.size(), 10000 + 1);
    // The first kept is notification 2000, level 61: the oldest 2000, numbers 0 to 1999, were
    // dropped.
    QCOMPARE(seen.first(), levelOf(2000));
    // The last kept is number 11 999, the last of the 12 000 sent, level 69.
    QCOMPARE(seen[9999], levelOf(11999));
}

void TestWindowNotifications::floodIsDrainedInSlices()
{
    // A flood that waits for a request, then the drain: a timer of the
    // window's thread and a posted event run while it lasts, and nothing is
    // reordered.
    constexpr int count = 5000;
    QList<int> seen;
    recordBatteryLevels(seen);
    const auto levelOf = [](int i) { return i % 97 + 1; };
    fake().on("DO", "slow").delay(300).reply();
    QTimer::singleShot(20, window(), [&] {
        for (int i = 0; i < count; ++i)
            fake().sendInfo("battery_level", "", {{"level", std::to_string(levelOf(i))}});
    });
    RpcParams slow(RpcParams::DoVerb);
    slow.setValue("action", "slow");
    // The flood arrives while this request waits, so all 5000 are queued before the drain starts.
    QVERIFY(TComRpcHelper(zel::CCom::instance()).call(slow, 5000));
    QVERIFY(seen.isEmpty());

    // What the drain had done each time the timer and the event were served.
    QList<int> atTicks;
    QTimer ticker;
    // Interval 0 times out whenever the event loop is free, so each tick shows how far the drain
    // had got.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, window(), [&] { atTicks << seen.size(); });
    ticker.start();
    int atPostedEvent = -1;
    // Runs when the posted event is delivered; a value below count shows the drain let it in
    // before finishing.
    QMetaObject::invokeMethod(
        window(), [&] { atPostedEvent = seen.size(); }, Qt::QueuedConnection);

    QTRY_VERIFY_WITH_TIMEOUT(seen.size() == count, 60000);
    ticker.stop();
    QVERIFY(atPostedEvent >= 0 && atPostedEvent < count);
    int between = 0;
    for (int at : atTicks)
        between += at > 0 && at < count ? 1 : 0;
    // At least two ticks inside the drain show it yields to the event loop more than once.
    QVERIFY2(between >= 2, qPrintable(QString::number(between)));
    // Slicing keeps arrival order: the level of each notification is the one at its place.
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[i], levelOf(i));
}

void TestWindowNotifications::waitingReinitIsNotQueuedAgain_data()
{
    // What the device sends while a request waits: "reinit" or a battery level.
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("one") << QStringList{"reinit"};
    QTest::newRow("three in a row") << QStringList{"reinit", "reinit", "reinit"};
    QTest::newRow("with news between") << QStringList{"reinit", "61", "reinit", "62", "reinit"};
    QTest::newRow("news first") << QStringList{"63", "reinit", "64", "reinit"};
}

void TestWindowNotifications::waitingReinitIsNotQueuedAgain()
{
    QFETCH(QStringList, sent);
    // The battery levels of the row in order; reinits are skipped.
    QList<int> news;
    for (const QString& item : sent)
        if (item != "reinit")
            news << item.toInt();
    QList<int> seen;
    recordBatteryLevels(seen);
    // Each item is sent before the reply, in the row's order.
    FakeDevice::Script& slowScript = fake().on("DO", "slow");
    for (const QString& item : sent) {
        RpcParams params(item == "reinit" ? RpcParams::EventVerb : RpcParams::InfoVerb);
        if (item == "reinit") {
            params.setValue("event_type", "reinit");
        } else {
            params.setValue("info_type", "battery_level");
            params.setValue("level", item.toStdString());
        }
        slowScript.notifyBefore(params);
    }
    slowScript.reply();
    // Cleared after scripting, so only the requests of the reloads below are counted.
    fake().clearRequests();

    RpcParams slow(RpcParams::DoVerb);
    slow.setValue("action", "slow");
    QVERIFY(TComRpcHelper(zel::CCom::instance()).call(slow, 5000));
    QVERIFY(settle());

    // One reload, whatever the number of reinits waiting.
    QCOMPARE(m_rig.countRequests("PARAM", "device_opts"), 1);
    // The reload's audio_levels request is made once, not once per waiting reinit.
    QCOMPARE(m_rig.countRequests("DO", "event_type", "audio_levels"), 1);
    QVERIFY(TComDevice::instance()->initialised);
    // The news among them is neither lost nor reordered.
    QList<int> seenNews;
    // Only the row's levels are compared; other levels, such as settle's marker, may also be in
    // seen.
    for (int level : seen)
        if (news.contains(level))
            seenNews << level;
    QCOMPARE(seenNews, news);

    // Once taken, a reinit no longer waits: the next one loads again.
    QVERIFY(fake().sendEvent("reinit"));
    QVERIFY(settle());
    QCOMPARE(m_rig.countRequests("PARAM", "device_opts"), 2);
}

void TestWindowNotifications::dropForgetsWaitingNotifications()
{
    QList<int> seen;
    recordBatteryLevels(seen);
    // The link goes while the notification waits for its turn.
    const QMetaObject::Connection hook = connect(zel::CCom::instance(), &zel::CCom::messageReceived,
                                                 window(), [&](const RpcMessage&) {
                                                     // Disconnects first, then closes the link once the
                                                     // level has been received and before it is handled.
                                                     QObject::disconnect(hook);
                                                     zel::CCom::instance()->close();
                                                 });
    QVERIFY(fake().sendInfo("battery_level", "", {{"level", "93"}}));
    QTRY_COMPARE(zel::CCom::instance()->connectionState(), RpcConnection::UnconnectedState);
    // Losing the link returns the window to the login page.
    QTRY_COMPARE(window()->currentPage, int(QSelvane::PageLogin));

    QVERIFY(m_rig.reconnect());
    QVERIFY(m_rig.logIn());
    // After the new login the marker is handled, so anything still waiting would have been by now.
    QVERIFY(settle());
    // Level 93, waiting when the link went, was never handled.
    QVERIFY(!seen.contains(93));
}

QTEST_MAIN(TestWindowNotifications)
#include "tst_windownotifications.moc"
