// The settings page's Passwords menu in the device window, against the demo
// device over loopback: the rows show the passwords the device keeps; setting
// a level's password writes its protected record and the login then asks for
// the new one; clearing writes an empty record and the login asks for none; a
// write the device refuses, or a password the record cannot hold, changes
// nothing and says so; passwords that cannot be read open no menu; and no
// password reaches a log line.

#include "CredentialProtection.h"
#include "LogCapture.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "WindowRig.h"

#include <QLabel>
#include <QtTest>

namespace {

// Drives the device window's Passwords menu through WindowRig against a fake device that keeps
// parameters by target and key and records each request. Each test slot gets a freshly started rig
// and logs in as administrator through openMenu, which also clears the recorded requests so later
// checks see only the test's own traffic. A row is edited with type, which taps the row, fills the
// password keyboard popup and closes it to commit the text. Stored records are checked by
// decrypting them with unprotect, and logins are retried afterwards through backToLogin to see
// which password the level now wants.
constexpr int MenuPasswords = 236;
constexpr int MenuRemoteAccess = 229;
constexpr int MenuFtp = 221;

// One access level as the Passwords menu shows it: the level value, the id of the row that edits
// it, its parameter key in the db target, and the password that still logs in at that level when
// nothing has changed it.
struct Level
{
    int level;
    int row;
    const char* key;
    const char* demoPassword;
};

// Kept in administrator, expert, operator order; rowsShowDevicePasswords indexes its title and
// value lists by this order, so reordering these entries means reordering those lists.
const Level kLevels[] = {
    {QSelvane::AdministratorLevel, 237, "password_al", DemoAdministratorPassword},
    {QSelvane::ExpertLevel, 238, "password_el", DemoExpertPassword},
    {QSelvane::OperatorLevel, 239, "password_ol", DemoOperatorPassword},
};

// Linear search by level; a level missing from the table yields the operator entry at index 2.
const Level& levelOf(int level)
{
    for (const Level& entry : kLevels) {
        if (entry.level == level)
            return entry;
    }
    return kLevels[2];
}

// A negative result from decryptPassword yields a marker that none of the typed passwords here
// equal, so a record stored in clear fails the comparison instead of matching. The clear bytes are
// read as Latin-1, the same decoding used for the demo passwords they are compared with.
QString unprotect(const std::string& text)
{
    QByteArray clear;
    if (decryptPassword(text.data(), int(text.size()), &clear) < 0)
        return QStringLiteral("<not protected>");
    return QString::fromLatin1(clear);
}

} // namespace

// QTest runs init before and cleanup after every slot and every data row, so each case starts from
// a fresh rig.
class TestSettingsPasswordsMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsShowDevicePasswords();
    void setPasswordThenLogIn_data();
    void setPasswordThenLogIn();
    void clearPasswordThenLogIn_data();
    void clearPasswordThenLogIn();
    void refusedWriteKeepsPassword_data();
    void refusedWriteKeepsPassword();
    void unreadablePasswordsOpenNothing();
    void noPasswordInLogLines();

private:
    QSelvaneSettingsPage* settings() const { return m_rig.window()->settingsPage; }
    // Logged in as administrator, the settings page open at the menu.
    bool openMenu(QList<int> path, int menu);
    QSelvaneMenuItem* row(int id) const;
    bool type(int rowId, const QString& text);
    void backToLogin();

    WindowRig m_rig;
};

void TestSettingsPasswordsMenu::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsPasswordsMenu::cleanup()
{
    m_rig.stop();
}

bool TestSettingsPasswordsMenu::openMenu(QList<int> path, int menu)
{
    if (!m_rig.logIn(QSelvane::AdministratorLevel, QString::fromLatin1(DemoAdministratorPassword)))
        return false;
    // Activating the tools page must leave the window on PageSettings; if it lands anywhere else,
    // openPath is never tried.
    m_rig.window()->pageActivated(QSelvane::PageTools);
    if (m_rig.window()->currentPage != QSelvane::PageSettings || !settings()->openPath(path))
        return false;
    // Cleared only after the path opened, so the reads made while opening are not counted by the
    // write checks that follow.
    m_rig.fake().clearRequests();
    QSelvaneMenuItems* shown = settings()->currentPage();
    return shown && shown->menuId == menu;
}

