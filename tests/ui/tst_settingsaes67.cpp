// The settings page's AES67 menus against the demo device's module over
// loopback: the module menu's rows for each kind of module, its reads and
// immediate edits; the interface menus' one write and the power-cycle
// notice; the input stream slots chosen by stream id and channel; the
// output stream; typed addresses and ports checked before anything is sent;
// and the module controller put back to the device's values when a write
// fails.

#include "SettingsRig.h"

#include "QSelvaneMenuHeader.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "TComRavennaController.h"

#include <QGridLayout>
#include <QtTest>

namespace {

using C = TComRavennaController;

using RequestText::writes;

// The GET names of every read, in order.
QStringList reads(const FakeDevice& device)
{
    // One entry per request that reads anything, holding its GET names joined by blanks;
    // write-only requests are skipped.
    QStringList found;
    for (const FakeDevice::Request& request : device.requests()) {
        if (!request.params.gets.empty()) {
            QStringList names;
            for (const std::string& name : request.params.gets)
                names << QString::fromStdString(name);
            found << names.join(' ');
        }
    }
    return found;
}

// Texts of the message popup after an apply that needs a restart and after a failed write.
const QString kPowerCycle = QStringLiteral("Changes take effect after\nthe next power cycle");
const QString kFailed = QStringLiteral("Failed to apply changes!");

} // namespace

// Each test starts the rig and, in most cases, the module controller against the fake device, then
// navigates by menu ids under the audio entry. cleanup() resets the controller singleton so no
// state carries over.
class TestSettingsAes67 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moduleRows_data();
    void moduleRows();
    void moduleValues();
    void moduleReads_data();
    void moduleReads();
    void moduleLocks();
    void moduleEdits_data();
    void moduleEdits();
    void interfaceApply_data();
    void interfaceApply();
    void interfaceNothingChanged();
    void interfaceTypedValues_data();
    void interfaceTypedValues();
    void interfaceApplyFailure();
    void inputStreamList();
    void inputStreamChoice();
    void inputStreamSameName();
    void inputStreamFailure();
    void inputStreamNeedsRefresh();
    void inputStreamChannelBound_data();
    void inputStreamChannelBound();
    void outputStream();
    void outputStreamTypedValues_data();
    void outputStreamTypedValues();
    void outputStreamFailure();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // The module as the device window starts it, with these vendor and
    // interface count.
    bool startModule(const char* manufacturer = "Merging Technologies", int interfaces = 2);
    // The path is relative to the audio entry; its last id is the menu expected on screen.
    bool open(QList<int> path);
    // "id title" of every row of the shown menu, in order.
    QStringList rowTitles() const;
    // Taps the header's apply button like a user, as opposed to calling page()->apply() directly.
    void apply() { SettingsRig::tap(page()->header->applyButton); }
    // A typed value the menu refused: the row's own message, the value shown
    // before, no apply mark and nothing sent.
    void checkRefused(int rowId, const QString& before);

    SettingsRig m_rig;
};

void TestSettingsAes67::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Replaces the device's option flags with OptRavenna alone.
    TComDevice::instance()->options = TComDevice::OptRavenna;
}

void TestSettingsAes67::cleanup()
{
    m_rig.stop();
    // The controller is a singleton, so its state and vendor name are cleared for the next test.
    C::instance()->reset();
    C::instance()->manufacturer.clear();
}

bool TestSettingsAes67::startModule(const char* manufacturer, int interfaces)
{
    // Seeds the fake before start(), so the start-up read sees this vendor and interface count.
    m_rig.fake().setParam("audio", "", "rav_manufacturer", manufacturer);
    m_rig.fake().setParam("audio", "", "rav_if_count", std::to_string(interfaces));
    return C::instance()->start({"rav_manufacturer", "rav_hardware_name", "rav_if_count",
                                 "rav_device_name", "rav_hardware_rev"});
}

bool TestSettingsAes67::open(QList<int> path)
{
    // The expected menu id is taken before the audio entry is prepended.
    const int menu = path.last();
    path.prepend(QSelvaneSettingsPage::EntryAudio);
    if (!page()->openPath(path))
        return false;
    // Drops the reads made while navigating, so a test sees only requests caused after this point.
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == menu;
}

void TestSettingsAes67::checkRefused(int rowId, const QString& before)
{
    // The refusal message names the row by its own title, in parentheses after "Invalid value".
    const QString title = m_rig.row(rowId)->titleLabel->text();
    QCOMPARE(SettingsRig::messageText(), QString("Invalid value\n(%1)").arg(title));
    QCOMPARE(m_rig.valueText(rowId), before);
    QVERIFY(!page()->header->modified());
    QVERIFY(m_rig.fake().requests().empty());
}

