// The settings page's mobile menus against the demo device over loopback:
// the rows each SIM state gives, the PIN form's outcomes, the operator scan
// with its refusals and its choices, one write of the changed keys (none
// during a call on the modem), a device value the choices lack, and the
// password row.

#include "QPwdLabel.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "SettingsRig.h"
#include "TComDataConnection.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Colour the mobile link's value is expected to take after the menu is left on a successful apply.
const QColor kAccent(0, 162, 232);

// What the fake device answers to a PIN.
enum PinAnswer
{
    // The fake answers the PIN write with pin=OK and no error.
    PinAccepted,
    // The error reply whose cause the page turns into "Wrong PIN code!".
    PinWrong,
    // A PUK demand; the page treats it like any other failure, with "Failed to apply PIN code!".
    PinPukRequired,
    // Leaves the switch in setSim and falls through to the generic "200-unknown error" reply,
    // which carries no pin key.
    PinBroken
};

using RequestText::writes;

// Counts how often name appears among the list parameters of every recorded request, so one
// request listing it twice counts twice. operatorScan expects 0 before the scan is confirmed, and
// operatorScanRefused expects 1 only when the device refused the scan.
int listRequests(const FakeDevice& device, const std::string& name)
{
    int count = 0;
    for (const FakeDevice::Request& request : device.requests()) {
        for (const std::string& listed : request.params.lists)
            count += listed == name ? 1 : 0;
    }
    return count;
}

} // namespace

// Each slot runs against a rig started in init and stopped in cleanup, so the fake device's rules
// and the page are fresh for every test function and every data row.
class TestSettingsMobile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shapes_data();
    void shapes();
    void pinOutcomes_data();
    void pinOutcomes();
    void pinAcceptedThenWriteRefused();
    void operatorScan_data();
    void operatorScan();
    void operatorScanRefused_data();
    void operatorScanRefused();
    void applyWritesChangedKeysOnce();
    void applyFailureKeepsTheEdits();
    void applyRefusedDuringCall();
    void valueTheChoicesLack_data();
    void valueTheChoicesLack();
    void passwordRow();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }
    // Stores a key among the fake's "network" parameters for mobile.0. It must run before
    // openMobile, because the menu reads these values when it is built.
    void setModem(const std::string& key, const std::string& value)
    {
        fake().setParam("network", "mobile.0", key, value);
    }
    // The SIM answers pin with that state and a PIN written to it as asked.
    void setSim(const std::string& pinState, PinAnswer answer = PinAccepted);
    // Declared here and defined below; it returns true only when the mobile.0 menu is the one
    // shown.
    bool openMobile();
    // The shown menu's row, scrolled into view so that a tap reaches it.
    QSelvaneMenuItem* row(int id) const
    {
        // Null when the shown menu has no row with that id; ensureWidgetVisible with zero margins
        // scrolls the row just into view.
        QSelvaneMenuItem* found = m_rig.row(id);
        if (found)
            page()->currentPage()->ensureWidgetVisible(found, 0, 0);
        return found;
    }

    // Owns the settings page and the fake device; every helper above goes through it.
    SettingsRig m_rig;
};

// A failed start ends the test with the rig's own error text. The adaptive jitter buffer flag is
// switched on so that each test starts from the same device model, and shapes overrides it per
// row.
void TestSettingsMobile::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    TComDevice::instance()->aoip.jitterab = true;
}

void TestSettingsMobile::cleanup()
{
    // The device singleton outlives each test function, so the flag is put back before the rig
    // stops.
    TComDevice::instance()->aoip.jitterab = false;
    m_rig.stop();
}

