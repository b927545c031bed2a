// The settings page's Status menu and the pages behind it other than the
// calls', against the demo device over loopback: the texts of interface
// values; the Status menu's rows for a network list, its About, remote
// access and battery rows with missing or refused values; the interface
// lines, the AoIP and mobile status pages and the battery page.

#include "StatusMenuRig.h"
#include "status/StatusArea.h"

#include "QSelvaneLocalize.h"

#include <QtTest>

namespace {

using Page = StatusArea;

// The colour that each read-only value checked in this file is expected to have; batteryRow,
// interfaceLines, simMissingAsksNoOperator, aoipStatus and batteryPage all compare against it.
const QColor kGrey(127, 127, 127);

// Expected titles are built with the same localisation call the page uses, so the tests follow its
// wording instead of repeating it; in statusRows the codes pair by order with the eth, mobile and
// wifi lines of each case.
QString networkName(int code)
{
    return QSelvaneLocalize::networkName(code);
}

} // namespace

// Registers the value list as a metatype so that interfaceLines_data can declare it as a column
// and interfaceLines can QFETCH it.
Q_DECLARE_METATYPE(FakeDevice::Values)

class TestSettingsStatus : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before each of its data rows, so every row starts
    // against a freshly started rig; when the start fails, QVERIFY2 reports the rig's own error
    // text.
    void init() { QVERIFY2(m_rig.start(), qPrintable(m_rig.error())); }
    // Stopping the rig after each row keeps refused keys, scripted failures and changed parameters
    // on the fake device from carrying over into the next row.
    void cleanup() { m_rig.stop(); }

    void texts_data();
    void texts();
    void statusRows_data();
    void statusRows();
    void codecRows_data();
    void codecRows();
    void aboutRows_data();
    void aboutRows();
    void remoteAccess_data();
    void remoteAccess();
    void batteryRow_data();
    void batteryRow();
    void refreshRereadsAllButAbout();
    void interfaceLines_data();
    void interfaceLines();
    void simMissingAsksNoOperator();
    void lanLineFollowsConfigInfo();
    void aoipStatus_data();
    void aoipStatus();
    void mobileStatusPage_data();
    void mobileStatusPage();
    void batteryPage();
    void batteryPageWithoutAnswer();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }

    // Owns the running rig; page() and fake() only hand out what it holds, so neither is usable
    // outside init and cleanup.
    StatusMenuRig m_rig;
};

// ---- Texts of interface values ----

void TestSettingsStatus::texts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // A plain table keeps each function, value and text on one line; the loop below turns it into
    // data rows.
    const struct
    {
        const char* function;
        int value;
        const char* text;
    } rows[] = {
        {"lanMode", 0, "DHCP"},
        {"lanMode", 1, "Manual"},
        {"lanMode", 2, "PPPoE"},
        {"lanMode", 3, "BGAN"},
        {"lanMode", 4, "Unknown"},
        {"lanMode", -1, "Unknown"},
        {"linkMode", 0, "Auto Negotiation"},
        {"linkMode", 1, "10000BaseT-FD"},
        {"linkMode", 2, "2500BaseT-FD"},
        {"linkMode", 3, "1000BaseT-FD"},
        {"linkMode", 4, "1000BaseT-HD"},
        {"linkMode", 5, "100BaseT-FD"},
        {"linkMode", 6, "100BaseT-HD"},
        {"linkMode", 7, "10BaseT-FD"},
        {"linkMode", 8, "10BaseT-HD"},
        {"linkMode", 9, "Unknown"},
        {"linkMode", -1, "Unknown"},
        {"aoipProtocol", 0, "SIP"},
        {"aoipProtocol", 1, "Direct RTP"},
        {"aoipProtocol", 2, "Multicast"},
        {"aoipProtocol", 3, "SIP"},
        {"aoipProtocol", -1, "SIP"},
        {"natType", 0, "Unknown"},
        {"natType", 1, "Failure"},
        {"natType", 2, "Open Access"},
        {"natType", 3, "Blocked"},
        {"natType", 4, "Symmetric UDP"},
        {"natType", 5, "Full Cone"},
        {"natType", 6, "Symmetric"},
        {"natType", 7, "Restricted Cone"},
        {"natType", 8, "Port Restricted Cone"},
        {"natType", 9, "Unknown"},
        {"natType", -1, "Unknown"},
        {"radioTechnology", -1, "Unknown"},
        {"radioTechnology", 0, "2G"},
        {"radioTechnology", 1, "3G"},
        {"radioTechnology", 2, "4G/LTE"},
        {"radioTechnology", 3, "5G"},
        {"radioTechnology", 4, "Unknown"},
        {"mobileState", 0, "Disabled"},
        {"mobileState", 1, "Not Connected or Failure"},
        {"mobileState", 2, "Connection in Progress"},
        {"mobileState", 3, "Connection Established"},
        {"mobileState", 4, "Disabled"},
        {"mobileState", -1, "Disabled"},
        {"wifiState", 0, "Not active"},
        {"wifiState", 1, "Not Connected or Failure"},
        {"wifiState", 2, "Connection in Progress"},
        {"wifiState", 3, "Connection Established"},
        {"wifiState", 4, "Not active"},
        {"wifiState", -1, "Not active"},
    };
    // Rows are named after function and value, for example "lanMode -1", so a failing out-of-range
    // case is easy to find. The table pins the fallbacks: lanMode and linkMode give "Unknown" past
    // their range, aoipProtocol falls back to "SIP", mobileState to "Disabled" and wifiState to
    // "Not active".
    for (const auto& row : rows) {
        QTest::addRow("%s %d", row.function, row.value)
            << QString::fromLatin1(row.function) << row.value << QString::fromLatin1(row.text);
    }
}

