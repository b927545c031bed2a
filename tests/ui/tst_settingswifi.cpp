// The settings page's Wi-Fi menus against the demo device over loopback: the
// rows and locks the interface's state gives, the switches' locks while
// editing and after apply, picking a network from the list, the security
// choices and the keys they write, typed values refused before anything is
// sent, a refused write, and the passphrase as a password row.

#include "QPwdLabel.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "SettingsRig.h"

#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

namespace {

using RequestText::writes;

// "PARAM <keys> network=wifi.0 target=network", the keys in wire order.
QString wifiWrite(const QString& before, const QString& after = QString())
{
    // Builds the request text that writes() should report. For example,
    // wifiWrite("data_connection=off", "scan=off") gives "PARAM data_connection=off network=wifi.0
    // scan=off target=network". Every caller puts keys that sort before "network" in before and
    // the rest in after, so the keys end up in alphabetical order.
    QString text = QStringLiteral("PARAM ");
    // An empty before adds nothing, so "PARAM " runs straight into "network=wifi.0" with no double
    // space.
    if (!before.isEmpty())
        text += before + ' ';
    text += QStringLiteral("network=wifi.0");
    if (!after.isEmpty())
        text += ' ' + after;
    return text + QStringLiteral(" target=network");
}

} // namespace

// Data-driven Qt Test case. Each test function, and each data row, starts on a freshly started rig
// and a fake device whose Wi-Fi interface is not connected.
class TestSettingsWifi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void switchLocks();
    void scanAndConnectionOffTogether();
    void pickNetwork_data();
    void pickNetwork();
    void securityChoices_data();
    void securityChoices();
    void typedValuesChecked_data();
    void typedValuesChecked();
    void applyFailureKeepsTheEdits();
    void jitterBufferWithSecurity_data();
    void jitterBufferWithSecurity();
    void passphraseIsPasswordRow();

private:
    // The page is owned by the rig and replaced on every start.
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }
    void setWifi(const std::string& key, const std::string& value)
    {
        fake().setParam("network", "wifi.0", key, value);
    }
    bool openWifi();
    // Scrolls a found row into view so a following tap lands on a visible widget. It returns null,
    // and skips the scroll, when the rig finds no row with that id.
    QSelvaneMenuItem* row(int id) const
    {
        QSelvaneMenuItem* found = m_rig.row(id);
        if (found)
            page()->currentPage()->ensureWidgetVisible(found, 0, 0);
        return found;
    }
    // Flips the row's switch by tapping its button, as a user would.
    void toggle(int id) { SettingsRig::tap(row(id)->switchButton); }

    SettingsRig m_rig;
};

// Qt Test calls this before every test function and every data row. A failed start stops the test
// with the rig's own error text.
void TestSettingsWifi::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Not connected: the network rows can be edited.
    setWifi("data_connection", "off");
}

void TestSettingsWifi::cleanup()
{
    // The flag lives on the device singleton, which outlives the rig. rows() and
    // jitterBufferWithSecurity() set it, so it goes back to false before the next case.
    TComDevice::instance()->aoip.jitterab = false;
    m_rig.stop();
}

// Opens Network, then the first Wi-Fi menu. It returns true only if that menu is the one shown.
bool TestSettingsWifi::openWifi()
{
    if (!page()->openPath({QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuWifi0}))
        return false;
    // Drops the reads made while opening, so later writes() checks see only what the test itself
    // sends.
    fake().clearRequests();
    return m_rig.shownMenu() == QSelvaneSettingsPage::MenuWifi0;
}

