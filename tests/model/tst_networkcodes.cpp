// Network names and codes, and the network table against the fake device.
#include "CCom.h"
#include "DeviceRig.h"
#include "FakeDevice.h"
#include "TComDevice.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

std::vector<int> statesOf(const QSignalSpy& spy)
{
    std::vector<int> states;
    for (const QList<QVariant>& args : spy)
        states.push_back(qvariant_cast<TComDevice::DeviceState>(args.at(0)));
    return states;
}

} // namespace

class tst_NetworkCodes : public QObject, protected DeviceRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test function, including those that never start the fake device, so no
    // device outlives the test that started it.
    void cleanup() { stopDevice(); }
    void codeOfName_data();
    void codeOfName();
    void nameOfCode_data();
    void nameOfCode();
    void everyCodeRoundTrips();
    void familyOfCode_data();
    void familyOfCode();
    void signalBars_data();
    void signalBars();

    void refreshBuildsTable();
    void refreshWithoutUsableListFails_data();
    void refreshWithoutUsableListFails();
    void familiesOfTable();
    void defaultMobileNetworkOpensController();
    void defaultEthernetFollowsController();
    void defaultNetworkUnchangedSendsNothing();
    void refusedDefaultNetworkChangesNothing();
    void dualStreamReadsSecondaryNetwork();
};

// Each row gives the type, the full code and the family expected for a name. The type sits in the
// high byte and the interface number in the low byte, so "isdn.2" gives 0x200 + 2 = 0x202. 0xFFFF
// marks a name that yields no type or no code.
void tst_NetworkCodes::codeOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("family");

    QTest::newRow("aoip") << "aoip" << 0x000 << 0x000 << -1;
    QTest::newRow("eth.0") << "eth.0" << 0x100 << 0x100 << 0;
    QTest::newRow("eth.1") << "eth.1" << 0x100 << 0x101 << 0;
    QTest::newRow("isdn.2") << "isdn.2" << 0x200 << 0x202 << 1;
    QTest::newRow("mobile.0") << "mobile.0" << 0x300 << 0x300 << 0;
    QTest::newRow("wifi.3") << "wifi.3" << 0x400 << 0x403 << 0;
    // 255 is the largest interface that fits the low byte: 0x100 + 0xFF = 0x1FF.
    QTest::newRow("highest interface") << "eth.255" << 0x100 << 0x1FF << 0;
    // The digits are read as a decimal number, so "07" gives interface 7 and code 0x407.
    QTest::newRow("leading zero") << "wifi.07" << 0x400 << 0x407 << 0;
    // Without a number, or with one that is not a number: the type alone.
    QTest::newRow("no number") << "mobile." << 0x300 << 0x300 << 0;
    QTest::newRow("letter") << "eth.x" << 0x100 << 0x100 << 0;
    QTest::newRow("number and letter") << "isdn.1x" << 0x200 << 0x200 << 1;
    // An interface number that does not fit the low byte names no network.
    QTest::newRow("interface 256") << "eth.256" << 0x100 << 0xFFFF << 0;
    QTest::newRow("negative interface") << "eth.-1" << 0x100 << 0xFFFF << 0;
    QTest::newRow("huge interface") << "wifi.99999999999" << 0x400 << 0xFFFF << 0;
    // "aoip" is accepted only without a suffix, so here even the type is 0xFFFF.
    QTest::newRow("aoip with number") << "aoip.1" << 0xFFFF << 0xFFFF << -1;
    QTest::newRow("other prefix") << "dsl.1" << 0xFFFF << 0xFFFF << -1;
    QTest::newRow("no dot") << "eth1" << 0xFFFF << 0xFFFF << -1;
    // Prefix matching is case-sensitive: "Eth" is not recognised.
    QTest::newRow("upper case") << "Eth.1" << 0xFFFF << 0xFFFF << -1;
    QTest::newRow("empty") << "" << 0xFFFF << 0xFFFF << -1;
}

// Checks that all four name lookups agree on one row, so the parsing of type, code, index and
// family cannot drift apart.
void tst_NetworkCodes::codeOfName()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, family);
    const std::string text = name.toStdString();
    QCOMPARE(TComDevice::networkTypeOfName(text), type);
    QCOMPARE(TComDevice::networkCode(text), code);
    // The index is expected to be the low byte of the code, so an invalid name (0xFFFF) gives 0xFF
    // and "aoip" gives 0.
    QCOMPARE(TComDevice::networkIndex(text), code & 0xFF);
    QCOMPARE(TComDevice::networkFamilyOfName(text), family);
}

