// The login page inside the device window, against the demo device over
// loopback: the layout, the level switches, the identity check, the firmware
// notice, the password check on the keyboard, and that a login never
// succeeds on passwords the connected device did not give.

#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "WindowRig.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QtTest>

namespace {

// Each expected text is compared verbatim with WindowRig::messageText(), embedded line breaks
// included, so any change to the page's wording has to be made here as well.
const QString kNotConnected = QStringLiteral("Not connected!");
const QString kNotABrindlemor = QStringLiteral("Remote device is not\na Brindlemor!");
const QString kWrongPassword = QStringLiteral("Wrong password!");
const QString kUnreadablePasswords = QStringLiteral("Cannot read the passwords of the device!");

// Builds the notice expected after a login to a device that reports newer firmware. The version
// string is inserted exactly as the device sent it, so "2.00" appears as "2.00" and not in a
// padded form.
QString noticeText(const QString& version)
{
    return QStringLiteral("Newer firmware detected on this\nunit (Version %1)\n\nAn update of the "
                          "\"My Brindlemor\" application is recommended to access all the "
                          "features of the device")
        .arg(version);
}

// Indexed by access level 0..2 (operator, expert, administrator), so recordKeys[level] is the
// database key that holds that level's password. The order must follow the level numbering.
const char* const recordKeys[] = {"password_ol", "password_el", "password_al"};

} // namespace

// Qt Test calls init() before every test function and every data row, and cleanup() after each
// one. Each case therefore starts against a freshly started rig with a new loopback connection to
// the demo device.
class TestLoginPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void switchesActLikeRadioButtons();
    void switchesShowTheCurrentLevel();
    void notConnected();
    void identityRefusals_data();
    void identityRefusals();
    void firmwareNotice_data();
    void firmwareNotice();
    void levelWithoutPasswordLogsInAtOnce_data();
    void levelWithoutPasswordLogsInAtOnce();
    void passwordCheck_data();
    void passwordCheck();
    void failedPasswordReadNeverLogsIn_data();
    void failedPasswordReadNeverLogsIn();
    void keyboardOpenAcrossReconnect();
    void oneLostAnswerCostsOnePress_data();
    void oneLostAnswerCostsOnePress();

private:
    void expectLoginPage(int level);
    int passwordReads() const;

    // Holds the window, the fake device and the connection. fake() gives the request log and the
    // reply scripting that every test below relies on.
    WindowRig m_rig;
};

