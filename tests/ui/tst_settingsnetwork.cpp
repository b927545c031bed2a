// The settings page's Network menu against the demo device over loopback:
// the link rows for a network list, the choices and locks of the three
// device-wide rows, the mobile links by SIM state, each row's change with the
// requests it sends (and none while a call is up), failures, and the rows
// that device events and a return from a sub-menu refresh.

#include "RequestText.h"
#include "SettingsRig.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Kind = QSelvaneMenuItem::Kind;

// The value colour of a row whose value is one of its choices, or of a mobile link whose SIM is
// ready.
const QColor kAccent(0, 162, 232);
// The value colour of a locked secondary-network row.
const QColor kGrey(127, 127, 127);
// The value colour of a value no choice offers, or of a SIM problem on a mobile link.
const QColor kRed(Qt::red);

// The device model as the device left it, without asking the device.
struct ModelState
{
    // These defaults are the state most tests open with: outgoing calls on eth.0, the second
    // stream on mobile.0, single codec, double streaming on, coordination off, and both
    // double-stream options present.
    std::string defaultNetwork = "eth.0";
    std::string secondaryNetwork = "mobile.0";
    int codecMode = 0;
    int dualStream = 1;
    int coordMode = 0;
    int options = TComDevice::OptDualStream | TComDevice::OptDualStream2;
};

// Writes straight into the device singleton without any request. Rows already shown only pick it
// up when they are rebuilt, as eventsRefreshRows and backRefreshesRows rely on.
void setModel(const ModelState& state)
{
    TComDevice* device = TComDevice::instance();
    device->defaultNetwork = state.defaultNetwork;
    device->secondaryNetwork = state.secondaryNetwork;
    device->codecMode = state.codecMode;
    device->dualStream = state.dualStream;
    device->coordMode = state.coordMode;
    device->options = state.options;
}

using RequestText::writes;

} // namespace

// Every slot runs against a fresh rig; openNetworkMenu sets the fake's network list and the model,
// then opens the menu.
class TestSettingsNetwork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkRows_data();
    void linkRows();
    void choiceRows_data();
    void choiceRows();
    void mobileLinkTexts_data();
    void mobileLinkTexts();
    void outgoingNetwork();
    void outgoingNetworkRefusedDuringCall_data();
    void outgoingNetworkRefusedDuringCall();
    void outgoingNetworkFailure();
    void sameChoiceSendsNothing();
    void secondaryNetwork();
    void secondaryNetworkRefusedDuringCall();
    void codecMode_data();
    void codecMode();
    void codecModeFailure();
    void codecModeRefusedDuringCall();
    void eventsRefreshRows_data();
    void eventsRefreshRows();
    void backRefreshesRows();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // A default ModelState gives the state the comment in ModelState describes.
    bool openNetworkMenu(const std::string& networks, const ModelState& state = ModelState());
    // "id title = value", with " (locked)" or " (hidden)", for the rows after
    // the spacer, in order.
    QStringList linkRowTexts() const;

    SettingsRig m_rig;
};

// Unlike the mobile tests, these tests leave the jitter buffer flag alone.
void TestSettingsNetwork::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsNetwork::cleanup()
{
    m_rig.stop();
}

// Both the list and the model are set before the entry is opened, because the menu builds its rows
// from them. The request log is then cleared, so later checks see only what the test's actions
// send.
bool TestSettingsNetwork::openNetworkMenu(const std::string& networks, const ModelState& state)
{
    m_rig.fake().setParam("network", "", "network", networks);
    setModel(state);
    if (!page()->selectEntryById(QSelvaneSettingsPage::EntryNetwork, -1))
        return false;
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == QSelvaneSettingsPage::MenuNetwork;
}

// Rows before the spacer (id -1) are the three device-wide rows, 7 to 9, and are skipped.
QStringList TestSettingsNetwork::linkRowTexts() const
{
    QStringList texts;
    bool afterSpacer = false;
    for (QSelvaneMenuItem* row : m_rig.shownRows()) {
        if (row->id == -1) {
            afterSpacer = true;
            continue;
        }
        if (!afterSpacer)
            continue;
        texts << SettingsRig::rowText(row) +
                     (row->isHidden() ? QStringLiteral(" (hidden)") : QString());
    }
    return texts;
}