void tst_NetworkCodes::nameOfCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");

    QTest::newRow("aoip") << 0x000 << "aoip" << 0x000;
    QTest::newRow("eth.255") << 0x1FF << "eth.255" << 0x100;
    QTest::newRow("isdn.2") << 0x202 << "isdn.2" << 0x200;
    QTest::newRow("mobile.0") << 0x300 << "mobile.0" << 0x300;
    QTest::newRow("wifi.1") << 0x401 << "wifi.1" << 0x400;
    // A high byte beyond the four known types gives an empty name and the invalid type 0xFFFF.
    QTest::newRow("type 0x500") << 0x500 << "" << 0xFFFF;
    QTest::newRow("invalid") << 0xFFFF << "" << 0xFFFF;
    QTest::newRow("negative") << -1 << "" << 0xFFFF;
}

void tst_NetworkCodes::nameOfCode()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(QString::fromStdString(TComDevice::networkName(code)), name);
    QCOMPARE(TComDevice::networkType(code), type);
}

// Maps every code of the four typed networks, 4 × 256 = 1024 codes, to its name and back. The
// round trip must return the same code, and the index must equal the low byte.
void tst_NetworkCodes::everyCodeRoundTrips()
{
    for (int type = 0x100; type <= 0x400; type += 0x100) {
        for (int index = 0; index <= 0xFF; ++index) {
            const int code = type + index;
            const std::string name = TComDevice::networkName(code);
            // The name is passed as the failure message, so a failing code shows which text broke
            // the round trip.
            QVERIFY2(TComDevice::networkCode(name) == code, name.c_str());
            QCOMPARE(TComDevice::networkIndexOfCode(code), index);
        }
    }
    // The aoip code 0 is checked on its own because type 0x000 has only this one code; "aoip.1"
    // does not parse.
    QCOMPARE(TComDevice::networkCode(TComDevice::networkName(0)), 0);
}

void tst_NetworkCodes::familyOfCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("family");

    QTest::newRow("aoip") << 0x000 << int(TComDevice::InvalidFamily);
    QTest::newRow("ethernet") << 0x101 << int(TComDevice::IpFamily);
    QTest::newRow("isdn") << 0x200 << int(TComDevice::IsdnFamily);
    QTest::newRow("mobile") << 0x302 << int(TComDevice::IpFamily);
    QTest::newRow("wifi") << 0x400 << int(TComDevice::IpFamily);
    QTest::newRow("type 0x500") << 0x500 << int(TComDevice::InvalidFamily);
    QTest::newRow("invalid") << 0xFFFF << int(TComDevice::InvalidFamily);
}

// The family is taken once straight from the code and once through its type, so the two paths must
// agree, even for 0xFFFF.
void tst_NetworkCodes::familyOfCode()
{
    QFETCH(int, code);
    QFETCH(int, family);
    QCOMPARE(int(TComDevice::networkFamily(code)), family);
    QCOMPARE(TComDevice::networkFamilyOfType(TComDevice::networkType(code)), family);
}

// Rows sit near the bar thresholds. Both mappings give 0 for a negative quality and 5 for a large
// one (99). For example, quality 20 gives 4 mobile bars but only 2 Wi-Fi bars. Wi-Fi bars stay at
// 0 until quality 12.
void tst_NetworkCodes::signalBars_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("mobileBars");
    QTest::addColumn<int>("wifiBars");

    QTest::newRow("negative") << -5 << 0 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 0;
    QTest::newRow("5") << 5 << 1 << 0;
    QTest::newRow("6") << 6 << 2 << 0;
    QTest::newRow("11") << 11 << 2 << 0;
    QTest::newRow("12") << 12 << 2 << 1;
    QTest::newRow("14") << 14 << 3 << 1;
    QTest::newRow("17") << 17 << 3 << 2;
    QTest::newRow("20") << 20 << 4 << 2;
    QTest::newRow("21") << 21 << 4 << 3;
    QTest::newRow("23") << 23 << 4 << 4;
    QTest::newRow("26") << 26 << 5 << 4;
    QTest::newRow("28") << 28 << 5 << 4;
    QTest::newRow("29") << 29 << 5 << 5;
    QTest::newRow("99") << 99 << 5 << 5;
}

void tst_NetworkCodes::signalBars()
{
    QFETCH(int, quality);
    QFETCH(int, mobileBars);
    QFETCH(int, wifiBars);
    QCOMPARE(TComDevice::mobileBarsOfQuality(quality), mobileBars);
    QCOMPARE(TComDevice::wifiBarsOfQuality(quality), wifiBars);
}

