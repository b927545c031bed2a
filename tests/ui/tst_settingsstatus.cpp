// The settings page's status menus against the demo device over loopback:
// the texts of interface values; the Status menu's rows for a network list,
// its About, remote access and battery rows with missing or refused values;
// the interface lines, the AoIP and mobile status pages and the battery
// page; the audio connection groups by call status (the voice line never
// reaching codec 2's group) and the statistics pages, which are filled from
// the stored reports without asking the device.

#include "SettingsRig.h"

#include "Conversions.h"
#include "QSelvaneLocalize.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

using Page = QSelvaneSettingsPage;
using Kind = QSelvaneMenuItem::Kind;

const QColor kGrey(127, 127, 127);

// The device model as the device left it, without asking the device.
struct ModelState
{
    std::string defaultNetwork = "eth.0";
    int codecMode = 0;
    int coordMode = 0;
    int options = 0;
    std::string codec1 = "OPUS/48000/mono/64000";
    std::string codec2 = "G722";
    std::string aoipVersion = "2.4";
};

void setModel(const ModelState& state)
{
    TComDevice* device = TComDevice::instance();
    device->defaultNetwork = state.defaultNetwork;
    device->codecMode = state.codecMode;
    device->coordMode = state.coordMode;
    device->options = state.options;
    device->codec1 = parseCodec(state.codec1);
    device->codec2 = parseCodec(state.codec2);
    device->aoip.aoipVersion = state.aoipVersion;
}

// The GET names of every request, in order.
QStringList askedNames(const FakeDevice& device)
{
    QStringList names;
    for (const FakeDevice::Request& request : device.requests()) {
        for (const std::string& name : request.params.gets)
            names << QString::fromStdString(name);
    }
    return names;
}

QString networkName(int code)
{
    return QSelvaneLocalize::networkName(code);
}

} // namespace

Q_DECLARE_METATYPE(FakeDevice::Values)
Q_DECLARE_METATYPE(TComAudioConnection::RxReport)
Q_DECLARE_METATYPE(TComAudioConnection::TxReport)

class TestSettingsStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void idleConnections();
    void callStates_data();
    void callStates();
    void liveIpCall();
    void nonIpCallShowsNoQuality();
    void voiceLineLeavesCodec2Alone();
    void statisticsPages_data();
    void statisticsPages();
    void statisticsFollowReports();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }
    bool openStatus(const std::string& networks = "aoip,eth.0",
                    const ModelState& state = ModelState());
    // Ids of the shown page's rows in layout order (titles are -1), with "~"
    // before a hidden row and "!" after a locked one.
    QStringList rowIds() const;
    // "title = value" of a row of the shown page, found by id and index.
    QString rowText(int id, int index = -1) const;
    QSelvaneMenuItem* groupRow(int id, int group) const
    {
        return page()->currentPage()->findItem(id, group);
    }
    bool openConnections()
    {
        if (!openStatus())
            return false;
        tap(m_rig.row(Page::RowAudioConnections));
        return m_rig.shownMenu() == Page::MenuAudioConnections;
    }
    bool deliver(const std::string& type, const FakeDevice::Values& values);
    void tap(QSelvaneMenuItem* row);

    SettingsRig m_rig;
};

void TestSettingsStatus::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // As the device window routes them.
    TComDevice* device = TComDevice::instance();
    connect(device, &TComDevice::audioCallStatusChanged, page(),
            &QSelvaneSettingsPage::audioCallStatusChanged);
    connect(device, &TComDevice::audioCallStatisticChanged, page(),
            &QSelvaneSettingsPage::audioCallStatisticChanged);
}

void TestSettingsStatus::cleanup()
{
    m_rig.stop();
}

bool TestSettingsStatus::openStatus(const std::string& networks, const ModelState& state)
{
    fake().setParam("network", "", "network", networks);
    // As the login leaves it (the AoIP controller open on its network), then
    // the state the test wants.
    TComDevice::instance()->initialize();
    setModel(state);
    if (!page()->selectEntryById(Page::EntryStatus, -1))
        return false;
    return m_rig.shownMenu() == Page::MenuStatus;
}

QStringList TestSettingsStatus::rowIds() const
{
    QStringList ids;
    QVBoxLayout* layout = page()->currentPage()->contentLayout;
    for (int i = 0; i < layout->count(); ++i) {
        auto* row = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget());
        if (!row)
            continue;
        QString text = QString::number(row->id);
        if (row->isHidden())
            text.prepend(QLatin1Char('~'));
        if (row->disabled())
            text += QLatin1Char('!');
        ids << text;
    }
    return ids;
}

QString TestSettingsStatus::rowText(int id, int index) const
{
    QSelvaneMenuItem* row = page()->currentPage()->findItem(id, index);
    if (index < 0)
        row = page()->currentPage()->findItem(id);
    if (!row)
        return QStringLiteral("<none>");
    return row->titleLabel->text() + QStringLiteral(" = ") +
           (row->valueLabel ? row->valueLabel->text() : QString());
}