// Installs one computed reply for every PARAM request that touches "pin". Reads and writes both
// reach it, and only the answer to a write depends on answer.
void TestSettingsMobile::setSim(const std::string& pinState, PinAnswer answer)
{
    fake().on("PARAM", "", "pin").compute([pinState, answer](const FakeDevice::Request& request) {
        // A request without a pin value is the menu's read; it reports pinState and a registered
        // modem, whatever answer says.
        if (!request.has("pin"))
            return FakeDevice::Values{{"pin", pinState}, {"registration_state", "registered"}};
        switch (answer) {
        case PinAccepted:
            return FakeDevice::Values{{"pin", "OK"}};
        case PinWrong:
            return FakeDevice::Values{{"return", "ERROR"}, {"pin", "100-wrong password"}};
        case PinPukRequired:
            return FakeDevice::Values{{"return", "ERROR"}, {"pin", "124-puk required"}};
        case PinBroken:
            break;
        }
        return FakeDevice::Values{{"return", "ERROR"}, {"cause", "200-unknown error"}};
    });
}

bool TestSettingsMobile::openMobile()
{
    if (!page()->openPath({QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuMobile0}))
        return false;
    fake().clearRequests();
    return m_rig.shownMenu() == QSelvaneSettingsPage::MenuMobile0;
}

void TestSettingsMobile::shapes_data()
{
    // unreadable makes the device-info read fail; level is the access level; adaptive is the
    // jitter buffer flag; rows lists "id title = value" with " (locked)", and "# title" for a
    // section title.
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<QStringList>("rows");

    // These info rows appear in every SIM state. The subscriber rows show only when the SIM is
    // ready, and also in the "not opened" row.
    const QStringList information{
        "# Information", "53 Manufacturer = Telvance (locked)", "54 Model = TX-560 LTE (locked)",
        "55 Revision = TX560.02.14.03 (locked)", "56 IMEI = 356938035643809 (locked)"};
    const QStringList subscriber{"57 IMSI = 234159876543210 (locked)",
                                 "58 Subscriber Number = +447700900461 (locked)"};
    // Administrator with an adaptive buffer: only Mode is locked among the top rows, and the AJB
    // Policy row (52) takes the place of Network Quality (51).
    QTest::newRow("ready, administrator")
        << "ready" << false << 2 << true
        << (QStringList{"42 PIN Save = Active", "43 Preferred Radio Access Technology = Auto",
                        "44 Preferred Network Operator = Auto", "45 Mode = Audio over IP (locked)",
                        "# Audio over IP", "46 Data Service = Active", "52 AJB Policy = Standard",
                        "47 Access Point Name = live.vastel.example",
                        "48 Authentication Mode = CHAP", "49 Authentication User Name = brindlemor",
                        "50 Authentication Password = field-2031"}
            << information << subscriber);
    // At level 0 the operator row and the three authentication rows lock, while the APN row stays
    // editable; with a fixed buffer, row 51 is shown instead of 52.
    QTest::newRow("ready, operator, fixed jitter buffer")
        << "ready" << false << 0 << false
        << (QStringList{"42 PIN Save = Active", "43 Preferred Radio Access Technology = Auto",
                        "44 Preferred Network Operator = Auto (locked)",
                        "45 Mode = Audio over IP (locked)", "# Audio over IP",
                        "46 Data Service = Active", "51 Network Quality = High (locked)",
                        "47 Access Point Name = live.vastel.example",
                        "48 Authentication Mode = CHAP (locked)",
                        "49 Authentication User Name = brindlemor (locked)",
                        "50 Authentication Password = field-2031 (locked)"}
            << information << subscriber);
    // The PIN Code row (41) comes first, with an empty value; the subscriber rows and the Audio
    // over IP section are left out.
    QTest::newRow("PIN required") << "122-pin required" << false << 2 << true
                                  << (QStringList{"41 PIN Code = ", "42 PIN Save = Active"}
                                      << information);
    QTest::newRow("SIM missing") << "010-sim missing" << false << 2 << true << information;
    QTest::newRow("SIM locked") << "011-sim locked" << false << 2 << true << information;
    // The failed info read leaves every value at its default: empty, "Unknown", "Disabled", "Not
    // Applicable" or "Not Available". Every row but PIN Save is locked, and no PIN row appears,
    // although the SIM reads "ready".
    QTest::newRow("not opened") << "ready" << true << 2 << true
                                << QStringList{
                                       "42 PIN Save = Disabled",
                                       "43 Preferred Radio Access Technology = Unknown (locked)",
                                       "44 Preferred Network Operator =  (locked)",
                                       "45 Mode = Unknown (locked)",
                                       "# Audio over IP",
                                       "46 Data Service = Disabled (locked)",
                                       "52 AJB Policy = Unknown (locked)",
                                       "47 Access Point Name =  (locked)",
                                       "48 Authentication Mode = Not Applicable (locked)",
                                       "49 Authentication User Name =  (locked)",
                                       "50 Authentication Password =  (locked)",
                                       "# Information",
                                       "53 Manufacturer =  (locked)",
                                       "54 Model =  (locked)",
                                       "55 Revision =  (locked)",
                                       "56 IMEI =  (locked)",
                                       "57 IMSI =  (locked)",
                                       "58 Subscriber Number = Not Available (locked)"};
}