QStringList TestSettingsAes67::rowTitles() const
{
    QStringList titles;
    // findChildren also returns rows belonging to other pages, so only rows whose page is the
    // shown one are kept; section headings carry id -1.
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>()) {
        if (row->page == page()->currentPage())
            titles << QStringLiteral("%1 %2").arg(row->id).arg(row->titleLabel->text());
    }
    return titles;
}

void TestSettingsAes67::moduleRows_data()
{
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<int>("interfaces");
    QTest::addColumn<QStringList>("rows");

    const QStringList head{"120 Device Name", "121 Sampling Frequency", "122 Sample Resolution"};
    const QStringList status{"-1 Status",     "162 Sync State", "161 Link State",
                             "163 PTP State", "-1 Information", "164 Manufacturer",
                             "165 Model"};
    // Rows depend on vendor and interface count: only the first vendor with two interfaces gets
    // networking mode, a second interface and the maintenance revision. The second vendor gets
    // firmware version but no PTP domain or streams.
    QTest::newRow("Merging, two interfaces")
        << "Merging Technologies" << 2
        << head + QStringList{"123 PTP Domain Number",
                              "124 Networking Mode",
                              "125 IP Addressing (Interface 1)",
                              "126 IP Addressing (Interface 2)",
                              "133 Input Streams",
                              "146 Output Stream"} +
               status +
               QStringList{"168 Software Revision", "169 Maintenance Mode Revision",
                           "167 Hardware Revision"};
    QTest::newRow("Audinate, one interface")
        << "Audinate Pty" << 1
        << head + QStringList{"125 IP Addressing"} + status +
               QStringList{"166 Firmware Version", "168 Software Revision",
                           "167 Hardware Revision"};
    QTest::newRow("another maker")
        << "ACME" << 1
        << head +
               QStringList{"123 PTP Domain Number", "125 IP Addressing", "133 Input Streams",
                           "146 Output Stream"} +
               status + QStringList{"168 Software Revision", "167 Hardware Revision"};
    // A vendor name in lower case with one interface gets the same rows as an unknown vendor.
    QTest::newRow("maker's name in other case")
        << "merging" << 1
        << head +
               QStringList{"123 PTP Domain Number", "125 IP Addressing", "133 Input Streams",
                           "146 Output Stream"} +
               status + QStringList{"168 Software Revision", "167 Hardware Revision"};
}

void TestSettingsAes67::moduleRows()
{
    QFETCH(QString, manufacturer);
    QFETCH(int, interfaces);
    QFETCH(QStringList, rows);
    QVERIFY(startModule(manufacturer.toLatin1().constData(), interfaces));
    QVERIFY(open({119}));

    QCOMPARE(rowTitles(), rows);
    QVERIFY(page()->header->refreshVisible());
    // Settings at the margin, status and information indented.
    QCOMPARE(m_rig.row(121)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    QCOMPARE(m_rig.row(164)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
    // Status and information rows are read-only.
    for (int id : {161, 162, 163, 164, 165, 167, 168})
        QVERIFY(m_rig.row(id)->disabled());
    // Opening and reading the menu writes nothing.
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsAes67::moduleValues()
{
    m_rig.fake().setParam("audio", "", "rav_sample_rate", "44100");
    m_rig.fake().setParam("audio", "", "rav_dhcp", "zeroconf");
    // An empty address with "zeroconf" produces the "No Address [ ZeroConf ]" text.
    m_rig.fake().setParam("audio", "", "rav_ip_addr", "");
    QVERIFY(startModule());
    QVERIFY(open({119}));

    // The raw rate 44100 is shown as "44.1 kHz".
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(121)),
             (QStringList{"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz"}));
    QCOMPARE(m_rig.valueText(121), QString("44.1 kHz"));
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(122)), (QStringList{"16 bits", "24 bits"}));
    QCOMPARE(m_rig.valueText(122), QString("24 bits"));
    QCOMPARE(m_rig.valueText(120), QString("brindlemor-aes67"));
    QCOMPARE(m_rig.valueText(123), QString("0"));
    QCOMPARE(m_rig.valueText(124), QString("Switch (same network)"));
    QCOMPARE(m_rig.valueText(125), QString("No Address [ ZeroConf ]"));
    QCOMPARE(m_rig.valueText(126), QString("198.51.100.41 [ Static ]"));
    QCOMPARE(m_rig.valueText(133), QString("Stream 1 [ Receiving ]\n"
                                           "Stream 2 [ Receiving ]\n"
                                           "Stream 3 [ Receiving / Receiving (Warning) ]\n"
                                           "Stream 4 [ Disabled ]\n"
                                           "Stream 5 [ Disabled ]\n"
                                           "Stream 6 [ Disabled ]\n"
                                           "Stream 7 [ Disabled ]\n"
                                           "Stream 8 [ Disabled ]"));
    QCOMPARE(m_rig.valueText(146), QString("brindlemor-out [ Transmitting ]"));
    QCOMPARE(m_rig.valueText(162), QString("Locked"));
    QCOMPARE(m_rig.valueText(161), QString("Active / Disconnected"));
    QCOMPARE(m_rig.valueText(163), QString("Slave / Disabled"));
    QCOMPARE(m_rig.valueText(164), QString("Merging Technologies"));
    QCOMPARE(m_rig.valueText(165), QString("RAV-IO OEM Board"));
    QCOMPARE(m_rig.valueText(168), QString("1.4.2"));
    QCOMPARE(m_rig.valueText(169), QString("1.0.7"));
    QCOMPARE(m_rig.valueText(167), QString("C"));

    // A rate that the device no longer offers is shown, and not taken for
    // a choice; the refresh reads the module again.
    m_rig.fake().setParam("audio", "", "rav_sample_rate", "32000");
    m_rig.fake().setParam("audio", "", "rav_lock_state", "locking");
    SettingsRig::tap(page()->header->refreshButton);
    QCOMPARE(m_rig.valueText(121), QString("32 kHz"));
    QCOMPARE(m_rig.row(121)->currentChoice(), -1);
    QCOMPARE(m_rig.valueText(162), QString("Locking"));
}