bool TestSettingsStatus::deliver(const std::string& type, const FakeDevice::Values& values)
{
    // Handled once received, as the device window does with what it queued.
    RpcParams event;
    if (!m_rig.device().deliverEvent(type, values, [&event](const RpcParams& p) { event = p; }))
        return false;
    TComDevice::instance()->handleEvent(event);
    return true;
}

void TestSettingsStatus::tap(QSelvaneMenuItem* row)
{
    QVERIFY(row);
    // The operator scrolls a row into view before tapping it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    row->page->ensureWidgetVisible(row, 0, 0);
    m_rig.tapRow(row);
}

// ---- Texts of interface values ----

void TestSettingsStatus::texts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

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
    const QMap<QString, QString (*)(int)> functions{
        {"lanMode", &Page::lanModeText},
        {"linkMode", &Page::linkModeText},
        {"aoipProtocol", &Page::aoipProtocolText},
        {"natType", &Page::natTypeText},
        {"radioTechnology", &Page::radioTechnologyText},
        {"mobileState", &Page::mobileConnectionStateText},
        {"wifiState", &Page::wifiConnectionStateText},
    };
    QVERIFY(functions.contains(function));
    QCOMPARE(functions.value(function)(value), text);
}

// ---- The Status menu ----

void TestSettingsStatus::statusRows_data()
{
    QTest::addColumn<QString>("networks");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("titles");

    const QStringList head{"-1", "240!", "241!", "242!", "243", "263"};
    const QStringList tail{"285!", "286", "-1", "295!", "296!", "297!", "298!"};
    QTest::newRow("one of each, ISDN and aoip without a line")
        << "aoip,wifi.0,isdn.0,mobile.1,eth.0" << head + QStringList{"269!", "274", "281!"} + tail
        << QStringList{networkName(0x100), networkName(0x301), networkName(0x400)};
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
    QTest::newRow("no interface lines") << "aoip,isdn.0" << head + tail << QStringList{};
}

void TestSettingsStatus::statusRows()
{
    QFETCH(QString, networks);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, titles);
    QVERIFY(openStatus(networks.toStdString()));
    QCOMPARE(rowIds(), rows);
    QStringList shownTitles;
    for (const QString& id : rows) {
        const int number = QString(id).remove(QLatin1Char('!')).toInt();
        if (number >= Page::RowLanStatus0 && number < Page::RowRemoteAccessStatus)
            shownTitles << m_rig.row(number)->titleLabel->text();
    }
    QCOMPARE(shownTitles, titles);
    QVERIFY(page()->header->refreshVisible());
}

void TestSettingsStatus::codecRows_data()
{
    QTest::addColumn<int>("codecMode");
    QTest::addColumn<int>("coordMode");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("codec1");
    QTest::addColumn<QString>("codec2");

    const QString lan = networkName(0x100);
    const CodecDescriptor opus = parseCodec("OPUS/48000/mono/64000");
    const CodecDescriptor g722 = parseCodec("G722");
    const QString codec1 = "Codec 1 [ " + lan + " ] = " + QSelvaneLocalize::codingText(opus);
    const QString single = "Codec 2 = Not applicable in single codec mode";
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
    ModelState state;
    state.codecMode = codecMode;
    state.coordMode = coordMode;
    QVERIFY(openStatus("aoip,eth.0", state));
    QCOMPARE(rowText(Page::RowStatusMode), "Mode = " + mode);
    QCOMPARE(rowText(Page::RowStatusCodec1), codec1);
    QCOMPARE(rowText(Page::RowStatusCodec2), codec2);
}

void TestSettingsStatus::aboutRows_data()
{
    QTest::addColumn<QString>("refused"); // a key the device refuses
    QTest::addColumn<QString>("version"); // served as the firmware version
    QTest::addColumn<QString>("aoipVersion");
    QTest::addColumn<bool>("fails"); // the whole read fails
    QTest::addColumn<QStringList>("values");

    const QString none = QStringLiteral("Not Available");
    QTest::newRow("all there") << ""
                               << "1.01.04"
                               << "2.4" << false
                               << QStringList{"BM-2403-0117", "1.01.04", "2.4", "2024-03-18"};
    QTest::newRow("no build date")
        << "builddate"
        << "1.01.04"
        << "2.4" << false << QStringList{"BM-2403-0117", "1.01.04", "2.4", none};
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
    if (!refused.isEmpty())
        fake().refuseKey("general", "", refused.toStdString(), "102-unknown parameter");
    fake().setParam("general", "", "version", version.toStdString());
    if (fails)
        fake().on("PARAM", "", "serialno").fail("200-unknown error");
    ModelState state;
    state.aoipVersion = aoipVersion.toStdString();
    QVERIFY(openStatus("aoip,eth.0", state));

    QStringList shown;
    for (int id : {Page::RowSerialNumber, Page::RowFirmwareVersion, Page::RowAoIPVersion,
                   Page::RowSoftwareBuild}) {
        QSelvaneMenuItem* row = m_rig.row(id);
        QVERIFY(row->disabled());
        QCOMPARE(row->valueLabel->textFormat(), Qt::PlainText);
        shown << row->valueLabel->text();
    }
    QCOMPARE(shown, values);
    QCOMPARE(rowText(Page::RowSerialNumber).section(" = ", 0, 0), QStringLiteral("Serial Number"));
    QCOMPARE(rowText(Page::RowSoftwareBuild).section(" = ", 0, 0),
             QStringLiteral("Software Build"));
}

