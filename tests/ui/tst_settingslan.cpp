// The LAN menus of the settings page against the demo device over loopback:
// the rows each interface shows and locks, the road of one change from a
// row to the one request the device receives, the DHCP switch, refusals
// (a key the device refuses, a call on the interface, a typed address that
// is no address) and device values the menu has no choice for, which are
// shown and never written back.

#include "InterfaceMenus.h"

#include <QtTest>

using namespace InterfaceMenus;

namespace {

// Expected message texts, compared with SettingsRig::messageText() after the check button:
// kApplying after a write the device takes, kFailed after a refusal or a write left unanswered,
// kCallUp when a call uses the edited interface and nothing is sent.
const QString kApplying = QStringLiteral("Applying changes...");
const QString kFailed = QStringLiteral("Failed to apply changes!");
const QString kCallUp = QStringLiteral("Cannot apply changes\n(a connection is established)");

} // namespace

// Every slot runs against a rig that init() starts and cleanup() stops, so no data row sees the
// device values, scripts or requests left by another.
class TestSettingsLan : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each test function and before each of its data rows, and
    // cleanup() after each.
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void typicalRoad();
    void applyWithoutChange();
    void refusedKeyKeepsTheEdit();
    void callOnTheInterface_data();
    void callOnTheInterface();
    void dhcpSwitch_data();
    void dhcpSwitch();
    void choiceEdits_data();
    void choiceEdits();
    void typedAddressesChecked_data();
    void typedAddressesChecked();
    void configEventRefreshesRows();
    void unansweredApplyCostsOneTimeOut();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    bool open(int menuId, const QStringList& values = {}, bool adaptive = false);
    // The header's mark of pending edits. It is separate from m_rig.menuModified(), which rows()
    // also checks.
    bool modified() const { return page()->header->modified(); }

    // Started in init() and stopped in cleanup(); page() and the fake device are reached through
    // it.
    SettingsRig m_rig;
};

void TestSettingsLan::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Seeds the device's network list before any menu opens. The tests open menus 12, 13 and 15,
    // which map to eth.0, eth.1 and eth.3 by menuId - 12, so each of those three interfaces is in
    // this list.
    m_rig.fake().setParam("network", "", "network", "aoip,eth.0,eth.1,eth.3,isdn.0");
}

void TestSettingsLan::cleanup()
{
    m_rig.stop();
}

// The demo device has eth.0 on DHCP and eth.1 set by hand.
bool TestSettingsLan::open(int menuId, const QStringList& values, bool adaptive)
{
    // Values use the "interface/key=value" form of the data rows, for example "eth.0/mode=pppoe".
    // They are stored before the menu opens so that its first read already returns them.
    setDeviceValues(m_rig.fake(), values);
    // Set before the menu is built. With adaptive true the menu shows row 33 AJB Policy in place
    // of row 31 Network Quality, as rows_data and choiceEdits check.
    TComDevice::instance()->aoip.jitterab = adaptive;
    if (!openFromNetworkMenu(m_rig, menuId))
        return false;
    // Drops the reads made while the menu opened, so tests that expect no request, or exactly one
    // write, count only what their own steps cause.
    m_rig.fake().clearRequests();
    return true;
}

