// The settings page's Tools menu and programmable-key menus against the demo
// device over loopback: the Tools rows by access level and device option,
// the restart after its question with the outcome of every way the request
// can end, the access-level change with the password of the new level (and
// its refusal when the passwords are not known), and the key menus driving
// the soft-key model and the device, refusals included.

#include "LinkCheck.h"
#include "QSelvaneSoftkeys.h"
#include "RequestText.h"
#include "SettingsRig.h"

#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Row ids of the Tools menu and of a key's menu; the page enum supplies only the other ids used
// here.
constexpr int RowReboot = 188;
constexpr int RowAccessLevel = 191;
constexpr int RowCategory = 203;
constexpr int RowFunction = 204;
constexpr int RowMode = 205;

} // namespace

class TestSettingsTools : public QObject
{
    Q_OBJECT

private slots:
    // Each test function, and each of its data rows, starts the rig and reloads the key records.
    void init();
    void cleanup();

    void toolsRows_data();
    void toolsRows();
    void reboot_data();
    void reboot();
    void accessLevelPassword_data();
    void accessLevelPassword();
    void accessLevelWithoutPassword();
    void accessLevelUnknownPasswords_data();
    void accessLevelUnknownPasswords();
    void accessLevelConnectionLostWhileTyping();
    void softkeysRows_data();
    void softkeysRows();
    void keyCategory();
    void keyFunction();
    void keyWithoutCategory();
    void keyWriteRefused();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    bool openTools(int level);
    bool openKeyMenu(int rowId);

    SettingsRig m_rig;
};

void TestSettingsTools::init()
{
    // The rig must be running before the key records are loaded, and the records must be loaded
    // before any key menu is built.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // The key records as the device window loads them after login.
    QVERIFY(QSelvaneSoftkeys::instance()->load());
}

void TestSettingsTools::cleanup()
{
    m_rig.stop();
}

// Sets the global access level before the Tools entry is selected, since the menu's locks are
// chosen from it when the menu is built.
bool TestSettingsTools::openTools(int level)
{
    QSelvane::accessLevel = level;
    if (!page()->selectEntryById(QSelvaneSettingsPage::EntryTools, -1))
        return false;
    // Clearing after the menu is shown leaves in the log only the requests that the test itself
    // causes.
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == QSelvaneSettingsPage::MenuTools;
}

// Uses the expert level because the Softkeys row is locked for an operator. The key list is shown
// under a menu id equal to RowSoftkeys, and each key's menu under the id of its row.
bool TestSettingsTools::openKeyMenu(int rowId)
{
    if (!openTools(QSelvane::ExpertLevel))
        return false;
    m_rig.tapRow(m_rig.row(QSelvaneSettingsPage::RowSoftkeys));
    // Returns false when the key's row is absent, for example 200 while undocked, rather than
    // tapping a null row.
    if (m_rig.shownMenu() != QSelvaneSettingsPage::RowSoftkeys || !m_rig.row(rowId))
        return false;
    m_rig.tapRow(m_rig.row(rowId));
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == rowId;
}

// ---- Tools menu ----