void TestSettingsStatus::texts()
{
    QFETCH(QString, function);
    QFETCH(int, value);
    QFETCH(QString, text);
    // The map needs each text function to be a static member taking an int and returning a
    // QString; a member with a different signature would not compile here.
    const QMap<QString, QString (*)(int)> functions{
        {"lanMode", &Page::lanModeText},
        {"linkMode", &Page::linkModeText},
        {"aoipProtocol", &Page::aoipProtocolText},
        {"natType", &Page::natTypeText},
        {"radioTechnology", &Page::radioTechnologyText},
        {"mobileState", &Page::mobileConnectionStateText},
        {"wifiState", &Page::wifiConnectionStateText},
    };
    // Checked first so that a misspelt function name in the data fails clearly, instead of calling
    // the null pointer that value() returns for a missing key.
    QVERIFY(functions.contains(function));
    QCOMPARE(functions.value(function)(value), text);
}

// ---- The Status menu ----

void TestSettingsStatus::statusRows_data()
{
    // networks is the list handed to openStatus, rows the expected row ids in display order, and
    // titles the expected titles of the interface lines only.
    QTest::addColumn<QString>("networks");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("titles");

    // head and tail are shared by every case, with the interface lines placed between them; "-1"
    // entries are ids too, and the "!" marker is part of the id text that rowIds reports.
    const QStringList head{"-1", "240!", "241!", "242!", "243", "263"};
    const QStringList tail{"285!", "286", "-1", "295!", "296!", "297!", "298!"};
    // With eth.0, mobile.1 and wifi.0, the rows are 269!, 274 and 281!; aoip and isdn.0 add no
    // line of their own, and the lines come in id order whatever order the list gives.
    QTest::newRow("one of each, ISDN and aoip without a line")
        << "aoip,wifi.0,isdn.0,mobile.1,eth.0" << head + QStringList{"269!", "274", "281!"} + tail
        << QStringList{networkName(0x100), networkName(0x301), networkName(0x400)};
    // wifi.3 is named first, yet the rows run from 269 upwards: the page orders lines by family
    // and number, not by the order of the network list.
    QTest::newRow("every interface, by family and number")
        << "wifi.3,wifi.2,wifi.1,wifi.0,mobile.3,mobile.2,mobile.1,mobile.0,isdn.0,eth.3,eth.2,"
           "eth.1,eth.0,aoip"
        << head + QStringList{"269!", "270!", "271!", "272!", "273",  "274",
                              "275",  "276",  "281!", "282!", "283!", "284!"} +
               tail
        << QStringList{networkName(0x100), networkName(0x101), networkName(0x102),
                       networkName(0x103), networkName(0x300), networkName(0x301),
                       networkName(0x302), networkName(0x303), networkName(0x400),
                       networkName(0x401), networkName(0x402), networkName(0x403)};
    // With only aoip and ISDN the menu is just the shared rows, and no title is expected.
    QTest::newRow("no interface lines") << "aoip,isdn.0" << head + tail << QStringList{};
}