void TestSettingsStatus::remoteAccess_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("access"); // "-" refused
    QTest::addColumn<QString>("state");  // "-" refused
    QTest::addColumn<QString>("row");

    const int remote = TComDevice::OptRemoteAccess;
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
    QTest::newRow("no state") << remote << "on"
                              << "-"
                              << "Remote Access Service = Not Available";
    QTest::newRow("no service") << remote << "-"
                                << "connected"
                                << "Remote Access Service = Not Available";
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
    const auto serve = [this](const std::string& key, const QString& value) {
        if (value == QLatin1String("-"))
            fake().refuseKey("general", "", key, "102-unknown parameter");
        else
            fake().setParam("general", "", key, value.toStdString());
    };
    serve("remote_access", access);
    serve("remote_access_status", state);
    ModelState model;
    model.options = options;
    QVERIFY(openStatus("aoip,eth.0", model));
    QCOMPARE(rowText(Page::RowRemoteAccessStatus), row);
    QVERIFY(m_rig.row(Page::RowRemoteAccessStatus)->disabled());
}

void TestSettingsStatus::batteryRow_data()
{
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
    QVERIFY(openStatus());

    QSelvaneMenuItem* battery = m_rig.row(Page::RowBattery);
    QCOMPARE(battery->disabled(), !opens);
    QCOMPARE(rowText(Page::RowBattery),
             opens ? QStringLiteral("Battery = Display battery information")
                   : QStringLiteral("Battery = Battery not detected"));
    QCOMPARE(m_rig.valueColour(Page::RowBattery), kGrey);

    tap(battery);
    QCOMPARE(m_rig.shownMenu(), opens ? int(Page::MenuBattery) : int(Page::MenuStatus));
    QCOMPARE(page()->breadcrumb.size(), opens ? 2 : 1);
}