void TestSettingsNetwork::linkRows_data()
{
    // networks is the fake's comma-separated network list, and rows lists the link rows expected
    // after the spacer.
    QTest::addColumn<QString>("networks");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("rows");

    const QString mobile = QStringLiteral("Configure the Mobile controller");
    // Ids follow the interface number: eth.N gives 12+N, mobile.N gives 16+N and wifi.N gives
    // 20+N, so mobile.2 gives 18, "External 1". isdn.1 gives no row. At level 0 every link but the
    // mobile one is locked.
    QTest::newRow("interfaces numbered by interface, operator")
        << "aoip,eth.0,eth.2,isdn.1,mobile.2,wifi.3" << 0
        << QStringList{"10 AoIP settings = Configure the AoIP controller (locked)",
                       "12 LAN1 settings = Configure the primary Ethernet interface (locked)",
                       "14 LAN3 settings = Configure the external Ethernet interface (locked)",
                       "18 Mobile settings (External 1) = " + mobile,
                       "23 Wi-Fi settings (External 3) = Configure the Wi-Fi controller (locked)"};
    QTest::newRow("interfaces numbered by interface, expert")
        << "aoip,eth.0,eth.2,isdn.1,mobile.2,wifi.3" << 1
        << QStringList{"10 AoIP settings = Configure the AoIP controller",
                       "12 LAN1 settings = Configure the primary Ethernet interface",
                       "14 LAN3 settings = Configure the external Ethernet interface",
                       "18 Mobile settings (External 1) = " + mobile,
                       "23 Wi-Fi settings (External 3) = Configure the Wi-Fi controller"};
    // The list arrives reversed, yet the rows follow a fixed order: AoIP, the four LAN links,
    // ISDN, the mobile links, then Wi-Fi.
    QTest::newRow("every interface, in link order")
        << "wifi.3,wifi.2,wifi.1,wifi.0,mobile.3,mobile.2,mobile.1,mobile.0,isdn.0,eth.3,eth.2,"
           "eth.1,eth.0,aoip"
        << 2
        << QStringList{"10 AoIP settings = Configure the AoIP controller",
                       "12 LAN1 settings = Configure the primary Ethernet interface",
                       "13 LAN2 settings = Configure the auxiliary Ethernet interface",
                       "14 LAN3 settings = Configure the external Ethernet interface",
                       "15 LAN4 settings = Configure the external Ethernet interface",
                       "11 ISDN settings = Configure the ISDN controller",
                       "16 Mobile settings (Internal 1) = " + mobile,
                       "17 Mobile settings (Internal 2) = " + mobile,
                       "18 Mobile settings (External 1) = " + mobile,
                       "19 Mobile settings (External 2) = " + mobile,
                       "20 Wi-Fi settings (Internal) = Configure the Wi-Fi controller",
                       "21 Wi-Fi settings (External 1) = Configure the Wi-Fi controller",
                       "22 Wi-Fi settings (External 2) = Configure the Wi-Fi controller",
                       "23 Wi-Fi settings (External 3) = Configure the Wi-Fi controller"};
    // Indexes past the fourth, a second ISDN and an unknown type all yield no link row.
    QTest::newRow("interfaces beyond the fourth")
        << "eth.4,isdn.1,mobile.5,wifi.7,bogus.0" << 2 << QStringList{};
    // An empty list leaves only the device-wide rows and the spacer.
    QTest::newRow("no networks") << "" << 2 << QStringList{};
}

