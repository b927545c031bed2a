// The device object against the fake device: initialisation, reset, options,
// battery, general settings, reboot and shutdown.
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "RpcVocabulary.h"
#include "TComDataConnection.h"
#include "TComDevice.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

// Builds a comma-separated list with no leading or trailing comma, so {"a","b"} gives "a,b" and an
// empty vector gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// One line per request, with the requests of an interface controller folded
// into the interface's name: their exact shape belongs to the controller.
std::vector<std::string> requestLines(const FakeDevice& dev)
{
    // The result is compared with an expected list, so it must stay in request order. Only
    // consecutive duplicates of the folded "aoip" and "eth.0" lines are merged.
    std::vector<std::string> lines;
    for (const FakeDevice::Request& r : dev.requests()) {
        std::string line;
        // A status read counts as AoIP traffic if any one of its GET keys is an AoIP status key,
        // whatever network it names.
        const bool aoipStatus =
            std::any_of(r.params.gets.begin(), r.params.gets.end(), [](const std::string& name) {
                return name == "aoip_version" || name == "sip_state" || name == "sip_state2" ||
                       name == "jitterab";
            });
        // This is a prefix test: the first 16 characters of "info" are compared with the
        // 16-character literal, so any subscription whose info starts with "sip_registration" is
        // folded.
        const bool sipSubscription = r.value("info").compare(0, 16, "sip_registration") == 0;
        // AoIP controller requests fold whichever way they are recognised: by network name, by
        // status key, or by SIP subscription.
        if (r.network == "aoip" || aoipStatus || sipSubscription)
            line = "aoip";
        else if (r.network == "eth.0" && !r.has("mode"))
            line = "eth.0";
        else if (r.verb == "DO")
            line = "DO " + r.action + " " + r.value("info");
        else
            line = r.verb + " " + r.target + "/" + r.network +
                   (r.params.lists.empty() ? " GET " + joined(r.params.gets)
                                           : " LIST " + joined(r.params.lists));
        // This merges runs of a folded line: three AoIP requests in a row give one "aoip" line.
        // Any other repeated line is kept each time, so a repeated plain read still shows up
        // twice.
        if (lines.empty() || lines.back() != line || (line != "aoip" && line != "eth.0"))
            lines.push_back(line);
    }
    return lines;
}

// A device that answers everything the initialisation asks.
void fillDevice(FakeDevice& dev)
{
    // The initialisation test expects this list to give options 0x85. The options rows show that
    // "hardware_3" adds no bit.
    dev.setParam("general", "", "device_opts", "ip_dcodec,mobile_1,ip_dstream_1,hardware_3");
    // The list must contain "aoip"; without it initialisation fails once the battery has been
    // read.
    dev.setParam("network", "", "network", "aoip,eth.0,mobile.0,wifi.0");
    dev.setParam("general", "", "docking_detected", "yes");
    // The value 150 is above any percentage on purpose, to show that the level is stored
    // unclamped.
    dev.setParam("general", "", "battery_level", "150");
    dev.setParam("general", "", "battery_status", "charging");
    dev.setParam("general", "", "battery_remaining", "42");
    // The AoIP status keys are answered both with no network and on "aoip", so the controller's
    // reads succeed whichever target they name.
    for (const char* network : {"", "aoip"}) {
        dev.setParam("network", network, "aoip_version", "2.4");
        dev.setParam("network", network, "sip_state", "registered");
        dev.setParam("network", network, "sip_state2", "unregistered");
        dev.setParam("network", network, "jitterab", "on");
    }
    dev.setParam("network", "", "default_network", "eth.0");
    dev.setParam("network", "", "secondary_network", "aoip");
    dev.setParam("network", "eth.0", "mode", "dhcp");
    dev.setParam("network", "eth.0", "cable", "plugged");
    dev.setParam("audio", "", "codec_mode", "cmode_double");
    dev.setParam("audio", "", "coord_mode", "disabled");
    dev.setParam("audio", "", "codec", "OPUS/48000/mono/64000");
    dev.setParam("audio", "", "dcodec_1", "MPA2/48000/stereo/128000");
    dev.setParam("audio", "", "dcodec_2", "G722");
    dev.setParam("audio", "", "dstream_mode", "enabled");
    dev.setParam("audio", "", "aes67_reset", "on");
    // The id 5 on mobile.0 becomes the running data link that initialisation registers and then
    // reports as "added 5".
    dev.setParam("network", "mobile.0", "id", "5");
}