// The list mixes usable names with names that give no code ("dsl.1", "eth.256"). It also contains
// "eth.01", which parses to the same code 0x101 as "eth.1". Only one entry per code remains, and
// it keeps the text "eth.1".
void tst_NetworkCodes::refreshBuildsTable()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("network", "", "network", "aoip,eth.1,eth.01,dsl.1,eth.256,wifi.0");
    TComDevice device(m_com.get());

    QVERIFY(device.refreshNetworks());
    const std::map<int, std::string> expected{{0x000, "aoip"}, {0x101, "eth.1"}, {0x400, "wifi.0"}};
    QCOMPARE(device.networks, expected);
    // The refresh must be a single PARAM request that lists "network" and asks for no GET values.
    const FakeDevice::Request request = dev.lastRequest();
    QCOMPARE(request.verb, std::string("PARAM"));
    QCOMPARE(request.target, std::string("network"));
    QCOMPARE(request.params.lists, std::vector<std::string>{"network"});
    QVERIFY(request.params.gets.empty());
    QVERIFY(device.hasNetwork("eth.1"));
    // "eth.01" is not stored but is still found, so hasNetwork compares by code rather than by
    // text.
    QVERIFY(device.hasNetwork("eth.01"));
    QVERIFY(!device.hasNetwork("eth.2"));
    QVERIFY(!device.hasNetwork("eth.256"));
}

void tst_NetworkCodes::refreshWithoutUsableListFails_data()
{
    QTest::addColumn<QString>("refusal"); // the device's error text, or none
    QTest::addColumn<QString>("list");    // the list it answers otherwise
    QTest::addColumn<int>("kept");        // networks left in the table

    // A refused list keeps the table; a list answered but with nothing usable
    // empties it, and the probe must still report the failure.
    QTest::newRow("refused") << "115-resource busy"
                             << "" << 2;
    QTest::newRow("nothing usable") << ""
                                    << "dsl.0,eth.300" << 0;
}

// The first refresh fills two entries, aoip (0x000) and eth.0 (0x100), so "kept" can show whether
// the second, failing refresh cleared them.
void tst_NetworkCodes::refreshWithoutUsableListFails()
{
    QFETCH(QString, refusal);
    QFETCH(QString, list);
    QFETCH(int, kept);
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("network", "", "network", "aoip,eth.0");
    TComDevice device(m_com.get());
    QVERIFY(device.refreshNetworks());

    // One branch gives the device a list that parses to nothing; the other branch makes the device
    // refuse the request.
    if (refusal.isEmpty())
        dev.setParam("network", "", "network", list.toStdString());
    else
        dev.on("PARAM", "", "network").fail(refusal.toStdString());
    QVERIFY(!device.refreshNetworks());
    QCOMPARE(device.networks.size(), std::size_t(kept));
}

// Works on a device with no connection: these lookups use only the networks table and
// defaultNetwork. The aoip entry counts as InvalidFamily, so hasNetworkOfFamily(InvalidFamily) is
// true here.
void tst_NetworkCodes::familiesOfTable()
{
    TComDevice device(nullptr);
    device.networks = {{0x000, "aoip"}, {0x200, "isdn.0"}};
    QVERIFY(device.hasNetworkOfFamily(TComDevice::InvalidFamily));
    QVERIFY(device.hasNetworkOfFamily(TComDevice::IsdnFamily));
    QVERIFY(!device.hasNetworkOfFamily(TComDevice::IpFamily));

    // The expected family depends on both the codec argument and the default network: with
    // "isdn.0" as default, codec 1 gives IsdnFamily and codec 3 gives VoiceFamily.
    device.defaultNetwork = "isdn.0";
    QCOMPARE(device.networkFamilyForCodec(1), TComDevice::IsdnFamily);
    QCOMPARE(device.networkFamilyForCodec(3), TComDevice::VoiceFamily);
    device.defaultNetwork = "aoip";
    QCOMPARE(device.networkFamilyForCodec(2), TComDevice::InvalidFamily);
}