void TestSettingsStatus::statusRows()
{
    QFETCH(QString, networks);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, titles);
    QVERIFY(m_rig.openStatus(networks.toStdString()));
    QCOMPARE(m_rig.rowIds(), rows);
    QStringList shownTitles;
    for (const QString& id : rows) {
        // The marker is stripped before parsing; "-1" parses to -1, which lies below
        // RowLanStatus0, so the loop skips it.
        const int number = QString(id).remove(QLatin1Char('!')).toInt();
        // Only ids from RowLanStatus0 up to just below RowRemoteAccessStatus are read for titles,
        // so the head and tail rows stay out of shownTitles.
        if (number >= Page::RowLanStatus0 && number < Page::RowRemoteAccessStatus)
            shownTitles << m_rig.row(number)->titleLabel->text();
    }
    QCOMPARE(shownTitles, titles);
    // The Status menu offers the refresh button; batteryPage checks that the battery page hides
    // it.
    QVERIFY(page()->header->refreshVisible());
}

void TestSettingsStatus::codecRows_data()
{
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("coordMode");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("codec1");
    QTest::addColumn<QString>("codec2");

    // Both codec lines name the interface in brackets, here the eth.0 title, since each case opens
    // "aoip,eth.0".
    const QString lan = networkName(0x100);
    const CodecDescriptor opus = parseCodec("OPUS/48000/mono/64000");
    const CodecDescriptor g722 = parseCodec("G722");
    // Expected texts go through codingText, so the test relies on the model serving OPUS 48000
    // mono 64000 as codec 1 and G722 as codec 2.
    const QString codec1 = "Codec 1 [ " + lan + " ] = " + QSelvaneLocalize::codingText(opus);
    const QString single = "Codec 2 = Not applicable in single codec mode";
    // The cases pin the mode rules: codecMode 1 means double codec, while 0 or any other value
    // means single. Coordination adds to the text only in single mode, and in single mode codec 2
    // is replaced by the fixed line.
    QTest::newRow("double codec") << 1 << 0 << "Double Codec" << codec1
                                  << "Codec 2 [ " + lan +
                                         " ] = " + QSelvaneLocalize::codingText(g722);
    QTest::newRow("single codec") << 0 << 0 << "Single Codec" << codec1 << single;
    QTest::newRow("unknown mode is single") << 2 << 0 << "Single Codec" << codec1 << single;
    QTest::newRow("single codec and coordination")
        << 0 << 1 << "Single Codec and Mobile Voice Coordination" << codec1 << single;
    QTest::newRow("double codec and coordination")
        << 1 << 1 << "Double Codec" << codec1
        << "Codec 2 [ " + lan + " ] = " + QSelvaneLocalize::codingText(g722);
}

void TestSettingsStatus::codecRows()
{
    QFETCH(int, codecMode);
    QFETCH(int, coordMode);
    QFETCH(QString, mode);
    QFETCH(QString, codec1);
    QFETCH(QString, codec2);
    // Only codecMode and coordMode are set; every other field keeps the StatusModel default, which
    // the expected codec texts depend on.
    StatusModel state;
    state.codecMode = codecMode;
    state.coordMode = coordMode;
    QVERIFY(m_rig.openStatus("aoip,eth.0", state));
    QCOMPARE(m_rig.rowText(Page::RowStatusMode), "Mode = " + mode);
    QCOMPARE(m_rig.rowText(Page::RowStatusCodec1), codec1);
    QCOMPARE(m_rig.rowText(Page::RowStatusCodec2), codec2);
}

void TestSettingsStatus::aboutRows_data()
{
    QTest::addColumn<QString>("refused"); // a key the device refuses
    QTest::addColumn<QString>("version"); // served as the firmware version
    QTest::addColumn<QString>("aoipVersion");
    QTest::addColumn<bool>("fails"); // the whole read fails
    QTest::addColumn<QStringList>("values");

    // "Not Available" with a capital A is the text of the About rows; the battery page uses "Not
    // available".
    const QString none = QStringLiteral("Not Available");
    QTest::newRow("all there") << ""
                               << "1.01.04"
                               << "2.4" << false
                               << QStringList{"BM-2403-0117", "1.01.04", "2.4", "2024-03-18"};
    // Refusing builddate affects only its own row: the serial number and the versions from the
    // same read still show.
    QTest::newRow("no build date")
        << "builddate"
        << "1.01.04"
        << "2.4" << false << QStringList{"BM-2403-0117", "1.01.04", "2.4", none};
    // An empty firmware version is shown as empty, not replaced; an empty AoIP version, in the
    // next case, does become "Not Available".
    QTest::newRow("empty version stays empty")
        << ""
        << ""
        << "2.4" << false << QStringList{"BM-2403-0117", "", "2.4", "2024-03-18"};
    QTest::newRow("no AoIP version")
        << ""
        << "1.01.04"
        << "" << false << QStringList{"BM-2403-0117", "1.01.04", none, "2024-03-18"};
    QTest::newRow("markup is plain text")
        << ""
        << "<b>1.01</b>"
        << "<i>2.4</i>" << false
        << QStringList{"BM-2403-0117", "<b>1.01</b>", "<i>2.4</i>", "2024-03-18"};
    // When the read that asks serialno fails, the serial number, firmware version and build date
    // all become "Not Available", so they come from one read; the AoIP version stays "2.4" because
    // it comes from the model.
    QTest::newRow("read fails") << ""
                                << "1.01.04"
                                << "2.4" << true << QStringList{none, none, "2.4", none};
}