// Device signals in order, as text.
struct Recorder
{
    // Each entry is "<signal> <int>", with enumerations logged as their integer values.
    std::vector<std::string> log;
    // The context is declared after log, so it is destroyed first. Its connections are therefore
    // cut before the captured this and log go away.
    QObject context; // the connections end with the recorder

    explicit Recorder(TComDevice& device)
    {
        QObject::connect(&device, &TComDevice::deviceStateChanged, &context,
                         [this](TComDevice::DeviceState s) { add("state", s); });
        QObject::connect(&device, &TComDevice::connectionAdded, &context,
                         [this](TComBaseConnection* c) { add("added", c->id); });
        QObject::connect(&device, &TComDevice::dataConnectionStateChanged, &context,
                         [this](TComDataConnection* c) { add("data", c->state); });
    }
    // Formats one log entry, so add("state", 0) gives "state 0".
    void add(const char* what, int value) { log.push_back(what + (" " + std::to_string(value))); }
};

} // namespace

// Each test calls START_FAKE_DEVICE and then uses m_dev and m_com, which this class does not
// declare. Tests that build a TComDevice on m_com.get() talk to that fake.
class tst_Device : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls cleanup after every test function and every data row, so each row gets a fresh
    // fake device.
    void cleanup() { stopDevice(); }
    void initializeAsksInOrderAndSignalsOnce();
    void initializeWithoutAoipFails();
    void initializeStopsWhenNetworkListFails();
    void initializeStopsWhenCodecReadFails();
    void initializeStopsWhenAReadFails_data();
    void initializeStopsWhenAReadFails();
    void runningDataLinkIds_data();
    void runningDataLinkIds();
    void receiverMayResetDuringLinkRegistration();
    void resetForgetsTheDevice();
    void options_data();
    void options();
    void optionsKeptWhenReadFails();
    void batteryRead();
    void aes67ResetFlag();
    void generalSwitches();
    void powerActions_data();
    void powerActions();
    void powerActionsWhileDisconnected();
    void oneDeviceObject();
    void actionIntAndCityList();
};