// scan and connection are the switch values on the device, and listed is the device's SSID list.
// unreadable makes the passphrase read fail, and adaptive picks which buffer row appears. Each
// expected text is row id, title and shown value, with "(locked)" on rows that cannot be edited.
void TestSettingsWifi::rows_data()
{
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<QStringList>("rows");

    const QString select = QStringLiteral("Select a Wi-Fi network from list");
    // While connected, the scan switch and the network rows are locked, and only the connection
    // switch is free.
    QTest::newRow("connected") << "on"
                               << "on"
                               << "Brindlemor-Field,OB-Van 3" << false << true
                               << QStringList{"59 Scan Active = Active (locked)",
                                              "60 Connection Active = Active",
                                              "61 Network List = " + select + " (locked)",
                                              "62 Name (SSID) = Brindlemor-Field (locked)",
                                              "63 Security = WPA2-PSK (locked)",
                                              "64 Passphrase = gale-force-9 (locked)",
                                              "66 AJB Policy = Standard"};
    QTest::newRow("scanning") << "on"
                              << "off"
                              << "Brindlemor-Field" << false << false
                              << QStringList{"59 Scan Active = Active",
                                             "60 Connection Active = Disabled",
                                             "61 Network List = " + select,
                                             "62 Name (SSID) = Brindlemor-Field",
                                             "63 Security = WPA2-PSK",
                                             "64 Passphrase = gale-force-9",
                                             "65 Network Quality = Middle"};
    // With no scan and an empty list, the list row says so, and both it and the connection switch
    // are locked.
    QTest::newRow("not scanning, nothing in reach")
        << "off"
        << "off"
        << "" << false << false
        << QStringList{"59 Scan Active = Disabled",
                       "60 Connection Active = Disabled (locked)",
                       "61 Network List = No Wi-Fi network Found (locked)",
                       "62 Name (SSID) = Brindlemor-Field",
                       "63 Security = WPA2-PSK",
                       "64 Passphrase = gale-force-9",
                       "65 Network Quality = Middle"};
    // One failed read leaves every row locked and empty, and the scan shows Disabled although the
    // device says on.
    QTest::newRow("not opened") << "on"
                                << "off"
                                << "Brindlemor-Field" << true << true
                                << QStringList{"59 Scan Active = Disabled (locked)",
                                               "60 Connection Active = Disabled (locked)",
                                               "61 Network List = " + select + " (locked)",
                                               "62 Name (SSID) =  (locked)",
                                               "63 Security = None (locked)",
                                               "64 Passphrase =  (locked)",
                                               "66 AJB Policy = Unknown (locked)"};
}

void TestSettingsWifi::rows()
{
    QFETCH(QString, scan);
    QFETCH(QString, connection);
    QFETCH(QString, listed);
    QFETCH(bool, unreadable);
    QFETCH(bool, adaptive);
    QFETCH(QStringList, rows);
    // Device values are set before the menu opens, so the rows are built from them.
    setWifi("scan", scan.toStdString());
    setWifi("data_connection", connection.toStdString());
    fake().setParam("list", "wifi.0", "ssid", listed.toStdString());
    // adaptive decides whether row 66 (AJB Policy) or row 65 (Network Quality) is listed; the
    // expected lists never hold both.
    TComDevice::instance()->aoip.jitterab = adaptive;
    if (unreadable)
        fake().on("PARAM", "", "passphrase").errorReply(27);
    QVERIFY(page()->openPath({QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuWifi0}));

    // The whole list is compared, so an extra, missing or reordered row fails too.
    QCOMPARE(m_rig.rowTexts(), rows);
    // Opening and reading values alone must not count as an edit.
    QVERIFY(!page()->header->modified());
    // The list is asked for on opening, for this interface.
    const auto& requests = fake().requests();
    // The request whose lists are exactly {"ssid"} is the list query.
    const auto list = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
        return request.params.lists == std::vector<std::string>{"ssid"};
    });
    QVERIFY(list != requests.end());
    QCOMPARE(list->network, std::string("wifi.0"));
}

void TestSettingsWifi::switchLocks()
{
    setWifi("data_connection", "on");
    QVERIFY(openWifi());
    // The device is connected here, so the scan switch starts locked.
    QVERIFY(row(59)->disabled());

    // Disconnecting frees the scan at once; the network rows wait for the
    // device to have disconnected.
    toggle(60);
    QVERIFY(!row(59)->disabled());
    QVERIFY(page()->header->modified());
    for (int id : {61, 62, 63, 64})
        QVERIFY2(row(id)->disabled(), qPrintable(QString::number(id)));
    // Only the changed key is sent.
    page()->apply();
    QCOMPARE(writes(fake()), QStringList{wifiWrite("data_connection=off")});
    // The device now reports disconnected, so the network rows are freed.
    for (int id : {61, 62, 63, 64})
        QVERIFY2(!row(id)->disabled(), qPrintable(QString::number(id)));
    QVERIFY(!page()->header->modified());

    // Stopping the scan locks the connection; scanning again frees it.
    QVERIFY(PopupHelper::waitForNoPopup(3000));
    toggle(59);
    QVERIFY(row(60)->disabled());
    // Turning the scan off and on again gets back the stored value, so the header shows no edit.
    toggle(59);
    QVERIFY(!row(60)->disabled());
    QVERIFY(!page()->header->modified());
    // Connecting locks the scan, and after the write the network rows.
    toggle(60);
    QVERIFY(row(59)->disabled());
    page()->apply();
    // last() is used because the requests still hold the earlier data_connection=off write; they
    // are cleared only in openWifi().
    QCOMPARE(writes(fake()).last(), wifiWrite("data_connection=on"));
    for (int id : {61, 62, 63, 64})
        QVERIFY2(row(id)->disabled(), qPrintable(QString::number(id)));
}

