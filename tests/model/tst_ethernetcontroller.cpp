// The Ethernet controller against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "TComEthernetController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Eth = TComEthernetController;

// Every expected payload below spells out "network:eth.0", so a change to this name must be made
// in those strings too.
const std::string kNet = "eth.0";

} // namespace

// Each private slot is a QtTest case that builds a TComEthernetController on the shared connection
// m_com and checks what reaches the fake device m_dev. It also checks what the controller caches
// and signals. DeviceRig supplies the device, the connection and the helpers.
class tst_EthernetController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openReadsEverythingInOneRequest();
    void reopenResetsFirst();
    void setterWithCachedValueSendsNothing();
    void setterSendGuards_data();
    void setterSendGuards();
    void refusedSetKeepsCache();
    void readOnlySetters();
    void parsers_data();
    void parsers();
    void fetchReadsOneKey();
    void resetClearsSilently();
    void writeParams_data();
    void writeParams();
    void writeParamsReportsRefusal();
    void handleEvent_data();
    void handleEvent();
    void configInfoClearsMissingAddress();
    void wordConversions_data();
    void wordConversions();

private:
};

// QtTest runs init before every test function, so each case starts with a fresh fake device. Cases
// that assert requests().empty() rely on its request log starting empty.
void tst_EthernetController::init()
{
    START_FAKE_DEVICE();
}

// Runs after every test function, so a case that closes m_com or refuses keys leaves nothing
// behind for the next one.
void tst_EthernetController::cleanup()
{
    stopDevice();
}

// Seeds all twelve keys, then opens with ReadFlagAll. It expects every key in a single GET
// request, every cached field filled, and no per-parameter signal until the open has returned.
void tst_EthernetController::openReadsEverythingInOneRequest()
{
    const FakeDevice::Values table = {
        {"cable", "plugged"},
        {"mode", "manual"},
        {"local_addr", "10.1.2.3"},
        {"subnet", "255.255.0.0"},
        {"gateway", "10.1.0.1"},
        {"dns1", "9.9.9.9"},
        {"dns2", "1.0.0.1"},
        {"link_mode", "100baseT-FD"},
        {"link_mode_neg", "10baseT-HD"},
        {"hw_addr", "00:11:22:33:44:55"},
        {"network_quality", "high"},
        {"ajb_profile", "punchy"},
    };
    // Each key is stored under target "network" and interface kNet, which is where the GET request
    // below looks for it.
    for (const auto& pair : table)
        m_dev->setParam("network", kNet, pair.first, pair.second);

    Eth eth(m_com.get());
    std::vector<int> seen;
    // A lambda is used instead of a QSignalSpy because the spy would record only the sender
    // pointer. The order of states is what matters here.
    connect(&eth, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { seen.push_back(sender->state()); });
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    QVERIFY(eth.open(kNet, TComNetworkController::ReadFlagAll, false));
    // The open is expected to emit exactly two state changes, first 1 and then 0.
    QCOMPARE(seen, (std::vector<int>{1, 0}));
    // Twelve cached values change during the open, yet no controllerParamChanged is emitted.
    QCOMPARE(params.size(), 0);
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    // GET keys follow a fixed order (cable, mode, addresses, link modes, hw_addr, quality,
    // profile), unlike the SET payloads further down, whose keys come out in alphabetical order.
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:eth.0;target:network;GET:cable;GET:mode;GET:local_addr;"
                         "GET:subnet;GET:gateway;GET:dns1;GET:dns2;GET:link_mode;"
                         "GET:link_mode_neg;GET:hw_addr;GET:network_quality;GET:ajb_profile;"));

    QCOMPARE(eth.networkName, kNet);
    // The text "plugged" becomes true; the parsers rows show that anything else, even "PLUGGED",
    // becomes false.
    QCOMPARE(eth.cable, true);
    QCOMPARE(eth.mode, int(Eth::ModeManual));
    QCOMPARE(eth.localAddr, std::string("10.1.2.3"));
    QCOMPARE(eth.subnet, std::string("255.255.0.0"));
    QCOMPARE(eth.gateway, std::string("10.1.0.1"));
    QCOMPARE(eth.dns1, std::string("9.9.9.9"));
    QCOMPARE(eth.dns2, std::string("1.0.0.1"));
    // Link texts map to enum values: "100baseT-FD" to Link100baseTFD, and the negotiated
    // "10baseT-HD" to Link10baseTHD.
    QCOMPARE(eth.linkMode, int(Eth::Link100baseTFD));
    QCOMPARE(eth.linkModeNeg, int(Eth::Link10baseTHD));
    QCOMPARE(eth.hwAddr, std::string("00:11:22:33:44:55"));
    QCOMPARE(eth.networkQuality, int(TComNetworkController::QualityHigh));
    QCOMPARE(eth.ajbProfile, int(TComNetworkController::AjbPunchy));

    // Signals flow again once the open is over.
    eth.setDns2("1.1.1.1", false);
    // Even with sending turned off, the setter emits exactly one ParamDns2. The sending flag only
    // governs the request, not the signal.
    QCOMPARE(announcedParams(params), (std::vector<int>{Eth::ParamDns2}));
}