void tst_Device::initializeAsksInOrderAndSignalsOnce()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    TComDevice device(m_com.get());
    Recorder recorder(device);

    // initialize returns true only after every step in the expected list has succeeded.
    QVERIFY(device.initialize());
    const std::vector<std::string> expected{
        "PARAM general/ LIST device_opts",
        "PARAM network/ LIST network",
        "PARAM general/ GET docking_detected,battery_level,battery_status,battery_remaining",
        "aoip",
        "PARAM network/ GET default_network,secondary_network",
        "eth.0",
        "PARAM audio/ GET codec_mode,coord_mode,codec,dcodec_1,dcodec_2,dstream_mode",
        "PARAM audio/ GET aes67_reset",
        "DO subscribe audio_changeset",
        "DO subscribe network_info",
        "DO subscribe battery_level",
        "PARAM network/mobile.0 GET id",
        "PARAM network/wifi.0 GET id",
    };
    // The order is part of the contract: capabilities, network list, battery, AoIP, default
    // networks, Ethernet, codecs, the AES67 flag, three subscriptions, then one id read per
    // data-capable network.
    QCOMPARE(requestLines(dev), expected);
    // The mobile.0 id read is tagged mode "data" and the wifi.0 read is tagged mode "wifi". These
    // two are the second-to-last and last requests.
    QCOMPARE(dev.requests().at(dev.requests().size() - 2).value("mode"), std::string("data"));
    QCOMPARE(dev.requests().back().value("mode"), std::string("wifi"));

    // One summary signal; the running data link follows it.
    const std::vector<std::string> signalsSeen{"state 0", "added 5", "data 2"};
    // The signal order is one device state signal, the link being added, and then its data state.
    // The link signals come only after the summary signal.
    QCOMPARE(recorder.log, signalsSeen);
    QVERIFY(!device.signalsBlocked());

    QVERIFY(device.initialised);
    QCOMPARE(device.options, 0x85);
    QVERIFY(device.docked);
    QCOMPARE(device.batteryLevel, 150);
    QCOMPARE(device.batteryStatus, int(TComDevice::BatteryCharging));
    QCOMPARE(device.batteryRemaining, 42);
    QCOMPARE(device.defaultNetwork, std::string("eth.0"));
    QCOMPARE(device.secondaryNetwork, std::string("aoip"));
    QCOMPARE(device.ethernet.networkName, std::string("eth.0"));
    // The codec mode "cmode_double" is read as 1, and dstream_mode "enabled" gives dualStream 1.
    QCOMPARE(device.codecMode, 1);
    QCOMPARE(device.codec1.alg, int(CodecMPA2));
    QCOMPARE(device.codec2.alg, int(CodecG722));
    QCOMPARE(device.dualStream, 1);
    QVERIFY(device.aes67Reset);
    QVERIFY(device.aoip.jitterab);
    TComBaseConnection* link = device.findConnectionById(5);
    QVERIFY(link);
    QCOMPARE(link->type, int(TComBaseConnection::DataLink));
    // The link takes its network from the interface whose id read returned the id.
    QCOMPARE(link->network, std::string("mobile.0"));

    // A second run finds the link registered and adds nothing.
    recorder.log.clear();
    // Re-initialising sends the reads again but finds id 5 already known, so only the state signal
    // fires and the connection count stays at 1.
    QVERIFY(device.initialize());
    QCOMPARE(recorder.log, std::vector<std::string>{"state 0"});
    QCOMPARE(device.connections.size(), std::size_t(1));
}

void tst_Device::initializeWithoutAoipFails()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    dev.setParam("network", "", "network", "eth.0,mobile.0");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    // Without "aoip" the failure comes after the battery read, so that read is still sent, as the
    // expected list shows.
    QVERIFY(!device.initialize());
    QVERIFY(!device.initialised);
    QCOMPARE(spy.size(), 0);
    QVERIFY(!device.signalsBlocked());
    const std::vector<std::string> expected{
        "PARAM general/ LIST device_opts",
        "PARAM network/ LIST network",
        "PARAM general/ GET docking_detected,battery_level,battery_status,battery_remaining",
    };
    QCOMPARE(requestLines(dev), expected);
    // What was read stays.
    QCOMPARE(device.networks.size(), std::size_t(2));
    QCOMPARE(device.batteryLevel, 150);
    QVERIFY(device.connections.empty());
}

void tst_Device::initializeStopsWhenNetworkListFails()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    // An error frame on the network list stops initialisation after two requests. The options read
    // before it is kept, and the battery is never read, so batteryLevel stays 0.
    dev.on("PARAM", "", "network").errorReply(27);
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(!device.initialize());
    QCOMPARE(spy.size(), 0);
    QCOMPARE(dev.requests().size(), std::size_t(2));
    QCOMPARE(device.options, 0x85);
    QCOMPARE(device.batteryLevel, 0);
}

void tst_Device::initializeStopsWhenCodecReadFails()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    // Refusing a single key fails the whole audio read, because all six keys go in one GET.
    dev.refuseKey("audio", "", "dcodec_2", "109-not supported");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(!device.initialize());
    QCOMPARE(spy.size(), 0);
    // No subscription is sent after the failed codec read, so the subscribe step comes strictly
    // after the reads.
    for (const FakeDevice::Request& request : dev.requests())
        QVERIFY(request.value("info") != "audio_changeset");
    QCOMPARE(dev.lastRequest().params.gets.front(), std::string("codec_mode"));
    // The default network, read before the codecs, stays set.
    QCOMPARE(device.defaultNetwork, std::string("eth.0"));
}