void TestSettingsStatus::refreshRereadsAllButAbout()
{
    ModelState state;
    state.options = TComDevice::OptRemoteAccess;
    QVERIFY(openStatus("aoip,eth.0,mobile.0,wifi.0", state));
    fake().setParam("general", "", "remote_access", "off");
    fake().setParam("general", "", "serialno", "changed");
    fake().clearRequests();

    page()->refresh();
    QCOMPARE(SettingsRig::messageText(), QStringLiteral("Refreshing..."));
    const QStringList names = askedNames(fake());
    for (const char* name :
         {"audio_mode", "local_addr", "operator_long", "ssid", "remote_access", "battery_status"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    QVERIFY(!names.contains(QStringLiteral("serialno")));
    QCOMPARE(rowText(Page::RowRemoteAccessStatus),
             QStringLiteral("Remote Access Service = Disabled"));
    QCOMPARE(m_rig.valueText(Page::RowSerialNumber), QStringLiteral("BM-2403-0117"));
}

// ---- Interface lines ----

void TestSettingsStatus::interfaceLines_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<FakeDevice::Values>("values");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");

    QTest::newRow("LAN manual") << "eth.0"
                                << FakeDevice::Values{{"mode", "manual"},
                                                      {"local_addr", "192.168.1.20"},
                                                      {"link_mode_neg", "1000baseT-FD"}}
                                << 269 << "192.168.1.20 [ Manual, 1000BaseT-FD ]";
    QTest::newRow("LAN without values")
        << "eth.1" << FakeDevice::Values{{"mode", "x"}, {"local_addr", ""}, {"link_mode_neg", "y"}}
        << 270 << " [ Unknown, Unknown ]";
    QTest::newRow("mobile on LTE")
        << "mobile.0"
        << FakeDevice::Values{{"technology", "LTE"}, {"operator_long", "Vastel <Mobile>"}} << 273
        << "Current network is 4G/LTE [ Vastel <Mobile> ]";
    QTest::newRow("mobile not registered") << "mobile.0" << FakeDevice::Values{{"technology", ""}}
                                           << 273 << "Not Registered on the network";
    QTest::newRow("Wi-Fi with address") << "wifi.0"
                                        << FakeDevice::Values{{"ssid", "Newsroom"},
                                                              {"data_connection", "on"},
                                                              {"local_addr", "172.20.10.4"},
                                                              {"signal_quality_dbm", "-62 dBm"}}
                                        << 281 << "Newsroom [ 172.20.10.4, -62 dBm ]";
    QTest::newRow("Wi-Fi connecting") << "wifi.0"
                                      << FakeDevice::Values{{"ssid", "Newsroom"},
                                                            {"data_connection", "on"},
                                                            {"local_addr", ""},
                                                            {"data_connection_state", "processing"},
                                                            {"signal_quality_dbm", "-70 dBm"}}
                                      << 281 << "Newsroom [ Connection in Progress, -70 dBm ]";
    QTest::newRow("Wi-Fi off") << "wifi.1"
                               << FakeDevice::Values{{"ssid", "Newsroom"},
                                                     {"data_connection", "off"},
                                                     {"data_connection_state", "inactive"}}
                               << 282 << "Newsroom [ Not active ]";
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
    for (const auto& pair : values)
        fake().setParam("network", network.toStdString(), pair.first, pair.second);
    QVERIFY(openStatus("aoip," + network.toStdString()));
    QCOMPARE(m_rig.valueText(row), line);
    // Locked lines and the modems' summaries alike.
    QCOMPARE(m_rig.valueColour(row), kGrey);
    QCOMPARE(m_rig.row(row)->valueLabel->textFormat(), Qt::PlainText);
}

void TestSettingsStatus::simMissingAsksNoOperator()
{
    fake().on("PARAM", "", "pin").compute([](const FakeDevice::Request&) {
        return FakeDevice::Values{{"pin", "010-sim missing"}};
    });
    QVERIFY(openStatus("aoip,mobile.0"));
    QCOMPARE(m_rig.valueText(Page::RowMobileStatus0), QStringLiteral("SIM Missing"));
    QCOMPARE(m_rig.valueColour(Page::RowMobileStatus0), kGrey);
    QVERIFY(!askedNames(fake()).contains(QStringLiteral("operator_long")));
}

void TestSettingsStatus::lanLineFollowsConfigInfo()
{
    QVERIFY(openStatus("aoip,eth.0,eth.1"));
    const QString lan1 = m_rig.valueText(270);
    fake().setParam("network", "eth.0", "mode", "manual");
    fake().setParam("network", "eth.0", "local_addr", "10.1.1.7");
    fake().setParam("network", "eth.0", "link_mode_neg", "100baseT-FD");

    RpcParams event;
    QVERIFY(m_rig.device().deliverEvent(
        "config info", {{"network", "eth.0"}, {"mode", "manual"}, {"local_addr", "10.1.1.7"}},
        [&event](const RpcParams& p) { event = p; }));
    page()->processEventMessage(event);
    QCOMPARE(m_rig.valueText(269), QStringLiteral("10.1.1.7 [ Manual, 100BaseT-FD ]"));
    QCOMPARE(m_rig.valueText(270), lan1);
}

void TestSettingsStatus::aoipStatus_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("nat");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("natText");

    QTest::newRow("SIP, port restricted") << "SIP"
                                          << "nat-port-restricted"
                                          << "SIP"
                                          << "Port Restricted Cone";
    QTest::newRow("direct RTP, full cone") << "RTP"
                                           << "nat-full-cone"
                                           << "Direct RTP"
                                           << "Full Cone";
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
    fake().setParam("network", "aoip", "audio_mode", mode.toStdString());
    fake().setParam("network", "", "stun_nat_type", nat.toStdString());
    fake().setParam("network", "", "public_addr", "<b>203.0.113.45</b>");
    QVERIFY(openStatus());
    QCOMPARE(m_rig.valueText(Page::RowAoIPStatus), "Default Protocol is " + protocol);
    QCOMPARE(m_rig.valueColour(Page::RowAoIPStatus), kGrey);

    tap(m_rig.row(Page::RowAoIPStatus));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAoIPStatus));
    QCOMPARE(rowIds(), (QStringList{"264!", "265!", "266!", "267!", "268!"}));
    QCOMPARE(m_rig.valueText(Page::RowDefaultProtocol), protocol);
    QCOMPARE(m_rig.valueText(Page::RowSipUser1), QStringLiteral("studio-a"));
    QCOMPARE(m_rig.valueText(Page::RowSipUser2), QStringLiteral("reporter-2"));
    QCOMPARE(m_rig.valueText(Page::RowPublicAddress), QStringLiteral("<b>203.0.113.45</b>"));
    QCOMPARE(m_rig.row(Page::RowPublicAddress)->valueLabel->textFormat(), Qt::PlainText);
    QCOMPARE(m_rig.valueText(Page::RowNatType), natText);
    QVERIFY(page()->header->refreshVisible());
}