void TestSettingsMobile::shapes()
{
    QFETCH(QString, pin);
    QFETCH(bool, unreadable);
    QFETCH(int, level);
    QFETCH(bool, adaptive);
    QFETCH(QStringList, rows);
    setSim(pin.toStdString());
    QSelvane::accessLevel = level;
    TComDevice::instance()->aoip.jitterab = adaptive;
    // Only the manufacturer read is failed, and the "not opened" row expects that one failure to
    // leave all the device info unread.
    if (unreadable)
        fake().on("PARAM", "", "manufacturer").errorReply(27);
    QVERIFY(page()->openPath({QSelvaneSettingsPage::MenuNetwork, 16}));

    QCOMPARE(m_rig.rowTexts("# %1"), rows);
    // Opening the menu must not count as an edit.
    QVERIFY(!page()->header->modified());
    // Margins: the top rows at 10, section titles 20 lower, the rest indented.
    QVBoxLayout* layout = page()->currentPage()->contentLayout;
    // Layout items that are not menu rows, such as spacers, are skipped.
    for (int i = 0; i < layout->count(); ++i) {
        auto* row = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget());
        if (!row)
            continue;
        // Rows after id 45 are indented to 60: row 46 Data Service gets (60,0,10,0), while row 45
        // Mode, or row 41 PIN Code, gets (10,0,10,0).
        QMargins expected(60, 0, 10, 0);
        if (row->kind == QSelvaneMenuItem::Title)
            expected = QMargins(10, 20, 10, 0);
        else if (row->id <= 45)
            expected = QMargins(10, 0, 10, 0);
        QCOMPARE(row->gridLayout->contentsMargins(), expected);
    }
}

void TestSettingsMobile::pinOutcomes_data()
{
    // typed goes into row 41 and togglePinSave taps row 42, which starts off, so a tap turns it
    // on. answer is a PinAnswer, message is the popup expected after apply, and written lists the
    // requests in order. leaves says whether the page returns to the Network menu.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("togglePinSave");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("leaves");

    // The expected request texts list their keys alphabetically, so target comes after pin.
    const QString pin = QStringLiteral("PARAM network=mobile.0 pin=%1 target=network");
    const QString save = QStringLiteral("PARAM network=mobile.0 pin_persistent=on target=network");
    QTest::newRow("accepted") << "1234" << false << int(PinAccepted) << QString()
                              << QStringList{pin.arg("1234")} << true;
    // Two separate requests, with the PIN sent before PIN Save.
    QTest::newRow("accepted, then PIN Save") << "12345678" << true << int(PinAccepted) << QString()
                                             << QStringList{pin.arg("12345678"), save} << true;
    QTest::newRow("PIN Save alone")
        << "" << true << int(PinAccepted) << QString() << QStringList{save} << true;
    // Applying with no edit sends nothing and still leaves the menu.
    QTest::newRow("nothing entered")
        << "" << false << int(PinAccepted) << QString() << QStringList() << true;
    // After a wrong PIN the PIN Save write is held back, even though it was toggled.
    QTest::newRow("wrong PIN, nothing else sent")
        << "1111" << true << int(PinWrong) << "Wrong PIN code!" << QStringList{pin.arg("1111")}
        << false;
    QTest::newRow("PUK required") << "1234" << false << int(PinPukRequired)
                                  << "Failed to apply PIN code!" << QStringList{pin.arg("1234")}
                                  << false;
    QTest::newRow("other failure")
        << "1234" << false << int(PinBroken) << "Failed to apply PIN code!"
        << QStringList{pin.arg("1234")} << false;
    // A PIN the SIM cannot take is not sent: it would cost one of its tries.
    QTest::newRow("letters") << "12a4" << true << int(PinAccepted) << "Invalid value\n(PIN Code)"
                             << QStringList() << false;
    // Below four digits is refused before anything is sent; "1234" is the shortest length the
    // accepted rows use.
    QTest::newRow("three digits") << "123" << false << int(PinAccepted)
                                  << "Invalid value\n(PIN Code)" << QStringList() << false;
    // Above eight digits is refused as well; "12345678" is the longest length the accepted rows
    // use.
    QTest::newRow("nine digits") << "123456789" << false << int(PinAccepted)
                                 << "Invalid value\n(PIN Code)" << QStringList() << false;
}