void TestSettingsTools::toolsRows_data()
{
    // Rows read as "id Title = value", with " (locked)" added to rows the level cannot open;
    // remoteAccess switches row 229 between Remote Access and Remote Assistance.
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("remoteAccess");
    QTest::addColumn<QStringList>("rows");

    const QString reboot = QStringLiteral("188 Reboot = Restart the system");
    const QString keys = QStringLiteral("192 Softkeys = Configure the programmable keys");
    const QString misc =
        QStringLiteral("206 Miscellaneous = GPIO, Auto redialing, NTP server and Timezone");
    const QString trouble =
        QStringLiteral("225 Troubleshooting = Reset settings, configure event log");
    const QString access =
        QStringLiteral("229 Remote Access = Configure the remote access service");
    const QString assistance =
        QStringLiteral("229 Remote Assistance = Configure the remote assistance service");
    const QString passwords = QStringLiteral("236 Passwords = Configure the passwords");
    const QString locked = QStringLiteral(" (locked)");
    // For the operator, Softkeys, Miscellaneous, Troubleshooting and Passwords are locked; the
    // expert unlocks all but Passwords, and the administrator unlocks everything.
    QTest::newRow("operator, remote assistance") << 0 << false
                                                 << QStringList{reboot,
                                                                "191 Access Level = Operator",
                                                                keys + locked,
                                                                misc + locked,
                                                                trouble + locked,
                                                                assistance,
                                                                passwords + locked};
    QTest::newRow("expert, remote access")
        << 1 << true << QStringList{reboot, "191 Access Level = Expert", keys, misc, trouble,
                                    access, passwords + locked};
    QTest::newRow("administrator")
        << 2 << true
        << QStringList{reboot,   "191 Access Level = Administrator", keys, misc, trouble, access,
                       passwords};
    // Level 7 shows the first name, Operator, yet its locks match an expert's: only Passwords
    // stays locked.
    QTest::newRow("level out of range shows the first")
        << 7 << false << QStringList{reboot,
                                     "191 Access Level = Operator",
                                     keys,
                                     misc,
                                     trouble,
                                     assistance,
                                     passwords + locked};
}