// Opening an already open controller on another interface first emits state -1, then the usual 1
// and 0. The new interface's values replace the old cache without per-parameter signals.
void tst_EthernetController::reopenResetsFirst()
{
    // Only eth.1 has a mode, so the pppoe value checked below can only come from reading the new
    // interface.
    m_dev->setParam("network", "eth.1", "mode", "pppoe");
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    // Puts BGAN in the cache so that the reopen has to replace it with pppoe.
    eth.setMode(Eth::ModeBgan, false);

    std::vector<int> seen;
    connect(&eth, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { seen.push_back(sender->state()); });
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    QVERIFY(eth.open("eth.1", TComNetworkController::ReadFlagAll, false));
    // -1 comes first, which shows the old state is dropped before the new read begins.
    QCOMPARE(seen, (std::vector<int>{-1, 1, 0}));
    QCOMPARE(params.size(), 0);
    QCOMPARE(eth.mode, int(Eth::ModePppoe));
    QCOMPARE(eth.networkName, std::string("eth.1"));
}

// Each setter compares with the cache before sending. The first three calls change values and send
// one request each; repeating them sends nothing and signals nothing.
void tst_EthernetController::setterWithCachedValueSendsNothing()
{
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    QVERIFY(eth.setMode(Eth::ModeManual, true));
    QVERIFY(eth.setLocalAddr("10.0.0.5", true));
    QVERIFY(eth.setLinkMode(Eth::Link1000baseTFD, true));
    // Exactly three requests: the open with read flags 0 sent none of its own.
    QCOMPARE(m_dev->requests().size(), std::size_t(3));

    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    // Clears the log so that the empty check below counts only the repeated calls.
    m_dev->clearRequests();
    QVERIFY(eth.setMode(Eth::ModeManual, true));
    QVERIFY(eth.setLocalAddr("10.0.0.5", true));
    QVERIFY(eth.setLinkMode(Eth::Link1000baseTFD, true));
    // "manual" converts to ModeManual, which the cache already holds, so the text setter is a
    // no-op too.
    QVERIFY(eth.setModeText("manual", true));
    // Quality was never read (flags 0), and the argument -1 equals the cached -1, so nothing is
    // sent.
    QVERIFY(eth.setNetworkQuality(-1, true));
    QVERIFY(m_dev->requests().empty());
    QCOMPARE(params.size(), 0);
}