void TestLoginPage::init()
{
    // QVERIFY2 ends the test function with the rig's own error text if start() fails, so no step
    // runs against a half-started window or link.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestLoginPage::cleanup()
{
    m_rig.stop();
}

// Still on the login page, no status bar, the level as it was.
void TestLoginPage::expectLoginPage(int level)
{
    // All three checks are needed for a refused or failed login: the page did not change, the bar
    // was not revealed, and the access level is exactly as given.
    QCOMPARE(m_rig.window()->currentPage, int(QSelvane::PageLogin));
    QVERIFY(m_rig.window()->statusBar->isHidden());
    QCOMPARE(QSelvane::accessLevel, level);
}

int TestLoginPage::passwordReads() const
{
    int reads = 0;
    // Counts requests to the db target whose first requested key is password_al, the key the tests
    // script when they want to reach the password read. A result of zero means no password read
    // was sent. The const_cast is there only because fake() is non-const.
    for (const FakeDevice::Request& request : const_cast<WindowRig&>(m_rig).fake().requests())
        if (request.target == "db" && !request.params.gets.empty() &&
            request.params.gets.front() == "password_al")
            ++reads;
    return reads;
}

void TestLoginPage::layout()
{
    QSelvaneLoginPage* page = m_rig.loginPage();
    // The page fills the whole 1280x720 window, so the rectangles below are absolute positions
    // within it.
    QCOMPARE(page->size(), QSize(1280, 720));
    // The rows are 80 px apart. Each label starts 90 px right of its switch's left edge and 2 px
    // lower, e.g. the operator switch is at 550,170 and its label at 640,172.
    const struct
    {
        int level;
        QRect switchRect;
        QString title;
        QRect labelRect;
    } rows[] = {
        {0, {550, 170, 72, 50}, "Operator", {640, 172, 240, 44}},
        {1, {550, 250, 72, 50}, "Expert", {640, 252, 240, 44}},
        {2, {550, 330, 72, 50}, "Administrator", {640, 332, 240, 44}},
    };
    for (const auto& row : rows) {
        QSelvaneSwitch* levelSwitch = page->levelSwitch(row.level);
        QCOMPARE(levelSwitch->geometry(), row.switchRect);
        QVERIFY(levelSwitch->isCheckable());
        QLabel* label = nullptr;
        // The label is found by its text. If two labels shared a title, the last one found would
        // be checked.
        for (QLabel* each : page->findChildren<QLabel*>())
            if (each->text() == row.title)
                label = each;
        QVERIFY(label);
        QCOMPARE(label->geometry(), row.labelRect);
        QCOMPARE(label->font().pixelSize(), 34);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(50, 50, 50));
    }
    QSelvaneButton* button = page->button();
    QCOMPARE(button->geometry(), QRect(505, 420, 160, 90));
    QCOMPARE(button->text(), QString("Log in"));
    QCOMPARE(button->borderWidth, 4);
    QCOMPARE(button->font().pixelSize(), 34);
    QCOMPARE(button->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(button->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The white button on the black page, as drawn.
    const QImage picture = page->grab().toImage();
    // The point 585,440 lies inside the button's 505..665 x 420..510 rectangle, 20 px below the
    // top edge and well past the 4 px border. It therefore samples the painted face, not the
    // outline.
    QCOMPARE(picture.pixelColor(585, 440), QColor(Qt::white));
}

void TestLoginPage::switchesActLikeRadioButtons()
{
    QSelvaneLoginPage* page = m_rig.loginPage();
    // The sequence clicks level 1 twice. The second click lands on a disabled switch and must
    // change nothing. After every click exactly one switch is checked and disabled, as radio
    // buttons behave.
    for (int level : {2, 1, 1, 0}) {
        QTest::mouseClick(page->levelSwitch(level), Qt::LeftButton);
        for (int each = 0; each < 3; ++each) {
            QCOMPARE(page->levelSwitch(each)->isChecked(), each == level);
            QCOMPARE(page->levelSwitch(each)->isEnabled(), each != level);
        }
    }
    // Choosing is not logging in.
    QCOMPARE(QSelvane::accessLevel, int(QSelvane::OperatorLevel));
}

void TestLoginPage::switchesShowTheCurrentLevel()
{
    QSelvaneLoginPage* page = m_rig.loginPage();
    QVERIFY(page->levelSwitch(0)->isChecked());
    // Log in as expert first. The click on switch 2 then reaches the login page while it is not
    // the page being shown.
    QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, DemoExpertPassword));
    QTest::mouseClick(page->levelSwitch(2), Qt::LeftButton); // hidden page: no effect wanted
    // Showing the login page again has to set the switches from the access level (1), which
    // discards the stray click on level 2.
    m_rig.window()->pageActivated(QSelvane::PageLogin);
    QVERIFY(page->levelSwitch(1)->isChecked());
    QVERIFY(!page->levelSwitch(1)->isEnabled());
    QVERIFY(!page->levelSwitch(0)->isChecked());
    QVERIFY(!page->levelSwitch(2)->isChecked());
}

void TestLoginPage::notConnected()
{
    // Close the shared connection and wait, through QTRY_COMPARE, until it reports unconnected, so
    // the press below happens with no link at all.
    zel::CCom::instance()->close();
    QTRY_COMPARE(zel::CCom::instance()->connectionState(), RpcConnection::UnconnectedState);
    // With the log cleared first, the empty() check below proves the press sent no request at all,
    // not merely no new one.
    m_rig.fake().clearRequests();
    m_rig.pressLogIn(QSelvane::AdministratorLevel);
    QCOMPARE(WindowRig::messageText(), kNotConnected);
    expectLoginPage(QSelvane::OperatorLevel);
    QVERIFY(m_rig.fake().requests().empty());
}

void TestLoginPage::identityRefusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    // The first four rows break the identity read itself and must read as a lost connection. The
    // last three answer it with a device type that is not accepted, a case-only difference and an
    // empty string among them, so the type comparison is exact.
    QTest::newRow("identity request fails") << "fail" << kNotConnected;
    QTest::newRow("identity request unanswered") << "silent" << kNotConnected;
    QTest::newRow("identity error reply") << "error reply" << kNotConnected;
    QTest::newRow("version refused: incomplete") << "version refused" << kNotConnected;
    QTest::newRow("another device type") << "vastrel" << kNotABrindlemor;
    QTest::newRow("device type in capitals") << "BRINDLEMOR" << kNotABrindlemor;
    QTest::newRow("empty device type") << "" << kNotABrindlemor;
}