void TestSettingsTools::toolsRows()
{
    QFETCH(int, level);
    QFETCH(bool, remoteAccess);
    QFETCH(QStringList, rows);
    // The device option is set on the shared device before the menu is built, because the menu
    // reads it when building.
    TComDevice::instance()->options = remoteAccess ? TComDevice::OptRemoteAccess : 0;
    QVERIFY(openTools(level));

    QCOMPARE(m_rig.rowTexts(), rows);
    QCOMPARE(m_rig.numberedChoices(RowAccessLevel),
             (QStringList{"0 Operator", "1 Expert", "2 Administrator"}));
    // Checks that the Reboot row carries an icon and the row margins 10, 0, 10, 0.
    QVERIFY(!m_rig.row(RowReboot)->iconLabel->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(m_rig.row(RowReboot)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    // Building reads nothing from the device.
    QVERIFY(m_rig.fake().requests().empty());
}

// ---- Restart ----

void TestSettingsTools::reboot_data()
{
    // confirmed says which button answers the question, sent whether the reboot reached the
    // device, and failed whether "Failed to proceed!" is shown.
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("failed");

    // A refused reboot and an error frame both give the failure message. A dropped link or no
    // answer give none, since both are taken as the device going down.
    QTest::newRow("device answers OK") << "ok" << true << true << false;
    QTest::newRow("device answers ERROR") << "error" << true << true << true;
    QTest::newRow("error reply frame") << "error frame" << true << true << true;
    QTest::newRow("device goes down: link lost") << "drop" << true << true << false;
    QTest::newRow("device goes down: no answer in time") << "silent" << true << true << false;
    // Closing the link before confirming means nothing is sent and the failure is shown;
    // cancelling sends nothing and shows nothing.
    QTest::newRow("not connected") << "not connected" << true << false << true;
    QTest::newRow("question cancelled") << "ok" << false << false << false;
}

void TestSettingsTools::reboot()
{
    QFETCH(QString, outcome);
    QFETCH(bool, confirmed);
    QFETCH(bool, sent);
    QFETCH(bool, failed);
    QVERIFY(openTools(QSelvane::OperatorLevel));
    FakeDevice& device = m_rig.fake();
    // The device's answer is scripted before the tap; "ok" and "not connected" keep the normal
    // answer.
    if (outcome == "error")
        device.on("DO", "reboot").fail("115-resource busy");
    else if (outcome == "error frame")
        device.on("DO", "reboot").errorReply(27);
    else if (outcome == "drop")
        device.on("DO", "reboot").drop();
    else if (outcome == "silent")
        device.on("DO", "reboot").noReply();

    m_rig.tapRow(m_rig.row(RowReboot));
    auto* question = PopupHelper::waitForPopup<QSelvaneMessage>();
    QVERIFY(question);
    QCOMPARE(question->text(), QString("Are you sure you want to restart the system?"));
    // Nothing goes to the device until the question is answered.
    QVERIFY(device.requests().empty());
    // The link is closed while the question is still open, so the attempt happens without a
    // connection.
    if (outcome == "not connected")
        zel::CCom::instance()->close();
    QVERIFY(PopupHelper::clickButton(question, confirmed ? "OK" : "Cancel"));

    if (failed)
        QCOMPARE(SettingsRig::messageText(), QString("Failed to proceed!"));
    else
        QVERIFY(PopupHelper::waitForNoPopup());
    if (!sent) {
        QVERIFY(device.requests().empty());
        return;
    }
    // Exactly one write, "DO action=reboot", and one program request reach the device.
    QCOMPARE(RequestText::writes(device), QStringList{"DO action=reboot"});
    QCOMPARE(LinkCheck::programRequests(device), std::size_t(1));
}

// ---- Access level ----

void TestSettingsTools::accessLevelPassword_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // A null string cancels the keyboard, while an empty but non-null one is typed and sent as an
    // empty entry.
    QTest::addColumn<QString>("typed"); // null: the keyboard is cancelled
    QTest::addColumn<int>("level");

    QTest::newRow("right expert password") << 0 << 1 << QString(DemoExpertPassword) << 1;
    QTest::newRow("right administrator password")
        << 0 << 2 << QString(DemoAdministratorPassword) << 2;
    // Lowering the level asks for a password too, that of the lower level.
    QTest::newRow("lowering asks too") << 2 << 0 << QString(DemoOperatorPassword) << 0;
    // Only the chosen level's password works: the administrator password does not grant expert,
    // and the case must match.
    QTest::newRow("another level's password") << 0 << 1 << QString(DemoAdministratorPassword) << 0;
    QTest::newRow("wrong case") << 0 << 1 << QString("EXPERT") << 0;
    QTest::newRow("empty entry") << 0 << 2 << QString("") << 0;
    QTest::newRow("cancelled") << 0 << 1 << QString() << 0;
}

void TestSettingsTools::accessLevelPassword()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, typed);
    QFETCH(int, level);
    const QStringList names{"Operator", "Expert", "Administrator"};
    QVERIFY(openTools(from));

    // Choosing a level opens the keyboard instead of setting the level at once.
    QVERIFY(m_rig.choose(m_rig.row(RowAccessLevel), to));

    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QString("Enter Password"));
    QCOMPARE(keyboard->lineEdit.text(), QString());
    QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Password);
    // The keyboard carries the chosen level as a property, so the level tried is the one checked
    // when the keyboard closes.
    QCOMPARE(keyboard->property("vkb_accessLevel").toInt(), to);
    // The level in force until the password is right.
    QCOMPARE(m_rig.valueText(RowAccessLevel), names[from]);
    QCOMPARE(QSelvane::accessLevel, from);
    const std::size_t requestsBefore = m_rig.fake().requests().size();

    if (typed.isNull()) {
        // Button 1 cancels the keyboard, and button 0 below accepts it.
        QVERIFY(PopupHelper::closePopup(keyboard, 1));
        QVERIFY(PopupHelper::waitForNoPopup());
    } else {
        keyboard->lineEdit.setText(typed);
        QVERIFY(PopupHelper::closePopup(keyboard, 0));
        // A refusal shows "Wrong password!" and leaves the old level; every refused case in the
        // data expects level 0, which is also its starting level.
        if (level == from)
            QCOMPARE(SettingsRig::messageText(), QString("Wrong password!"));
        else
            QVERIFY(PopupHelper::waitForNoPopup());
    }

    QCOMPARE(QSelvane::accessLevel, level);
    QCOMPARE(m_rig.valueText(RowAccessLevel), names[level]);
    // The comparison is local: the typed text never goes to the device.
    QCOMPARE(m_rig.fake().requests().size(), requestsBefore);
    // The links follow the level at once.
    QCOMPARE(m_rig.row(QSelvaneSettingsPage::RowSoftkeys)->disabled(), level == 0);
    QCOMPARE(m_rig.row(QSelvaneSettingsPage::RowMiscellaneous)->disabled(), level == 0);
    QCOMPARE(m_rig.row(QSelvaneSettingsPage::RowTroubleshooting)->disabled(), level == 0);
    // Passwords opens only for the administrator, while the other three links need any level above
    // operator.
    QCOMPARE(m_rig.row(QSelvaneSettingsPage::RowPasswords)->disabled(), level != 2);
    // The Audio entry of the page's entry list is disabled too at the operator level.
    QCOMPARE(page()->entries->findEntry(QSelvaneSettingsPage::EntryAudio)->state(),
             int(level == 0 ? QSelvaneMenuEntry::Disabled : QSelvaneMenuEntry::Normal));
}