// Columns: the setter to call, the mode cached beforehand, the value as text, the expected
// payload, and the parameter id expected in the single signal.
void tst_EthernetController::setterSendGuards_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("payload"); // empty: nothing sent
    QTest::addColumn<int>("param");

    const int dhcp = Eth::ModeDhcp;
    const int manual = Eth::ModeManual;
    // "1" is ModeManual, which is sent as the word "manual".
    QTest::newRow("mode manual") << "mode" << dhcp << "1"
                                 << "PARAM;mode:manual;network:eth.0;target:network;"
                                 << int(Eth::ParamMode);
    // -1 is cached and signalled, but no request goes out. The next row shows an unknown mode word
    // takes the same path.
    QTest::newRow("mode -1 stored, not sent") << "mode" << dhcp << "-1"
                                              << "" << int(Eth::ParamMode);
    QTest::newRow("mode text bgan")
        << "modeText" << dhcp << "bgan"
        << "PARAM;mode:bgan;network:eth.0;target:network;" << int(Eth::ParamMode);
    QTest::newRow("mode text unknown: -1, not sent") << "modeText" << dhcp << "static"
                                                     << "" << int(Eth::ParamMode);
    // Address, gateway and DNS setters send only when the cached mode is manual. In dhcp and pppoe
    // the value is cached and signalled locally.
    QTest::newRow("address in dhcp: not sent") << "local_addr" << dhcp << "10.0.0.9"
                                               << "" << int(Eth::ParamLocalAddr);
    QTest::newRow("address in manual")
        << "local_addr" << manual << "10.0.0.9"
        << "PARAM;local_addr:10.0.0.9;network:eth.0;target:network;" << int(Eth::ParamLocalAddr);
    // An empty local address or subnet is never sent, while an empty gateway or DNS server is sent
    // as "gateway:" or "dns1:".
    QTest::newRow("empty address in manual: not sent") << "local_addr" << manual << ""
                                                       << "" << int(Eth::ParamLocalAddr);
    QTest::newRow("empty subnet in manual: not sent") << "subnet" << manual << ""
                                                      << "" << int(Eth::ParamSubnet);
    QTest::newRow("subnet in manual")
        << "subnet" << manual << "255.0.0.0"
        << "PARAM;network:eth.0;subnet:255.0.0.0;target:network;" << int(Eth::ParamSubnet);
    QTest::newRow("empty gateway in manual: sent")
        << "gateway" << manual << ""
        << "PARAM;gateway:;network:eth.0;target:network;" << int(Eth::ParamGateway);
    QTest::newRow("gateway in dhcp: not sent") << "gateway" << dhcp << "10.0.0.1"
                                               << "" << int(Eth::ParamGateway);
    QTest::newRow("empty dns1 in manual: sent")
        << "dns1" << manual << ""
        << "PARAM;dns1:;network:eth.0;target:network;" << int(Eth::ParamDns1);
    QTest::newRow("dns2 in manual")
        << "dns2" << manual << "8.8.4.4"
        << "PARAM;dns2:8.8.4.4;network:eth.0;target:network;" << int(Eth::ParamDns2);
    QTest::newRow("dns2 in pppoe: not sent") << "dns2" << int(Eth::ModePppoe) << "8.8.4.4"
                                             << "" << int(Eth::ParamDns2);
    // Integer 3 goes out as "1000baseT-FD", and -1 goes nowhere.
    QTest::newRow("link mode") << "link_mode" << dhcp << "3"
                               << "PARAM;link_mode:1000baseT-FD;network:eth.0;target:network;"
                               << int(Eth::ParamLinkMode);
    QTest::newRow("link mode -1: not sent") << "link_mode" << dhcp << "-1"
                                            << "" << int(Eth::ParamLinkMode);
    // Quality 5 is sent as "very_high" and profile 0 as "safe".
    QTest::newRow("quality very high")
        << "network_quality" << dhcp << "5"
        << "PARAM;network:eth.0;network_quality:very_high;target:network;"
        << int(Eth::ParamNetworkQuality);
    QTest::newRow("profile safe") << "ajb_profile" << dhcp << "0"
                                  << "PARAM;ajb_profile:safe;network:eth.0;target:network;"
                                  << int(Eth::ParamAjbProfile);
}

// Runs one row: caches the row's mode, moves every other field away from the row's value, calls
// one setter with sending on, and compares the request and the signals.
void tst_EthernetController::setterSendGuards()
{
    QFETCH(QString, setter);
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QString, payload);
    QFETCH(int, param);

    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    // Start every field away from the row's value, so each setter has work.
    eth.setMode(mode, false);
    // "x" differs from every address in the rows, including the empty ones, so no row is skipped
    // as unchanged.
    eth.setLocalAddr("x", false);
    eth.setSubnet("x", false);
    eth.setGateway("x", false);
    eth.setDns1("x", false);
    eth.setDns2("x", false);
    // Autonegotiation (0), low quality and the standard profile differ from the values the rows
    // set: link 3 or -1, quality 5, profile 0.
    eth.setLinkMode(Eth::LinkAutonegotiation, false);
    eth.setNetworkQuality(TComNetworkController::QualityLow, false);
    eth.setAjbProfile(TComNetworkController::AjbStandard, false);
    // The spy is created after the preparation, so only the row's own setter is counted.
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    const std::string text = value.toStdString();
    bool ok = false;
    if (setter == "mode")
        ok = eth.setMode(value.toInt(), true);
    else if (setter == "modeText")
        ok = eth.setModeText(text, true);
    else if (setter == "local_addr")
        ok = eth.setLocalAddr(text, true);
    else if (setter == "subnet")
        ok = eth.setSubnet(text, true);
    else if (setter == "gateway")
        ok = eth.setGateway(text, true);
    else if (setter == "dns1")
        ok = eth.setDns1(text, true);
    else if (setter == "dns2")
        ok = eth.setDns2(text, true);
    else if (setter == "link_mode")
        ok = eth.setLinkMode(value.toInt(), true);
    else if (setter == "network_quality")
        ok = eth.setNetworkQuality(value.toInt(), true);
    else if (setter == "ajb_profile")
        ok = eth.setAjbProfile(value.toInt(), true);
    // A setter that skips the send still returns true; only a failed send makes it false.
    QVERIFY(ok);

    // An empty payload column means the guard must have held back the request.
    if (payload.isEmpty()) {
        QVERIFY(m_dev->requests().empty());
    } else {
        QCOMPARE(m_dev->requests().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(payloadOf(m_dev->lastRequest())), payload);
    }
    // Every row, sent or not, emits exactly one signal with the row's parameter id.
    QCOMPARE(announcedParams(params), (std::vector<int>{param}));
    // The signal's first argument is the controller itself.
    QCOMPARE(params.at(0).at(0).value<TComController*>(), &eth);
}