void TestSettingsLan::rows_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("adaptive");
    // When true, rows() makes the device refuse reads of the mode key before the menu opens.
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("rows");

    // Shared by every eth.0 row below; the MAC Address row is locked whatever the mode.
    const QString mac0 = QStringLiteral("32 MAC Address = 00:1D:C1:0A:4E:21 (locked)");
    // With DHCP active, the five address rows 25 to 29 are locked because the device fills them,
    // while Link Mode and Network Quality stay editable.
    QTest::newRow("eth.0 on DHCP") << 12 << QStringList{} << false << false
                                   << QStringList{"24 DHCP = Active",
                                                  "25 IP Address = 192.168.10.24 (locked)",
                                                  "26 Subnet Mask = 255.255.255.0 (locked)",
                                                  "27 Default Gateway = 192.168.10.1 (locked)",
                                                  "28 Preferred DNS = 192.168.10.1 (locked)",
                                                  "29 Auxiliary DNS = 9.9.9.9 (locked)",
                                                  "30 Link Mode = Auto Negotiation",
                                                  "31 Network Quality = High",
                                                  mac0};
    // eth.1 is set by hand, so the address rows are open and an empty Auxiliary DNS shows as
    // empty. The adaptive flag puts row 33 before row 32 and drops row 31. Link Mode is locked on
    // this interface.
    QTest::newRow("eth.1 by hand, adaptive jitter buffer")
        << 13 << QStringList{} << true << false
        << QStringList{"24 DHCP = Disabled",
                       "25 IP Address = 10.20.0.15",
                       "26 Subnet Mask = 255.255.0.0",
                       "27 Default Gateway = 10.20.0.1",
                       "28 Preferred DNS = 10.20.0.1",
                       "29 Auxiliary DNS = ",
                       "30 Link Mode = Auto Negotiation (locked)",
                       "33 AJB Policy = Safe",
                       "32 MAC Address = 00:1D:C1:0A:4E:22 (locked)"};
    // The mode read fails, so every row is locked. Choice rows show Unknown and text rows show
    // nothing.
    QTest::newRow("eth.3 unreadable")
        << 15 << QStringList{} << false << true
        << QStringList{"24 DHCP = Unknown (locked)",      "25 IP Address =  (locked)",
                       "26 Subnet Mask =  (locked)",      "27 Default Gateway =  (locked)",
                       "28 Preferred DNS =  (locked)",    "29 Auxiliary DNS =  (locked)",
                       "30 Link Mode = Unknown (locked)", "31 Network Quality = Unknown (locked)",
                       "32 MAC Address =  (locked)"};
    // Values of the device that no row offers: shown as the device has them.
    QTest::newRow("PPPoE, a fast link mode")
        << 12 << QStringList{"eth.0/mode=pppoe", "eth.0/link_mode=1000baseT-FD"} << false << false
        << QStringList{"24 DHCP = PPPoE (locked)",
                       "25 IP Address = 192.168.10.24 (locked)",
                       "26 Subnet Mask = 255.255.255.0 (locked)",
                       "27 Default Gateway = 192.168.10.1 (locked)",
                       "28 Preferred DNS = 192.168.10.1 (locked)",
                       "29 Auxiliary DNS = 9.9.9.9 (locked)",
                       "30 Link Mode = 1000BaseT-FD",
                       "31 Network Quality = High",
                       mac0};
    // An empty link_mode shows as Unknown and locks the row. The device's "punchy" profile shows
    // as the choice text Punchy.
    QTest::newRow("BGAN, no link mode, adaptive jitter buffer")
        << 12 << QStringList{"eth.0/mode=bgan", "eth.0/link_mode=", "eth.0/ajb_profile=punchy"}
        << true << false
        << QStringList{"24 DHCP = BGAN (locked)",
                       "25 IP Address = 192.168.10.24 (locked)",
                       "26 Subnet Mask = 255.255.255.0 (locked)",
                       "27 Default Gateway = 192.168.10.1 (locked)",
                       "28 Preferred DNS = 192.168.10.1 (locked)",
                       "29 Auxiliary DNS = 9.9.9.9 (locked)",
                       "30 Link Mode = Unknown (locked)",
                       "33 AJB Policy = Punchy",
                       mac0};
}

void TestSettingsLan::rows()
{
    QFETCH(int, menu);
    QFETCH(QStringList, values);
    QFETCH(bool, adaptive);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, rows);
    // Installed before open(), so the menu's first read of mode is refused with this error.
    if (unreadable)
        m_rig.fake().on("PARAM", "", "mode").fail("115-resource busy");

    QVERIFY(open(menu, values, adaptive));

    QCOMPARE(m_rig.rowTexts(), rows);
    // Menu ids map to interfaces by subtracting 12: menu 12 is eth.0, 13 is eth.1 and 15 is eth.3.
    const std::string network = "eth." + std::to_string(menu - 12);
    QCOMPARE(page()->ethernetController.networkName, network);
    QCOMPARE(m_rig.row(24)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    // What the menu shows is what the device has: nothing to apply yet.
    QVERIFY(!m_rig.menuModified());
    QVERIFY(!modified());
}