void TestSettingsAes67::moduleReads_data()
{
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<int>("interfaces");
    QTest::addColumn<QString>("keys");

    // The eight input-slot status keys, with a trailing blank so the strings can be concatenated.
    const QString status = QStringLiteral("rav_status_in0 rav_status_in1 rav_status_in2 "
                                          "rav_status_in3 rav_status_in4 rav_status_in5 "
                                          "rav_status_in6 rav_status_in7 ");
    // Keys of the second interface (suffix 1) come last and only with two interfaces. The
    // maintenance and firmware revisions are read only for vendors whose menus show them.
    QTest::newRow("Merging, two interfaces")
        << "Merging Technologies" << 2
        << "rav_device_name rav_sample_rate rav_resolution rav_ptp_domain rav_net_mode "
           "rav_dhcp rav_ip_addr " +
               status +
               "rav_name_ou rav_mode_ou rav_lock_state rav_rescueos_rev rav_link_state "
               "rav_ptp_state rav_firmware_rev rav_dhcp1 rav_ip_addr1 rav_link_state1 "
               "rav_ptp_state1";
    QTest::newRow("Audinate") << "Audinate" << 1
                              << "rav_device_name rav_sample_rate rav_resolution rav_dhcp "
                                 "rav_ip_addr rav_lock_state rav_firmware_ver rav_link_state "
                                 "rav_ptp_state rav_firmware_rev";
    QTest::newRow("ArchWave")
        << "ArchWave AG" << 1
        << "rav_device_name rav_sample_rate rav_resolution rav_ptp_domain rav_dhcp rav_ip_addr " +
               status + "rav_name_ou rav_mode_ou rav_lock_state rav_link_state rav_ptp_state";
}

void TestSettingsAes67::moduleReads()
{
    QFETCH(QString, manufacturer);
    QFETCH(int, interfaces);
    QFETCH(QString, keys);
    QVERIFY(startModule(manufacturer.toLatin1().constData(), interfaces));
    QVERIFY(open({119}));

    SettingsRig::tap(page()->header->refreshButton);
    // A single list entry: the refresh makes exactly one read holding all these keys in this
    // order.
    QCOMPARE(reads(m_rig.fake()), QStringList{keys});
}