// With sending on, a setter whose request is refused returns false and leaves the cache and the
// signals untouched. A closed connection fails the same way.
void tst_EthernetController::refusedSetKeepsCache()
{
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    QVERIFY(eth.setMode(Eth::ModeManual, true));
    QVERIFY(eth.setLocalAddr("10.0.0.1", true));
    // From here on the fake device rejects local_addr on eth.0 with this error text.
    m_dev->refuseKey("network", kNet, "local_addr", "105-invalid value");
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    QVERIFY(!eth.setLocalAddr("10.0.0.300", true));
    QCOMPARE(eth.localAddr, std::string("10.0.0.1"));
    QCOMPARE(params.size(), 0);

    // A connection that is gone fails the same way.
    m_com->close();
    // Mode stays ModeManual because the send failed before the cache was touched.
    QVERIFY(!eth.setMode(Eth::ModeDhcp, true));
    QCOMPARE(eth.mode, int(Eth::ModeManual));
    QCOMPARE(params.size(), 0);
}

// The read-only setters never send anything. Each announces a change once and stays quiet when
// called again with the value it already holds.
void tst_EthernetController::readOnlySetters()
{
    Eth eth(m_com.get());
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    // Gives the mode a value and then clears the spy, so that only the calls below are counted.
    eth.setMode(Eth::ModeDhcp, false);
    params.clear();

    // The negotiated link mode is compared with itself, not the configured one.
    eth.setLinkMode(Eth::Link100baseTFD, false);
    // linkMode already holds 100baseT-FD, yet the first parse still changes linkModeNeg and emits
    // ParamLinkModeNeg; the second parse emits nothing.
    QVERIFY(eth.parseLinkModeNeg("100baseT-FD"));
    QVERIFY(eth.parseLinkModeNeg("100baseT-FD"));
    // Two identical calls produce one ParamHwAddr, and two setCable(true) calls produce one
    // ParamCable.
    QVERIFY(eth.setHwAddr("aa:bb"));
    QVERIFY(eth.setHwAddr("aa:bb"));
    eth.setCable(true);
    eth.setCable(true);
    // One signal from the setLinkMode above, then one for each pair of repeated calls.
    QCOMPARE(announcedParams(params), (std::vector<int>{Eth::ParamLinkMode, Eth::ParamLinkModeNeg,
                                                        Eth::ParamHwAddr, Eth::ParamCable}));
    QCOMPARE(eth.linkModeNeg, int(Eth::Link100baseTFD));
    // The controller was never opened and nothing was sent.
    QVERIFY(m_dev->requests().empty());
}