void TestSettingsStatus::aboutRows()
{
    QFETCH(QString, refused);
    QFETCH(QString, version);
    QFETCH(QString, aoipVersion);
    QFETCH(bool, fails);
    QFETCH(QStringList, values);
    // A refused key is answered with the device's error text for that key alone, while the other
    // keys of the same read are still answered.
    if (!refused.isEmpty())
        fake().refuseKey("general", "", refused.toStdString(), "102-unknown parameter");
    fake().setParam("general", "", "version", version.toStdString());
    // The failure is scripted on the PARAM request naming serialno, so that whole request fails.
    if (fails)
        fake().on("PARAM", "", "serialno").fail("200-unknown error");
    StatusModel state;
    // The AoIP version is taken from the model handed to openStatus, not from the fake device.
    state.aoipVersion = aoipVersion.toStdString();
    QVERIFY(m_rig.openStatus("aoip,eth.0", state));

    QStringList shown;
    // Each About row must be disabled and show plain text, so markup such as "<b>1.01</b>" appears
    // literally instead of being rendered.
    for (int id : {Page::RowSerialNumber, Page::RowStatusFirmwareVersion, Page::RowAoIPVersion,
                   Page::RowSoftwareBuild}) {
        QSelvaneMenuItem* row = m_rig.row(id);
        QVERIFY(row->disabled());
        QCOMPARE(row->valueLabel->textFormat(), Qt::PlainText);
        shown << row->valueLabel->text();
    }
    QCOMPARE(shown, values);
    // section takes the label before " = "; for "Serial Number = BM-2403-0117" that gives "Serial
    // Number".
    QCOMPARE(m_rig.rowText(Page::RowSerialNumber).section(" = ", 0, 0),
             QStringLiteral("Serial Number"));
    QCOMPARE(m_rig.rowText(Page::RowSoftwareBuild).section(" = ", 0, 0),
             QStringLiteral("Software Build"));
}

// options carries the device option flags; "-" in access or state makes the device refuse that key
// instead of serving a value.
void TestSettingsStatus::remoteAccess_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("access"); // "-" refused
    QTest::addColumn<QString>("state");  // "-" refused
    QTest::addColumn<QString>("row");

    const int remote = TComDevice::OptRemoteAccess;
    // With the service off the row reads "Disabled" even though the state says connected: the
    // service value is checked before the state.
    QTest::newRow("off whatever the state") << remote << "off"
                                            << "connected"
                                            << "Remote Access Service = Disabled";
    QTest::newRow("connected") << remote << "on"
                               << "connected"
                               << "Remote Access Service = Connection Established";
    QTest::newRow("processing") << remote << "on"
                                << "processing"
                                << "Remote Access Service = Connection in Progress";
    QTest::newRow("other state") << remote << "on"
                                 << "idle"
                                 << "Remote Access Service = Not Connected or Failure";
    // The service is on but its state is refused, which gives "Not Available"; refusing the
    // service itself, in the next case, gives the same text.
    QTest::newRow("no state") << remote << "on"
                              << "-"
                              << "Remote Access Service = Not Available";
    QTest::newRow("no service") << remote << "-"
                                << "connected"
                                << "Remote Access Service = Not Available";
    // Without the remote-access option the row's title becomes Remote Assistance Service, while
    // the state mapping stays the same.
    QTest::newRow("assistance without the option")
        << 0 << "on"
        << "connected"
        << "Remote Assistance Service = Connection Established";
}