// Edit a row, press the check button: one request with the changed key.
void TestSettingsLan::typicalRoad()
{
    // eth.1 is set by hand, so row 27 Default Gateway is editable.
    QVERIFY(open(13));
    QVERIFY(!modified());

    // Typing only marks the edit; the device receives nothing until the check button is pressed.
    QVERIFY(m_rig.type(m_rig.row(27), "10.20.0.254"));
    QVERIFY(modified());
    QVERIFY(m_rig.fake().requests().empty());
    QVERIFY(pressCheckButton(m_rig));

    QCOMPARE(SettingsRig::messageText(), kApplying);
    // Only the changed key goes out, with network and target naming where it goes. The untouched
    // address keys are not resent. The expected texts list keys in alphabetical order.
    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{"PARAM gateway=10.20.0.254 network=eth.1 target=network"});
    // Exactly one request means the apply does not read the interface back after writing.
    QCOMPARE(m_rig.fake().requests().size(), std::size_t(1));
    QCOMPARE(m_rig.fake().param("network", "eth.1", "gateway"), std::string("10.20.0.254"));
    // The controller takes the new value only once the device has accepted it; compare
    // refusedKeyKeepsTheEdit, where it keeps the old one.
    QCOMPARE(page()->ethernetController.gateway, std::string("10.20.0.254"));
    QVERIFY(!modified());
    QVERIFY(PopupHelper::waitForNoPopup(3000));
}

void TestSettingsLan::applyWithoutChange()
{
    QVERIFY(open(12));
    QVERIFY(!m_rig.menuModified());
    // Called directly rather than through the check button. With nothing modified it must send no
    // request and open no popup.
    page()->apply();
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(PopupHelper::openPopup(), nullptr);
}

// A refusal keeps the edit: the mark stays, and pressing the check button
// again sends the change again instead of passing for applied.
void TestSettingsLan::refusedKeyKeepsTheEdit()
{
    QVERIFY(open(13));
    // Only the gateway key is refused, yet both edits go out in one request. The whole request
    // fails, so neither dns1 nor gateway reaches the controller.
    m_rig.fake().refuseKey("network", "eth.1", "gateway", "105-invalid value");
    QVERIFY(m_rig.type(m_rig.row(27), "10.20.0.254"));
    QVERIFY(m_rig.type(m_rig.row(28), "10.20.0.2"));
    const QString sent =
        QStringLiteral("PARAM dns1=10.20.0.2 gateway=10.20.0.254 network=eth.1 target=network");

    QVERIFY(pressCheckButton(m_rig));
    QCOMPARE(SettingsRig::messageText(), kFailed);
    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{sent});
    QVERIFY(modified());
    // The refused text stays on the row, so the operator can press again without typing it again.
    QCOMPARE(m_rig.valueText(27), QString("10.20.0.254"));
    QCOMPARE(page()->ethernetController.gateway, std::string("10.20.0.1"));
    QCOMPARE(page()->ethernetController.dns1, std::string("10.20.0.1"));

    PopupHelper::closeAllPopups();
    // A second press sends the identical request again; the failed apply did not pass for applied.
    QVERIFY(pressCheckButton(m_rig));
    QCOMPARE(SettingsRig::messageText(), kFailed);
    QCOMPARE(RequestText::writes(m_rig.fake()), (QStringList{sent, sent}));
    QVERIFY(modified());

    PopupHelper::closeAllPopups();
    // Once the refusal is removed, a third press writes the same keys, the device takes them and
    // the mark clears.
    m_rig.fake().clearRefusals();
    QVERIFY(pressCheckButton(m_rig));
    QCOMPARE(RequestText::writes(m_rig.fake()).size(), 3);
    QVERIFY(!modified());
    QCOMPARE(m_rig.fake().param("network", "eth.1", "gateway"), std::string("10.20.0.254"));
}

void TestSettingsLan::callOnTheInterface_data()
{
    // The call types are passed through to SettingsRig::addCall unchanged; the row names say which
    // call each one stands for.
    QTest::addColumn<int>("callType");
    QTest::addColumn<QString>("callNetwork");
    QTest::addColumn<bool>("refused");

    QTest::newRow("codec 1 on the interface") << 0 << "eth.1" << true;
    QTest::newRow("voice line on the interface") << 2 << "eth.1" << true;
    // A call on eth.0 does not block a change to eth.1.
    QTest::newRow("codec 2 on the other port") << 1 << "eth.0" << false;
}