// Each row seeds one key on the device, reads it back, and gives the expected cached value: a
// number for integer keys and the cable flag, or the text for address keys.
void tst_EthernetController::parsers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // for ints and the cable flag
    QTest::addColumn<QString>("stored");

    // Only the exact lowercase "plugged" counts as plugged; empty and "PLUGGED" read as unplugged.
    QTest::newRow("cable plugged") << "cable"
                                   << "plugged" << 1 << "";
    QTest::newRow("cable unplugged") << "cable"
                                     << "unplugged" << 0 << "";
    QTest::newRow("cable empty") << "cable"
                                 << "" << 0 << "";
    QTest::newRow("cable capitals") << "cable"
                                    << "PLUGGED" << 0 << "";
    QTest::newRow("mode pppoe") << "mode"
                                << "pppoe" << 2 << "";
    // Word matching is case-sensitive. "Manual" and "1000baseT-fd" fail to convert and become -1.
    QTest::newRow("mode unknown") << "mode"
                                  << "Manual" << -1 << "";
    QTest::newRow("link mode 2500") << "link_mode"
                                    << "2500baseT-FD" << 2 << "";
    QTest::newRow("link mode small f") << "link_mode"
                                       << "1000baseT-fd" << -1 << "";
    QTest::newRow("negotiated 10 half") << "link_mode_neg"
                                        << "10baseT-HD" << 8 << "";
    QTest::newRow("quality very bad") << "network_quality"
                                      << "very_bad" << 0 << "";
    // An unknown quality word reads as 2 and an unknown profile as 1, not as -1 like mode and link
    // mode.
    QTest::newRow("quality unknown") << "network_quality"
                                     << "great" << 2 << "";
    QTest::newRow("profile punchy") << "ajb_profile"
                                    << "punchy" << 2 << "";
    QTest::newRow("profile unknown") << "ajb_profile"
                                     << "Punchy" << 1 << "";
    // Address-like values, even with "%" or in short form, are stored verbatim.
    QTest::newRow("address unchanged") << "local_addr"
                                       << "fe80::1%eth0" << 0 << "fe80::1%eth0";
    QTest::newRow("hw address") << "hw_addr"
                                << "00:0A" << 0 << "00:0A";
}

// Presets every cached field to a value no row expects, then reads the row's single key and checks
// the field it belongs to.
void tst_EthernetController::parsers()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, stored);

    Eth eth(m_com.get());
    // Start away from every row's result, so that each row shows a change.
    eth.setCable(number != 1);
    // The presets are mode 3 (BGAN), link 1 (10000baseT-FD), quality very high (5) and profile
    // safe (0). None of these is a value any row expects.
    eth.setMode(Eth::ModeBgan, false);
    eth.setLinkMode(Eth::Link10000baseTFD, false);
    eth.setLinkModeNeg(Eth::Link10000baseTFD);
    eth.setNetworkQuality(TComNetworkController::QualityVeryHigh, false);
    eth.setAjbProfile(TComNetworkController::AjbSafe, false);
    m_dev->setParam("network", kNet, key.toStdString(), text.toStdString());
    // Read flags 0 make the open read nothing, so the value can only arrive through readParams.
    QVERIFY(eth.open(kNet, 0, false));
    // Reads exactly the row's key.
    QVERIFY(eth.readParams({key.toStdString()}));

    if (key == "cable")
        QCOMPARE(eth.cable, number == 1);
    else if (key == "mode")
        QCOMPARE(eth.mode, number);
    else if (key == "link_mode")
        QCOMPARE(eth.linkMode, number);
    else if (key == "link_mode_neg")
        QCOMPARE(eth.linkModeNeg, number);
    else if (key == "network_quality")
        QCOMPARE(eth.networkQuality, number);
    else if (key == "ajb_profile")
        QCOMPARE(eth.ajbProfile, number);
    else if (key == "local_addr")
        QCOMPARE(QString::fromStdString(eth.localAddr), stored);
    else if (key == "hw_addr")
        QCOMPARE(QString::fromStdString(eth.hwAddr), stored);
}

// A fetch sends a one-key GET, stores the result and signals it. A refused fetch returns false and
// keeps the cache.
void tst_EthernetController::fetchReadsOneKey()
{
    m_dev->setParam("network", kNet, "link_mode_neg", "1000baseT-HD");
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    // The value from the device, "1000baseT-HD", becomes Link1000baseTHD.
    QVERIFY(eth.fetchLinkModeNeg());
    QCOMPARE(eth.linkModeNeg, int(Eth::Link1000baseTHD));
    QCOMPARE(announcedParams(params), (std::vector<int>{Eth::ParamLinkModeNeg}));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:eth.0;target:network;GET:link_mode_neg;"));

    // A key the device has no value for reads as empty.
    QVERIFY(eth.fetchHwAddr());
    // The fetch still returns true, and the cache holds an empty string.
    QCOMPARE(eth.hwAddr, std::string());

    // The device now rejects mode, so the fetch below fails and the cached BGAN survives.
    m_dev->refuseKey("network", kNet, "mode", "109-not supported");
    eth.setMode(Eth::ModeBgan, false);
    QVERIFY(!eth.fetchMode());
    QCOMPARE(eth.mode, int(Eth::ModeBgan));
}