// Searches only the menu shown now; null when no menu is shown or the id belongs to another menu.
QSelvaneMenuItem* TestSettingsPasswordsMenu::row(int id) const
{
    QSelvaneMenuItems* shown = settings()->currentPage();
    return shown ? shown->findItem(id) : nullptr;
}

// Fails without typing when the row is missing, no keyboard appears, or the keyboard does not echo
// as a password, so every caller also proves the row is a secret field.
bool TestSettingsPasswordsMenu::type(int rowId, const QString& text)
{
    QSelvaneMenuItem* target = row(rowId);
    if (!target)
        return false;
    QTest::mouseClick(target->titleLabel, Qt::LeftButton);
    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    if (!keyboard || keyboard->lineEdit.echoMode() != QLineEdit::Password)
        return false;
    keyboard->lineEdit.setText(text);
    // Closing with 0 is what commits the text here: the writes the tests check afterwards follow
    // from this close.
    return PopupHelper::closePopup(keyboard, 0);
}

void TestSettingsPasswordsMenu::backToLogin()
{
    // Popups go first so a leftover message or keyboard cannot sit over the login page that the
    // next logIn uses.
    PopupHelper::closeAllPopups();
    m_rig.window()->pageActivated(QSelvane::PageLogin);
}

void TestSettingsPasswordsMenu::rowsShowDevicePasswords()
{
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools}, QSelvaneSettingsPage::MenuTools));
    // Another program changed a password since the login: the menu reads it.
    QByteArray changed;
    // Produces the protected form of the four-character text xp-2; a result above zero counts as
    // success.
    QVERIFY(encryptPassword("xp-2", 4, &changed) > 0);
    // Changed after the login, so the expert row can only show xp-2 if opening the menu reads the
    // device again.
    m_rig.fake().setParam("db", "", "password_el", changed.toStdString());
    QVERIFY(settings()->openPath({QSelvaneSettingsPage::EntryTools, MenuPasswords}));
    QCOMPARE(settings()->currentPage()->menuId, MenuPasswords);
    const FakeDevice::Request read = m_rig.fake().lastRequest();
    // One read for all three keys, in administrator, expert, operator order.
    QCOMPARE(read.params.gets,
             (std::vector<std::string>{"password_al", "password_el", "password_ol"}));

    const QStringList titles{"Administrator Password", "Expert Password", "Operator Password"};
    const QStringList values{DemoAdministratorPassword, "xp-2", DemoOperatorPassword};
    for (int i = 0; i < 3; ++i) {
        QSelvaneMenuItem* shown = row(kLevels[i].row);
        QVERIFY(shown);
        QCOMPARE(shown->titleLabel->text(), titles.at(i));
        QCOMPARE(shown->kind, int(QSelvaneMenuItem::PasswordEdit));
        // The value is shown decrypted: xp-2 for the expert row, the starting passwords for the
        // other two.
        QCOMPARE(shown->valueLabel->text(), values.at(i));
        QVERIFY(!shown->disabled());
    }
}

void TestSettingsPasswordsMenu::setPasswordThenLogIn_data()
{
    // One row per level; clearPasswordThenLogIn reuses these rows by calling this function.
    QTest::addColumn<int>("level");
    QTest::newRow("administrator") << int(QSelvane::AdministratorLevel);
    QTest::newRow("expert") << int(QSelvane::ExpertLevel);
    QTest::newRow("operator") << int(QSelvane::OperatorLevel);
}