void tst_Device::initializeStopsWhenAReadFails_data()
{
    QTest::addColumn<QString>("network");
    // network is the sub-target on which the key is refused. An empty value means the base
    // "network" target.
    QTest::addColumn<QString>("key"); // refused on target "network"
    QTest::addColumn<QString>("lastAsked");

    // The AoIP controller reads its jitter buffer first and stops when that fails.
    QTest::newRow("aoip jitter buffer") << "aoip"
                                        << "jitterab"
                                        << "jitterab";
    QTest::newRow("default network") << ""
                                     << "default_network"
                                     << "default_network";
}

void tst_Device::initializeStopsWhenAReadFails()
{
    QFETCH(QString, network);
    QFETCH(QString, key);
    QFETCH(QString, lastAsked);
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    dev.refuseKey("network", network.toStdString(), key.toStdString(), "109-not supported");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(!device.initialize());
    QVERIFY(!device.initialised);
    QCOMPARE(spy.size(), 0);
    QVERIFY(!device.signalsBlocked());
    const FakeDevice::Request last = dev.lastRequest();
    QVERIFY(!last.params.gets.empty());
    QCOMPARE(last.params.gets.front(), lastAsked.toStdString());
    // For every failing row, the audio_changeset subscription is never reached.
    for (const FakeDevice::Request& request : dev.requests())
        QVERIFY(request.action != "subscribe" || request.value("info") != "audio_changeset");
    QVERIFY(device.connections.empty());
}

void tst_Device::runningDataLinkIds_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("registered");

    // Only plain non-negative decimal ids are accepted, and "0" counts as a real id.
    QTest::newRow("number") << true << "12" << 12;
    QTest::newRow("zero") << true << "0" << 0;
    QTest::newRow("missing") << false << "" << -1;
    QTest::newRow("empty") << true << "" << -1;
    QTest::newRow("letters") << true << "none" << -1;
    QTest::newRow("number and letters") << true << "3b" << -1;
    QTest::newRow("negative") << true << "-1" << -1;
    // 4294967296 is 2^32, one past the largest 32-bit unsigned value, and it is rejected rather
    // than wrapped.
    QTest::newRow("too large") << true << "4294967296" << -1;
}

void tst_Device::runningDataLinkIds()
{
    QFETCH(bool, present);
    QFETCH(QString, id);
    QFETCH(int, registered);
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    // With only aoip and wifi.1 listed, wifi.1 is the single interface whose id is read.
    // mobile.0's id is emptied as well.
    dev.setParam("network", "", "network", "aoip,wifi.1");
    dev.setParam("network", "mobile.0", "id", "");
    if (present)
        dev.setParam("network", "wifi.1", "id", id.toStdString());
    TComDevice device(m_com.get());
    Recorder recorder(device);

    QVERIFY(device.initialize());
    // The id read is sent in every row, including rows where the key is missing or garbled.
    QCOMPARE(dev.lastRequest().network, std::string("wifi.1"));
    if (registered < 0) {
        // A garbled id must not become a link the device never reported.
        QVERIFY(device.connections.empty());
        QCOMPARE(recorder.log, std::vector<std::string>{"state 0"});
    } else {
        QCOMPARE(device.connections.size(), std::size_t(1));
        QVERIFY(device.findConnectionById(registered));
        // Three entries: state, added, and the link's data state.
        QCOMPARE(recorder.log.size(), std::size_t(3));
    }
}