void TestSettingsStatus::mobileStatusPage_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("service");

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
    QVERIFY(openStatus("aoip,mobile.0"));
    QVERIFY(!m_rig.row(Page::RowMobileStatus0)->disabled());

    tap(m_rig.row(Page::RowMobileStatus0));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuMobileStatus0));
    QCOMPARE(rowIds(), (QStringList{"278!", "277!", "279!", "280!"}));
    QCOMPARE(rowText(278), QStringLiteral("Radio Access Technology = 4G/LTE"));
    QCOMPARE(rowText(277), QStringLiteral("Operator = Vastel Mobile"));
    QCOMPARE(rowText(279), QStringLiteral("Signal Strength = -71 dBm"));
    QCOMPARE(rowText(280), "Data Service = " + service);

    // The refresh reads the modem again.
    fake().setParam("network", "mobile.0", "signal_quality_dbm", "-90 dBm");
    page()->refresh();
    QCOMPARE(rowText(279), QStringLiteral("Signal Strength = -90 dBm"));
}

// ---- The battery page ----

void TestSettingsStatus::batteryPage()
{
    fake().setParam("general", "", "battery_voltage", "12.45");
    fake().setParam("general", "", "battery_temperature", "31");
    fake().setParam("general", "", "battery_model", "");
    fake().refuseKey("general", "", "lpc824_version", "102-unknown parameter");
    QVERIFY(openStatus());
    fake().clearRequests();
    tap(m_rig.row(Page::RowBattery));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBattery));
    QVERIFY(!page()->header->refreshVisible());

    QCOMPARE(fake().requests().size(), std::size_t(1));
    QCOMPARE(askedNames(fake()),
             (QStringList{"battery_manufacturer", "battery_model", "battery_serial",
                          "battery_voltage", "battery_current", "battery_cycles",
                          "battery_temperature", "lpc824_version"}));
    QCOMPARE(rowIds(),
             (QStringList{"287!", "288!", "289!", "290!", "291!", "292!", "293!", "294"}));
    QCOMPARE(rowText(287), QStringLiteral("Manufacturer = Ferrovolt"));
    QCOMPARE(rowText(288), QStringLiteral("Model = Not available"));
    QCOMPARE(rowText(290), QStringLiteral("Voltage = 12.45V"));
    QCOMPARE(rowText(291), QStringLiteral("Current = -1.26A"));
    QCOMPARE(rowText(293), QStringLiteral("Temperature = 31") + QChar(0xb0) + QLatin1Char('C'));
    QCOMPARE(rowText(294), QStringLiteral("LPC824 Version = Not available"));
    for (int id = 287; id <= 294; ++id)
        QCOMPARE(m_rig.valueColour(id), kGrey);
}

void TestSettingsStatus::batteryPageWithoutAnswer()
{
    QVERIFY(openStatus());
    fake().on("PARAM", "", "battery_manufacturer").fail("200-unknown error");
    QVERIFY(page()->openPath({Page::EntryStatus, Page::RowBattery}));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuBattery));
    QCOMPARE(rowIds(), (QStringList{"287", "288", "289", "290", "291", "292", "293", "294"}));
    for (int id = 287; id <= 294; ++id)
        QCOMPARE(m_rig.valueText(id), QStringLiteral("Not available"));
}

// ---- Audio connections ----

void TestSettingsStatus::idleConnections()
{
    QVERIFY(openStatus());
    fake().clearRequests();
    tap(m_rig.row(Page::RowAudioConnections));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAudioConnections));
    QVERIFY(page()->header->refreshVisible());
    const QStringList group{"246!", "247!", "~248!", "~249", "~250!", "~251!", "~252", "253"};
    QCOMPARE(rowIds(), QStringList{"-1"} + group + QStringList{"-1"} + group);
    for (int index : {Page::Connection1Group, Page::Connection2Group}) {
        QCOMPARE(groupRow(Page::RowCallState, index)->valueLabel->text(), QStringLiteral("Idle"));
        QCOMPARE(
            groupRow(Page::RowCallState, index)->valueLabel->palette().color(QPalette::WindowText),
            kGrey);
        QCOMPARE(groupRow(Page::RowCallNetwork, index)->valueLabel->text(), networkName(0x100));
    }
    QVERIFY(fake().requests().empty());
}

void TestSettingsStatus::callStates_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("live");

    const QColor yellow(Qt::yellow);
    QTest::newRow("none") << 0 << "Call released" << kGrey << false;
    QTest::newRow("dialling") << 1 << "Call in progress..." << yellow << true;
    QTest::newRow("accepting") << 2 << "Call in progress..." << yellow << true;
    QTest::newRow("auto redial") << 3 << "Call redial pending..." << yellow << true;
    QTest::newRow("proceeding") << 4 << "Call in progress..." << yellow << true;
    QTest::newRow("ringing") << 5 << "Incoming call..." << yellow << true;
    QTest::newRow("active") << 6 << "Call in progress (negociating)" << yellow << true;
    QTest::newRow("negotiating") << 7 << "Call in progress (negociating)" << yellow << true;
    QTest::newRow("waiting for sync")
        << 8 << "Call in progress (waiting for sync)" << yellow << true;
    QTest::newRow("in sync") << 9 << "Call established (synchronized)" << QColor(Qt::red) << true;
    QTest::newRow("sync lost") << 10 << "Call established (sync lost)" << QColor(240, 101, 101)
                               << true;
    QTest::newRow("disconnected") << 11 << "Releasing call..." << QColor(234, 177, 102) << true;
    QTest::newRow("released") << 12 << "Call released" << kGrey << false;
    QTest::newRow("error") << 13 << "Call released" << kGrey << false;
    QTest::newRow("lost") << 14 << "Call released" << kGrey << false;
    QTest::newRow("beyond") << 15 << "Call released" << kGrey << false;
}

