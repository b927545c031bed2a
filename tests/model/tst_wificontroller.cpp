// The Wi-Fi controller against the fake device over loopback sockets.
#include "CCom.h"
#include "DeviceRig.h"
#include "TComWifiController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Wifi = TComWifiController;

// Interface the controller opens; events and info naming wifi.1 or mobile.0 are not handled.
const std::string kNet = "wifi.0";

} // namespace

class tst_WifiController : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openReadsAndFoldsText();
    void settersConvertToDeviceText();
    void signalForms_data();
    void signalForms();
    void signalKeysReadTogether();
    void writeParams();
    void ssidList();
    void handleEvent_data();
    void handleEvent();
    void resetKeepsListAndName();

private:
    bool openPlain(Wifi& wifi);
};

void tst_WifiController::init()
{
    START_FAKE_DEVICE();
}

void tst_WifiController::cleanup()
{
    stopDevice();
}

bool tst_WifiController::openPlain(Wifi& wifi)
{
    // Clearing the log after open makes later checks count only the requests the test itself
    // triggers.
    const bool opened = wifi.open(kNet, 0, false);
    m_dev->clearRequests();
    return opened;
}

void tst_WifiController::openReadsAndFoldsText()
{
    m_dev->setParam("network", kNet, "ssid", "Caf\xC3\xA9 \xE2\x82\xAC");
    m_dev->setParam("network", kNet, "ssid_custom", "\xC3\xA9t\xC3\xA9");
    m_dev->setParam("network", kNet, "authentication", "WPA2-PSK");
    m_dev->setParam("network", kNet, "authentication_custom", "none");
    m_dev->setParam("network", kNet, "scan", "on");
    m_dev->setParam("network", kNet, "data_connection", "ON");
    m_dev->setParam("network", kNet, "data_connection_state", "processing");
    m_dev->setParam("network", kNet, "network_quality", "very_high");
    // The refused passphrase shows that a refused key leaves its field at the value it had
    // ("kept").
    m_dev->refuseKey("network", kNet, "passphrase", "103-parameter set error");

    Wifi wifi(m_com.get());
    wifi.passphrase = "kept";
    std::vector<int> states;
    connect(&wifi, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { states.push_back(sender->state()); });
    QSignalSpy params(&wifi, &TComNetworkController::controllerParamChanged);

    // open reads every key in one PARAM, with the GETs in a fixed order that includes ajb_profile
    // even though the table has no entry for it.
    QVERIFY(wifi.open(
        kNet, TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices, false));
    // State goes to 1 while reading and back to 0 when done, and no per-parameter signal fires
    // during open.
    QCOMPARE(states, (std::vector<int>{1, 0}));
    QCOMPARE(params.size(), 0);
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;network:wifi.0;target:network;GET:ssid;GET:ssid_custom;"
                         "GET:authentication;GET:authentication_custom;GET:passphrase;GET:scan;"
                         "GET:data_connection;GET:data_connection_state;GET:network_quality;"
                         "GET:ajb_profile;"));

    // Two-byte sequences fold to Latin-1; a character beyond it stays as bytes.
    QCOMPARE(wifi.ssid, std::string("Caf\xE9 \xE2\x82\xAC"));
    QCOMPARE(wifi.ssidCustom, std::string("\xE9t\xE9"));
    QCOMPARE(wifi.passphrase, std::string("kept"));
    QCOMPARE(wifi.authentication, int(Wifi::WifiAuthWpa2Psk));
    QCOMPARE(wifi.authenticationCustom, int(Wifi::WifiAuthNone));
    QCOMPARE(wifi.scan, true);
    // "ON" in capitals does not read as on, unlike the lowercase "on" read for scan.
    QCOMPARE(wifi.dataConnection, false);
    QCOMPARE(wifi.dataConnectionState, int(TComNetworkController::DataProcessing));
    QCOMPARE(wifi.networkQuality, int(TComNetworkController::QualityVeryHigh));
    // ajb_profile has no table entry, yet it reads as AjbStandard.
    QCOMPARE(wifi.ajbProfile, int(TComNetworkController::AjbStandard));
}