// The device window resets the model on a device restart; a reset from the
// registration of a running data link drops the link before its state signal
// and asks for no further links of the forgotten device.
void tst_Device::receiverMayResetDuringLinkRegistration()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    dev.setParam("network", "wifi.0", "id", "6");
    TComDevice device(m_com.get());
    Recorder recorder(device);
    int removed = 0;
    // This counts connectionRemoved signals, which the reset below triggers.
    connect(&device, &TComDevice::connectionRemoved, this, [&] { ++removed; });
    // The reset runs inside the connectionAdded handler, so it happens in the middle of link
    // registration.
    connect(&device, &TComDevice::connectionAdded, this, [&] { device.reset(true); });

    QVERIFY(device.initialize());
    const std::vector<std::string> expected{"state 0", "added 5"};
    // There is no "data" entry, because the link is gone before its state signal would fire.
    QCOMPARE(recorder.log, expected);
    QCOMPARE(removed, 1);
    // wifi.0 has id 6 ready, but its read is never sent once the device has been forgotten.
    QVERIFY(std::none_of(dev.requests().begin(), dev.requests().end(),
                         [](const FakeDevice::Request& r) { return r.network == "wifi.0"; }));
    QVERIFY(device.connections.empty());
}

void tst_Device::resetForgetsTheDevice()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    TComDevice device(m_com.get());
    QVERIFY(device.initialize());
    // These session fields are set by hand so the checks below can see reset(false) clear them.
    device.relaysKnown = true;
    device.relay1.state = true;
    device.relay2.config = "x";
    device.clockSource = 1;
    device.fanOn = true;
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    // reset(false) clears session state but keeps connections; reset(true) below also drops them.
    device.reset(false);
    QVERIFY(!device.initialised);
    QVERIFY(!device.docked && !device.aes67Reset && !device.fanOn);
    QCOMPARE(device.clockSource, -1);
    QCOMPARE(device.codecMode, 0);
    QCOMPARE(device.dualStream, 0);
    QCOMPARE(device.codec1.alg, -1);
    QCOMPARE(device.codec2.samplerate, -1);
    QVERIFY(device.defaultNetwork.empty() && device.secondaryNetwork.empty());
    QVERIFY(device.networks.empty());
    QVERIFY(!device.relaysKnown);
    QVERIFY(!device.relay1.state);
    QVERIFY(device.relay2.config.empty());
    // The relay's number is its identity and survives the reset, while its state and config are
    // cleared.
    QCOMPARE(device.relay2.number, 2);
    // The battery and the capabilities belong to the device, not the session.
    QCOMPARE(device.batteryLevel, 150);
    QCOMPARE(device.options, 0x85);
    QCOMPARE(device.connections.size(), std::size_t(1));
    // Resetting emits no device state signal.
    QCOMPARE(spy.size(), 0);

    device.reset(true);
    QVERIFY(device.connections.empty());
}

void tst_Device::options_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("options");

    // Matching is by exact, case-sensitive name: "Ravenna", bare "mobile" and "ravenna_1" add
    // nothing.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("dual codecs") << "ip_dcodec,isdn_dcodec" << 0x3;
    QTest::newRow("mobile and wifi") << "mobile_umts,wifi" << 0xC;
    QTest::newRow("ravenna") << "ravenna" << 0x10;
    QTest::newRow("ravenna 2") << "ravenna_2" << 0x1000;
    QTest::newRow("ravenna 1") << "ravenna_1" << 0;
    QTest::newRow("remote 2 and dstream 2") << "remote_access_2,ip_dstream_2" << 0x1A0;
    QTest::newRow("remote 3") << "remote_access_3" << 0x60;
    // A numbered option whose suffix is 0 or not a digit adds nothing.
    QTest::newRow("remote 0") << "remote_access_0" << 0;
    QTest::newRow("dstream 1") << "ip_dstream_1" << 0x80;
    QTest::newRow("dstream 0") << "ip_dstream_0" << 0;
    QTest::newRow("dstream letter") << "ip_dstream_x" << 0;
    QTest::newRow("record") << "record_1" << 0x400;
    QTest::newRow("record 0") << "record_0" << 0;
    QTest::newRow("ignored") << "hardware_3,docking_poe,docking_fan,mobile,Ravenna" << 0;
}