void TestSettingsWifi::scanAndConnectionOffTogether()
{
    setWifi("data_connection", "on");
    QVERIFY(openWifi());
    // Connection off first, so the scan switch is free to be turned off.
    toggle(60);
    toggle(59);
    // The connection switch is locked now, and still written.
    QVERIFY(row(60)->disabled());
    page()->apply();
    // Both pending values go in one request: data_connection before network, scan after it.
    QCOMPARE(writes(fake()), QStringList{wifiWrite("data_connection=off", "scan=off")});
}

void TestSettingsWifi::pickNetwork_data()
{
    // choice is the position in the list popup. ssid is that entry's label, which must match the
    // fake's default list. An empty written means no request at all.
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("written");

    // Picking the configured network changes nothing and sends nothing.
    QTest::newRow("the configured one") << 0 << false << "Brindlemor-Field" << QString();
    // Picking another network sets security to Auto and clears the passphrase, so all three keys
    // are written.
    QTest::newRow("another one") << 1 << true << "OB-Van 3"
                                 << wifiWrite("authentication=auto", "passphrase= ssid=OB-Van 3");
    // The device's UTF-8 name is shown as text and written back as it came.
    const QString cafe = QString::fromUtf8("Caf\xC3\xA9 Central");
    QTest::newRow("a name beyond ASCII")
        << 2 << true << cafe << wifiWrite("authentication=auto", "passphrase= ssid=" + cafe);
}

void TestSettingsWifi::pickNetwork()
{
    QFETCH(int, choice);
    QFETCH(bool, changes);
    QFETCH(QString, ssid);
    QFETCH(QString, written);
    QVERIFY(openWifi());

    // Tapping the list row opens a selection popup with no visible title.
    m_rig.tapRow(row(61));
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QVERIFY(popup->titleLabel->isHidden());
    QCOMPARE(popup->findSelectable(choice)->label->text(), ssid);
    popup->setCurrent(popup->findSelectable(choice));
    QVERIFY(PopupHelper::closePopup(popup, 0));

    // The list row keeps its prompt; the picked name lands in the SSID row.
    QCOMPARE(m_rig.valueText(61), QString("Select a Wi-Fi network from list"));
    QCOMPARE(m_rig.valueText(62), ssid);
    QCOMPARE(m_rig.valueText(63), changes ? QString("Auto") : QString("WPA2-PSK"));
    QCOMPARE(m_rig.valueText(64), changes ? QString() : QString("gale-force-9"));
    QCOMPARE(page()->header->modified(), changes);
    page()->apply();
    QStringList expected;
    // With nothing expected, writes() must be empty rather than holding one empty string.
    if (!written.isEmpty())
        expected << written;
    QCOMPARE(writes(fake()), expected);
}

void TestSettingsWifi::securityChoices_data()
{
    // security is a position in the five choices. Position 4, WPA2-PSK, is already configured, so
    // it has no row here.
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("written");

    // None, WEP and WPA-PSK also write authentication_custom; Auto writes only authentication.
    QTest::newRow("None") << 0 << "" << wifiWrite("authentication=none authentication_custom=none");
    QTest::newRow("Auto") << 1 << "" << wifiWrite("authentication=auto");
    // The stored 12-character passphrase does not fit WEP, so a 10-character key is typed and
    // written.
    QTest::newRow("WEP") << 2 << "0a1B2c3D4e"
                         << wifiWrite("authentication=WEP authentication_custom=WEP",
                                      "passphrase=0a1B2c3D4e");
    // WPA-PSK keeps the stored passphrase, so no passphrase key is sent.
    QTest::newRow("WPA-PSK") << 3 << ""
                             << wifiWrite("authentication=WPA-PSK authentication_custom=WPA-PSK");
}

void TestSettingsWifi::securityChoices()
{
    QFETCH(int, security);
    QFETCH(QString, passphrase);
    QFETCH(QString, written);
    QVERIFY(openWifi());
    QStringList texts;
    for (const struct QSelvaneMenuItem::Choice& choice : row(63)->choices())
        texts << choice.text;
    // The choice texts must appear in this order, since choose() is given positions.
    QCOMPARE(texts, (QStringList{"None", "Auto", "WEP", "WPA-PSK", "WPA2-PSK"}));

    QVERIFY(m_rig.choose(row(63), security));
    if (!passphrase.isEmpty())
        QVERIFY(m_rig.type(row(64), passphrase));
    QVERIFY(page()->header->modified());
    page()->apply();
    QCOMPARE(writes(fake()), QStringList{written});
    // A successful apply clears the modified mark.
    QVERIFY(!page()->header->modified());
}