void TestSettingsAes67::moduleLocks()
{
    // Expert: the name is the administrator's.
    QVERIFY(startModule());
    QSelvane::accessLevel = QSelvane::ExpertLevel;
    QVERIFY(open({119}));
    QVERIFY(m_rig.row(120)->disabled());
    for (int id : {121, 122, 123, 124, 125, 126, 133, 146})
        QVERIFY2(!m_rig.row(id)->disabled(), qPrintable(QString::number(id)));

    // Not started (the module was reset meanwhile): nothing is asked and
    // nothing can be changed, in this menu and in those below it.
    page()->back();
    // Resets the controller after the menu was built, so the menus below find it not started.
    C::instance()->reset();
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    QVERIFY(open({119}));
    for (int id : {120, 121, 122, 123, 125, 133, 146})
        QVERIFY2(m_rig.row(id)->disabled(), qPrintable(QString::number(id)));
    // In these submenus every row is locked except titles.
    for (const QList<int>& path : {QList<int>{119, 125}, QList<int>{119, 146}}) {
        QVERIFY(open(path));
        for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>())
            QVERIFY2(row->disabled() || row->kind == QSelvaneMenuItem::Title,
                     qPrintable(QString::number(row->id)));
    }
    QVERIFY(open({119, 133, 134}));
    QVERIFY(m_rig.row(142)->disabled());
    QVERIFY(m_rig.row(143)->disabled());
    // Since open() clears the log after each navigation, these two checks cover only what happens
    // after the last menu opened.
    QVERIFY(reads(m_rig.fake()).isEmpty());
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsAes67::moduleEdits_data()
{
    QTest::addColumn<int>("rowId");
    // For Choice rows the input is the choice id converted with toInt(); for other rows it is the
    // typed text.
    QTest::addColumn<QString>("input"); // typed text, or a choice id
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    QTest::newRow("device name") << 120 << "Studio Ä"
                                 << "" << QStringList{"PARAM rav_device_name=Studio Ä target=audio"}
                                 << "Studio Ä"
                                 << "";
    QTest::newRow("device name refused")
        << 120 << "Studio"
        << "105-invalid value" << QStringList{"PARAM rav_device_name=Studio target=audio"}
        << "brindlemor-aes67" << kFailed;
    // A cleared name, like the non-numeric or signed PTP domain, sends nothing and gets the
    // failure message.
    QTest::newRow("device name cleared") << 120 << ""
                                         << "" << QStringList{} << "brindlemor-aes67" << kFailed;
    QTest::newRow("sampling frequency")
        << 121 << "96000"
        << "" << QStringList{"PARAM rav_sample_rate=96000 target=audio"} << "96 kHz"
        << "";
    QTest::newRow("sampling frequency refused")
        << 121 << "44100"
        << "105-invalid value" << QStringList{"PARAM rav_sample_rate=44100 target=audio"}
        << "48 kHz" << kFailed;
    QTest::newRow("sample resolution")
        << 122 << "16"
        << "" << QStringList{"PARAM rav_resolution=16 target=audio"} << "16 bits"
        << "";
    QTest::newRow("PTP domain") << 123 << "5"
                                << "" << QStringList{"PARAM rav_ptp_domain=5 target=audio"} << "5"
                                << "";
    QTest::newRow("PTP domain not a number") << 123 << "5a"
                                             << "" << QStringList{} << "0" << kFailed;
    QTest::newRow("PTP domain signed") << 123 << "-1"
                                       << "" << QStringList{} << "0" << kFailed;
    // Choice id 1 is written as "redund" and brings the power-cycle notice instead of an empty
    // popup.
    QTest::newRow("networking mode") << 124 << "1"
                                     << "" << QStringList{"PARAM rav_net_mode=redund target=audio"}
                                     << "Redundancy (separate networks)" << kPowerCycle;
    QTest::newRow("networking mode refused")
        << 124 << "1"
        << "105-invalid value" << QStringList{"PARAM rav_net_mode=redund target=audio"}
        << "Switch (same network)" << kFailed;
}

void TestSettingsAes67::moduleEdits()
{
    QFETCH(int, rowId);
    QFETCH(QString, input);
    QFETCH(QString, refusal);
    QFETCH(QStringList, requests);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QVERIFY(startModule());
    QVERIFY(open({119}));
    // Pulls the key out of the expected write, e.g. "PARAM rav_sample_rate=96000 target=audio"
    // gives field 1 "rav_sample_rate=96000", then "rav_sample_rate".
    const QString key =
        requests.isEmpty() ? QString() : requests.first().section(' ', 1, 1).section('=', 0, 0);
    if (!refusal.isEmpty())
        m_rig.fake().on("PARAM", "", key.toStdString()).times(1).fail(refusal.toStdString());

    QSelvaneMenuItem* row = m_rig.row(rowId);
    if (row->kind == QSelvaneMenuItem::Choice)
        QVERIFY(m_rig.choose(row, input.toInt()));
    else
        QVERIFY(m_rig.type(row, input));

    QCOMPARE(writes(m_rig.fake()), requests);
    // After a refusal the row shows the device's value again, e.g. 44100 refused leaves "48 kHz".
    QCOMPARE(m_rig.valueText(rowId), shown);
    if (message.isEmpty())
        QCOMPARE(PopupHelper::openPopup(), nullptr);
    else
        QCOMPARE(SettingsRig::messageText(), message);
    // Immediate: the header's mark is never set here.
    QVERIFY(!page()->header->modified());
    if (rowId == 120)
        QCOMPARE(C::instance()->deviceName, toStdString(shown));
    // The name went out as UTF-8.
    if (rowId == 120 && message.isEmpty())
        QCOMPARE(m_rig.fake().param("audio", "", "rav_device_name"),
                 std::string("Studio \xC3\x84"));
}

void TestSettingsAes67::interfaceApply_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("toggleDhcp");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("request");

    // Interface 1 starts with DHCP on. Switching it off with a typed address sends both keys in
    // one request, DHCP first; interface 2 uses keys with suffix 1.
    QTest::newRow("interface 1: static address")
        << 125 << true << "192.0.2.77"
        << "PARAM rav_dhcp=off rav_ip_addr=192.0.2.77 target=audio";
    QTest::newRow("interface 1: static, address kept") << 125 << true << ""
                                                       << "PARAM rav_dhcp=off target=audio";
    QTest::newRow("interface 2: DHCP on") << 126 << true << ""
                                          << "PARAM rav_dhcp1=on target=audio";
    QTest::newRow("interface 2: address") << 126 << false << "198.51.100.9"
                                          << "PARAM rav_ip_addr1=198.51.100.9 target=audio";
}