// Fills the cache through a full open, then expects reset to clear every field while emitting only
// one state change.
void tst_EthernetController::resetClearsSilently()
{
    m_dev->setParam("network", kNet, "cable", "plugged");
    m_dev->setParam("network", kNet, "mode", "manual");
    m_dev->setParam("network", kNet, "local_addr", "10.0.0.2");
    m_dev->setParam("network", kNet, "hw_addr", "00:11");
    m_dev->setParam("network", kNet, "link_mode_neg", "10baseT-FD");
    m_dev->setParam("network", kNet, "ajb_profile", "safe");
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, TComNetworkController::ReadFlagAll, false));
    QVERIFY(eth.cable);
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    QSignalSpy states(&eth, &TComController::controllerStateChanged);

    // Only one controllerStateChanged is emitted: the twelve cleared values produce no
    // controllerParamChanged.
    eth.reset();
    QCOMPARE(params.size(), 0);
    QCOMPARE(states.size(), 1);
    // After a reset the state is -1, the integer fields are -1, the strings are empty and cable is
    // false. networkName is kept.
    QCOMPARE(eth.state(), -1);
    QCOMPARE(eth.networkName, kNet);
    for (int value : {eth.mode, eth.linkMode, eth.linkModeNeg, eth.networkQuality, eth.ajbProfile})
        QCOMPARE(value, -1);
    for (const std::string* text :
         {&eth.localAddr, &eth.subnet, &eth.gateway, &eth.dns1, &eth.dns2, &eth.hwAddr})
        QVERIFY(text->empty());
    QCOMPARE(eth.cable, false);
    // reset leaves signals unblocked afterwards, so the blocking it does is undone when it
    // returns.
    QVERIFY(!eth.signalsBlocked());

    // A caller that had blocked the signals keeps them blocked.
    eth.blockSignals(true);
    eth.reset();
    QVERIFY(eth.signalsBlocked());
}

// Each row passes a key list to writeParams after an open that read nothing. An empty payload
// means the call must return false without sending.
void tst_EthernetController::writeParams_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("payload"); // empty: false, nothing sent

    QTest::newRow("empty list") << QStringList() << "";
    // hw_addr, cable and link_mode_neg are never written, and ssid is unknown. A list with nothing
    // writable sends no request.
    QTest::newRow("read-only keys only") << QStringList{"hw_addr", "cable"} << "";
    QTest::newRow("unknown keys only") << QStringList{"ssid", "link_mode_neg"} << "";
    // The mode was never read, so it is -1, and -1 is written as "dhcp", matching wordConversions.
    QTest::newRow("mode not learnt")
        << QStringList{"mode"} << "PARAM;mode:dhcp;network:eth.0;target:network;";
    // Unread values go out as their defaults: link -1 as "autonegotiation", quality as "low",
    // profile as "standard". Cable is dropped.
    QTest::newRow("defaults of unlearnt values")
        << QStringList{"link_mode", "network_quality", "ajb_profile", "cable"}
        << "PARAM;ajb_profile:standard;link_mode:autonegotiation;network:eth.0;"
           "network_quality:low;target:network;";
    // Unlike the setters, writeParams sends addresses whatever the mode (here -1), and sends empty
    // ones too. The duplicate dns1 appears once, and the keys come out sorted.
    QTest::newRow("addresses whatever the mode, twice listed once")
        << QStringList{"dns1", "local_addr", "dns1", "subnet", "gateway", "dns2"}
        << "PARAM;dns1:;dns2:;gateway:;local_addr:;network:eth.0;subnet:;target:network;";
}

// writeParams must return true exactly when a request went out, and that request must carry the
// row's payload.
void tst_EthernetController::writeParams()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, payload);

    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    std::vector<std::string> list;
    for (const QString& key : keys)
        list.push_back(key.toStdString());
    QCOMPARE(eth.writeParams(list), !payload.isEmpty());
    if (payload.isEmpty()) {
        QVERIFY(m_dev->requests().empty());
    } else {
        QCOMPARE(m_dev->requests().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(payloadOf(m_dev->lastRequest())), payload);
    }
}