void TestSettingsStatus::remoteAccess()
{
    QFETCH(int, options);
    QFETCH(QString, access);
    QFETCH(QString, state);
    QFETCH(QString, row);
    // Either refuses the key or serves the value, so each case can refuse the service, its state
    // or neither.
    const auto serve = [this](const std::string& key, const QString& value) {
        if (value == QLatin1String("-"))
            fake().refuseKey("general", "", key, "102-unknown parameter");
        else
            fake().setParam("general", "", key, value.toStdString());
    };
    serve("remote_access", access);
    serve("remote_access_status", state);
    StatusModel model;
    model.options = options;
    QVERIFY(m_rig.openStatus("aoip,eth.0", model));
    QCOMPARE(m_rig.rowText(Page::RowRemoteAccessStatus), row);
    // The row is read-only in every case.
    QVERIFY(m_rig.row(Page::RowRemoteAccessStatus)->disabled());
}

void TestSettingsStatus::batteryRow_data()
{
    // Only "discharging" and "charging" make the row open the battery page; "not_detected", a
    // refusal and an empty value all count as no battery.
    QTest::addColumn<QString>("status"); // "-" refused
    QTest::addColumn<bool>("opens");

    QTest::newRow("discharging") << "discharging" << true;
    QTest::newRow("charging") << "charging" << true;
    QTest::newRow("not detected") << "not_detected" << false;
    QTest::newRow("refused") << "-" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSettingsStatus::batteryRow()
{
    QFETCH(QString, status);
    QFETCH(bool, opens);
    if (status == QLatin1String("-"))
        fake().refuseKey("general", "", "battery_status", "102-unknown parameter");
    else
        fake().setParam("general", "", "battery_status", status.toStdString());
    QVERIFY(m_rig.openStatus());

    QSelvaneMenuItem* battery = m_rig.row(Page::RowBattery);
    QCOMPARE(battery->disabled(), !opens);
    QCOMPARE(m_rig.rowText(Page::RowBattery),
             opens ? QStringLiteral("Battery = Display battery information")
                   : QStringLiteral("Battery = Battery not detected"));
    // The value is grey whether or not the row opens anything.
    QCOMPARE(m_rig.valueColour(Page::RowBattery), kGrey);

    // Tapping a disabled row leaves the Status menu shown with a breadcrumb of one, while an
    // enabled one opens the battery page and adds a second crumb.
    m_rig.tapInView(battery);
    QCOMPARE(m_rig.shownMenu(), opens ? int(Page::MenuBattery) : int(Page::MenuStatus));
    QCOMPARE(page()->breadcrumb.size(), opens ? 2 : 1);
}

void TestSettingsStatus::refreshRereadsAllButAbout()
{
    StatusModel state;
    state.options = TComDevice::OptRemoteAccess;
    QVERIFY(m_rig.openStatus("aoip,eth.0,mobile.0,wifi.0", state));
    // These changes come after opening, so the checks below show which values the refresh reads
    // again: remote access changes, the serial number does not.
    fake().setParam("general", "", "remote_access", "off");
    fake().setParam("general", "", "serialno", "changed");
    // Clearing the request log makes askedNames list only what the refresh asks for.
    fake().clearRequests();

    page()->refresh();
    QCOMPARE(SettingsRig::messageText(), QStringLiteral("Refreshing..."));
    const QStringList names = m_rig.askedNames();
    // One name from each group read again: the AoIP mode, the LAN, the modem's operator, the Wi-Fi
    // SSID, remote access and the battery status.
    for (const char* name :
         {"audio_mode", "local_addr", "operator_long", "ssid", "remote_access", "battery_status"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QVERIFY(!names.contains(QStringLiteral("serialno")));
    QCOMPARE(m_rig.rowText(Page::RowRemoteAccessStatus),
             QStringLiteral("Remote Access Service = Disabled"));
    // The serial number keeps its first value although the device now serves "changed", so the
    // About rows are read once and not refreshed.
    QCOMPARE(m_rig.valueText(Page::RowSerialNumber), QStringLiteral("BM-2403-0117"));
}

// ---- Interface lines ----

void TestSettingsStatus::interfaceLines_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<FakeDevice::Values>("values");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");

    // The device's "1000baseT-FD" is shown as "1000BaseT-FD", which means the link mode passes
    // through linkModeText rather than being copied.
    QTest::newRow("LAN manual") << "eth.0"
                                << FakeDevice::Values{{"mode", "manual"},
                                                      {"local_addr", "192.168.1.20"},
                                                      {"link_mode_neg", "1000baseT-FD"}}
                                << 269 << "192.168.1.20 [ Manual, 1000BaseT-FD ]";
    // An unknown mode "x" and link "y" both become "Unknown", and an empty address leaves the line
    // starting with " [".
    QTest::newRow("LAN without values")
        << "eth.1" << FakeDevice::Values{{"mode", "x"}, {"local_addr", ""}, {"link_mode_neg", "y"}}
        << 270 << " [ Unknown, Unknown ]";
    // "LTE" becomes "4G/LTE", and the operator's angle brackets stay literal because the line is
    // plain text.
    QTest::newRow("mobile on LTE")
        << "mobile.0"
        << FakeDevice::Values{{"technology", "LTE"}, {"operator_long", "Vastel <Mobile>"}} << 273
        << "Current network is 4G/LTE [ Vastel <Mobile> ]";
    // An empty technology replaces the whole line with the not-registered text.
    QTest::newRow("mobile not registered") << "mobile.0" << FakeDevice::Values{{"technology", ""}}
                                           << 273 << "Not Registered on the network";
    QTest::newRow("Wi-Fi with address") << "wifi.0"
                                        << FakeDevice::Values{{"ssid", "Newsroom"},
                                                              {"data_connection", "on"},
                                                              {"local_addr", "172.20.10.4"},
                                                              {"signal_quality_dbm", "-62 dBm"}}
                                        << 281 << "Newsroom [ 172.20.10.4, -62 dBm ]";
    // With no address, the Wi-Fi line shows the connection state text in place of the address;
    // "processing" gives "Connection in Progress".
    QTest::newRow("Wi-Fi connecting") << "wifi.0"
                                      << FakeDevice::Values{{"ssid", "Newsroom"},
                                                            {"data_connection", "on"},
                                                            {"local_addr", ""},
                                                            {"data_connection_state", "processing"},
                                                            {"signal_quality_dbm", "-70 dBm"}}
                                      << 281 << "Newsroom [ Connection in Progress, -70 dBm ]";
    // When the data connection is off, only the state text follows the SSID, with no signal value.
    QTest::newRow("Wi-Fi off") << "wifi.1"
                               << FakeDevice::Values{{"ssid", "Newsroom"},
                                                     {"data_connection", "off"},
                                                     {"data_connection_state", "inactive"}}
                               << 282 << "Newsroom [ Not active ]";
    // An empty SSID replaces the line with "No network configured".
    QTest::newRow("Wi-Fi without network")
        << "wifi.0" << FakeDevice::Values{{"ssid", ""}, {"data_connection", "on"}} << 281
        << "No network configured";
}

void TestSettingsStatus::interfaceLines()
{
    QFETCH(QString, network);
    QFETCH(FakeDevice::Values, values);
    QFETCH(int, row);
    QFETCH(QString, line);
    // Each value is served under the "network" target with the interface as its subject, before
    // the menu is opened and read.
    for (const auto& pair : values)
        fake().setParam("network", network.toStdString(), pair.first, pair.second);
    // Each case puts aoip first in the list, as every other status test in this file does.
    QVERIFY(m_rig.openStatus("aoip," + network.toStdString()));
    QCOMPARE(m_rig.valueText(row), line);
    // Locked lines and the modems' summaries alike.
    QCOMPARE(m_rig.valueColour(row), kGrey);
    QCOMPARE(m_rig.row(row)->valueLabel->textFormat(), Qt::PlainText);
}

void TestSettingsStatus::simMissingAsksNoOperator()
{
    // compute answers every PARAM request naming pin with "010-sim missing", in place of the
    // stored value.
    fake().on("PARAM", "", "pin").compute([](const FakeDevice::Request&) {
        return FakeDevice::Values{{"pin", "010-sim missing"}};
    });
    QVERIFY(m_rig.openStatus("aoip,mobile.0"));
    QCOMPARE(m_rig.valueText(Page::RowMobileStatus0), QStringLiteral("SIM Missing"));
    QCOMPARE(m_rig.valueColour(Page::RowMobileStatus0), kGrey);
    // With the SIM missing, the operator is never asked for, and the line shows only "SIM
    // Missing".
    QVERIFY(!m_rig.askedNames().contains(QStringLiteral("operator_long")));
}

void TestSettingsStatus::lanLineFollowsConfigInfo()
{
    QVERIFY(m_rig.openStatus("aoip,eth.0,eth.1"));
    // The eth.1 line is kept to prove the event touches only the network it names.
    const QString lan1 = m_rig.valueText(270);
    fake().setParam("network", "eth.0", "mode", "manual");
    fake().setParam("network", "eth.0", "local_addr", "10.1.1.7");
    fake().setParam("network", "eth.0", "link_mode_neg", "100baseT-FD");

    RpcParams event;
    // deliverEvent makes the device send a "config info" event, and the callback keeps the parsed
    // parameters so the page can be handed exactly what arrived.
    QVERIFY(m_rig.device().deliverEvent(
        "config info", {{"network", "eth.0"}, {"mode", "manual"}, {"local_addr", "10.1.1.7"}},
        [&event](const RpcParams& p) { event = p; }));
    page()->processEventMessage(event);
    // The event carries no link mode, yet the line shows 100BaseT-FD, so the page reads eth.0 from
    // the device again rather than using only the event's fields.
    QCOMPARE(m_rig.valueText(269), QStringLiteral("10.1.1.7 [ Manual, 100BaseT-FD ]"));
    QCOMPARE(m_rig.valueText(270), lan1);
}

void TestSettingsStatus::aoipStatus_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("nat");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("natText");

    // Mode strings map to protocol names: "SIP" to SIP, "RTP" to Direct RTP and "MC" to Multicast;
    // NAT types given as "nat-…" strings map to their texts.
    QTest::newRow("SIP, port restricted") << "SIP"
                                          << "nat-port-restricted"
                                          << "SIP"
                                          << "Port Restricted Cone";
    QTest::newRow("direct RTP, full cone") << "RTP"
                                           << "nat-full-cone"
                                           << "Direct RTP"
                                           << "Full Cone";
    // An empty or unrecognised NAT type becomes "Unknown".
    QTest::newRow("multicast, no NAT type") << "MC"
                                            << ""
                                            << "Multicast"
                                            << "Unknown";
    QTest::newRow("unknown NAT text") << "SIP"
                                      << "nat-strange"
                                      << "SIP"
                                      << "Unknown";
}

void TestSettingsStatus::aoipStatus()
{
    QFETCH(QString, mode);
    QFETCH(QString, nat);
    QFETCH(QString, protocol);
    QFETCH(QString, natText);
    // The AoIP mode is served with "aoip" as its subject, while the NAT type and public address
    // have no subject.
    fake().setParam("network", "aoip", "audio_mode", mode.toStdString());
    fake().setParam("network", "", "stun_nat_type", nat.toStdString());
    fake().setParam("network", "", "public_addr", "<b>203.0.113.45</b>");
    QVERIFY(m_rig.openStatus());
    // The Status row shows only the protocol; tapping it opens the page with the details.
    QCOMPARE(m_rig.valueText(Page::RowAoIPStatus), "Default Protocol is " + protocol);
    QCOMPARE(m_rig.valueColour(Page::RowAoIPStatus), kGrey);

    m_rig.tapInView(m_rig.row(Page::RowAoIPStatus));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAoIPStatus));
    // Five rows, 264 to 268; the SIP users checked below are not set here, so they come from the
    // rig's own device values.
    QCOMPARE(m_rig.rowIds(), (QStringList{"264!", "265!", "266!", "267!", "268!"}));
    QCOMPARE(m_rig.valueText(Page::RowDefaultProtocol), protocol);
    QCOMPARE(m_rig.valueText(Page::RowSipUser1), QStringLiteral("studio-a"));
    QCOMPARE(m_rig.valueText(Page::RowSipUser2), QStringLiteral("reporter-2"));
    // The markup in the public address is shown as literal text.
    QCOMPARE(m_rig.valueText(Page::RowPublicAddress), QStringLiteral("<b>203.0.113.45</b>"));
    QCOMPARE(m_rig.row(Page::RowPublicAddress)->valueLabel->textFormat(), Qt::PlainText);
    QCOMPARE(m_rig.valueText(Page::RowNatType), natText);
    // The AoIP page keeps the refresh button, unlike the battery page.
    QVERIFY(page()->header->refreshVisible());
}