void TestSettingsLan::callOnTheInterface()
{
    QFETCH(int, callType);
    QFETCH(QString, callNetwork);
    QFETCH(bool, refused);
    QVERIFY(open(13));
    QVERIFY(m_rig.type(m_rig.row(25), "10.20.0.16"));
    // Added after typing and before the press, so the check for a call happens when the change is
    // applied, not when it is typed.
    SettingsRig::addCall(callType, callNetwork.toStdString());

    QVERIFY(pressCheckButton(m_rig));

    if (refused) {
        QCOMPARE(SettingsRig::messageText(), kCallUp);
        // When refused, nothing reaches the device, the edit and the mark stay, and the controller
        // keeps the old address.
        QVERIFY(m_rig.fake().requests().empty());
        QVERIFY(modified());
        QCOMPARE(m_rig.valueText(25), QString("10.20.0.16"));
        QCOMPARE(page()->ethernetController.localAddr, std::string("10.20.0.15"));
    } else {
        QCOMPARE(RequestText::writes(m_rig.fake()),
                 QStringList{"PARAM local_addr=10.20.0.16 network=eth.1 target=network"});
        QVERIFY(!modified());
    }
}

void TestSettingsLan::dhcpSwitch_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("typedAddress"); // empty: none typed
    QTest::addColumn<QStringList>("writes");

    // eth.0 starts on DHCP. Switching it off sends mode=manual together with all five address keys
    // at their current values, even those not typed.
    QTest::newRow("DHCP off sends the whole address")
        << 12 << QString()
        << QStringList{"PARAM dns1=192.168.10.1 dns2=9.9.9.9 gateway=192.168.10.1 "
                       "local_addr=192.168.10.24 mode=manual network=eth.0 subnet=255.255.255.0 "
                       "target=network"};
    // A typed address replaces local_addr in that same single request.
    QTest::newRow("DHCP off with an address typed")
        << 12 << "192.168.10.50"
        << QStringList{"PARAM dns1=192.168.10.1 dns2=9.9.9.9 gateway=192.168.10.1 "
                       "local_addr=192.168.10.50 mode=manual network=eth.0 subnet=255.255.255.0 "
                       "target=network"};
    // eth.1 is set by hand. Switching DHCP on sends only the mode; the address keys are left to
    // the device.
    QTest::newRow("DHCP on sends the mode alone")
        << 13 << QString() << QStringList{"PARAM mode=dhcp network=eth.1 target=network"};
}

void TestSettingsLan::dhcpSwitch()
{
    QFETCH(int, menu);
    QFETCH(QString, typedAddress);
    QFETCH(QStringList, writes);
    QVERIFY(open(menu));
    // The start state is read from the row text, so one body serves both directions.
    const bool wasDhcp = m_rig.valueText(24) == QLatin1String("Active");

    toggleSwitch(m_rig.row(24));

    QVERIFY(modified());
    QCOMPARE(m_rig.valueText(24), QString(wasDhcp ? "Disabled" : "Active"));
    // Rows 25 to 29 are disabled exactly when DHCP is now on. Leaving DHCP (wasDhcp true) unlocks
    // them, which is why the eth.0 row can type an address next.
    for (int id = 25; id <= 29; ++id)
        QCOMPARE(m_rig.row(id)->disabled(), !wasDhcp);
    if (!typedAddress.isEmpty())
        QVERIFY(m_rig.type(m_rig.row(25), typedAddress));
    QVERIFY(m_rig.fake().requests().empty());

    QVERIFY(pressCheckButton(m_rig));

    QCOMPARE(RequestText::writes(m_rig.fake()), writes);
    QVERIFY(!modified());
    // The controller stores mode 0 for dhcp and 1 for manual, so leaving DHCP gives 1.
    QCOMPARE(page()->ethernetController.mode, wasDhcp ? 1 : 0);
    QCOMPARE(m_rig.fake().param("network", "eth." + std::to_string(menu - 12), "mode"),
             std::string(wasDhcp ? "manual" : "dhcp"));
}