// The settings page edits the cache without sending, then applies the list
// of changed keys: the device gets the edited values; one refusal fails it
// all, and the cache keeps the edits for a retry.
void tst_EthernetController::writeParamsReportsRefusal()
{
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);
    // Setters with sending off fill the cache and emit one signal each, three in total, without
    // any request.
    QVERIFY(eth.setMode(Eth::ModeManual, false));
    QVERIFY(eth.setLocalAddr("192.168.7.2", false));
    QVERIFY(eth.setSubnet("255.255.255.0", false));
    QCOMPARE(params.size(), 3);
    QVERIFY(m_dev->requests().empty());

    // All three edited keys go out in one alphabetically ordered request.
    QVERIFY(eth.writeParams({"mode", "local_addr", "subnet"}));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;local_addr:192.168.7.2;mode:manual;network:eth.0;"
                         "subnet:255.255.255.0;target:network;"));
    // The fake device has stored the value it accepted.
    QCOMPARE(m_dev->param("network", kNet, "local_addr"), std::string("192.168.7.2"));

    m_dev->refuseKey("network", kNet, "subnet", "105-invalid value");
    QVERIFY(eth.setSubnet("255.255.255.255", false));
    // subnet is refused, so the whole call returns false. The edited subnet stays in the cache for
    // another attempt.
    QVERIFY(!eth.writeParams({"mode", "local_addr", "subnet"}));
    QCOMPARE(eth.subnet, std::string("255.255.255.255"));
}

// Each row builds an event from "key=value" items and gives the expected return, the mode
// afterwards and the parameter ids signalled, in order.
void tst_EthernetController::handleEvent_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("signalled");

    const QString own = "network=eth.0";
    // A default_network event for this interface is taken. Only its mode is applied, and with no
    // mode present, nothing changes.
    QTest::newRow("default network with mode")
        << QStringList{"event_type=default_network", own, "mode=bgan"} << true << int(Eth::ModeBgan)
        << QList<int>{Eth::ParamMode};
    QTest::newRow("default network without mode") << QStringList{"event_type=default_network", own}
                                                  << true << int(Eth::ModeManual) << QList<int>{};
    QTest::newRow("config info, full")
        << QStringList{"event_type=config info",
                       own,
                       "mode=dhcp",
                       "local_addr=10.0.0.2",
                       "subnet=255.255.0.0",
                       "gateway=10.0.0.1",
                       "dns1=10.0.0.1",
                       "dns2=10.0.0.3",
                       "cable=unplugged"}
        << true << int(Eth::ModeDhcp)
        << QList<int>{Eth::ParamMode, Eth::ParamLocalAddr, Eth::ParamSubnet, Eth::ParamGateway,
                      Eth::ParamDns1, Eth::ParamDns2,      Eth::ParamCable,  Eth::ParamConfig};
    // The listed addresses match the cache, and the absent gateway and DNS fields are already
    // empty. Only ParamConfig is emitted, and mode stays manual.
    QTest::newRow("config info, nothing new")
        << QStringList{"event_type=config info", own, "local_addr=10.9.9.9", "subnet=255.0.0.0"}
        << true << int(Eth::ModeManual) << QList<int>{Eth::ParamConfig};
    // Another interface, a missing network, an empty event type or an unrelated event type all
    // leave the event untaken and the cache as it was.
    QTest::newRow("another interface")
        << QStringList{"event_type=config info", "network=eth.1", "mode=dhcp"} << false
        << int(Eth::ModeManual) << QList<int>{};
    QTest::newRow("no network") << QStringList{"event_type=config info", "mode=dhcp"} << false
                                << int(Eth::ModeManual) << QList<int>{};
    QTest::newRow("empty event type") << QStringList{"event_type=", own, "mode=dhcp"} << false
                                      << int(Eth::ModeManual) << QList<int>{};
    QTest::newRow("other event type") << QStringList{"event_type=data connected", own, "mode=dhcp"}
                                      << false << int(Eth::ModeManual) << QList<int>{};
}