void TestSettingsAes67::interfaceApply()
{
    QFETCH(int, menu);
    QFETCH(bool, toggleDhcp);
    QFETCH(QString, address);
    QFETCH(QString, request);
    QVERIFY(startModule());
    QVERIFY(open({119, menu}));
    QCOMPARE(rowTitles(), (QStringList{"127 DHCP", "128 IP Address", "129 Subnet Mask",
                                       "130 Default Gateway", "131 MAC Address"}));
    QVERIFY(m_rig.row(131)->disabled());
    // In the fake's defaults only interface 1 (menu 125) has DHCP on.
    const bool dhcp = menu == 125;
    QCOMPARE(m_rig.row(127)->switchButton->isChecked(), dhcp);
    // The address row is locked while DHCP is on, and unlocks when it is switched off.
    QCOMPARE(m_rig.row(128)->disabled(), dhcp);
    QVERIFY(!page()->header->refreshVisible());

    if (toggleDhcp) {
        SettingsRig::tap(m_rig.row(127)->switchButton);
        QCOMPARE(m_rig.row(128)->disabled(), !dhcp);
        QVERIFY(page()->header->modified());
    }
    if (!address.isEmpty())
        QVERIFY(m_rig.type(m_rig.row(128), address));
    QVERIFY(page()->header->modified());
    // Interface menus hold edits until apply, unlike the module menu's immediate writes.
    QVERIFY(m_rig.fake().requests().empty());

    apply();

    QCOMPARE(SettingsRig::messageText(), kPowerCycle);
    QCOMPARE(writes(m_rig.fake()), QStringList{request});
    QVERIFY(!page()->header->modified());
    // Menu 125 maps to interface 0 and 126 to interface 1.
    const int n = menu - 125;
    // DHCP is on afterwards exactly when the start state and the toggle differ, e.g. interface 1
    // toggled: true != true gives off.
    QCOMPARE(C::instance()->interfaces[n].dhcp != C::DhcpOff, dhcp != toggleDhcp);
    if (!address.isEmpty())
        QCOMPARE(C::instance()->interfaces[n].ipAddr, address.toStdString());
}

void TestSettingsAes67::interfaceNothingChanged()
{
    // "zeroconf" counts as on.
    m_rig.fake().setParam("audio", "", "rav_dhcp", "zeroconf");
    QVERIFY(startModule());
    QVERIFY(open({119, 125}));
    QVERIFY(m_rig.row(127)->switchButton->isChecked());
    QVERIFY(m_rig.row(128)->disabled());
    SettingsRig::tap(m_rig.row(127)->switchButton);
    // Switching back to the start state clears the modified mark, so apply sends nothing and shows
    // nothing.
    SettingsRig::tap(m_rig.row(127)->switchButton);
    QVERIFY(!page()->header->modified());
    page()->apply();
    QVERIFY(m_rig.fake().requests().empty());
    QCOMPARE(PopupHelper::openPopup(), nullptr);
    // "zeroconf" is kept as it was, not turned into plain on.
    QCOMPARE(C::instance()->interfaces[0].dhcp, int(C::DhcpZeroconf));
}

void TestSettingsAes67::interfaceTypedValues_data()
{
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Interface 2 has DHCP off, so its address row can be typed into. Empty address and mask are
    // refused, while an empty gateway is accepted.
    QTest::newRow("address out of range") << 128 << "198.51.100.300" << false;
    QTest::newRow("address with three parts") << 128 << "198.51.100" << false;
    QTest::newRow("address with letters") << 128 << "198.51.100.x" << false;
    QTest::newRow("address empty") << 128 << "" << false;
    QTest::newRow("mask empty") << 129 << "" << false;
    QTest::newRow("mask") << 129 << "255.255.0.0" << true;
    QTest::newRow("gateway empty") << 130 << "" << true;
    QTest::newRow("gateway with a port") << 130 << "198.51.100.1:80" << false;
}

void TestSettingsAes67::interfaceTypedValues()
{
    QFETCH(int, rowId);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Gives interface 2 a gateway so "before" has a value to be kept.
    m_rig.fake().setParam("audio", "", "rav_gateway1", "198.51.100.1");
    QVERIFY(startModule());
    QVERIFY(open({119, 126}));
    const QString before = m_rig.valueText(rowId);

    QVERIFY(m_rig.type(m_rig.row(rowId), text));

    if (accepted) {
        QCOMPARE(m_rig.valueText(rowId), text);
        QVERIFY(page()->header->modified());
        apply();
        QCOMPARE(SettingsRig::messageText(), kPowerCycle);
        // An accepted value is sent as one request.
        QCOMPARE(writes(m_rig.fake()).size(), 1);
    } else {
        checkRefused(rowId, before);
    }
}