void tst_Device::options()
{
    QFETCH(QString, list);
    QFETCH(int, options);
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("general", "", "device_opts", list.toStdString());
    TComDevice device(m_com.get());
    device.options = 0x2000; // a second read starts again from nothing

    QVERIFY(device.readOptions());
    QCOMPARE(device.options, options);
}

void tst_Device::optionsKeptWhenReadFails()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    // A failed read returns false and leaves the previous options untouched.
    dev.on("PARAM", "", "device_opts").fail("114-unimplemented");
    TComDevice device(m_com.get());
    device.options = 0x4;
    QVERIFY(!device.readOptions());
    QCOMPARE(device.options, 0x4);
}

void tst_Device::batteryRead()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    fillDevice(dev);
    // An unknown status word leaves the previously set status in place instead of mapping it to
    // some default.
    dev.setParam("general", "", "battery_status", "exploding");
    TComDevice device(m_com.get());
    device.batteryStatus = TComDevice::BatteryDischarging;
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(device.readBattery());
    QCOMPARE(device.batteryLevel, 150); // stored as received, not clamped
    QCOMPARE(device.batteryStatus, int(TComDevice::BatteryDischarging));
    QCOMPARE(device.batteryRemaining, 42);
    QVERIFY(device.docked);
    // A battery read sets the fields without emitting a device state signal.
    QCOMPARE(spy.size(), 0);

    // Fewer values than asked: nothing changes.
    dev.setParam("general", "", "battery_level", "10");
    dev.refuseKey("general", "", "battery_remaining", "110-not available");
    QVERIFY(!device.readBattery());
    QCOMPARE(device.batteryLevel, 150);
}

void tst_Device::aes67ResetFlag()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    // A device without the flag: unchanged, counted as success.
    QVERIFY(device.readAes67Reset());
    QVERIFY(!device.aes67Reset);

    // These calls pass false as the second argument. Together with the check below that only the
    // earlier read was sent, this shows that no write reaches the device.
    QVERIFY(device.setAes67Reset(false, false, false));
    QCOMPARE(spy.size(), 0);
    // A true third argument emits Aes67ResetChanged even though the flag is still false.
    QVERIFY(device.setAes67Reset(false, false, true));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(qvariant_cast<TComDevice::DeviceState>(spy.at(0).at(0)),
             TComDevice::Aes67ResetChanged);
    QVERIFY(dev.requests().size() == 1);

    QVERIFY(device.setAes67Reset(true, true, false));
    QCOMPARE(dev.param("audio", "", "aes67_reset"), std::string("on"));
    QVERIFY(device.aes67Reset);
    QVERIFY(device.readAes67Reset());
    QVERIFY(device.aes67Reset);

    dev.refuseKey("audio", "", "aes67_reset", "103-parameter set error");
    // A refused write returns false and keeps the local flag at true.
    QVERIFY(!device.setAes67Reset(false, true, false));
    QVERIFY(device.aes67Reset);
    QCOMPARE(spy.size(), 2);
}

void tst_Device::generalSwitches()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    TComDevice device(m_com.get());

    // Clock source 2 is written as "tcxo" and 1 as "aes67". Setting the current value again sends
    // nothing, so the request count stays at 1.
    QVERIFY(device.setClockSource(2, true));
    QCOMPARE(dev.param("general", "", "clk_source"), std::string("tcxo"));
    QVERIFY(device.setClockSource(2, true));
    QCOMPARE(dev.requests().size(), std::size_t(1));
    QVERIFY(device.setClockSource(1, true));
    QCOMPARE(dev.param("general", "", "clk_source"), std::string("aes67"));

    QVERIFY(device.setFan(true, true));
    QCOMPARE(dev.param("general", "", "fan"), std::string("on"));
    dev.refuseKey("general", "", "fan", "109-not supported");
    // A refused write returns false and leaves fanOn true.
    QVERIFY(!device.setFan(false, true));
    QVERIFY(device.fanOn);
    // With the second argument false the call succeeds even though the key is refused, so the
    // change is made only locally.
    QVERIFY(device.setFan(false, false));
    QVERIFY(!device.fanOn);
}