void TestSettingsPasswordsMenu::setPasswordThenLogIn()
{
    QFETCH(int, level);
    const Level& entry = levelOf(level);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuPasswords}, MenuPasswords));
    // The level number is appended so each data row types a different password.
    const QString typed = QStringLiteral("N3w pass %1").arg(level);
    QVERIFY(type(entry.row, typed));

    // One write of the level's record, protected; the others untouched.
    const QStringList writes = RequestText::writes(m_rig.fake());
    // Exactly one write since openMenu cleared the log; a second write would mean another record
    // was written too.
    QCOMPARE(writes.size(), 1);
    const std::string stored = m_rig.fake().param("db", "", entry.key);
    // The write must carry the key followed by the protected text now held by the fake, and never
    // the typed clear text.
    QVERIFY(writes.first().contains(QString::fromStdString(std::string(entry.key) + "=" + stored)));
    QVERIFY(!writes.first().contains(typed));
    QCOMPARE(unprotect(stored), typed);
    // The other two records must still decrypt to their starting passwords.
    for (const Level& other : kLevels) {
        if (other.level != level)
            QCOMPARE(unprotect(m_rig.fake().param("db", "", other.key)),
                     QString::fromLatin1(other.demoPassword));
    }
    // The page's own copy of the level's password must already hold the new clear text.
    QCOMPARE(settings()->password(level), typed);
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());

    // The login at that level now wants the new password, not the old one.
    backToLogin();
    // The old password must now be refused with the wrong-password message, whose popup is closed
    // before the new one is tried.
    QVERIFY(!m_rig.logIn(level, QString::fromLatin1(entry.demoPassword)));
    QCOMPARE(WindowRig::messageText(), QStringLiteral("Wrong password!"));
    PopupHelper::closeAllPopups();
    QVERIFY(m_rig.logIn(level, typed));
}

void TestSettingsPasswordsMenu::clearPasswordThenLogIn_data()
{
    setPasswordThenLogIn_data();
}

void TestSettingsPasswordsMenu::clearPasswordThenLogIn()
{
    QFETCH(int, level);
    const Level& entry = levelOf(level);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuPasswords}, MenuPasswords));
    // An empty text typed into the row clears the level's password.
    QVERIFY(type(entry.row, QString()));
    // An empty value, not a protected empty text.
    QCOMPARE(RequestText::writes(m_rig.fake()),
             QStringList{QStringLiteral("PARAM cat=ui controller_id=brindlemor_ui %1= target=db "
                                        "type=brindlemor_ui")
                             .arg(QString::fromLatin1(entry.key))});
    // hasParam tells a key set to empty from a key that is gone: the record must remain, holding
    // an empty string.
    QVERIFY(m_rig.fake().hasParam("db", "", entry.key));
    QCOMPARE(m_rig.fake().param("db", "", entry.key), std::string());

    // No password at that level: the login asks for none.
    backToLogin();
    // Logs in at that level with an empty password.
    QVERIFY(m_rig.logIn(level, QString()));
}

void TestSettingsPasswordsMenu::refusedWriteKeepsPassword_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused"); // else the text cannot be kept as typed
    QTest::addColumn<QString>("message");

    // The first two rows make the fake refuse the key, once for a new password and once for
    // clearing it; the third types a euro sign, outside Latin-1, which is rejected before anything
    // is sent, so no write is expected.
    QTest::newRow("expert refused")
        << int(QSelvane::ExpertLevel) << "other" << true << "Failed to apply changes!";
    QTest::newRow("operator cleared, refused")
        << int(QSelvane::OperatorLevel) << "" << true << "Failed to apply changes!";
    QTest::newRow("administrator beyond latin-1")
        << int(QSelvane::AdministratorLevel) << QString::fromUtf8("adm\xe2\x82\xac") << false
        << "Invalid value\n(Administrator Password)";
}

void TestSettingsPasswordsMenu::refusedWriteKeepsPassword()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    const Level& entry = levelOf(level);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuPasswords}, MenuPasswords));
    // Taken before the edit so the record can be checked as untouched afterwards.
    const std::string before = m_rig.fake().param("db", "", entry.key);
    if (refused)
        m_rig.fake().refuseKey("db", "", entry.key);
    QVERIFY(type(entry.row, typed));
    QCOMPARE(WindowRig::messageText(), message);
    // One refused write, or none when the text was rejected before sending.
    QCOMPARE(RequestText::writes(m_rig.fake()).size(), refused ? 1 : 0);
    QCOMPARE(m_rig.fake().param("db", "", entry.key), before);
    // The row and the cache keep the password in force, which still logs in.
    QCOMPARE(row(entry.row)->valueLabel->text(), QString::fromLatin1(entry.demoPassword));
    QCOMPARE(settings()->password(level), QString::fromLatin1(entry.demoPassword));
    // Refusals are cleared so none carries into the login that follows.
    m_rig.fake().clearRefusals();
    backToLogin();
    QVERIFY(m_rig.logIn(level, QString::fromLatin1(entry.demoPassword)));
}