void TestSettingsMobile::pinOutcomes()
{
    QFETCH(QString, typed);
    QFETCH(bool, togglePinSave);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, written);
    QFETCH(bool, leaves);
    // The SIM starts in the PIN-required state, so row 41 exists, and PIN Save is stored as off.
    setSim("122-pin required", PinAnswer(answer));
    setModem("pin_persistent", "off");
    QVERIFY(openMobile());
    // Before any edit, the mobile link in the Network menu reports the SIM state.
    QCOMPARE(page()->findPage(QSelvaneSettingsPage::MenuNetwork)->findItem(16)->valueLabel->text(),
             QString("PIN Required"));

    if (!typed.isEmpty())
        QVERIFY(m_rig.type(row(41), typed));
    if (togglePinSave)
        SettingsRig::tap(row(42)->switchButton);
    // Either edit alone sets the header's modified mark, and no edit leaves it clear.
    QCOMPARE(page()->header->modified(), !typed.isEmpty() || togglePinSave);
    page()->apply();

    // With an empty written list, this also proves that an invalid PIN never reaches the device.
    QCOMPARE(writes(fake()), written);
    if (!message.isEmpty())
        QCOMPARE(SettingsRig::messageText(), message);
    // On success the page leaves the mobile menu, and the link is rebuilt with the ready text in
    // the accent colour, enabled and unmarked.
    if (leaves) {
        QCOMPARE(m_rig.shownMenu(), int(QSelvaneSettingsPage::MenuNetwork));
        QCOMPARE(m_rig.valueText(16), QString("Configure the Mobile controller"));
        QCOMPARE(m_rig.valueColour(16), kAccent);
        QVERIFY(!row(16)->disabled());
        QVERIFY(!page()->header->modified());
    } else {
        // On failure the mobile menu stays shown, with the edits still counted.
        QCOMPARE(m_rig.shownMenu(), 16);
        QVERIFY(page()->header->modified());
    }
}

// The PIN write succeeds, then the PIN Save write fails once; the second apply must not send the
// PIN again.
void TestSettingsMobile::pinAcceptedThenWriteRefused()
{
    setSim("122-pin required");
    setModem("pin_persistent", "off");
    QVERIFY(openMobile());
    QVERIFY(m_rig.type(row(41), "1234"));
    SettingsRig::tap(row(42)->switchButton);
    // times(1) limits the failure to the first pin_persistent write, so the retry below succeeds.
    fake().on("PARAM", "", "pin_persistent").fail("103-parameter set error").times(1);

    page()->apply();
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QCOMPARE(m_rig.shownMenu(), 16);
    QVERIFY(page()->header->modified());
    // The error popup is closed with result 0 before the retry.
    QVERIFY(PopupHelper::closePopup(PopupHelper::openPopup(), 0));
    // The SIM took its PIN: the second apply sends only what it refused.
    fake().clearRequests();
    page()->apply();
    // Only the refused key is sent; the accepted PIN is no longer an edit.
    QCOMPARE(writes(fake()),
             QStringList{"PARAM network=mobile.0 pin_persistent=on target=network"});
    QCOMPARE(m_rig.shownMenu(), int(QSelvaneSettingsPage::MenuNetwork));
}