void TestSettingsLan::choiceEdits_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("write");

    // Common tail of the eth.0 requests, appended to each key in the rows below.
    const QString eth0 = QStringLiteral(" network=eth.0 target=network");
    // Choice 1 of Network Quality is sent as network_quality=bad. Elsewhere choice 0 becomes
    // very_bad and choice 5 very_high.
    QTest::newRow("network quality") << QStringList{} << false << 31 << 1
                                     << "PARAM network=eth.0 network_quality=bad target=network";
    QTest::newRow("AJB policy of the adaptive jitter buffer")
        << QStringList{} << true << 33 << 2 << "PARAM ajb_profile=punchy" + eth0;
    // Choice 7 of Link Mode is sent as 10baseT-FD. Choice 6 becomes 100baseT-HD and choice 0
    // autonegotiation.
    QTest::newRow("link mode") << QStringList{} << false << 30 << 7
                               << "PARAM link_mode=10baseT-FD" + eth0;
    // A mode or link mode the menu cannot show stays as the device has it.
    QTest::newRow("PPPoE stays PPPoE")
        << QStringList{"eth.0/mode=pppoe"} << false << 31 << 5
        << "PARAM network=eth.0 network_quality=very_high target=network";
    // Under BGAN with the default link mode the Link Mode row can still be chosen, and only
    // link_mode is sent; mode stays bgan.
    QTest::newRow("BGAN stays BGAN") << QStringList{"eth.0/mode=bgan"} << false << 30 << 6
                                     << "PARAM link_mode=100baseT-HD" + eth0;
    // Editing another row leaves the 1000baseT-FD link mode untouched and unsent.
    QTest::newRow("a fast link mode stays")
        << QStringList{"eth.0/link_mode=1000baseT-FD"} << false << 31 << 0
        << "PARAM network=eth.0 network_quality=very_bad target=network";
    // Choosing on the Link Mode row itself replaces the value the menu had no choice for.
    QTest::newRow("a fast link mode replaced by choice")
        << QStringList{"eth.0/link_mode=1000baseT-FD"} << false << 30 << 0
        << "PARAM link_mode=autonegotiation" + eth0;
}

void TestSettingsLan::choiceEdits()
{
    QFETCH(QStringList, values);
    QFETCH(bool, adaptive);
    QFETCH(int, row);
    QFETCH(int, choice);
    QFETCH(QString, write);
    QVERIFY(open(12, values, adaptive));
    // Recorded before the edit; it is compared after the apply to show the menu never writes back
    // a mode it only displays.
    const std::string mode = m_rig.fake().param("network", "eth.0", "mode");
    // The row the adaptive flag hides is absent: 31 when adaptive, 33 otherwise.
    QCOMPARE(m_rig.row(adaptive ? 31 : 33), nullptr);

    QVERIFY(m_rig.choose(m_rig.row(row), choice));
    QVERIFY(modified());
    QVERIFY(pressCheckButton(m_rig));

    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{write});
    QCOMPARE(m_rig.fake().param("network", "eth.0", "mode"), mode);
    QVERIFY(!modified());
}

void TestSettingsLan::typedAddressesChecked_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    // An empty refusal marks text the menu accepts and sends.
    QTest::addColumn<QString>("refusal"); // empty: accepted

    QTest::newRow("address out of range") << 25 << "10.20.0.256"
                                          << "Invalid value\n(IP Address)";
    QTest::newRow("address of three numbers") << 26 << "255.255.0"
                                              << "Invalid value\n(Subnet Mask)";
    // An empty IP Address or Subnet Mask is refused, whereas an empty Preferred DNS (below) is
    // accepted.
    QTest::newRow("no address") << 25 << ""
                                << "Invalid value\n(IP Address)";
    QTest::newRow("no mask") << 26 << ""
                             << "Invalid value\n(Subnet Mask)";
    QTest::newRow("name for a gateway") << 27 << "router"
                                        << "Invalid value\n(Default Gateway)";
    QTest::newRow("signed number") << 28 << "10.20.0.-1"
                                   << "Invalid value\n(Preferred DNS)";
    QTest::newRow("no preferred DNS") << 28 << ""
                                      << "";
    QTest::newRow("an auxiliary DNS") << 29 << "1.1.1.1"
                                      << "";
}

void TestSettingsLan::typedAddressesChecked()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QVERIFY(open(13));
    // The four address fields joined into one string, so a single comparison shows that a refused
    // entry changed none of them.
    const std::string before = page()->ethernetController.localAddr +
                               page()->ethernetController.subnet +
                               page()->ethernetController.gateway + page()->ethernetController.dns1;

    QVERIFY(m_rig.type(m_rig.row(row), text));
    QVERIFY(pressCheckButton(m_rig));

    if (refusal.isEmpty()) {
        // Accepted text goes out as one write and clears the mark.
        QCOMPARE(RequestText::writes(m_rig.fake()).size(), 1);
        QVERIFY(!modified());
        return;
    }
    // The refusal names the row's label. Nothing is sent, the typed text stays on the row, and the
    // mark stays.
    QCOMPARE(SettingsRig::messageText(), refusal);
    QVERIFY(m_rig.fake().requests().empty());
    QVERIFY(modified());
    QCOMPARE(m_rig.valueText(row), text);
    QCOMPARE(page()->ethernetController.localAddr + page()->ethernetController.subnet +
                 page()->ethernetController.gateway + page()->ethernetController.dns1,
             before);
}