void TestSettingsWifi::typedValuesChecked_data()
{
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("security");
    QTest::addColumn<bool>("accepted");

    // Limits checked: SSID up to 32 bytes and not empty. WPA passphrase from 8 characters, with 64
    // allowed only as hex digits. WEP key: 13 accepted, 6 refused. An empty passphrase is allowed
    // with Auto, and anything is allowed with None.
    const int wpa2 = TComWifiController::WifiAuthWpa2Psk;
    const QString hex64(64, QLatin1Char('a'));
    QTest::newRow("SSID of 32 bytes") << 62 << QString(32, 'x') << wpa2 << true;
    QTest::newRow("SSID of 33 bytes") << 62 << QString(33, 'x') << wpa2 << false;
    // 17 characters, 33 bytes on the air.
    QTest::newRow("SSID of 33 UTF-8 bytes")
        << 62 << QString(16, QChar(0xE9)) + 'x' << wpa2 << false;
    QTest::newRow("empty SSID") << 62 << "" << wpa2 << false;
    QTest::newRow("WPA passphrase of 7") << 64 << "1234567" << wpa2 << false;
    QTest::newRow("WPA passphrase of 8") << 64 << "12345678" << wpa2 << true;
    QTest::newRow("WPA passphrase of 64 hex digits") << 64 << hex64 << wpa2 << true;
    QTest::newRow("WPA passphrase of 64 other") << 64 << QString(64, 'g') << wpa2 << false;
    QTest::newRow("WEP key of 6") << 64 << "abcdef" << int(TComWifiController::WifiAuthWep)
                                  << false;
    QTest::newRow("WEP key of 13")
        << 64 << "abcdefghijklm" << int(TComWifiController::WifiAuthWep) << true;
    QTest::newRow("no passphrase with Auto")
        << 64 << "" << int(TComWifiController::WifiAuthAuto) << true;
    QTest::newRow("no passphrase with WPA2") << 64 << "" << wpa2 << false;
    QTest::newRow("anything with None")
        << 64 << "x" << int(TComWifiController::WifiAuthNone) << true;
    // A security whose old passphrase does not fit it.
    QTest::newRow("WEP over a WPA passphrase")
        << 63 << "" << int(TComWifiController::WifiAuthWep) << false;
}

void TestSettingsWifi::typedValuesChecked()
{
    QFETCH(int, rowId);
    QFETCH(QString, typed);
    QFETCH(int, security);
    QFETCH(bool, accepted);
    QVERIFY(openWifi());
    // WPA2-PSK is already configured, and choosing it again would be no edit, so the choice is
    // skipped.
    if (security != TComWifiController::WifiAuthWpa2Psk)
        QVERIFY(m_rig.choose(row(63), security));
    // In the row-63 case nothing is typed; the security change is the only edit.
    if (rowId != 63)
        QVERIFY(m_rig.type(row(rowId), typed));
    QVERIFY(page()->header->modified());

    page()->apply();
    // Accepted: exactly one request is sent and the edit is taken.
    if (accepted) {
        QCOMPARE(writes(fake()).size(), 1);
        QVERIFY(!page()->header->modified());
        return;
    }
    // Refused: the message names the offending row's title, nothing is sent, and the edits stay
    // pending.
    QCOMPARE(SettingsRig::messageText(),
             QStringLiteral("Invalid value\n(%1)")
                 .arg(row(rowId == 63 ? 64 : rowId)->titleLabel->text()));
    QVERIFY(writes(fake()).isEmpty());
    QVERIFY(page()->header->modified());
}