void TestSettingsMobile::operatorScan_data()
{
    // plmn is the device's current value; listed is the comma-separated answer to the scan; choice
    // is an index into the popup, where 0 is always "Auto"; shown is the row's text afterwards;
    // written is the key=value expected in the write.
    QTest::addColumn<QString>("plmn");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");

    // Index 2 picks the second listed operator, since Auto sits at index 0 ahead of the three
    // listed ones.
    QTest::newRow("an operator") << "auto"
                                 << "Vastel Mobile,Orvane,Kestrel Net" << 2
                                 << QStringList{"Auto", "Vastel Mobile", "Orvane", "Kestrel Net"}
                                 << "Orvane"
                                 << "plmn=Orvane";
    // An empty scan offers only Auto; choosing it shows "Auto" but writes the device's lowercase
    // "auto".
    QTest::newRow("none listed, back to Auto") << "Orvane"
                                               << "" << 0 << QStringList{"Auto"} << "Auto"
                                               << "plmn=auto";
}

void TestSettingsMobile::operatorScan()
{
    QFETCH(QString, plmn);
    QFETCH(QString, listed);
    QFETCH(int, choice);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    setModem("plmn", plmn.toStdString());
    fake().setParam("list", "mobile.0", "plmn", listed.toStdString());
    QVERIFY(openMobile());

    // Tapping the operator row first asks for confirmation, before any scan is sent.
    m_rig.tapRow(row(44));
    QCOMPARE(SettingsRig::messageText(),
             QString("This may take a while\n\nAre you sure to proceed?"));
    QCOMPARE(listRequests(fake(), "plmn"), 0);
    QVERIFY(PopupHelper::clickPopupButton("OK"));

    // Confirming sends the scan and waits for its answer before the selection popup appears.
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QCOMPARE(popup->titleLabel->text(), QString("Select Network"));
    QStringList texts;
    // Choice ids run from 0 until findSelectable returns null.
    for (int id = 0; popup->findSelectable(id); ++id)
        texts << popup->findSelectable(id)->label->text();
    QCOMPARE(texts, offered);
    // The scan is the last request: a list of plmn for mobile.0 with target network, and no write.
    const FakeDevice::Request scan = fake().lastRequest();
    QCOMPARE(scan.params.lists, std::vector<std::string>{"plmn"});
    QCOMPARE(scan.network, std::string("mobile.0"));
    QCOMPARE(scan.target, std::string("network"));
    QVERIFY(writes(fake()).isEmpty());

    popup->setCurrent(popup->findSelectable(choice));
    // Result 0 takes the current choice, which only marks the row edited; nothing is written until
    // apply.
    QVERIFY(PopupHelper::closePopup(popup, 0));
    QCOMPARE(m_rig.valueText(44), shown);
    QVERIFY(page()->header->modified());
    page()->apply();
    QCOMPARE(writes(fake()), QStringList{"PARAM network=mobile.0 " + written + " target=network"});
    QVERIFY(!page()->header->modified());
}

void TestSettingsMobile::operatorScanRefused_data()
{
    // blocker 0 puts a call on mobile.0, 1 puts a data connection on it, and 2 makes the device
    // fail the scan. asked says whether the confirmation appears.
    QTest::addColumn<int>("blocker");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");

    QTest::newRow("call on the modem")
        << 0 << "Cannot change setting\n(a connection is established)" << false;
    QTest::newRow("data service on the modem")
        << 1 << "Cannot change setting\n(the data service is active)" << false;
    QTest::newRow("scan refused") << 2 << "Failed to scan networks!" << true;
}