void TestSettingsAes67::interfaceApplyFailure()
{
    QVERIFY(startModule());
    QVERIFY(open({119, 126}));
    // The fake refuses only the mask key, inside a write that also carries the address.
    m_rig.fake().refuseKey("audio", "", "rav_subnet1", "105-invalid value");
    QVERIFY(m_rig.type(m_rig.row(128), "198.51.100.9"));
    QVERIFY(m_rig.type(m_rig.row(129), "255.255.0.0"));

    apply();

    QCOMPARE(SettingsRig::messageText(), kFailed);
    QCOMPARE(writes(m_rig.fake()),
             QStringList{"PARAM rav_ip_addr1=198.51.100.9 rav_subnet1=255.255.0.0 target=audio"});
    QVERIFY(page()->header->modified());
    // The module controller holds what the device holds: the address it
    // took, the mask it kept.
    QCOMPARE(C::instance()->interfaces[1].ipAddr, std::string("198.51.100.9"));
    QCOMPARE(C::instance()->interfaces[1].subnet, std::string("255.255.255.0"));
    // After the failure the controller re-reads just the two keys it wrote, so it takes the
    // device's address and keeps the old mask.
    QCOMPARE(reads(m_rig.fake()).last(), QString("rav_ip_addr1 rav_subnet1"));
    // The edits stay in the rows for another try.
    QCOMPARE(m_rig.valueText(129), QString("255.255.0.0"));
}

void TestSettingsAes67::inputStreamList()
{
    m_rig.fake().setParam("audio", "", "rav_delay_in", "480");
    m_rig.fake().setParam("audio", "", "rav_delay_max_in", "4800");
    QVERIFY(startModule());
    QVERIFY(open({119, 133}));

    // Rows 134..141 are slots 1..8. Slot channels are 0-based and shown plus one, e.g. channel 0
    // shows as "Channel 1".
    QCOMPARE(m_rig.valueText(134), QString("Studio A [ Channel 1 ]"));
    QCOMPARE(m_rig.valueText(135), QString("Studio A [ Channel 2 ]"));
    QCOMPARE(m_rig.valueText(136), QString("OB Van 2 [ Channel 5 ]"));
    QCOMPARE(m_rig.valueText(137), QString("None"));
    QCOMPARE(m_rig.row(141)->titleLabel->text(), QString("Input Stream 8"));
    // The delay row's title carries the device's maximum.
    QCOMPARE(m_rig.row(145)->titleLabel->text(), QString("Receiver Delay (1..4800 samples)"));
    QCOMPARE(m_rig.valueText(145), QString("480"));
    QVERIFY(m_rig.row(145)->disabled());

    m_rig.fake().setParam("audio", "", "rav_delay_in", "0");
    // Channel 1 of stream 310, shown as "Channel 2".
    m_rig.fake().setParam("audio", "", "rav_stream_in3", "310/1/Newsroom");
    QVERIFY(open({119, 133, 137}));
    // Opening a slot and going back reads the list again; a delay of 0 shows as "Automatic".
    page()->back();
    QCOMPARE(m_rig.valueText(137), QString("Newsroom [ Channel 2 ]"));
    QCOMPARE(m_rig.valueText(145), QString("Automatic"));
}

void TestSettingsAes67::inputStreamChoice()
{
    QVERIFY(startModule());
    // Row 137 is slot index 3 (137 - 134), written as rav_stream_in3.
    QVERIFY(open({119, 133, 137}));
    QCOMPARE(rowTitles(), (QStringList{"142 Stream ID", "143 Channel", "144 Mode"}));
    // Streams sharing a name are told apart by their id; unique names stand alone.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(142)),
             (QStringList{"Studio A", "OB Van 2", "Newsroom [ ID 310 ]", "Newsroom [ ID 311 ]"}));
    // An empty slot is shown as it is, and is no choice.
    QCOMPARE(m_rig.valueText(142), QString("None"));
    QCOMPARE(m_rig.row(142)->currentChoice(), -1);
    QCOMPARE(m_rig.valueText(143), QString());
    QCOMPARE(m_rig.valueText(144), QString("Multicast"));
    QVERIFY(m_rig.row(144)->disabled());
    QVERIFY(!page()->header->modified());

    // Chosen by stream id. The channel row then offers that stream's 8 channels and defaults to
    // "1".
    QVERIFY(m_rig.choose(m_rig.row(142), 205));
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(143)),
             (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    QCOMPARE(m_rig.valueText(143), QString("1"));
    QVERIFY(page()->header->modified());
    // Choice 5 shows "6" and is written as channel 5, giving id/channel/name.
    QVERIFY(m_rig.choose(m_rig.row(143), 5));
    QCOMPARE(m_rig.valueText(143), QString("6"));
    QVERIFY(writes(m_rig.fake()).isEmpty());

    apply();

    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM rav_stream_in3=205/5/OB Van 2 target=audio"});
    QVERIFY(!page()->header->modified());
    QCOMPARE(C::instance()->streamsIn[3].id, 205);
    QCOMPARE(C::instance()->streamsIn[3].channel, 5);
    QVERIFY(!page()->header->refreshVisible());

    // The list shows the slot the device now holds.
    page()->back();
    QCOMPARE(m_rig.valueText(137), QString("OB Van 2 [ Channel 6 ]"));
}