void TestSettingsWifi::applyFailureKeepsTheEdits()
{
    QVERIFY(openWifi());
    QVERIFY(m_rig.type(row(62), "OB-Van 3"));
    // Only the first request carrying ssid fails, so the second apply goes through.
    fake().on("PARAM", "", "ssid").fail("103-parameter set error").times(1);

    page()->apply();
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QVERIFY(page()->header->modified());
    // The page's copy keeps the old SSID while the row keeps the typed one.
    QCOMPARE(page()->wifiController.ssid, std::string("Brindlemor-Field"));
    // Closes the failure message before the next taps.
    QVERIFY(PopupHelper::closePopup(PopupHelper::openPopup(), 0));
    // An edit taken back is no edit; the refused one still is.
    QVERIFY(m_rig.choose(row(63), TComWifiController::WifiAuthWpaPsk));
    QVERIFY(m_rig.choose(row(63), TComWifiController::WifiAuthWpa2Psk));
    QVERIFY(page()->header->modified());
    page()->apply();
    // Only ssid is sent, with nothing before network.
    QCOMPARE(writes(fake()).last(), wifiWrite(QString(), "ssid=OB-Van 3"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsWifi::jitterBufferWithSecurity_data()
{
    // adaptive picks the row edited: 66 (AJB Policy) or 65 (Network Quality). refused makes the
    // request fail, which must not stop it from being sent.
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("written");

    // WEP writes both security keys. ajb_profile sorts before them, and network_quality and
    // passphrase sort after network.
    const QString security = QStringLiteral("authentication=WEP authentication_custom=WEP");
    QTest::newRow("network quality")
        << false << int(TComNetworkController::QualityBad) << false
        << wifiWrite(security, "network_quality=bad passphrase=abcdefghijklm");
    QTest::newRow("AJB policy") << true << int(TComNetworkController::AjbPunchy) << false
                                << wifiWrite("ajb_profile=punchy " + security,
                                             "passphrase=abcdefghijklm");
    // The same request as the first row is sent, but the fake refuses it.
    QTest::newRow("network quality refused")
        << false << int(TComNetworkController::QualityBad) << true
        << wifiWrite(security, "network_quality=bad passphrase=abcdefghijklm");
}

// Every key of one apply goes in one request; a refused request leaves the
// copy exactly as it was, the security's second key too.
void TestSettingsWifi::jitterBufferWithSecurity()
{
    QFETCH(bool, adaptive);
    QFETCH(int, choice);
    QFETCH(bool, refused);
    QFETCH(QString, written);
    TComDevice::instance()->aoip.jitterab = adaptive;
    // Known starting values, so QualityBad and AjbPunchy are real changes.
    setWifi("network_quality", "middle");
    setWifi("ajb_profile", "standard");
    QVERIFY(openWifi());
    // A reference, so the checks below see the controller's values after apply.
    const TComWifiController& wifi = page()->wifiController;
    const int authentication = wifi.authentication;
    const int custom = wifi.authenticationCustom;
    const int quality = wifi.networkQuality;
    const int ajb = wifi.ajbProfile;

    // Only one of rows 65 and 66 exists, depending on adaptive.
    const int rowId = adaptive ? 66 : 65;
    QVERIFY(row(rowId));
    QVERIFY(!row(rowId)->disabled());
    QVERIFY(m_rig.choose(row(rowId), choice));
    QVERIFY(m_rig.choose(row(63), TComWifiController::WifiAuthWep));
    // WEP needs a key that fits it, or apply would refuse before sending.
    QVERIFY(m_rig.type(row(64), "abcdefghijklm"));
    if (refused)
        fake().on("PARAM", "", "authentication").fail("103-parameter set error").times(1);

    page()->apply();
    QCOMPARE(writes(fake()), QStringList{written});
    // A refused request keeps the edits pending; a taken one clears them.
    QCOMPARE(page()->header->modified(), refused);
    if (!refused) {
        QCOMPARE(wifi.authenticationCustom, int(TComWifiController::WifiAuthWep));
        QCOMPARE(adaptive ? wifi.ajbProfile : wifi.networkQuality, choice);
        return;
    }
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // After a refusal every field, the passphrase included, keeps the value read on opening.
    QCOMPARE(wifi.authentication, authentication);
    QCOMPARE(wifi.authenticationCustom, custom);
    QCOMPARE(wifi.networkQuality, quality);
    QCOMPARE(wifi.ajbProfile, ajb);
    QCOMPARE(wifi.passphrase, std::string("gale-force-9"));
}

// The passphrase row must hide its value both in the row and in the keyboard.
void TestSettingsWifi::passphraseIsPasswordRow()
{
    QVERIFY(openWifi());
    QSelvaneMenuItem* passphrase = row(64);
    QCOMPARE(passphrase->kind, int(QSelvaneMenuItem::PasswordEdit));
    // The value label must be a QPwdLabel, not a plain label.
    QVERIFY(dynamic_cast<QPwdLabel*>(passphrase->valueLabel));
    m_rig.tapRow(passphrase);
    // Tapping the row opens the on-screen keyboard popup.
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Password);
    QVERIFY(PopupHelper::closePopup(keyboard, 1));
}

// Builds the Qt application and runs every slot. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestSettingsWifi)
#include "tst_settingswifi.moc"