void TestSettingsTools::accessLevelWithoutPassword()
{
    // The administrator's password on the device is empty, so choosing that level needs no
    // keyboard.
    m_rig.fake().setParam("db", "", "password_al", "");
    QVERIFY(openTools(QSelvane::OperatorLevel));

    QVERIFY(m_rig.choose(m_rig.row(RowAccessLevel), QSelvane::AdministratorLevel));

    // Granted at once: no keyboard, the rows unlocked.
    QVERIFY(PopupHelper::waitForNoPopup());
    QCOMPARE(QSelvane::accessLevel, int(QSelvane::AdministratorLevel));
    QCOMPARE(m_rig.valueText(RowAccessLevel), QString("Administrator"));
    QVERIFY(!m_rig.row(QSelvaneSettingsPage::RowPasswords)->disabled());
    // The device's current passwords were read for the decision.
    QCOMPARE(m_rig.fake().requests().size(), std::size_t(1));
    QCOMPARE(m_rig.fake().lastRequest().target, std::string("db"));
}

void TestSettingsTools::accessLevelUnknownPasswords_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("knownBefore");

    QTest::newRow("read refused") << "refused" << false;
    QTest::newRow("error reply frame") << "error frame" << false;
    // Even with the passwords read once before, a failing read refuses the level, so the passwords
    // are read again at each choice.
    QTest::newRow("read fails after an earlier one worked") << "refused" << true;
}

void TestSettingsTools::accessLevelUnknownPasswords()
{
    QFETCH(QString, failure);
    QFETCH(bool, knownBefore);
    if (knownBefore)
        QVERIFY(page()->readPasswords());
    // A level without password on the device: only the read failing can
    // keep it from being granted.
    m_rig.fake().setParam("db", "", "password_el", "");
    // The failure is scripted on the PARAM request naming password_el, either as a refusal or as
    // error frame 27.
    FakeDevice::Script& read = m_rig.fake().on("PARAM", "", "password_el");
    if (failure == "refused")
        read.fail("200-unknown error");
    else
        read.errorReply(27);
    QVERIFY(openTools(QSelvane::OperatorLevel));

    QVERIFY(m_rig.choose(m_rig.row(RowAccessLevel), QSelvane::ExpertLevel));

    // A failed read refuses the change and leaves the operator level and the locked rows.
    QCOMPARE(SettingsRig::messageText(), QString("Cannot read the passwords of the device!"));
    QCOMPARE(QSelvane::accessLevel, int(QSelvane::OperatorLevel));
    QCOMPARE(m_rig.valueText(RowAccessLevel), QString("Operator"));
    QVERIFY(m_rig.row(QSelvaneSettingsPage::RowSoftkeys)->disabled());
}

void TestSettingsTools::accessLevelConnectionLostWhileTyping()
{
    QVERIFY(openTools(QSelvane::OperatorLevel));
    QVERIFY(m_rig.choose(m_rig.row(RowAccessLevel), QSelvane::AdministratorLevel));
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);

    // The cache of the device that went is forgotten; an empty entry must
    // not match the emptied cache.
    zel::CCom::instance()->close();
    QVERIFY(!page()->passwordsKnown());
    // An empty entry is accepted through button 0, and it must still be refused with the read
    // message rather than granted.
    keyboard->lineEdit.setText(QString());
    QVERIFY(PopupHelper::closePopup(keyboard, 0));

    QCOMPARE(SettingsRig::messageText(), QString("Cannot read the passwords of the device!"));
    QCOMPARE(QSelvane::accessLevel, int(QSelvane::OperatorLevel));
    QCOMPARE(m_rig.valueText(RowAccessLevel), QString("Operator"));
}