// The device reports a new configuration of the interface shown: the rows
// take it, and the mark says what is left to apply.
void TestSettingsLan::configEventRefreshesRows()
{
    QVERIFY(open(13));
    QVERIFY(m_rig.type(m_rig.row(27), "10.20.0.254"));
    QVERIFY(modified());
    // Hands a "config info" event from the fake device straight to the page's processEventMessage.
    const auto deliver = [this](const FakeDevice::Values& values) {
        return m_rig.device().deliverEvent(
            "config info", values, [this](const RpcParams& p) { page()->processEventMessage(p); });
    };

    // Another interface's report changes nothing here.
    QVERIFY(deliver({{"network", "eth.0"}, {"mode", "manual"}, {"local_addr", "1.2.3.4"}}));
    // The eth.0 report leaves both the device value of row 25 and the pending gateway edit on row
    // 27 as they were.
    QCOMPARE(m_rig.valueText(25), QString("10.20.0.15"));
    QCOMPARE(m_rig.valueText(27), QString("10.20.0.254"));
    QVERIFY(modified());

    // A report for the shown interface. Keys it leaves out, dns1 and dns2, come out empty; with
    // DHCP now on the address rows lock and the typed gateway is replaced by the reported one.
    QVERIFY(deliver({{"network", "eth.1"},
                     {"mode", "dhcp"},
                     {"local_addr", "10.20.7.8"},
                     {"subnet", "255.255.0.0"},
                     {"gateway", "10.20.0.1"}}));

    QCOMPARE(
        m_rig.rowTexts().mid(0, 7),
        (QStringList{"24 DHCP = Active", "25 IP Address = 10.20.7.8 (locked)",
                     "26 Subnet Mask = 255.255.0.0 (locked)",
                     "27 Default Gateway = 10.20.0.1 (locked)", "28 Preferred DNS =  (locked)",
                     "29 Auxiliary DNS =  (locked)", "30 Link Mode = Auto Negotiation (locked)"}));
    // The event replaced the only pending edit, so nothing is left to apply, and taking the report
    // sends no request.
    QVERIFY(!modified());
    QVERIFY(m_rig.fake().requests().empty());
}

// The device never answers one write but answers everything else: the
// apply fails after its time-out, and the menu and the link go on as usual,
// with the device's values and no reconnect.
void TestSettingsLan::unansweredApplyCostsOneTimeOut()
{
    QVERIFY(open(13));
    FakeDevice& dev = m_rig.fake();
    // Only the first gateway PARAM request gets no reply; times(1) lets every later request be
    // answered.
    dev.on("PARAM", "", "gateway").noReply().times(1);
    // Counted before the failed apply and compared at the end; an unchanged count is how the test
    // checks there was no reconnect.
    const int accepted = dev.acceptedCount();
    QVERIFY(m_rig.type(m_rig.row(27), "10.20.0.254"));

    QVERIFY(pressCheckButton(m_rig));
    QCOMPARE(SettingsRig::messageText(), kFailed);
    PopupHelper::closeAllPopups();
    // Reopening twice with different dns1 values shows that after the time-out the menu still
    // reads and shows fresh device values each time.
    for (const char* value : {"10.20.0.1", "10.20.0.3"}) {
        dev.setParam("network", "eth.1", "dns1", value);
        QVERIFY(openFromNetworkMenu(m_rig, 13));
        QCOMPARE(m_rig.valueText(28), QString(value));
        QCOMPARE(page()->ethernetController.dns1, std::string(value));
    }
    // The link to the device still answers a full network refresh after the unanswered write.
    QVERIFY(TComDevice::instance()->refreshNetworks());
    QCOMPARE(dev.acceptedCount(), accepted);
}

QTEST_MAIN(TestSettingsLan)
#include "tst_settingslan.moc"