void TestLoginPage::identityRefusals()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    FakeDevice& dev = m_rig.fake();
    // fail, silent and error reply script the request for the "device" key. version refused
    // refuses only the "version" key, so an identity answer that lacks one requested key also
    // counts as a failure.
    if (fault == "fail")
        dev.on("PARAM", "", "device").fail("200-unknown error");
    else if (fault == "silent")
        dev.on("PARAM", "", "device").noReply();
    else if (fault == "error reply")
        dev.on("PARAM", "", "device").errorReply(27);
    else if (fault == "version refused")
        dev.refuseKey("general", "", "version", "102-unknown parameter");
    else
        dev.setParam("general", "", "device", fault.toStdString());
    QSignalSpy named(m_rig.window(), &QSelvaneWindow::loginClicked);
    // Preset to a known value, so the check below proves that a refused identity leaves
    // firmwareVersion unchanged.
    QSelvane::firmwareVersion = 0x010203;

    m_rig.pressLogIn(QSelvane::ExpertLevel);

    QCOMPARE(WindowRig::messageText(), message);
    expectLoginPage(QSelvane::OperatorLevel);
    QVERIFY(!PopupHelper::openPopup<QSelvaneVirtual>());
    QCOMPARE(passwordReads(), 0);
    QCOMPARE(named.count(), 0);
    QCOMPARE(QSelvane::firmwareVersion, 0x010203);
    // The first request after the press must be the identity read, which asks for device, version
    // and builddate in one PARAM request and in that order.
    const FakeDevice::Request identity = dev.requests().front();
    QCOMPARE(identity.verb, std::string("PARAM"));
    QCOMPARE(identity.target, std::string("general"));
    QCOMPARE(identity.params.gets, (std::vector<std::string>{"device", "version", "builddate"}));
}

void TestLoginPage::firmwareNotice_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("notice");

    // Each dotted part of the version becomes one byte, e.g. "1.00.12" gives 0x01000C and "2.00"
    // gives 0x020000. Against the "same version" row (1.01.04), a newer patch alone gives no
    // notice, while a newer minor or major does. An empty version yields 0xFFFFFF and no notice.
    QTest::newRow("same version") << "1.01.04" << 0x010104 << false;
    QTest::newRow("newer patch only") << "1.01.09" << 0x010109 << false;
    QTest::newRow("newer minor") << "1.02.00" << 0x010200 << true;
    QTest::newRow("newer major") << "2.00" << 0x020000 << true;
    QTest::newRow("older") << "1.00.12" << 0x01000C << false;
    QTest::newRow("empty version") << "" << 0xFFFFFF << false;
}

void TestLoginPage::firmwareNotice()
{
    QFETCH(QString, version);
    QFETCH(int, firmware);
    QFETCH(bool, notice);
    // An empty operator password lets the press log in without a keyboard, so the only popup that
    // can appear is the notice.
    m_rig.fake().setParam("general", "", "version", version.toStdString());
    m_rig.fake().setParam("db", "", "password_ol", "");

    m_rig.pressLogIn(QSelvane::OperatorLevel);

    QCOMPARE(QSelvane::firmwareVersion, firmware);
    // The notice does not stop the login.
    QCOMPARE(m_rig.window()->currentPage, int(QSelvane::PageMain));
    if (notice)
        QCOMPARE(WindowRig::messageText(), noticeText(version));
    else
        QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
}

void TestLoginPage::levelWithoutPasswordLogsInAtOnce_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("operator") << 0;
    QTest::newRow("expert") << 1;
    QTest::newRow("administrator") << 2;
}

void TestLoginPage::levelWithoutPasswordLogsInAtOnce()
{
    QFETCH(int, level);
    // With an empty stored password the keyboard is skipped, and the whole login completes inside
    // pressLogIn().
    m_rig.fake().setParam("db", "", recordKeys[level], "");
    QSignalSpy named(m_rig.window(), &QSelvaneWindow::loginClicked);

    m_rig.pressLogIn(level);

    QVERIFY(!PopupHelper::openPopup<QSelvaneVirtual>());
    QCOMPARE(m_rig.window()->currentPage, int(QSelvane::PageMain));
    QCOMPARE(QSelvane::accessLevel, level);
    QVERIFY(m_rig.window()->statusBar->isVisible());
    QCOMPARE(named.count(), 1);
}