// Sets the baseline the rows compare against, then passes the row's values as an event.
void tst_EthernetController::handleEvent()
{
    QFETCH(QStringList, items);
    QFETCH(bool, taken);
    QFETCH(int, mode);
    QFETCH(QList<int>, signalled);

    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    eth.setMode(Eth::ModeManual, false);
    eth.setLocalAddr("10.9.9.9", false);
    eth.setSubnet("255.0.0.0", false);
    eth.setCable(true);
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    FakeDevice::Values values;
    // Splits each item at its first '='. "event_type=config info" gives key "event_type" and value
    // "config info", and "event_type=" gives an empty value.
    for (const QString& item : items) {
        const int equals = item.indexOf('=');
        values[item.left(equals).toStdString()] = item.mid(equals + 1).toStdString();
    }
    QCOMPARE(eth.handleEvent(eventOf(values)), taken);
    QCOMPARE(eth.mode, mode);
    QList<int> ids;
    for (int id : announcedParams(params))
        ids << id;
    QCOMPARE(ids, signalled);
    // The same parameters are never accepted as an info.
    QVERIFY(!eth.handleInfo(eventOf(values)));
    // Handling an event only updates the cache; nothing is sent back.
    QVERIFY(m_dev->requests().empty());
}

// The device's own notification, as the facade delivers it: the event names
// the whole addressing, so a missing address is cleared before ParamConfig.
void tst_EthernetController::configInfoClearsMissingAddress()
{
    Eth eth(m_com.get());
    QVERIFY(eth.open(kNet, 0, false));
    eth.setLocalAddr("10.0.0.2", false);
    eth.setGateway("10.0.0.1", false);
    QSignalSpy params(&eth, &TComNetworkController::controllerParamChanged);

    bool taken = false;
    // Routes each message from the connection into handleEvent and records whether it was taken.
    connect(m_com.get(), &zel::CCom::messageReceived, this,
            [&](RpcMessage message) { taken = eth.handleEvent(message.params()); });
    QVERIFY(m_dev->sendEvent("config info", {{"network", kNet}, {"gateway", "10.0.0.1"}}));
    // The event arrives asynchronously over the socket. QTRY_VERIFY keeps running the event loop
    // until the flag becomes true or QtTest's timeout expires.
    QTRY_VERIFY(taken);
    // local_addr was absent from the event, so it is cleared and signalled. The gateway matches
    // the cache and emits nothing.
    QCOMPARE(eth.localAddr, std::string());
    QCOMPARE(eth.gateway, std::string("10.0.0.1"));
    QCOMPARE(announcedParams(params), (std::vector<int>{Eth::ParamLocalAddr, Eth::ParamConfig}));
}

// Kind "m>" converts a mode to a word and "m<" a word to a mode; "l>" and "l<" do the same for
// link modes.
void tst_EthernetController::wordConversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("word");

    QTest::newRow("mode 0") << "m>" << 0 << "dhcp";
    // -1 and the out-of-range 4 both become "dhcp". In the same way, link -1 and 9 become
    // "autonegotiation".
    QTest::newRow("mode -1") << "m>" << -1 << "dhcp";
    QTest::newRow("mode 3") << "m>" << 3 << "bgan";
    QTest::newRow("mode 4") << "m>" << 4 << "dhcp";
    QTest::newRow("mode word manual") << "m<" << 1 << "manual";
    // An empty word and "1000baseT-fd" (lowercase fd) both convert to -1.
    QTest::newRow("mode word empty") << "m<" << -1 << "";
    QTest::newRow("link 0") << "l>" << 0 << "autonegotiation";
    QTest::newRow("link -1") << "l>" << -1 << "autonegotiation";
    QTest::newRow("link 1") << "l>" << 1 << "10000baseT-FD";
    QTest::newRow("link 8") << "l>" << 8 << "10baseT-HD";
    QTest::newRow("link 9") << "l>" << 9 << "autonegotiation";
    QTest::newRow("link word auto") << "l<" << 0 << "autonegotiation";
    QTest::newRow("link word 1000 small f") << "l<" << -1 << "1000baseT-fd";
    QTest::newRow("link word 100 half") << "l<" << 6 << "100baseT-HD";
}

void tst_EthernetController::wordConversions()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(QString, word);
    const std::string text = word.toStdString();
    if (kind == "m>")
        QCOMPARE(Eth::modeToString(value), text);
    else if (kind == "m<")
        QCOMPARE(Eth::modeFromString(text), value);
    else if (kind == "l>")
        QCOMPARE(Eth::linkModeToString(value), text);
    else
        QCOMPARE(Eth::linkModeFromString(text), value);
}

// Generates a main() that needs no GUI. The .moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_EthernetController)
#include "tst_ethernetcontroller.moc"