void tst_WifiController::settersConvertToDeviceText()
{
    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));
    // The cache now holds the Latin-1 form, so the setter below compares equal to it.
    QVERIFY(wifi.parseSsid("\xC3\xA9t\xC3\xA9"));

    // The cache compares in Latin-1: the same name sends nothing.
    QVERIFY(wifi.setSsid("\xE9t\xE9", true));
    QVERIFY(m_dev->requests().empty());

    QVERIFY(wifi.setSsid("Caf\xE9", true));
    QCOMPARE(m_dev->param("network", kNet, "ssid"), std::string("Caf\xC3\xA9"));
    QCOMPARE(wifi.ssid, std::string("Caf\xE9"));
    QVERIFY(wifi.setPassphrase("p\xE4ss;word", true));
    // A semicolon inside a value reaches the device intact, and ä is sent as UTF-8.
    QCOMPARE(m_dev->param("network", kNet, "passphrase"), std::string("p\xC3\xA4ss;word"));
    QVERIFY(wifi.setAuthentication(-1, true));
    // An authentication value of -1 is sent as none.
    QCOMPARE(m_dev->param("network", kNet, "authentication"), std::string("none"));

    // -1 is never sent for the quality, but stored.
    const std::size_t before = m_dev->requests().size();
    QVERIFY(wifi.setNetworkQuality(3, false));
    QVERIFY(wifi.setNetworkQuality(-1, true));
    QCOMPARE(m_dev->requests().size(), before);
    QCOMPARE(wifi.networkQuality, -1);

    m_dev->refuseKey("network", kNet, "scan", "135-wifi off");
    QVERIFY(!wifi.setScan(true, true));
    // A refused write leaves the cached value at its old false.
    QCOMPARE(wifi.scan, false);
}

void tst_WifiController::signalForms_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("signal");

    // Before each row the signal is 9.
    QTest::newRow("bare dBm") << "wifi.0" << true << "-67" << true << 23;
    QTest::newRow("dBm with unit") << "wifi.0" << true << "-67 dBm" << true << -67;
    QTest::newRow("unit glued on") << "wifi.0" << true << "-71dBm" << true << -71;
    QTest::newRow("strongest") << "wifi.0" << true << "-51" << true << 31;
    QTest::newRow("truncated half") << "wifi.0" << true << "-50" << true << 31;
    QTest::newRow("weakest") << "wifi.0" << true << "-113" << true << 0;
    // Zero, empty, missing and non-numeric texts all end at 0.
    QTest::newRow("zero") << "wifi.0" << true << "0" << true << 0;
    QTest::newRow("empty") << "wifi.0" << true << "" << true << 0;
    QTest::newRow("absent") << "wifi.0" << false << "" << true << 0;
    QTest::newRow("not a number") << "wifi.0" << true << "strong" << true << 0;
    QTest::newRow("beyond int") << "wifi.0" << true << "99999999999" << true << 1073741880;
    QTest::newRow("below int") << "wifi.0" << true << "-99999999999" << true << -1073741767;
    // Info for another interface is not handled, and the signal keeps its 9.
    QTest::newRow("other interface") << "wifi.1" << true << "-67" << false << 9;
    QTest::newRow("mobile interface") << "mobile.0" << true << "-67" << false << 9;
}

void tst_WifiController::signalForms()
{
    QFETCH(QString, source);
    QFETCH(bool, present);
    QFETCH(QString, text);
    QFETCH(bool, handled);
    QFETCH(int, signal);

    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));
    wifi.signalQuality = 9;
    // The 5 under signal_quality never appears in an expected value: each handled row is decided
    // by the dBm entry or its absence.
    FakeDevice::Values info = {{"signal_quality", "5"}};
    if (present)
        info["signal_quality_dbm"] = text.toStdString();
    // Starts opposite to the expected flag so the check proves that deliverInfo writes it.
    bool taken = !handled;
    QSignalSpy changes(&wifi, &TComController::controllerStateChanged);
    QVERIFY(deliverInfo(wifi, source.toStdString(), info, taken));
    QCOMPARE(taken, handled);
    QCOMPARE(wifi.signalQuality, signal);
    // A signal update changes no controller state and emits no state signal.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(wifi.state(), 0);
}

// Read together, the dBm key is parsed last and wins.
void tst_WifiController::signalKeysReadTogether()
{
    m_dev->setParam("network", kNet, "signal_quality", "-67");
    m_dev->setParam("network", kNet, "signal_quality_dbm", "-67 dBm");
    m_dev->setParam("network", kNet, "local_addr", "192.168.4.20");
    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));
    // Read alone, the plain key's -67 is mapped to 23.
    QVERIFY(wifi.readParams({"signal_quality"}));
    QCOMPARE(wifi.signalQuality, 23);
    // Listed first here, the dBm key still decides the value.
    QVERIFY(wifi.readParams({"signal_quality_dbm", "signal_quality", "local_addr"}));
    QCOMPARE(wifi.signalQuality, -67);
    QCOMPARE(wifi.localAddr, std::string("192.168.4.20"));
}

void tst_WifiController::writeParams()
{
    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));

    // Read-only keys and an empty key list are refused before anything is sent.
    QVERIFY(!wifi.writeParams({"local_addr", "signal_quality", "data_connection_state"}));
    QVERIFY(!wifi.writeParams({}));
    QVERIFY(m_dev->requests().empty());

    QVERIFY(wifi.setSsid("Caf\xE9", false));
    // The duplicate ssid goes out once, values sorted by key, with the Latin-1 name sent as UTF-8;
    // setSsid with false stored it without sending.
    QVERIFY(wifi.writeParams({"ssid", "ssid", "authentication", "scan", "ajb_profile"}));
    QCOMPARE(m_dev->requests().size(), std::size_t(1));
    QCOMPARE(payloadOf(m_dev->lastRequest()),
             std::string("PARAM;ajb_profile:standard;authentication:none;network:wifi.0;scan:off;"
                         "ssid:Caf\xC3\xA9;target:network;"));

    m_dev->refuseKey("network", kNet, "passphrase", "105-invalid value");
    // One refused key fails the whole write.
    QVERIFY(!wifi.writeParams({"ssid", "passphrase"}));
}