void TestSettingsStatus::mobileStatusPage_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("service");

    // "active" maps to "Connection Established", while "inactive" maps to "Disabled", not to a
    // failure text.
    QTest::newRow("active") << "active"
                            << "Connection Established";
    QTest::newRow("inactive") << "inactive"
                              << "Disabled";
}

void TestSettingsStatus::mobileStatusPage()
{
    QFETCH(QString, state);
    QFETCH(QString, service);
    fake().setParam("network", "mobile.0", "data_connection_state", state.toStdString());
    fake().setParam("network", "mobile.0", "signal_quality_dbm", "-71 dBm");
    QVERIFY(m_rig.openStatus("aoip,mobile.0"));
    // The modem row must be enabled, or the tap below would leave the Status menu shown.
    QVERIFY(!m_rig.row(Page::RowMobileStatus0)->disabled());

    m_rig.tapInView(m_rig.row(Page::RowMobileStatus0));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuMobileStatus0));
    // The order is 278 then 277: the radio technology comes before the operator, not in id order.
    QCOMPARE(m_rig.rowIds(), (QStringList{"278!", "277!", "279!", "280!"}));
    QCOMPARE(m_rig.rowText(278), QStringLiteral("Radio Access Technology = 4G/LTE"));
    // The operator here is the rig's own value; the bracketed operator is set only in
    // interfaceLines.
    QCOMPARE(m_rig.rowText(277), QStringLiteral("Operator = Vastel Mobile"));
    QCOMPARE(m_rig.rowText(279), QStringLiteral("Signal Strength = -71 dBm"));
    QCOMPARE(m_rig.rowText(280), "Data Service = " + service);

    // The refresh reads the modem again.
    fake().setParam("network", "mobile.0", "signal_quality_dbm", "-90 dBm");
    // The refresh on the modem page reads the signal again; -71 dBm becomes -90 dBm.
    page()->refresh();
    QCOMPARE(m_rig.rowText(279), QStringLiteral("Signal Strength = -90 dBm"));
}