void TestSettingsAes67::inputStreamSameName()
{
    QVERIFY(startModule());
    // Row 138 is slot index 4.
    QVERIFY(open({119, 133, 138}));

    // The second of two streams with one name.
    QVERIFY(m_rig.choose(m_rig.row(142), 311));
    QCOMPARE(m_rig.valueText(142), QString("Newsroom [ ID 311 ]"));
    QVERIFY(m_rig.choose(m_rig.row(143), 1));
    apply();

    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM rav_stream_in4=311/1/Newsroom target=audio"});
    QCOMPARE(C::instance()->streamsIn[4].id, 311);

    // Opened again, the slot shows the stream it holds, not its namesake.
    page()->back();
    QVERIFY(open({119, 133, 138}));
    QCOMPARE(m_rig.valueText(142), QString("Newsroom [ ID 311 ]"));
    // The write sent channel 1, so the reopened slot shows "2" and is chosen by id, not by name.
    QCOMPARE(m_rig.valueText(143), QString("2"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsAes67::inputStreamFailure()
{
    QVERIFY(startModule());
    QVERIFY(open({119, 133, 134}));
    QCOMPARE(m_rig.valueText(142), QString("Studio A"));
    // The only shown edit is the channel, yet the write repeats the slot's stream id and name.
    m_rig.fake().on("PARAM", "", "rav_stream_in0").times(1).fail("105-invalid value");
    QVERIFY(m_rig.choose(m_rig.row(143), 1));

    apply();

    QCOMPARE(SettingsRig::messageText(), kFailed);
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM rav_stream_in0=101/1/Studio A target=audio"});
    QVERIFY(page()->header->modified());
    // The slot is the device's again, read back.
    QCOMPARE(C::instance()->streamsIn[0].channel, 0);
    QCOMPARE(C::instance()->streamsIn[0].status, int(C::StreamReceiving));
    // After the failure the controller re-reads that slot and its status, so channel and status
    // are the device's again.
    QCOMPARE(reads(m_rig.fake()).last(), QString("rav_stream_in0 rav_status_in0"));
}

void TestSettingsAes67::inputStreamNeedsRefresh()
{
    // A stream whose channels the list does not give yet.
    m_rig.fake().setParam("audio", "", "rav_stream_in", "101/2/Studio A,412/0/Remote");
    QVERIFY(startModule());
    QVERIFY(open({119, 133, 139}));
    QVERIFY(m_rig.choose(m_rig.row(142), 412));
    QCOMPARE(m_rig.row(143)->choices().size(), 0);

    apply();

    // A stream without channels can still be written, with channel 0.
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM rav_stream_in5=412/0/Remote target=audio"});
    QCOMPARE(m_rig.valueText(143), QString("Press refresh before selecting a channel"));
    QCOMPARE(m_rig.valueColour(143), QColor(Qt::red));
    // The red prompt comes with the header's refresh button, which reloads the list.
    QVERIFY(page()->header->refreshVisible());

    // The device now tells the channels.
    m_rig.fake().setParam("audio", "", "rav_stream_in", "101/2/Studio A,412/4/Remote");
    SettingsRig::tap(page()->header->refreshButton);
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(143)), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(m_rig.valueText(143), QString("1"));
    QCOMPARE(m_rig.valueColour(143), QColor(0, 162, 232));
    QVERIFY(!page()->header->refreshVisible());
}

// A stream's channel count sizes the channel row: up to the most a stream
// carries it is offered with that many channels, beyond it not at all.
void TestSettingsAes67::inputStreamChannelBound_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("offered");

    QTest::newRow("at the bound") << 64 << true;
    QTest::newRow("just above the bound") << 65 << false;
}

void TestSettingsAes67::inputStreamChannelBound()
{
    QFETCH(int, count);
    QFETCH(bool, offered);
    m_rig.fake().setParam("audio", "", "rav_stream_in",
                          "101/2/Studio A,412/" + std::to_string(count) + "/Remote");
    // The warning is expected before the module starts, since it may come from the start-up read
    // or from opening the menu.
    if (!offered)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 64 channels"));
    QVERIFY(startModule());
    QVERIFY(open({119, 133, 139}));

    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(142)),
             offered ? QStringList({"Studio A", "Remote"}) : QStringList{"Studio A"});
    if (!offered)
        return;
    // At the bound the channel row lists 1..64.
    QVERIFY(m_rig.choose(m_rig.row(142), 412));
    const QStringList channels = SettingsRig::choiceTexts(m_rig.row(143));
    QCOMPARE(channels.size(), count);
    QCOMPARE(channels.last(), QString::number(count));
}