void TestSettingsMobile::operatorScanRefused()
{
    QFETCH(int, blocker);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    // The menu is opened before any blocker exists, so the blockers are checked at the tap and not
    // at the menu's build.
    QVERIFY(openMobile());
    // A call elsewhere does not matter.
    SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0", 70);
    if (blocker == 0) {
        SettingsRig::addCall(TComBaseConnection::AudioCodec1, "mobile.0");
    } else if (blocker == 1) {
        // A data connection registered on the modem counts as an active data service.
        auto* link = new TComDataConnection(zel::CCom::instance());
        link->id = 41;
        link->network = "mobile.0";
        QVERIFY(TComDevice::instance()->addConnection(link));
    } else {
        // With nothing blocking, the scan is sent and the device refuses it with this cause.
        fake().on("PARAM", "", "plmn").fail("115-resource busy");
    }

    m_rig.tapRow(row(44));
    if (asked)
        QVERIFY(PopupHelper::clickPopupButton("OK"));
    QCOMPARE(SettingsRig::messageText(), message);
    // A blocker stops the tap before the confirmation, so no scan is sent; a refused scan is sent
    // exactly once.
    QCOMPARE(listRequests(fake(), "plmn"), asked ? 1 : 0);
    // Either way the row keeps the device's value and no edit is counted.
    QCOMPARE(m_rig.valueText(44), QString("Auto"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsMobile::applyWritesChangedKeysOnce()
{
    QVERIFY(openMobile());
    QVERIFY(m_rig.type(row(47), "studio.vastel.example"));
    // Data Service starts Active, so this tap turns it off.
    SettingsRig::tap(row(46)->switchButton);
    QVERIFY(m_rig.choose(row(43), TComMobileController::RatOnlyLte));
    // An edit taken back is no edit.
    QVERIFY(m_rig.choose(row(48), TComMobileController::AuthPap));
    QVERIFY(m_rig.choose(row(48), TComMobileController::AuthChap));
    QVERIFY(page()->header->modified());

    page()->apply();
    QCOMPARE(SettingsRig::messageText(), QString("Applying changes..."));
    // One request carries the three keys that differ from the device, in alphabetical order; the
    // authentication mode, chosen and put back, is absent.
    QCOMPARE(writes(fake()),
             QStringList{"PARAM apn=studio.vastel.example data_connection=off network=mobile.0 "
                         "rat=only LTE target=network"});
    QVERIFY(!page()->header->modified());
    // The fake stored the new value, so the apply really reached the device.
    QCOMPARE(fake().param("network", "mobile.0", "rat"), std::string("only LTE"));
    // The "Applying changes..." popup closes by itself within three seconds.
    QVERIFY(PopupHelper::waitForNoPopup(3000));

    // Putting the rows back marks the menu again; back to the device's
    // values clears the mark.
    QVERIFY(m_rig.type(row(47), "live.vastel.example"));
    QVERIFY(page()->header->modified());
    // After a successful apply the applied values are the baseline, so typing the new APN again
    // clears the mark.
    QVERIFY(m_rig.type(row(47), "studio.vastel.example"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsMobile::applyFailureKeepsTheEdits()
{
    QVERIFY(openMobile());
    QVERIFY(m_rig.type(row(49), "reporter"));
    // Only the first username write fails.
    fake().on("PARAM", "", "username").fail("103-parameter set error").times(1);

    page()->apply();
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QVERIFY(page()->header->modified());
    // The controller keeps the device's old value after a refusal, so the typed one stays an edit.
    QCOMPARE(page()->mobileController.username, std::string("brindlemor"));
    QVERIFY(PopupHelper::closePopup(PopupHelper::openPopup(), 0));
    // Any edit keeps the refused one counted, and the next apply sends it.
    QVERIFY(m_rig.choose(row(52), TComNetworkController::AjbPunchy));
    QVERIFY(page()->header->modified());
    fake().clearRequests();
    page()->apply();
    // The retried username and the new edit go out in one request.
    QCOMPARE(writes(fake()), QStringList{"PARAM ajb_profile=punchy network=mobile.0 target=network "
                                         "username=reporter"});
    QVERIFY(!page()->header->modified());
}

void TestSettingsMobile::applyRefusedDuringCall()
{
    QVERIFY(openMobile());
    QVERIFY(m_rig.type(row(47), "studio.vastel.example"));
    // A coordination-line call on the modem blocks the apply.
    SettingsRig::addCall(TComBaseConnection::AudioCoordLine, "mobile.0");

    page()->apply();
    QCOMPARE(SettingsRig::messageText(),
             QString("Cannot apply changes\n(a connection is established)"));
    // Nothing is sent, and the typed APN stays in the row and stays counted as an edit.
    QVERIFY(writes(fake()).isEmpty());
    QVERIFY(page()->header->modified());
    QCOMPARE(m_rig.valueText(47), QString("studio.vastel.example"));
}

void TestSettingsMobile::valueTheChoicesLack_data()
{
    // rat is a value the device holds that matches none of the choices; offered is the fixed
    // choice list.
    QTest::addColumn<QString>("rat");
    QTest::addColumn<QStringList>("offered");

    const QStringList offered{"Auto", "2G", "3G", "4G/LTE", "4G/LTE and 5G"};
    QTest::newRow("a preference no choice is") << "UMTS first" << offered;
    QTest::newRow("a technology the modem does not list") << "only 5G" << offered;
}

void TestSettingsMobile::valueTheChoicesLack()
{
    QFETCH(QString, rat);
    QFETCH(QStringList, offered);
    // Stored before the menu opens, so the row is built from it.
    setModem("rat", rat.toStdString());
    QVERIFY(openMobile());

    QSelvaneMenuItem* ratRow = row(43);
    // The row shows the device's raw value, with no choice selected.
    QCOMPARE(m_rig.valueText(43), rat);
    QStringList texts;
    for (const struct QSelvaneMenuItem::Choice& choice : ratRow->choices())
        texts << choice.text;
    QCOMPARE(texts, offered);
    // An unmatched value neither locks the row nor counts as an edit.
    QVERIFY(!ratRow->disabled());
    QVERIFY(!page()->header->modified());

    // Another edit leaves the device's preference alone.
    QVERIFY(m_rig.type(row(47), "studio.vastel.example"));
    QVERIFY(page()->header->modified());
    page()->apply();
    // The unmatched rat is not written back with the other change.
    QCOMPARE(writes(fake()), QStringList{"PARAM apn=studio.vastel.example network=mobile.0 "
                                         "target=network"});
    // The device keeps its value, and the row still shows it after the apply.
    QCOMPARE(fake().param("network", "mobile.0", "rat"), rat.toStdString());
    QCOMPARE(m_rig.valueText(43), rat);
    QVERIFY(PopupHelper::waitForNoPopup(3000));
    // Choosing a technology still works.
    QVERIFY(m_rig.choose(row(43), TComMobileController::RatAuto));
    QVERIFY(page()->header->modified());
}

void TestSettingsMobile::passwordRow()
{
    QVERIFY(openMobile());
    QSelvaneMenuItem* password = row(50);
    // The password row has its own kind and a masking value label.
    QCOMPARE(password->kind, int(QSelvaneMenuItem::PasswordEdit));
    QVERIFY(dynamic_cast<QPwdLabel*>(password->valueLabel));

    m_rig.tapRow(password);
    // Tapping the row opens the virtual keyboard with password echo.
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Password);
    // The text is set directly on the keyboard's line edit, and closing with 0 accepts it.
    keyboard->lineEdit.setText("n3w-secret");
    QVERIFY(PopupHelper::closePopup(keyboard, 0));
    page()->apply();
    // The new password is sent in clear in the write.
    QCOMPARE(writes(fake()),
             QStringList{"PARAM network=mobile.0 password=n3w-secret target=network"});
}

// Builds the application and runs every private slot in order, with each _data slot feeding the
// test of the same name.
QTEST_MAIN(TestSettingsMobile)
#include "tst_settingsmobile.moc"