// ---- The battery page ----

void TestSettingsStatus::batteryPage()
{
    fake().setParam("general", "", "battery_voltage", "12.45");
    fake().setParam("general", "", "battery_temperature", "31");
    // An empty model and a refused LPC824 version both end as "Not available", but only the
    // refused row loses its "!" marker in the ids below.
    fake().setParam("general", "", "battery_model", "");
    fake().refuseKey("general", "", "lpc824_version", "102-unknown parameter");
    QVERIFY(m_rig.openStatus());
    // Clearing after the Status menu is built leaves only the battery page's own reads in the log.
    fake().clearRequests();
    m_rig.tapInView(m_rig.row(Page::RowBattery));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBattery));
    QVERIFY(!page()->header->refreshVisible());

    // All eight values are asked in a single request, in the order listed below.
    QCOMPARE(fake().requests().size(), std::size_t(1));
    QCOMPARE(m_rig.askedNames(),
             (QStringList{"battery_manufacturer", "battery_model", "battery_serial",
                          "battery_voltage", "battery_current", "battery_cycles",
                          "battery_temperature", "lpc824_version"}));
    QCOMPARE(m_rig.rowIds(),
             (QStringList{"287!", "288!", "289!", "290!", "291!", "292!", "293!", "294"}));
    QCOMPARE(m_rig.rowText(287), QStringLiteral("Manufacturer = Ferrovolt"));
    QCOMPARE(m_rig.rowText(288), QStringLiteral("Model = Not available"));
    // Units are appended to the raw values: "12.45" becomes "12.45V" and "31" becomes "31"
    // followed by the degree sign and C.
    QCOMPARE(m_rig.rowText(290), QStringLiteral("Voltage = 12.45V"));
    // The current is never set in this test, so "-1.26A" comes from the rig's own battery values.
    QCOMPARE(m_rig.rowText(291), QStringLiteral("Current = -1.26A"));
    QCOMPARE(m_rig.rowText(293),
             QStringLiteral("Temperature = 31") + QChar(0xb0) + QLatin1Char('C'));
    QCOMPARE(m_rig.rowText(294), QStringLiteral("LPC824 Version = Not available"));
    for (int id = 287; id <= 294; ++id)
        QCOMPARE(m_rig.valueColour(id), kGrey);
}

void TestSettingsStatus::batteryPageWithoutAnswer()
{
    QVERIFY(m_rig.openStatus());
    // The failure is scripted after the Status menu is built, so the battery status still opens
    // the row and only the page's one request fails.
    fake().on("PARAM", "", "battery_manufacturer").fail("200-unknown error");
    // openPath goes from the Status entry straight to the battery page, without a tap.
    QVERIFY(page()->openPath({Page::EntryStatus, Page::RowBattery}));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBattery));
    // After the failed read no id carries the "!" marker, and every value is "Not available".
    QCOMPARE(m_rig.rowIds(), (QStringList{"287", "288", "289", "290", "291", "292", "293", "294"}));
    for (int id = 287; id <= 294; ++id)
        QCOMPARE(m_rig.valueText(id), QStringLiteral("Not available"));
}

QTEST_MAIN(TestSettingsStatus)
#include "tst_settingsstatus.moc"