void TestLoginPage::passwordCheck_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed"); // null: the keyboard is cancelled
    QTest::addColumn<bool>("loggedIn");

    // These rows use the demo device's real passwords. Only the exact string for the chosen level
    // logs in: another level's password, a change of case, a trailing space and an empty entry all
    // fail.
    QTest::newRow("operator, right") << 0 << QString(DemoOperatorPassword) << true;
    QTest::newRow("expert, right") << 1 << QString(DemoExpertPassword) << true;
    QTest::newRow("administrator, right") << 2 << QString(DemoAdministratorPassword) << true;
    QTest::newRow("administrator, another level's") << 2 << QString(DemoOperatorPassword) << false;
    QTest::newRow("expert, other case") << 1 << QString("Expert") << false;
    QTest::newRow("expert, longer") << 1 << QString("expert ") << false;
    QTest::newRow("operator, empty") << 0 << QString("") << false;
    QTest::newRow("administrator, cancelled") << 2 << QString() << false;
}

void TestLoginPage::passwordCheck()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(bool, loggedIn);
    QSignalSpy named(m_rig.window(), &QSelvaneWindow::loginClicked);

    m_rig.pressLogIn(level);

    auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->label.text(), QString("Enter Password"));
    QCOMPARE(keyboard->lineEdit.echoMode(), QLineEdit::Password);
    QVERIFY(keyboard->lineEdit.text().isEmpty());
    QCOMPARE(keyboard->fullKeyboard(), 1);
    QCOMPARE(keyboard->windowModality(), Qt::ApplicationModal);
    // QString() is null while QString("") is empty but not null. The "operator, empty" row
    // therefore submits an empty entry, while "cancelled" closes the keyboard with result 1 and
    // submits nothing.
    if (typed.isNull()) {
        QVERIFY(PopupHelper::closePopup(keyboard, 1));
    } else {
        keyboard->lineEdit.setText(typed);
        QVERIFY(PopupHelper::closePopup(keyboard, 0));
    }

    if (loggedIn) {
        QCOMPARE(m_rig.window()->currentPage, int(QSelvane::PageMain));
        // The window's page record and the page stack's visible index are checked separately,
        // since they must agree.
        QCOMPARE(m_rig.window()->pageStack->currentIndex(), int(QSelvane::PageMain));
        QCOMPARE(QSelvane::accessLevel, level);
        QVERIFY(m_rig.window()->statusBar->isVisible());
        QCOMPARE(named.count(), 1);
        // The first argument of loginClicked carries the name reported by the demo device.
        QCOMPARE(named.first().first().toString(), QString("Brindlemor Demo"));
        QVERIFY(PopupHelper::waitForNoPopup());
        return;
    }
    // Every failed row ends at operator level on the login page. A wrong entry also shows the
    // message, while a cancel leaves no popup at all.
    expectLoginPage(QSelvane::OperatorLevel);
    QCOMPARE(named.count(), 0);
    if (typed.isNull())
        QVERIFY(PopupHelper::waitForNoPopup());
    else
        QCOMPARE(WindowRig::messageText(), kWrongPassword);
}

// The earlier login was on a device that kept no passwords at all, so a
// cache carried over would let any level in without a question.
void TestLoginPage::failedPasswordReadNeverLogsIn_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("fault");

    // Each of the three levels is combined with four ways the password read can fail, giving 12
    // rows named "level N, fault".
    for (int level = 0; level < 3; ++level) {
        for (const char* fault : {"refused", "failed", "error reply", "dropped"}) {
            const QByteArray name = QByteArray("level ") + QByteArray::number(level) + ", " + fault;
            QTest::newRow(name.constData()) << level << QString(fault);
        }
    }
}