void tst_Device::powerActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer"); // 0 OK, 1 ERROR reply, 2 error frame
    QTest::addColumn<bool>("result");

    QTest::newRow("reboot ok") << "reboot" << 0 << true;
    // An ERROR reply still counts as success for reboot. Only an error frame makes the call return
    // false.
    QTest::newRow("reboot refused") << "reboot" << 1 << true;
    QTest::newRow("reboot error frame") << "reboot" << 2 << false;
    QTest::newRow("shutdown ok") << "shutdown" << 0 << true;
    QTest::newRow("shutdown error frame") << "shutdown" << 2 << false;
}

void tst_Device::powerActions()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, result);
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    const std::string name = action.toStdString();
    if (answer == 1)
        dev.on("DO", name).fail("115-resource busy");
    else if (answer == 2)
        dev.on("DO", name).errorReply(27);
    TComDevice device(m_com.get());

    QCOMPARE(name == "reboot" ? device.reboot() : device.shutdown(), result);
    // Exactly one DO request is sent per call, carrying one parameter value, whatever the answer.
    QCOMPARE(dev.count("DO", name), 1);
    QCOMPARE(dev.lastRequest().params.values.size(), std::size_t(1));
}

void tst_Device::powerActionsWhileDisconnected()
{
    // This CCom is default-constructed, with no fake device behind it, yet reboot and shutdown
    // still return true.
    zel::CCom com;
    TComDevice device(&com);
    QVERIFY(device.reboot());
    QVERIFY(device.shutdown());
    // With a null com object there is nothing to send through, and reboot returns false.
    TComDevice lonely(nullptr);
    QVERIFY(!lonely.reboot());
}

void tst_Device::oneDeviceObject()
{
    // instance() returns the same object on every call, bound to the shared CCom instance.
    TComDevice* device = TComDevice::instance();
    QCOMPARE(TComDevice::instance(), device);
    QCOMPARE(device->rpc.com(), zel::CCom::instance());
    QCOMPARE(device->relay1.number, 1);
    QCOMPARE(device->relay2.number, 2);
    // On a fresh object, -1 marks values not yet read, and the relays are numbered 1 and 2.
    QCOMPARE(device->batteryRemaining, -1);
    QCOMPARE(device->clockSource, -1);
    QCOMPARE(device->codec1.alg, -1);
}

void tst_Device::actionIntAndCityList()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.on("DO", "get_freespace_usb").reply({{"get_freespace_usb", "1234"}});
    dev.on("DO", "get_freespace_sdcard").reply({{"get_freespace_sdcard", "lots"}});
    dev.setParam("general", "", "timezone_city_list", "Berlin,Paris,Rome");
    TComDevice device(m_com.get());

    // actionInt reads the reply value named after the action and parses it as an integer.
    QCOMPARE(device.actionInt("get_freespace_usb", 0), 1234);
    // get_freespace_record has no scripted reply, and the default -7 comes back.
    QCOMPARE(device.actionInt("get_freespace_record", -7), -7);
    // The non-numeric answer "lots" also falls back to the default.
    QCOMPARE(device.actionInt("get_freespace_sdcard", -7), -7);

    QCOMPARE(device.timezoneCityList("Europe"), std::string("Berlin,Paris,Rome"));
    // The region is sent as timezone_param, together with a LIST of timezone_city_list.
    QCOMPARE(dev.lastRequest().value("timezone_param"), std::string("Europe"));
    QCOMPARE(dev.lastRequest().params.lists, std::vector<std::string>{"timezone_city_list"});
    dev.setParam("general", "", "timezone_city_list", "");
    // An empty list on the device gives an empty string.
    QCOMPARE(device.timezoneCityList("Nowhere"), std::string());
}

void tst_Device::initTestCase()
{
    // QSignalSpy keeps the enumeration argument only when its type is registered.
    qRegisterMetaType<TComDevice::DeviceState>();
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_Device)
#include "tst_device.moc"