// With true as the second argument, the default network is written to the device and the mobile
// controller is opened on it. The controller reads signal quality 20, which gives 4 bars, as in
// the signalBars row for 20.
void tst_NetworkCodes::defaultMobileNetworkOpensController()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("network", "mobile.0", "mode", "auto");
    dev.setParam("network", "mobile.0", "signal_quality", "20");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(device.setDefaultNetwork("mobile.0", true));
    QCOMPARE(device.defaultNetwork, std::string("mobile.0"));
    QCOMPARE(dev.param("network", "", "default_network"), std::string("mobile.0"));
    QCOMPARE(device.mobile.networkName, std::string("mobile.0"));
    QCOMPARE(device.mobileBars, 4);
    // The controller's own state changes during the open stay inside.
    QCOMPARE(statesOf(spy),
             (std::vector<int>{TComDevice::DefaultNetworkChanged, TComDevice::MobileChanged}));
    // Any signal blocking used during the open must be lifted afterwards, or later controller
    // changes would be lost.
    QVERIFY(!device.signalsBlocked());
}

// With false, default_network is not written to the device, but the Ethernet controller is still
// opened on eth.1.
void tst_NetworkCodes::defaultEthernetFollowsController()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("network", "eth.1", "mode", "dhcp");
    dev.setParam("network", "eth.1", "cable", "plugged");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(device.setDefaultNetwork("eth.1", false));
    QVERIFY(!dev.hasParam("network", "", "default_network"));
    QCOMPARE(device.ethernet.networkName, std::string("eth.1"));
    // Afterwards every state change of the controller is passed on.
    device.ethernet.reset();
    QCOMPARE(statesOf(spy),
             (std::vector<int>{TComDevice::DefaultNetworkChanged, TComDevice::EthernetChanged,
                               TComDevice::EthernetChanged}));
}

// The first call sets aoip; the request log is then cleared, so only the repeat calls are checked.
// Setting the same default network, or an empty secondary network while none is set, must send no
// request and emit no signal.
void tst_NetworkCodes::defaultNetworkUnchangedSendsNothing()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    TComDevice device(m_com.get());
    QVERIFY(device.setDefaultNetwork("aoip", true));
    dev.clearRequests();
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(device.setDefaultNetwork("aoip", true));
    QVERIFY(device.setSecondaryNetwork("", true));
    QVERIFY(dev.requests().empty());
    QCOMPARE(spy.size(), 0);
}

// Both writes are refused. Each method returns false, leaves its field empty and emits nothing.
// Exactly one request is made per call, and the Ethernet controller stays unopened.
void tst_NetworkCodes::refusedDefaultNetworkChangesNothing()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.refuseKey("network", "", "default_network", "105-invalid value");
    dev.refuseKey("network", "", "secondary_network", "105-invalid value");
    TComDevice device(m_com.get());
    QSignalSpy spy(&device, &TComDevice::deviceStateChanged);

    QVERIFY(!device.setDefaultNetwork("eth.0", true));
    QVERIFY(!device.setSecondaryNetwork("eth.1", true));
    QVERIFY(device.defaultNetwork.empty());
    QVERIFY(device.secondaryNetwork.empty());
    QCOMPARE(spy.size(), 0);
    // No controller was opened after the refusal.
    QCOMPARE(dev.requests().size(), std::size_t(2));
    QVERIFY(device.ethernet.networkName.empty());
}

// Without OptDualStream, readNetworks asks only for default_network. secondaryNetwork then stays
// empty even though the device has isdn.1.
void tst_NetworkCodes::dualStreamReadsSecondaryNetwork()
{
    START_FAKE_DEVICE();
    FakeDevice& dev = *m_dev;
    dev.setParam("network", "", "default_network", "aoip");
    dev.setParam("network", "", "secondary_network", "isdn.1");
    TComDevice device(m_com.get());

    QVERIFY(device.readNetworks());
    QCOMPARE(dev.lastRequest().params.gets, std::vector<std::string>{"default_network"});
    QVERIFY(device.secondaryNetwork.empty());

    // Assignment replaces the whole options value rather than adding a bit.
    device.options = TComDevice::OptDualStream;
    QVERIFY(device.readNetworks());
    QCOMPARE(dev.lastRequest().params.gets,
             (std::vector<std::string>{"default_network", "secondary_network"}));
    QCOMPARE(device.secondaryNetwork, std::string("isdn.1"));

    // A device that cannot name its secondary network fails the read.
    dev.refuseKey("network", "", "secondary_network", "102-unknown parameter");
    QVERIFY(!device.readNetworks());
}

void tst_NetworkCodes::initTestCase()
{
    // QSignalSpy keeps the enumeration argument only when its type is registered.
    qRegisterMetaType<TComDevice::DeviceState>();
}

QTEST_GUILESS_MAIN(tst_NetworkCodes)
#include "tst_networkcodes.moc"