void TestSettingsPasswordsMenu::unreadablePasswordsOpenNothing()
{
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools}, QSelvaneSettingsPage::MenuTools));
    // The menu's opening read asks for password_al among its keys, so this makes the click that
    // opens it fail.
    m_rig.fake().on("PARAM", "", "password_al").fail("115-resource busy");
    QSelvaneMenuItem* link = row(MenuPasswords);
    QVERIFY(link);
    QTest::mouseClick(link->titleLabel, Qt::LeftButton);
    QCOMPARE(WindowRig::messageText(), QStringLiteral("Cannot read the passwords of the device!"));
    // The page stays on Tools, with its breadcrumb unchanged.
    QCOMPARE(settings()->currentPage()->menuId, int(QSelvaneSettingsPage::MenuTools));
    QCOMPARE(settings()->breadcrumb, QStringList{"Tools"});
    // Nothing may be written when the passwords could not be read.
    QVERIFY(RequestText::writes(m_rig.fake()).isEmpty());
}

// Access-level, FTP and codec passwords typed, written, refused and read
// back: none of them appears in any message the program writes, at whatever
// level. The refusals must be among the captured lines, or a capture that
// caught nothing would pass.
void TestSettingsPasswordsMenu::noPasswordInLogLines()
{
    // Captures messages of every level for the whole test.
    LogCapture log(LogCapture::EveryLevel);
    // True when a line at or after index from matches target=<name> as a whole word and later says
    // refused; from is taken just before each refused step, so an older line cannot satisfy it.
    const auto refusalLogged = [](const char* target, int from) {
        return LogCapture::find(QStringLiteral("target=%1\\b.*refused").arg(QLatin1String(target)),
                                from) >= 0;
    };
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuPasswords}, MenuPasswords));
    // Set on the device singleton while logged in, so the remote access menu opened later offers
    // its codec password row 235 for editing.
    TComDevice::instance()->options |= TComDevice::OptRemoteAccess | TComDevice::OptRemoteAccess3;
    // Rows 238 and 239 are the expert and operator rows of kLevels.
    QVERIFY(type(238, QStringLiteral("Secret-Expert")));
    m_rig.fake().refuseKey("db", "", "password_ol");
    int from = LogCapture::lines().size();
    QVERIFY(type(239, QStringLiteral("Secret-Operator")));
    QVERIFY2(refusalLogged("db", from), "no line for the refused operator password");
    PopupHelper::closeAllPopups();

    // Opens the FTP menu by way of menu 206; row 224 there is the one whose write goes to general
    // ftp_password, as the refusal below shows.
    QVERIFY(settings()->openPath({QSelvaneSettingsPage::EntryTools, 206, MenuFtp}));
    QVERIFY(type(224, QStringLiteral("Secret-Ftp")));
    m_rig.fake().refuseKey("general", "", "ftp_password");
    from = LogCapture::lines().size();
    QVERIFY(type(224, QStringLiteral("Secret-Ftp-2")));
    QVERIFY2(refusalLogged("general", from), "no line for the refused FTP password");
    PopupHelper::closeAllPopups();

    // This menu writes only on apply, so the refusal is looked for after the second apply, not
    // after typing.
    QVERIFY(settings()->openPath({QSelvaneSettingsPage::EntryTools, MenuRemoteAccess}));
    QVERIFY(type(235, QStringLiteral("Secret-Codec")));
    settings()->apply();
    m_rig.fake().refuseKey("general", "", "remote_access_pwd");
    QVERIFY(type(235, QStringLiteral("Secret-Codec-2")));
    from = LogCapture::lines().size();
    settings()->apply();
    QVERIFY2(refusalLogged("general", from), "no line for the refused apply");
    PopupHelper::closeAllPopups();

    // Secret is a prefix of every text typed in this test, so one entry covers them all.
    const QStringList secrets{"Secret", "ftp-demo", "codec-demo"};
    for (const QString& line : LogCapture::lines()) {
        for (const QString& secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(line));
        // Nor the protected form of any record.
        for (const Level& entry : kLevels) {
            // Read after all the writes, so this is the final protected form of each record; an
            // empty record is skipped because an empty needle matches every line.
            const std::string stored = m_rig.fake().param("db", "", entry.key);
            if (!stored.empty())
                QVERIFY2(!line.contains(QString::fromStdString(stored)), qPrintable(line));
        }
    }
}

QTEST_MAIN(TestSettingsPasswordsMenu)
#include "tst_settingspasswordsmenu.moc"