void TestSettingsStatus::callStates()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, live);
    QVERIFY(openConnections());
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.1");
    call->remoteList = "sip:desk@10.0.0.9";
    call->setStatus(TComBaseConnection::ConnectionSettingUp, status);
    if (status == 0) // no change of status: as the refresh finds it
        page()->refresh();

    const int group = Page::Connection2Group;
    QCOMPARE(groupRow(Page::RowCallState, group)->valueLabel->text(), text);
    QCOMPARE(groupRow(Page::RowCallState, group)->valueLabel->palette().color(QPalette::WindowText),
             colour);
    QCOMPARE(groupRow(Page::RowCallNetwork, group)->valueLabel->text(), networkName(0x101));
    QCOMPARE(groupRow(Page::RowCallRemote, group)->isHidden(), !live);
    QCOMPARE(groupRow(Page::RowCallRemote, group)->valueLabel->text(),
             live ? QStringLiteral("sip:desk@10.0.0.9") : QString());
    QCOMPARE(groupRow(Page::RowLatestStatistics, group)->isHidden(), live);
    // Codec 1's group is not touched.
    QCOMPARE(groupRow(Page::RowCallState, Page::Connection1Group)->valueLabel->text(),
             QStringLiteral("Idle"));
}

void TestSettingsStatus::liveIpCall()
{
    QVERIFY(openConnections());
    fake().clearRequests();
    QVERIFY(deliver("1000-call active", {{"id", "71"},
                                         {"network", "eth.0"},
                                         {"remote_addr", "sip:studio@10.0.0.5"},
                                         {"codec_tx", "OPUS/48000/mono/64000"}}));
    QVERIFY(deliver("dsp_status", {{"id", "71"}, {"network", "eth.0"}, {"state", "sync"}}));
    const int group = Page::Connection1Group;
    QCOMPARE(groupRow(Page::RowCallState, group)->valueLabel->text(),
             QStringLiteral("Call established (synchronized)"));
    QCOMPARE(groupRow(Page::RowCallNetwork, group)->valueLabel->text(),
             networkName(0x100) + QLatin1Char('\n') +
                 QSelvaneLocalize::codingText(parseCodec("OPUS/48000/mono/64000")));
    QCOMPARE(groupRow(Page::RowCallRemote, group)->valueLabel->text(),
             QStringLiteral("sip:studio@10.0.0.5"));
    // No report yet: no quality rows.
    const QStringList before{"246!", "247!", "248!", "~249", "~250!", "~251!", "~252", "~253"};
    QCOMPARE(rowIds().mid(1, 8), before);

    QVERIFY(
        deliver("tx-quality-report", {{"id", "71"}, {"network", "eth.0"}, {"net-quality", "95"}}));
    QCOMPARE(rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "248!", "249", "250!", "~251!", "252", "~253"}));
    QCOMPARE(groupRow(Page::RowCallTransmission, group)->valueLabel->text(), QStringLiteral("95%"));

    // The second stream counts once the call streams twice.
    QVERIFY(
        deliver("tx-quality-report",
                {{"id", "71"}, {"network", "eth.0"}, {"stream_id", "2"}, {"net-quality", "90"}}));
    QCOMPARE(groupRow(Page::RowCallTransmission, group)->valueLabel->text(), QStringLiteral("95%"));
    QVERIFY(deliver("9900-call info", {{"id", "71"},
                                       {"network", "eth.0"},
                                       {"stream_id", "2"},
                                       {"remote_addr", "sip:studio@10.0.1.5"}}));
    QVERIFY(
        deliver("rx-quality-report", {{"id", "71"}, {"network", "eth.0"}, {"net-quality", "97"}}));
    QCOMPARE(groupRow(Page::RowCallTransmission, group)->valueLabel->text(),
             QStringLiteral("95% / 90%"));
    QCOMPARE(groupRow(Page::RowCallReception, group)->valueLabel->text(), QStringLiteral("97%"));
    QVERIFY(!groupRow(Page::RowCallReception, group)->isHidden());

    // The device is never asked: the page shows what the model heard.
    QVERIFY(fake().requests().empty());

    // Released: back to the network alone and the latest statistics.
    QVERIFY(deliver("1900-call released", {{"id", "71"}, {"network", "eth.0"}}));
    QCOMPARE(groupRow(Page::RowCallState, group)->valueLabel->text(),
             QStringLiteral("Call released"));
    QCOMPARE(groupRow(Page::RowCallNetwork, group)->valueLabel->text(), networkName(0x100));
    QCOMPARE(rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "~248!", "~249", "~250!", "~251!", "~252", "253"}));
}