void tst_WifiController::ssidList()
{
    m_dev->setParam("network", kNet, "ssid", "home,Caf\xC3\xA9,with\\,comma");
    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));
    QVERIFY(wifi.fetchSsidList());
    // The request carries ssid as its only LIST name.
    QCOMPARE(m_dev->lastRequest().params.lists, (std::vector<std::string>{"ssid"}));
    // List items keep the device's UTF-8 bytes, unlike the folded ssid field, and the escaped
    // comma stays inside its item.
    const std::vector<std::string> seen = {"home", "Caf\xC3\xA9", "with,comma"};
    QCOMPARE(wifi.ssidList, seen);

    // A refused or failed list keeps what we had.
    m_dev->refuseKey("network", kNet, "ssid", "135-wifi off");
    QVERIFY(!wifi.fetchSsidList());
    QCOMPARE(wifi.ssidList, seen);
    m_dev->on("PARAM", "", "ssid").errorReply(27);
    QVERIFY(!wifi.fetchSsidList());
    QCOMPARE(wifi.ssidList, seen);

    // An empty list is an answer too.
    m_dev->clearScripts();
    m_dev->clearRefusals();
    m_dev->setParam("network", kNet, "ssid", "");
    QVERIFY(wifi.fetchSsidList());
    QVERIFY(wifi.ssidList.empty());
}

void tst_WifiController::handleEvent_data()
{
    // Only config info and default_network events that name wifi.0 are handled.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("network");
    QTest::addColumn<bool>("handled");

    QTest::newRow("config info") << "config info"
                                 << "wifi.0" << true;
    QTest::newRow("default network") << "default_network"
                                     << "wifi.0" << true;
    QTest::newRow("other event") << "codec_change"
                                 << "wifi.0" << false;
    QTest::newRow("other interface") << "config info"
                                     << "wifi.1" << false;
    QTest::newRow("no network") << "config info"
                                << "" << false;
    QTest::newRow("no type") << ""
                             << "wifi.0" << false;
}

void tst_WifiController::handleEvent()
{
    QFETCH(QString, type);
    QFETCH(QString, network);
    QFETCH(bool, handled);

    Wifi wifi(m_com.get());
    QVERIFY(openPlain(wifi));
    wifi.ssid = "home";
    const RpcParams event = eventOf({{"event_type", type.toStdString()},
                                     {"network", network.toStdString()},
                                     {"ssid", "other"},
                                     {"signal_quality_dbm", "-60"}});
    // Even a handled event leaves ssid and the signal alone and sends no request.
    QCOMPARE(wifi.handleEvent(event), handled);
    QCOMPARE(wifi.ssid, std::string("home"));
    QCOMPARE(wifi.signalQuality, 0);
    QVERIFY(m_dev->requests().empty());
}

void tst_WifiController::resetKeepsListAndName()
{
    m_dev->setParam("network", kNet, "ssid", "home,work");
    m_dev->setParam("network", kNet, "authentication", "WEP");
    Wifi wifi(m_com.get());
    QVERIFY(wifi.open(kNet, TComNetworkController::ReadFlagAll, false));
    QVERIFY(wifi.fetchSsidList());
    // Fills fields that reset is expected to clear.
    wifi.parseSignalQuality("-60");
    wifi.parseLocalAddr("10.0.0.2");

    QSignalSpy changes(&wifi, &TComController::controllerStateChanged);
    wifi.reset();
    // reset emits exactly one state change and leaves the state at -1.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(wifi.state(), -1);
    // The network name and the fetched SSID list survive; the other fields go back to their
    // defaults, with networkQuality at -1 and signalQuality at 0.
    QCOMPARE(wifi.networkName, kNet);
    QCOMPARE(wifi.ssidList, (std::vector<std::string>{"home", "work"}));
    QCOMPARE(wifi.ssid, std::string());
    QCOMPARE(wifi.localAddr, std::string());
    QCOMPARE(wifi.authentication, int(Wifi::WifiAuthNone));
    QCOMPARE(wifi.signalQuality, 0);
    QCOMPARE(wifi.networkQuality, -1);
    // Signals are not left blocked after reset.
    QVERIFY(!wifi.signalsBlocked());

    // Notifications never change the state; only open does.
    QVERIFY(wifi.open(kNet, 0, false));
    QCOMPARE(wifi.state(), 0);
}

QTEST_GUILESS_MAIN(tst_WifiController)
#include "tst_wificontroller.moc"