// ---- Programmable keys ----

void TestSettingsTools::softkeysRows_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QStringList>("rows");

    // Undocked, four keys use rows 193 to 196; docked, six keys use rows 197 to 202, the last two
    // being keys TBA and TBB.
    QTest::newRow("undocked: four keys")
        << false
        << QStringList{"193 Programmable Key 1 = Shortcuts [ Home ]",
                       "194 Programmable Key 2 = Shortcuts [ Mixer ]",
                       "195 Programmable Key 3 = Contacts [ Contact 1 ]",
                       "196 Programmable Key 4 = Info [ Info 1 ]"};
    QTest::newRow("docked: six keys")
        << true
        << QStringList{"197 Programmable Key 1 = Talk to Stream [ 1 Talk Stream1R ]",
                       "198 Programmable Key 2 = Talk to Speaker [ A Talk 1 ]",
                       "199 Programmable Key 3 = Shortcuts [ Status ]",
                       "200 Programmable Key 4 = None",
                       "201 Programmable Key TBA = Talk to Stream [ A Talk Stream1R ]",
                       "202 Programmable Key TBB = Talk to Stream [ B Talk Stream1R ]"};
}

void TestSettingsTools::softkeysRows()
{
    QFETCH(bool, docked);
    QFETCH(QStringList, rows);
    // The docked flag is set on the shared device before the menu is built, since it decides which
    // rows appear.
    TComDevice::instance()->docked = docked;
    QVERIFY(openTools(QSelvane::ExpertLevel));

    m_rig.tapRow(m_rig.row(QSelvaneSettingsPage::RowSoftkeys));

    QCOMPARE(m_rig.shownMenu(), int(QSelvaneSettingsPage::RowSoftkeys));
    QCOMPARE(page()->breadcrumb, (QStringList{"Tools", "Softkeys"}));
    QCOMPARE(m_rig.rowTexts(), rows);
}

void TestSettingsTools::keyCategory()
{
    // Record 0 is key 1, shown in row 193 while undocked.
    QSelvaneSoftkey* key = QSelvaneSoftkeys::softkey(0);
    QVERIFY(openKeyMenu(193));
    QCOMPARE(page()->breadcrumb, (QStringList{"Tools", "Softkeys", "Programmable Key 1"}));
    QCOMPARE(m_rig.numberedChoices(RowCategory),
             (QStringList{"-1 None", "0 Shortcuts", "1 Contacts", "2 Info", "3 Talk to Stream",
                          "4 Talk to Speaker"}));
    QCOMPARE(m_rig.valueText(RowCategory), QString("Shortcuts"));
    QCOMPARE(m_rig.valueText(RowFunction), QString("Home"));
    QCOMPARE(m_rig.valueText(RowMode), QString("Pulse"));
    // One behaviour per category: the mode is shown, never chosen.
    QVERIFY(m_rig.row(RowMode)->disabled());

    // The write "softkey1=C01F01B02" carries the category number 1 for Contacts and function 1,
    // and the behaviour written is Toggle.
    QVERIFY(m_rig.choose(m_rig.row(RowCategory), QSelvaneSoftkey::CategoryContacts));

    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{"PARAM softkey1=C01F01B02 target=general"});
    QCOMPARE(int(key->category), int(QSelvaneSoftkey::CategoryContacts));
    // Changing the category resets the function to 1; for Contacts that is "Contact 1", out of
    // three choices.
    QCOMPARE(int(key->function), 1);
    QCOMPARE(int(key->behavior), int(QSelvaneSoftkey::BehaviorToggle));
    // The other rows follow the new category at once.
    QCOMPARE(m_rig.valueText(RowFunction), QString("Contact 1"));
    QCOMPARE(m_rig.row(RowFunction)->choices().size(), 3);
    QCOMPARE(m_rig.valueText(RowMode), QString("Toggle"));
    QVERIFY(!m_rig.row(RowFunction)->disabled());

    // Back in the key list, the key's summary follows.
    page()->back();
    QCOMPARE(m_rig.shownMenu(), int(QSelvaneSettingsPage::RowSoftkeys));
    QCOMPARE(m_rig.valueText(193), QString("Contacts [ Contact 1 ]"));
}