void TestSettingsStatus::nonIpCallShowsNoQuality()
{
    QVERIFY(openConnections());
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec1, "isdn.0");
    call->rxReports[0][0] = 80;
    call->txReports[0][0] = 85;
    call->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallActive);
    QCOMPARE(groupRow(Page::RowCallState, Page::Connection1Group)->valueLabel->text(),
             QStringLiteral("Call in progress (negociating)"));
    QCOMPARE(rowIds().mid(1, 8),
             (QStringList{"246!", "247!", "248!", "~249", "~250!", "~251!", "~252", "~253"}));
}

void TestSettingsStatus::voiceLineLeavesCodec2Alone()
{
    QVERIFY(openConnections());
    const QStringList before = rowIds();
    TComAudioConnection* voice =
        SettingsRig::addCall(TComBaseConnection::AudioCoordLine, "mobile.0");
    voice->remoteList = "+441632960123";
    voice->txReports[0][0] = 70;
    voice->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallInSync);
    page()->audioCallStatisticChanged(voice);
    page()->refresh();

    QCOMPARE(rowIds(), before);
    for (int index : {Page::Connection1Group, Page::Connection2Group}) {
        QCOMPARE(groupRow(Page::RowCallState, index)->valueLabel->text(), QStringLiteral("Idle"));
        QCOMPARE(groupRow(Page::RowCallRemote, index)->valueLabel->text(), QString());
    }
}

// ---- Statistics ----

void TestSettingsStatus::statisticsPages_data()
{
    using Rx = TComAudioConnection::RxReport;
    using Tx = TComAudioConnection::TxReport;
    QTest::addColumn<int>("group");
    QTest::addColumn<Tx>("tx0");
    QTest::addColumn<Tx>("tx1");
    QTest::addColumn<Rx>("rx0");
    QTest::addColumn<Rx>("rx1");
    QTest::addColumn<QStringList>("values");

    const Tx noTx{-1, 0, 0, 0, 0, 0};
    const Rx noRx{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("codec 1, one stream")
        << int(Page::Connection1Group) << Tx{95, 3725, 200, 3, 2, 7} << noTx
        << Rx{90, 90061, 200, 3, 1, 2, 4, 5, 9, 60, 80} << noRx
        << QStringList{"01:02:05",
                       "Total: 200, Lost: 3 (1.50%)",
                       "Average: 2 ms, Maximum: 7 ms",
                       "25:01:01",
                       "Total: 200, Lost: 3 (1.48%)\nDiscarded: 1, Duplicated: 2, Reordered: 4",
                       "Average: 5 ms, Maximum: 9 ms",
                       "Latency: 60 ms, Initial: 80 ms"};
    QTest::newRow("codec 2, nothing reported")
        << int(Page::Connection2Group) << noTx << noTx << noRx << noRx
        << QStringList{"00:00:00",
                       "Total: 0, Lost: 0 (0.00%)",
                       "Average: 0 ms, Maximum: 0 ms",
                       "00:00:00",
                       "Total: 0, Lost: 0 (0.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0",
                       "Average: 0 ms, Maximum: 0 ms",
                       "Latency: 0 ms"};
    // A second transmit stream of quality 0 counts, a receive one does not.
    QTest::newRow("codec 2, second streams of quality 0")
        << int(Page::Connection2Group) << Tx{80, 10, 100, 0, 1, 2} << Tx{0, 12, 50, 5, 3, 4}
        << Rx{80, 10, 0, 4, 0, 0, 0, 1, 2, 40, 0} << Rx{0, 12, 50, 5, 0, 0, 0, 3, 4, 0, 0}
        << QStringList{"00:00:10\n00:00:12",
                       "Total: 100, Lost: 0 (0.00%)\nTotal: 50, Lost: 5 (10.00%)",
                       "Average: 1 ms, Maximum: 2 ms\nAverage: 3 ms, Maximum: 4 ms",
                       "00:00:10",
                       "Total: 0, Lost: 4 (0.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0",
                       "Average: 1 ms, Maximum: 2 ms",
                       "Latency: 40 ms"};
    QTest::newRow("codec 1, two streams each")
        << int(Page::Connection1Group) << Tx{95, 60, 300, 1, 1, 2} << Tx{92, 59, 290, 2, 2, 3}
        << Rx{97, 60, 297, 3, 0, 0, 0, 3, 5, 50, 0} << Rx{1, 59, 280, 20, 2, 1, 0, 4, 6, 55, 70}
        << QStringList{"00:01:00\n00:00:59",
                       "Total: 300, Lost: 1 (0.33%)\nTotal: 290, Lost: 2 (0.69%)",
                       "Average: 1 ms, Maximum: 2 ms\nAverage: 2 ms, Maximum: 3 ms",
                       "00:01:00\n00:00:59",
                       "Total: 297, Lost: 3 (1.00%)\nDiscarded: 0, Duplicated: 0, Reordered: 0\n"
                       "Total: 280, Lost: 20 (6.67%)\nDiscarded: 2, Duplicated: 1, Reordered: 0",
                       "Average: 3 ms, Maximum: 5 ms\nAverage: 4 ms, Maximum: 6 ms",
                       "Latency: 50 ms"};
    QTest::newRow("negative duration")
        << int(Page::Connection1Group) << Tx{50, -5, 0, 0, 0, 0} << noTx << noRx << noRx
        << QStringList{"00:00:00",
                       "Total: 0, Lost: 0 (0.00%)",
                       "Average: 0 ms, Maximum: 0 ms",
                       "00:00:00",
                       "Total: 0, Lost: 0 (0.00%)\nDiscarded: 0, "
                       "Duplicated: 0, Reordered: 0",
                       "Average: 0 ms, Maximum: 0 ms",
                       "Latency: 0 ms"};
}

void TestSettingsStatus::statisticsPages()
{
    using Rx = TComAudioConnection::RxReport;
    using Tx = TComAudioConnection::TxReport;
    QFETCH(int, group);
    QFETCH(Tx, tx0);
    QFETCH(Tx, tx1);
    QFETCH(Rx, rx0);
    QFETCH(Rx, rx1);
    QFETCH(QStringList, values);
    const std::size_t slot = group == Page::Connection1Group ? 0 : 1;
    page()->txStatistics[slot] = tx0;
    page()->txStatistics[2 + slot] = tx1;
    page()->rxStatistics[slot] = rx0;
    page()->rxStatistics[2 + slot] = rx1;
    // The other codec's records must not show.
    page()->txStatistics[1 - slot] = Tx{99, 99, 99, 99, 99, 99};

    QVERIFY(openConnections());
    fake().clearRequests();
    tap(groupRow(Page::RowLatestStatistics, group));
    const int menu =
        group == Page::Connection1Group ? Page::MenuStatistics1 : Page::MenuStatistics2;
    QCOMPARE(m_rig.shownMenu(), menu);
    QVERIFY(!page()->header->refreshVisible());
    QCOMPARE(rowIds(), (QStringList{"256!", "257!", "258!", "259!", "260!", "261!", "262!"}));
    QStringList shown;
    for (int id = Page::RowTxDuration; id <= Page::RowRxBuffer; ++id)
        shown << m_rig.valueText(id);
    QCOMPARE(shown, values);
    QVERIFY(fake().requests().empty());

    // Back on the connections, the refresh button and the groups come back.
    page()->back();
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuAudioConnections));
    QVERIFY(page()->header->refreshVisible());
    QVERIFY(fake().requests().empty());
}