void TestSettingsAes67::outputStream()
{
    QVERIFY(startModule());
    QVERIFY(open({119, 146}));
    QCOMPARE(m_rig.valueText(147), QString("brindlemor-out"));
    QCOMPARE(m_rig.valueText(148), QString("Active"));
    QCOMPARE(m_rig.valueText(149), QString("Interface 1"));
    QCOMPARE(m_rig.valueText(152), QString("239.69.41.1"));
    QCOMPARE(m_rig.valueText(153), QString("5004"));
    QCOMPARE(m_rig.valueText(158), QString("2"));
    QCOMPARE(m_rig.valueText(159), QString("1.000 ms"));
    QVERIFY(m_rig.row(158)->disabled());
    QVERIFY(m_rig.row(159)->disabled());
    // One interface carries it: no headings, interface 2 hidden.
    for (int id : {150, 154, 155, 156, 157})
        QVERIFY(m_rig.row(id)->isHidden());
    QCOMPARE(m_rig.row(151)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));

    // Choice 2 puts the stream on interface 2. Together with the port, apply sends one request,
    // port first.
    QVERIFY(m_rig.choose(m_rig.row(149), 2));
    QVERIFY(m_rig.type(m_rig.row(153), "5006"));
    QVERIFY(page()->header->modified());
    apply();

    // "Applying changes..." goes by itself: no result message follows.
    QVERIFY(PopupHelper::waitForNoPopup(3000));
    QCOMPARE(writes(m_rig.fake()),
             QStringList{"PARAM rav_mc_port_ou=5006 rav_netif_ou=2 target=audio"});
    QVERIFY(!page()->header->modified());
    // Both interfaces: the headings, interface 2, interface 1 indented.
    for (int id : {150, 154, 155, 156, 157})
        QVERIFY(!m_rig.row(id)->isHidden());
    // Once both interfaces carry the stream, the headings and interface 2 rows appear and
    // interface 1 rows move to the 60 indent.
    QCOMPARE(m_rig.row(151)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
    QCOMPARE(m_rig.valueText(156), QString("239.69.41.2"));
    // Auto configured: its address and port cannot be typed.
    QVERIFY(m_rig.row(156)->disabled());

    // Auto configuration takes the address out of the write.
    m_rig.fake().clearRequests();
    // The address typed on row 152 is left out of the write once row 151 switches auto
    // configuration on.
    QVERIFY(m_rig.type(m_rig.row(152), "239.69.41.9"));
    SettingsRig::tap(m_rig.row(151)->switchButton);
    QVERIFY(m_rig.row(152)->disabled());
    apply();
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM rav_autoconf_ou=on target=audio"});
}

void TestSettingsAes67::outputStreamTypedValues_data()
{
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("text");

    // An octet of 256, a port of 0 or 65536, and text containing a letter are all refused without
    // sending anything.
    QTest::newRow("address out of range") << 152 << "239.69.41.256";
    QTest::newRow("address word") << 152 << "multicast";
    QTest::newRow("port 0") << 153 << "0";
    QTest::newRow("port too large") << 153 << "65536";
    QTest::newRow("port not a number") << 153 << "50O4";
}

void TestSettingsAes67::outputStreamTypedValues()
{
    QFETCH(int, rowId);
    QFETCH(QString, text);
    QVERIFY(startModule());
    QVERIFY(open({119, 146}));
    const QString before = m_rig.valueText(rowId);

    QVERIFY(m_rig.type(m_rig.row(rowId), text));
    checkRefused(rowId, before);
}

void TestSettingsAes67::outputStreamFailure()
{
    QVERIFY(startModule());
    QVERIFY(open({119, 146}));
    // The fake rejects only the mode key, while the name in the same request is taken.
    m_rig.fake().refuseKey("audio", "", "rav_mode_ou", "105-invalid value");
    QVERIFY(m_rig.type(m_rig.row(147), "ob-out"));
    // Switches the output from active to off, sent as rav_mode_ou=off.
    SettingsRig::tap(m_rig.row(148)->switchButton);

    apply();

    QCOMPARE(SettingsRig::messageText(), kFailed);
    QCOMPARE(writes(m_rig.fake()),
             QStringList{"PARAM rav_mode_ou=off rav_name_ou=ob-out target=audio"});
    QVERIFY(page()->header->modified());
    // What the device took and what it kept, read back.
    QCOMPARE(C::instance()->nameOu, std::string("ob-out"));
    // The device kept the stream on, so the controller shows it on after reading back.
    QVERIFY(C::instance()->modeOu);
    // Back in menu 119 the summary is the device's.
    page()->back();
    QCOMPARE(m_rig.valueText(146), QString("ob-out [ Transmitting ]"));
}

QTEST_MAIN(TestSettingsAes67)
#include "tst_settingsaes67.moc"