void TestSettingsTools::keyFunction()
{
    QSelvaneSoftkey* key = QSelvaneSoftkeys::softkey(1);
    QVERIFY(openKeyMenu(194));
    QSelvaneMenuItem* function = m_rig.row(RowFunction);
    QCOMPARE(function->choices().size(), 9);
    // The function row's choice value comes from functionCode for the category and function
    // number, not from the bare number 9.
    const int statusCode = QSelvaneSoftkeys::functionCode(QSelvaneSoftkey::CategoryShortcuts, 9);

    QVERIFY(m_rig.choose(function, statusCode));

    // Function 9 of Shortcuts is written as F09, and the fake device keeps the new value.
    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{"PARAM softkey2=C00F09B03 target=general"});
    QCOMPARE(int(key->function), 9);
    QCOMPARE(m_rig.valueText(RowFunction), QString("Status"));
    QCOMPARE(m_rig.valueText(RowCategory), QString("Shortcuts"));
    QCOMPARE(m_rig.fake().param("general", "", "softkey2"), std::string("C00F09B03"));
}

void TestSettingsTools::keyWithoutCategory()
{
    // Docked, key 4 is row 200 and starts with no category.
    TComDevice::instance()->docked = true;
    QVERIFY(openKeyMenu(200));

    QCOMPARE(m_rig.valueText(RowCategory), QString("None"));
    // Talk to Output only on a docked device.
    QVERIFY(m_rig.numberedChoices(RowCategory).contains("5 Talk to Output"));
    QVERIFY(!m_rig.row(RowCategory)->disabled());
    // With no category both the function row and the mode row are disabled.
    QVERIFY(m_rig.row(RowFunction)->disabled());
    QVERIFY(m_rig.row(RowMode)->disabled());

    QVERIFY(m_rig.choose(m_rig.row(RowCategory), QSelvaneSoftkey::CategoryShortcuts));

    // Row 200's key is written as softkey8, not softkey4; a new category starts at function 1.
    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{"PARAM softkey8=C00F01B03 target=general"});
    QVERIFY(!m_rig.row(RowFunction)->disabled());
    QCOMPARE(m_rig.valueText(RowMode), QString("Pulse"));
}

void TestSettingsTools::keyWriteRefused()
{
    // Record 2 is key 3, row 195, which starts as Contacts, function 1, Toggle.
    QSelvaneSoftkey* key = QSelvaneSoftkeys::softkey(2);
    QVERIFY(openKeyMenu(195));
    // Refused only after the menu is opened, so just the write fails.
    m_rig.fake().refuseKey("general", "", "softkey3", "105-invalid value");

    QVERIFY(m_rig.choose(m_rig.row(RowCategory), QSelvaneSoftkey::CategoryInfo));

    // The write is still sent, as "softkey3=C02F01B00"; the device refuses it, and the page shows
    // "Failed to apply changes!".
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{"PARAM softkey3=C02F01B00 target=general"});
    // The model and the rows hold the assignment the device kept.
    QCOMPARE(int(key->category), int(QSelvaneSoftkey::CategoryContacts));
    QCOMPARE(int(key->function), 1);
    QCOMPARE(m_rig.valueText(RowCategory), QString("Contacts"));
    QCOMPARE(m_rig.valueText(RowFunction), QString("Contact 1"));
    QCOMPARE(m_rig.valueText(RowMode), QString("Toggle"));
    QCOMPARE(m_rig.fake().param("general", "", "softkey3"), std::string("C01F01B02"));
}

QTEST_MAIN(TestSettingsTools)
#include "tst_settingstools.moc"