void TestLoginPage::failedPasswordReadNeverLogsIn()
{
    QFETCH(int, level);
    QFETCH(QString, fault);
    FakeDevice& dev = m_rig.fake();
    // Every level gets an empty password, so the administrator login below needs no entry. If
    // passwords from that connection were kept, any level would then get in without a question.
    for (const char* key : recordKeys)
        dev.setParam("db", "", key, "");
    // Log in as administrator on the password-free device, go back to the login page and
    // reconnect, so the next press runs on a new connection.
    QVERIFY(m_rig.logIn(QSelvane::AdministratorLevel, QString()));
    m_rig.window()->pageActivated(QSelvane::PageLogin);
    QVERIFY(m_rig.reconnect());

    // The chosen level now has a password, and its read fails in one of four ways. refused affects
    // only that level's key; the other three script the request that starts with password_al.
    dev.setParam("db", "", recordKeys[level], "secret");
    if (fault == "refused")
        dev.refuseKey("db", "", recordKeys[level], "102-unknown parameter");
    else if (fault == "failed")
        dev.on("PARAM", "", "password_al").fail("200-unknown error");
    else if (fault == "error reply")
        dev.on("PARAM", "", "password_al").errorReply(27);
    else
        dev.on("PARAM", "", "password_al").drop();
    QSignalSpy named(m_rig.window(), &QSelvaneWindow::loginClicked);

    m_rig.pressLogIn(level);

    QCOMPARE(WindowRig::messageText(), kUnreadablePasswords);
    QVERIFY(!PopupHelper::openPopup<QSelvaneVirtual>());
    // The level stays administrator: the failed press neither logs in at the new level nor lowers
    // the level already held.
    expectLoginPage(QSelvane::AdministratorLevel);
    QCOMPARE(named.count(), 0);
    // Neither the failed read nor the earlier connection may leave passwords marked as known.
    QVERIFY(!m_rig.window()->settingsPage->passwordsKnown());
}

// The keyboard may be open while the link drops and comes back: it goes with
// the link, as cancelled, and what was read belongs to the connection that is
// gone.
void TestLoginPage::keyboardOpenAcrossReconnect()
{
    QSignalSpy named(m_rig.window(), &QSelvaneWindow::loginClicked);
    m_rig.pressLogIn(QSelvane::ExpertLevel);
    QPointer<QSelvaneVirtual> keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
    QVERIFY(keyboard);
    // Reconnect while the keyboard is still open. The expert password must read empty straight
    // afterwards, because the values read belonged to the old connection.
    QVERIFY(m_rig.reconnect());
    QVERIFY(m_rig.window()->settingsPage->password(QSelvane::ExpertLevel).isEmpty());

    // The QPointer becomes null if the keyboard was deleted. A deleted keyboard and a hidden one
    // both pass.
    QVERIFY(keyboard.isNull() || !keyboard->isVisible());
    QVERIFY(PopupHelper::waitForNoPopup());
    expectLoginPage(QSelvane::OperatorLevel);
    QCOMPARE(named.count(), 0);

    // The next attempt reads the passwords again.
    QVERIFY(m_rig.logIn(QSelvane::ExpertLevel, DemoExpertPassword));
}

// A device that left one read of the login unanswered and answers again:
// that press fails after its time-out, the next one logs in, with no
// reconnect between them.
void TestLoginPage::oneLostAnswerCostsOnePress_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    // The identity row must end as a lost connection, and the password row as unreadable
    // passwords.
    QTest::newRow("identity read") << "device" << kNotConnected;
    QTest::newRow("password read") << "password_al" << kUnreadablePasswords;
}

void TestLoginPage::oneLostAnswerCostsOnePress()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    FakeDevice& dev = m_rig.fake();
    // times(1) leaves only the first request naming the key unanswered. Later requests for the
    // same key are answered normally.
    dev.on("PARAM", "", key.toStdString()).noReply().times(1);
    // Taken before the presses, this count must be unchanged at the end. That proves both presses
    // ran on the same connection, with no reconnect between them.
    const int accepted = dev.acceptedCount();

    m_rig.pressLogIn(QSelvane::OperatorLevel);
    QCOMPARE(WindowRig::messageText(), message);
    // The message from the failed press is closed before the second attempt, so logIn() meets no
    // leftover popup.
    QVERIFY(PopupHelper::closeAllPopups());
    expectLoginPage(QSelvane::OperatorLevel);

    // The second press succeeds on the same connection once the first has timed out.
    QVERIFY(m_rig.logIn(QSelvane::OperatorLevel, DemoOperatorPassword));
    QCOMPARE(QSelvane::accessLevel, int(QSelvane::OperatorLevel));
    QCOMPARE(dev.acceptedCount(), accepted);
}

QTEST_MAIN(TestLoginPage)
#include "tst_loginpage.moc"