void TestSettingsStatus::statisticsFollowReports()
{
    TComAudioConnection* call = SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0", 72);
    call->setStatus(TComBaseConnection::ConnectionConnected, TComAudioConnection::CallInSync);
    QVERIFY(deliver("tx-quality-report", {{"id", "72"},
                                          {"network", "eth.0"},
                                          {"net-quality", "93"},
                                          {"duration", "20"},
                                          {"pkts-total", "400"},
                                          {"pkts-lost", "2"}}));
    QVERIFY(openConnections());
    QVERIFY(!groupRow(Page::RowCallStatistics, Page::Connection2Group)->isHidden());
    tap(groupRow(Page::RowCallStatistics, Page::Connection2Group));
    QCOMPARE(m_rig.shownMenu(), int(Page::MenuStatistics2));
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 400, Lost: 2 (0.50%)"));

    QVERIFY(deliver("tx-quality-report", {{"id", "72"},
                                          {"network", "eth.0"},
                                          {"net-quality", "91"},
                                          {"duration", "22"},
                                          {"pkts-total", "440"},
                                          {"pkts-lost", "11"}}));
    QCOMPARE(m_rig.valueText(Page::RowTxDuration), QStringLiteral("00:00:22"));
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 440, Lost: 11 (2.50%)"));

    // The call ends; the latest statistics still show its last report.
    QVERIFY(deliver("1900-call released", {{"id", "72"}, {"network", "eth.0"}}));
    page()->back();
    QCOMPARE(groupRow(Page::RowCallState, Page::Connection2Group)->valueLabel->text(),
             QStringLiteral("Idle"));
    tap(groupRow(Page::RowLatestStatistics, Page::Connection2Group));
    QCOMPARE(m_rig.valueText(Page::RowTxPackets), QStringLiteral("Total: 440, Lost: 11 (2.50%)"));
}

QTEST_MAIN(TestSettingsStatus)
#include "tst_settingsstatus.moc"