void TestSettingsNetwork::linkRows()
{
    QFETCH(QString, networks);
    QFETCH(int, level);
    QFETCH(QStringList, rows);
    QSelvane::accessLevel = level;
    // A ready SIM gives every mobile link the plain configure text.
    m_rig.fake()
        .on("PARAM", "", "pin")
        .reply({{"pin", "ready"}, {"registration_state", "registered"}});
    QVERIFY(openNetworkMenu(networks.toStdString()));
    QCOMPARE(linkRowTexts(), rows);
    // The three device-wide rows are never locked for the level.
    QVERIFY(!m_rig.row(7)->disabled());
    QVERIFY(!m_rig.row(9)->disabled());
    // Rows 7..9, the spacer with its own margins, then the links.
    QCOMPARE(m_rig.row(7)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    // The spacer gets the margins a section title gets in the mobile menu.
    QCOMPARE(m_rig.row(-1)->gridLayout->contentsMargins(), QMargins(10, 20, 10, 0));
}

void TestSettingsNetwork::choiceRows_data()
{
    // The model fields come from the columns; secondaryColour is an invalid QColor when row 8 is
    // absent.
    QTest::addColumn<QString>("networks");
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("dualStream");
    QTest::addColumn<bool>("dualStreamOption");
    QTest::addColumn<QString>("defaultNetwork");
    QTest::addColumn<QString>("secondaryNetwork");
    QTest::addColumn<QString>("outgoingValue");
    QTest::addColumn<int>("secondaryState"); // -1 no row, 0 open, 1 locked
    QTest::addColumn<QString>("secondaryValue");
    QTest::addColumn<QColor>("secondaryColour");
    QTest::addColumn<QString>("codecModeValue");

    const QString all = QStringLiteral("aoip,eth.0,eth.1,isdn.0,mobile.0,wifi.0");
    // Single codec with double streaming leaves the secondary row open, in the accent colour.
    QTest::newRow("single codec, double streaming")
        << all << 0 << 1 << true << "eth.0"
        << "mobile.0"
        << "Ethernet" << 0 << "Mobile (int 1)" << kAccent << "Single Codec";
    // Double codec locks the secondary row and greys its value.
    QTest::newRow("double codec locks the secondary network")
        << all << 1 << 1 << true << "eth.1"
        << "wifi.0"
        << "Ethernet (aux)" << 1 << "Wi-Fi" << kGrey << "Double Codec";
    // Double streaming off locks it just as double codec does.
    QTest::newRow("double streaming off locks the secondary network")
        << all << 0 << 0 << true << "isdn.0"
        << "eth.0"
        << "ISDN" << 1 << "Ethernet" << kGrey << "Single Codec";
    // Without the double-stream options, row 8 is not built at all.
    QTest::newRow("no double streaming option")
        << all << 0 << 1 << false << "eth.0"
        << "mobile.0"
        << "Ethernet" << -1 << "" << QColor() << "Single Codec";
    // ISDN is not an IP network and so is no secondary choice; it shows in red, and the row stays
    // open.
    QTest::newRow("secondary network not offered, open")
        << all << 0 << 1 << true << "eth.0"
        << "isdn.0"
        << "Ethernet" << 0 << "ISDN" << kRed << "Single Codec";
    // A secondary value outside the choices shows raw, "aoip" here, and in grey once locked.
    QTest::newRow("secondary network not offered, locked")
        << all << 1 << 1 << true << "eth.0"
        << "aoip"
        << "Ethernet" << 1 << "aoip" << kGrey << "Double Codec";
    // eth.3 is missing from the list, yet it still gets its label, which matches no choice.
    QTest::newRow("default network not listed")
        << all << 0 << 1 << true << "eth.3"
        << "eth.0"
        << "Ethernet (ext 2)" << 0 << "Ethernet" << kAccent << "Single Codec";
    // aoip is never an outgoing choice, so it is shown raw.
    QTest::newRow("default network aoip") << all << 0 << 1 << true << "aoip"
                                          << "eth.0"
                                          << "aoip" << 0 << "Ethernet" << kAccent << "Single Codec";
}

void TestSettingsNetwork::choiceRows()
{
    QFETCH(QString, networks);
    QFETCH(int, codecMode);
    QFETCH(int, dualStream);
    QFETCH(bool, dualStreamOption);
    QFETCH(QString, defaultNetwork);
    QFETCH(QString, secondaryNetwork);
    QFETCH(QString, outgoingValue);
    QFETCH(int, secondaryState);
    QFETCH(QString, secondaryValue);
    QFETCH(QColor, secondaryColour);
    QFETCH(QString, codecModeValue);
    ModelState state;
    state.codecMode = codecMode;
    state.dualStream = dualStream;
    state.options = dualStreamOption ? TComDevice::OptDualStream | TComDevice::OptDualStream2 : 0;
    state.defaultNetwork = defaultNetwork.toStdString();
    state.secondaryNetwork = secondaryNetwork.toStdString();
    QVERIFY(openNetworkMenu(networks.toStdString(), state));

    // Every network but "aoip" for outgoing calls; IP networks only as the second.
    QCOMPARE(m_rig.numberedChoices(7, 16),
             (QStringList{"100 Ethernet", "101 Ethernet (aux)", "200 ISDN", "300 Mobile (int 1)",
                          "400 Wi-Fi"}));
    QCOMPARE(m_rig.valueText(7), outgoingValue);
    // A network no choice offers is shown as it is, with no choice taken.
    bool offered = false;
    for (const struct QSelvaneMenuItem::Choice& choice : m_rig.row(7)->choices())
        offered = offered || choice.text == outgoingValue;
    // currentChoice is -1 when the value matches no choice: "Ethernet (ext 2)" in the eth.3 row
    // gives -1.
    const int current = m_rig.row(7)->currentChoice();
    QCOMPARE(current >= 0, offered);
    if (offered)
        QCOMPARE(m_rig.row(7)->choices().at(current).text, outgoingValue);
    if (secondaryState < 0) {
        QCOMPARE(m_rig.row(8), nullptr);
    } else {
        // The same list without ISDN: only IP networks may carry the second stream.
        QCOMPARE(m_rig.numberedChoices(8, 16), (QStringList{"100 Ethernet", "101 Ethernet (aux)",
                                                            "300 Mobile (int 1)", "400 Wi-Fi"}));
        QCOMPARE(m_rig.row(8)->disabled(), secondaryState == 1);
        QCOMPARE(m_rig.valueText(8), secondaryValue);
        QCOMPARE(m_rig.valueColour(8), secondaryColour);
    }
    // The codec-mode row's choices are fixed, whatever the networks.
    QCOMPARE(m_rig.numberedChoices(9, 16), (QStringList{"0 Single Codec", "1 Double Codec"}));
    QCOMPARE(m_rig.valueText(9), codecModeValue);
}

void TestSettingsNetwork::mobileLinkTexts_data()
{
    // pin is the SIM state the pin read returns; with unanswered set that read fails instead.
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("unanswered");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("ready") << "ready" << false << "Configure the Mobile controller" << kAccent;
    QTest::newRow("SIM missing") << "010-sim missing" << false << "SIM Missing" << kRed;
    QTest::newRow("SIM locked") << "011-sim locked" << false << "SIM Locked" << kRed;
    // A PUK demand reads as a locked SIM.
    QTest::newRow("PUK required") << "124-puk required" << false << "SIM Locked" << kRed;
    QTest::newRow("PIN required") << "122-pin required" << false << "PIN Required" << kRed;
    // A failed pin read falls back to the ready text and colour.
    QTest::newRow("SIM state unreadable")
        << "ready" << true << "Configure the Mobile controller" << kAccent;
}

void TestSettingsNetwork::mobileLinkTexts()
{
    QFETCH(QString, pin);
    QFETCH(bool, unanswered);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    // The modem's SIM state as the device answers it.
    m_rig.fake()
        .on("PARAM", "", "pin")
        .reply({{"pin", pin.toStdString()}, {"registration_state", "registered"}});
    // The error reply is installed on the same request after the normal one.
    if (unanswered)
        m_rig.fake().on("PARAM", "", "pin").errorReply(27);
    // Operator level, the lowest, still leaves the mobile link usable.
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    QVERIFY(openNetworkMenu("aoip,eth.0,mobile.2"));

    QSelvaneMenuItem* link = m_rig.row(18);
    QVERIFY(link);
    QVERIFY(link->isVisibleTo(page()));
    QCOMPARE(m_rig.valueText(18), text);
    QCOMPARE(m_rig.valueColour(18), colour);
    // Usable at every level and in every SIM state.
    QVERIFY(!link->disabled());
    // The page's mobile controller is bound to the listed mobile network, whatever its index.
    QCOMPARE(page()->mobileController.networkName, std::string("mobile.2"));
}

void TestSettingsNetwork::outgoingNetwork()
{
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,wifi.0"));

    // 0x101 is the "101 Ethernet (aux)" choice, that is eth.1. Choosing it applies at once, with
    // no apply step.
    QVERIFY(m_rig.choose(m_rig.row(7), 0x101));

    QCOMPARE(SettingsRig::messageText(), QString("Applying changes..."));
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM default_network=eth.1 target=network"});
    // The model and the fake both take the new value.
    QCOMPARE(TComDevice::instance()->defaultNetwork, std::string("eth.1"));
    QCOMPARE(m_rig.fake().param("network", "", "default_network"), std::string("eth.1"));
    QCOMPARE(m_rig.valueText(7), QString("Ethernet (aux)"));
    // "Applying changes..." goes by itself.
    QVERIFY(PopupHelper::waitForNoPopup(3000));
}

void TestSettingsNetwork::outgoingNetworkRefusedDuringCall_data()
{
    // callType goes straight to addCall; the row names tell which call each value stands for.
    QTest::addColumn<int>("callType");
    QTest::addColumn<QString>("callNetwork");

    QTest::newRow("codec 1 on the network") << 0 << "eth.0";
    QTest::newRow("codec 2 on another network") << 1 << "wifi.0";
    QTest::newRow("voice line") << 2 << "isdn.0";
}

// Any call, on any network, blocks the change.
void TestSettingsNetwork::outgoingNetworkRefusedDuringCall()
{
    QFETCH(int, callType);
    QFETCH(QString, callNetwork);
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,wifi.0"));
    SettingsRig::addCall(callType, callNetwork.toStdString());

    QVERIFY(m_rig.choose(m_rig.row(7), 0x400));

    QCOMPARE(SettingsRig::messageText(),
             QString("Cannot apply changes\n(a connection is established)"));
    // Not even a read is sent.
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(m_rig.valueText(7), QString("Ethernet"));
    QCOMPARE(TComDevice::instance()->defaultNetwork, std::string("eth.0"));
}

void TestSettingsNetwork::outgoingNetworkFailure()
{
    // Writes of default_network are refused with this cause, while reads still work.
    m_rig.fake().refuseKey("network", "", "default_network", "105-invalid value");
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,wifi.0"));

    // 0x400 is the Wi-Fi choice.
    QVERIFY(m_rig.choose(m_rig.row(7), 0x400));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // The write is sent once, then the row keeps its old value and choice index, and the model
    // keeps eth.0.
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM default_network=wifi.0 target=network"});
    QCOMPARE(m_rig.valueText(7), QString("Ethernet"));
    QCOMPARE(m_rig.row(7)->currentChoice(), 0);
    QCOMPARE(TComDevice::instance()->defaultNetwork, std::string("eth.0"));
}

void TestSettingsNetwork::sameChoiceSendsNothing()
{
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,wifi.0"));
    // 0x100 is Ethernet and codec choice 0 is Single Codec, both the current values; neither opens
    // a popup or sends a request.
    QVERIFY(m_rig.choose(m_rig.row(7), 0x100));
    QVERIFY(m_rig.choose(m_rig.row(9), 0));
    QCOMPARE(PopupHelper::openPopup(), nullptr);
    QVERIFY(m_rig.fake().requests().empty());
}

void TestSettingsNetwork::secondaryNetwork()
{
    ModelState state;
    state.secondaryNetwork = "isdn.0";
    // The secondary ISDN value is not offered, so the row opens in red with no current choice.
    QVERIFY(openNetworkMenu("aoip,eth.0,isdn.0,wifi.0", state));
    QCOMPARE(m_rig.valueColour(8), kRed);

    // A network shown in red is no choice: any choice is a change.
    QVERIFY(m_rig.choose(m_rig.row(8), 0x100));

    // Choosing Ethernet writes it and turns the row's value to the accent colour.
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM secondary_network=eth.0 target=network"});
    QCOMPARE(m_rig.valueText(8), QString("Ethernet"));
    QCOMPARE(m_rig.valueColour(8), kAccent);
    QCOMPARE(TComDevice::instance()->secondaryNetwork, std::string("eth.0"));
}

void TestSettingsNetwork::secondaryNetworkRefusedDuringCall()
{
    ModelState state;
    state.secondaryNetwork = "isdn.0";
    QVERIFY(openNetworkMenu("aoip,eth.0,isdn.0,wifi.0", state));
    // A call on a different network still blocks the secondary row.
    SettingsRig::addCall(TComBaseConnection::AudioCodec1, "eth.0");

    QVERIFY(m_rig.choose(m_rig.row(8), 0x400));

    QCOMPARE(SettingsRig::messageText(),
             QString("Cannot apply changes\n(a connection is established)"));
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(m_rig.valueText(8), QString("ISDN"));
    QCOMPARE(m_rig.valueColour(8), kRed);
    // The row keeps its unmatched value, with no current choice.
    QCOMPARE(m_rig.row(8)->currentChoice(), -1);
}

void TestSettingsNetwork::codecMode_data()
{
    // from is the starting codec mode, coordMode the starting coordination mode, and isdnDualCodec
    // adds that option. requests lists the writes and actions expected, in order.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("coordMode");
    QTest::addColumn<bool>("isdnDualCodec");
    QTest::addColumn<QStringList>("requests");

    // With coordination on, going to double codec first disables coordination, then writes the
    // network and audio modes, then reinitialises AoIP.
    QTest::newRow("to double codec, coordination line on")
        << 0 << 1 << false
        << QStringList{"PARAM coord_mode=disabled target=audio",
                       "PARAM audio_mode=SIP double_codec=on network=aoip target=network",
                       "PARAM ip-codec_mode=cmode_double target=audio",
                       "DO action=reinit network=aoip target=network"};
    // The ISDN double-codec option also resets the ISDN codec mode; coordination is off, so no
    // request is sent for it.
    QTest::newRow("to single codec, ISDN double codec")
        << 1 << 0 << true
        << QStringList{"PARAM double_codec=off network=aoip target=network",
                       "PARAM ip-codec_mode=cmode_normal isdn-codec_mode=cmode_normal "
                       "target=audio",
                       "DO action=reinit network=aoip target=network"};
}

void TestSettingsNetwork::codecMode()
{
    QFETCH(int, from);
    QFETCH(int, coordMode);
    QFETCH(bool, isdnDualCodec);
    QFETCH(QStringList, requests);
    ModelState state;
    state.codecMode = from;
    state.coordMode = coordMode;
    if (isdnDualCodec)
        state.options |= TComDevice::OptIsdnDualCodec;
    QVERIFY(openNetworkMenu("aoip,eth.0,mobile.0", state));
    // Row 8 is locked exactly when the device starts in double codec.
    QCOMPARE(m_rig.row(8)->disabled(), from == 1);

    // 1 - from picks the other mode.
    QVERIFY(m_rig.choose(m_rig.row(9), 1 - from));

    // The message stays while the requests run and goes when they succeeded.
    QVERIFY(PopupHelper::waitForNoPopup());
    QCOMPARE(writes(m_rig.fake()), requests);
    QCOMPARE(TComDevice::instance()->codecMode, 1 - from);
    // Coordination ends off in both rows.
    QCOMPARE(TComDevice::instance()->coordMode, 0);
    QCOMPARE(m_rig.valueText(9), QString(from == 0 ? "Double Codec" : "Single Codec"));
    // The secondary network follows the mode's lock.
    QCOMPARE(m_rig.row(8)->disabled(), from == 0);
}

void TestSettingsNetwork::codecModeFailure()
{
    ModelState state;
    state.coordMode = 1;
    // Every reinit action fails with this cause, so the sequence fails at its last step.
    m_rig.fake().on("DO", "reinit").fail("115-resource busy");
    QVERIFY(openNetworkMenu("aoip,eth.0", state));

    QVERIFY(m_rig.choose(m_rig.row(9), 1));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // All four requests are sent: coordination, network double codec, codec mode, then the failing
    // reinit.
    QCOMPARE(writes(m_rig.fake()).size(), 4);
    // The row and the model keep single codec.
    QCOMPARE(m_rig.valueText(9), QString("Single Codec"));
    QCOMPARE(TComDevice::instance()->codecMode, 0);
    // What the device took stays taken.
    QCOMPARE(TComDevice::instance()->coordMode, 0);
}

void TestSettingsNetwork::codecModeRefusedDuringCall()
{
    QVERIFY(openNetworkMenu("aoip,eth.0"));
    SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0");

    QVERIFY(m_rig.choose(m_rig.row(9), 1));

    QCOMPARE(SettingsRig::messageText(),
             QString("Cannot apply changes\n(a connection is established)"));
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(m_rig.valueText(9), QString("Single Codec"));
}

void TestSettingsNetwork::eventsRefreshRows_data()
{
    // event is the name delivered, and the three strings are rows 7, 8 and 9 after it.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("outgoing");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("codecMode");

    // Before: Ethernet, Mobile (int 1), Single Codec; the model has moved on
    // to Ethernet (aux), Wi-Fi, Double Codec.
    QTest::newRow("default network") << "default_network"
                                     << "Ethernet (aux)"
                                     << "Mobile (int 1)"
                                     << "Single Codec";
    // Only row 8 refreshes.
    QTest::newRow("secondary network") << "secondary_network"
                                       << "Ethernet"
                                       << "Wi-Fi"
                                       << "Single Codec";
    // Rows 8 and 9 refresh, while row 7 keeps its value.
    QTest::newRow("default codec") << "default_codec"
                                   << "Ethernet"
                                   << "Wi-Fi"
                                   << "Double Codec";
    // Only the secondary row refreshes.
    QTest::newRow("codec change") << "codec_change"
                                  << "Ethernet"
                                  << "Wi-Fi"
                                  << "Single Codec";
    // An unrelated event leaves every row as it was built.
    QTest::newRow("other event") << "config info"
                                 << "Ethernet"
                                 << "Mobile (int 1)"
                                 << "Single Codec";
}

void TestSettingsNetwork::eventsRefreshRows()
{
    QFETCH(QString, event);
    QFETCH(QString, outgoing);
    QFETCH(QString, secondary);
    QFETCH(QString, codecMode);
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,mobile.0,wifi.0"));
    // The model moves without any request or event, so the rows still show the values they were
    // built with.
    ModelState moved;
    moved.defaultNetwork = "eth.1";
    moved.secondaryNetwork = "wifi.0";
    moved.codecMode = 1;
    setModel(moved);

    // The event carries network=eth.1 and is handed to the page's event handler.
    QVERIFY(m_rig.device().deliverEvent(
        event.toStdString(), {{"network", "eth.1"}},
        [this](const RpcParams& p) { page()->processEventMessage(p); }));

    QCOMPARE(m_rig.valueText(7), outgoing);
    QCOMPARE(m_rig.valueText(8), secondary);
    QCOMPARE(m_rig.valueText(9), codecMode);
    // A row refreshed in double codec mode is locked.
    QCOMPARE(m_rig.row(8)->disabled(), secondary == "Wi-Fi");
}

void TestSettingsNetwork::backRefreshesRows()
{
    // Sets up the rig for the LAN1 sub-menu that tapping row 12 opens.
    m_rig.probe(12);
    m_rig.install();
    QVERIFY(openNetworkMenu("aoip,eth.0,eth.1,mobile.0,wifi.0"));
    m_rig.tapRow(m_rig.row(12));
    QCOMPARE(m_rig.shownMenu(), 12);
    // The breadcrumb holds the menu's title and then the sub-menu's.
    QCOMPARE(page()->breadcrumb, (QStringList{"Network", "LAN1 settings"}));
    // Changed while the sub-menu is shown, so only the return can show it.
    ModelState moved;
    moved.defaultNetwork = "wifi.0";
    moved.secondaryNetwork = "eth.1";
    moved.codecMode = 1;
    setModel(moved);

    // The back button returns to the Network menu, which rebuilds rows 7 to 9 from the model.
    SettingsRig::tap(page()->header->backButton);

    QCOMPARE(m_rig.shownMenu(), 1);
    QCOMPARE(m_rig.valueText(7), QString("Wi-Fi"));
    QCOMPARE(m_rig.valueText(8), QString("Ethernet (aux)"));
    QCOMPARE(m_rig.valueText(9), QString("Double Codec"));
    // The rebuilt secondary row is locked because the model is now in double codec.
    QVERIFY(m_rig.row(8)->disabled());
    // The refresh reads the model only, with no request.
    QVERIFY(m_rig.fake().requests().empty());
}

// Runs every private slot, with init and cleanup around each one.
QTEST_MAIN(TestSettingsNetwork)
#include "tst_settingsnetwork.moc"
