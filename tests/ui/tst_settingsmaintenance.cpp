// The settings page's Troubleshooting and FTP server menus against the demo
// device over loopback: the rows as the device gives them (missing values
// locked, a log level no choice holds shown as the device has it), every
// immediate write with its exact keys, refused and invalid writes putting
// the row back, and the resets: each category asked about first and sent
// only after OK, with its waiting text, its time-out and its failure text.

#include "QSelvaneMenuSelect.h"
#include "RequestText.h"
#include "SettingsRig.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// Menu and row ids as openPath, row() and choose() take them; the same numbers begin each line of
// rowTexts().
constexpr int MenuTroubleshooting = 225;
constexpr int MenuFtp = 221;
constexpr int RowLogLevel = 226;
constexpr int RowSyslog = 227;
constexpr int RowReset = 228;
constexpr int RowFtpAddress = 222;
constexpr int RowFtpUser = 223;
constexpr int RowFtpPassword = 224;

// Indexed by the reset row's choice id, 0 to 7. The index is also the category passed to
// chooseResetCategory, and the text appears in each question and names the data rows of
// resetAfterQuestion.
const char* const kResetTexts[] = {"Call History",
                                   "Call Profiles",
                                   "Presets",
                                   "SIP Profiles",
                                   "Snapshots",
                                   "Restore Default Settings",
                                   "Full Factory Reset",
                                   "Reload the Factory SIP Accounts"};

} // namespace

// Each slot gets a fresh rig and demo device through init() and cleanup(). Writes are checked
// through the fake device's recorded requests, and popups through PopupHelper.
class TestSettingsMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void troubleshootingRows();
    void logValuesShown_data();
    void logValuesShown();
    void logWrites_data();
    void logWrites();
    void failedLogWritesRevert_data();
    void failedLogWritesRevert();
    void invalidSyslogServerRefused_data();
    void invalidSyslogServerRefused();
    void resetAfterQuestion_data();
    void resetAfterQuestion();
    void resetCancelledSendsNothing_data();
    void resetCancelledSendsNothing();
    void failedReset_data();
    void failedReset();
    void longResetWaitsBeyondFiveSeconds();
    void ftpRows();
    void ftpWrites_data();
    void ftpWrites();
    void failedFtpWritesRevert_data();
    void failedFtpWritesRevert();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // Opens the given path, then drops the reads it caused. It returns true only when the menu
    // shown at the end is the one expected.
    bool openMenu(QList<int> path, int menu);
    // Taps row 228 and confirms the category in its popup; the question
    // that follows, or null.
    QSelvaneMessage* chooseResetCategory(int category);
    // Only DO reset requests, described as text, so the reads the page makes do not disturb
    // comparisons of resets.
    QStringList resetRequests();

    SettingsRig m_rig;
};

void TestSettingsMaintenance::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsMaintenance::cleanup()
{
    m_rig.stop();
}

bool TestSettingsMaintenance::openMenu(QList<int> path, int menu)
{
    if (!page()->openPath(path))
        return false;
    // Cleared after opening, so tests that compare writes see only requests caused after the menu
    // is open.
    m_rig.fake().clearRequests();
    return m_rig.shownMenu() == menu;
}

QSelvaneMessage* TestSettingsMaintenance::chooseResetCategory(int category)
{
    // Returns null when the choice cannot be made; otherwise the next message popup, which is the
    // question asked before any reset is sent.
    if (!m_rig.choose(m_rig.row(RowReset), category))
        return nullptr;
    return PopupHelper::waitForPopup<QSelvaneMessage>();
}

QStringList TestSettingsMaintenance::resetRequests()
{
    QStringList found;
    for (const FakeDevice::Request& request : m_rig.fake().requests()) {
        // Reads and change_syslog writes are skipped; a DO request counts only when its action is
        // reset.
        if (request.verb == "DO" && request.action == "reset")
            found << RequestText::describe(request);
    }
    return found;
}

// ---- Troubleshooting rows ----

void TestSettingsMaintenance::troubleshootingRows()
{
    QVERIFY(page()->openPath({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}));
    QCOMPARE(m_rig.shownMenu(), MenuTroubleshooting);
    // The demo device's defaults: log level Normal and a syslog address. The Reset row shows a
    // prompt rather than a value.
    const QStringList expected{
        "226 Log Level = Normal",
        "227 Syslog Server = 192.0.2.15",
        "228 Reset = Select the category of settings to reset",
    };
    QCOMPARE(m_rig.rowTexts(nullptr), expected);

    // Opening reads both log keys in one PARAM request to target general.
    const FakeDevice::Request read = m_rig.fake().lastRequest();
    QCOMPARE(read.verb, std::string("PARAM"));
    QCOMPARE(read.target, std::string("general"));
    QCOMPARE(read.params.gets, (std::vector<std::string>{"log_level", "log_addr"}));

    QSelvaneMenuItem* reset = m_rig.row(RowReset);
    // Eight categories, with choice ids 0 to 7 in the order of kResetTexts.
    QCOMPARE(reset->choices().size(), 8);
    for (int id = 0; id < 8; ++id) {
        QCOMPARE(reset->choices().at(id).id, id);
        QCOMPARE(reset->choices().at(id).text, QString::fromLatin1(kResetTexts[id]));
    }
    // The popup opens on the first category, with no title.
    m_rig.tapRow(reset);
    auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
    QVERIFY(popup);
    QVERIFY(popup->current());
    QCOMPARE(popup->current()->id, 0);
    // Closing the category popup this way sends no reset.
    QVERIFY(PopupHelper::closePopup(popup, 1));
    QVERIFY(resetRequests().isEmpty());
}

void TestSettingsMaintenance::logValuesShown_data()
{
    // "-" makes the device refuse the key and "?" makes it answer that the key is not set; any
    // other text is stored as the device's value.
    QTest::addColumn<QString>("level");   // "-" refused, "?" not set
    QTest::addColumn<QString>("address"); // "-" refused, "?" not set
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("choice"); // a level chosen afterwards, when the row is open

    // Level 5 shows as Coarse; choosing 8 afterwards writes it and the row shows Debug.
    QTest::newRow("coarse") << "5"
                            << "" << QStringList{"226 Log Level = Coarse", "227 Syslog Server = "}
                            << 8;
    QTest::newRow("debug") << "8"
                           << "syslog.example.net:514"
                           << QStringList{"226 Log Level = Debug",
                                          "227 Syslog Server = syslog.example.net:514"}
                           << 5;
    // A level no choice holds is the device's, and choosing Coarse changes it.
    QTest::newRow("level no choice holds")
        << "7"
        << "10.1.1.1" << QStringList{"226 Log Level = 7", "227 Syslog Server = 10.1.1.1"} << 5;
    QTest::newRow("level that is no number")
        << "verbose"
        << "10.1.1.1" << QStringList{"226 Log Level = verbose", "227 Syslog Server = 10.1.1.1"}
        << 5;
    // Both keys refused: both rows are locked, the level showing Coarse, and choice -1 skips the
    // write step.
    QTest::newRow("both refused") << "-"
                                  << "-"
                                  << QStringList{"226 Log Level = Coarse (locked)",
                                                 "227 Syslog Server =  (locked)"}
                                  << -1;
    // A key that is not set locks only the level row; the syslog row stays editable and empty.
    QTest::newRow("level not set")
        << "?"
        << "?" << QStringList{"226 Log Level = Coarse (locked)", "227 Syslog Server = "} << -1;
}

void TestSettingsMaintenance::logValuesShown()
{
    QFETCH(QString, level);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    QFETCH(int, choice);
    FakeDevice& fake = m_rig.fake();
    const std::pair<const char*, QString> values[] = {{"log_level", level}, {"log_addr", address}};
    for (const auto& value : values) {
        // Each key is prepared separately, so a row can mix a refused key, a key that is not set
        // and a stored value.
        if (value.second == QLatin1String("-"))
            fake.refuseKey("general", "", value.first, "102-unknown parameter");
        else if (value.second == QLatin1String("?"))
            fake.on("PARAM", "", value.first)
                .reply(
                    {{"log_level", "101-parameter not set"}, {"log_addr", "101-parameter not set"}},
                    "ERROR");
        else
            fake.setParam("general", "", value.first, value.second.toStdString());
    }
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    QCOMPARE(m_rig.rowTexts(nullptr).mid(0, 2), expected);

    QSelvaneMenuItem* levelRow = m_rig.row(RowLogLevel);
    // The level row is locked exactly in the rows whose choice is -1.
    QCOMPARE(levelRow->disabled(), choice < 0);
    if (choice < 0)
        return;
    // Choosing writes at once, without the check button, as DO change_syslog. The choice id is
    // sent as the level number: choice 5 is Coarse, 6 is Normal and 8 is Debug.
    QVERIFY(m_rig.choose(levelRow, choice));
    QCOMPARE(
        RequestText::writes(fake),
        QStringList{
            QStringLiteral("DO action=change_syslog log_level=%1 target=general").arg(choice)});
    QCOMPARE(m_rig.valueText(RowLogLevel), QString::fromLatin1(choice == 5 ? "Coarse" : "Debug"));
}

void TestSettingsMaintenance::logWrites_data()
{
    QTest::addColumn<int>("row");
    // -1 means the row is typed into rather than chosen.
    QTest::addColumn<int>("choice"); // -1: typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shown");

    QTest::newRow("level debug") << RowLogLevel << 8 << QString()
                                 << "DO action=change_syslog log_level=8 target=general"
                                 << "Debug";
    QTest::newRow("level coarse") << RowLogLevel << 5 << QString()
                                  << "DO action=change_syslog log_level=5 target=general"
                                  << "Coarse";
    QTest::newRow("syslog address") << RowSyslog << -1 << "10.0.0.9"
                                    << "DO action=change_syslog log_addr=10.0.0.9 target=general"
                                    << "10.0.0.9";
    QTest::newRow("syslog host and port")
        << RowSyslog << -1 << "log-1.example.net:514"
        << "DO action=change_syslog log_addr=log-1.example.net:514 target=general"
        << "log-1.example.net:514";
    // Clearing the row sends an empty log_addr rather than nothing.
    QTest::newRow("syslog cleared") << RowSyslog << -1 << ""
                                    << "DO action=change_syslog log_addr= target=general"
                                    << "";
}

void TestSettingsMaintenance::logWrites()
{
    QFETCH(int, row);
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(QString, request);
    QFETCH(QString, shown);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    if (choice >= 0)
        QVERIFY(m_rig.choose(m_rig.row(row), choice));
    else
        QVERIFY(m_rig.type(m_rig.row(row), typed));
    // Each edit makes exactly one immediate write, with only its own key.
    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{request});
    QCOMPARE(m_rig.valueText(row), shown);
    // A successful write leaves no message popup open.
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
}

void TestSettingsMaintenance::failedLogWritesRevert_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("noReply");

    QTest::newRow("level refused") << RowLogLevel << 8 << QString() << "Normal" << false;
    QTest::newRow("syslog refused") << RowSyslog << -1 << "10.0.0.9"
                                    << "192.0.2.15" << false;
    QTest::newRow("syslog unanswered") << RowSyslog << -1 << "10.0.0.9"
                                       << "192.0.2.15" << true;
}

void TestSettingsMaintenance::failedLogWritesRevert()
{
    QFETCH(int, row);
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(bool, noReply);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    // Both scripts act on every change_syslog request: one leaves it unanswered, the other refuses
    // it with an error.
    if (noReply)
        m_rig.fake().on("DO", "change_syslog").noReply();
    else
        m_rig.fake().on("DO", "change_syslog").fail("115-resource busy");
    if (choice >= 0)
        QVERIFY(m_rig.choose(m_rig.row(row), choice));
    else
        QVERIFY(m_rig.type(m_rig.row(row), typed));
    // An unanswered write ends with the same failure text as a refused one.
    QCOMPARE(SettingsRig::messageText(), QStringLiteral("Failed to apply changes!"));
    // After a failure the row shows the device's value again, not what was chosen or typed.
    QCOMPARE(m_rig.valueText(row), before);

    // The row is back on the device's value: choosing that value again is no
    // change, another one is.
    PopupHelper::closeAllPopups();
    // Scripts and requests are cleared so the next choice is answered normally and counted from
    // zero.
    m_rig.fake().clearScripts();
    m_rig.fake().clearRequests();
    if (choice >= 0) {
        // Choice 6 is Normal, the value the row went back to, so choosing it sends nothing. Only
        // the level row is checked this way.
        QVERIFY(m_rig.choose(m_rig.row(row), 6));
        QVERIFY(RequestText::writes(m_rig.fake()).isEmpty());
    }
}

void TestSettingsMaintenance::invalidSyslogServerRefused_data()
{
    QTest::addColumn<QString>("typed");

    // Each entry is refused before any request is sent: the row keeps the device's address and the
    // message names the row.
    QTest::newRow("quad out of range") << "10.0.0.300";
    QTest::newRow("three numbers") << "10.0.9";
    QTest::newRow("space in the name") << "syslog server";
    QTest::newRow("empty label") << "syslog..example.net";
    QTest::newRow("port zero") << "10.0.0.9:0";
    QTest::newRow("port too large") << "10.0.0.9:65536";
    QTest::newRow("list separator") << "10.0.0.9,10.0.0.10";
    QTest::newRow("beyond latin-1") << QString::fromUtf8("syslog\xe2\x82\xac.net");
}

void TestSettingsMaintenance::invalidSyslogServerRefused()
{
    QFETCH(QString, typed);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    QVERIFY(m_rig.type(m_rig.row(RowSyslog), typed));
    QCOMPARE(SettingsRig::messageText(), QStringLiteral("Invalid value\n(Syslog Server)"));
    QVERIFY(RequestText::writes(m_rig.fake()).isEmpty());
    QCOMPARE(m_rig.valueText(RowSyslog), QStringLiteral("192.0.2.15"));
}

// ---- Resets ----

void TestSettingsMaintenance::resetAfterQuestion_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("waiting"); // shown while the request runs

    // Level sent for each category, indexed like kResetTexts; for example category 3, SIP
    // Profiles, sends level=sip_profile.
    const char* const levels[] = {"addrhistory", "remote_profile", "local_profile", "sip_profile",
                                  "snapshot",    "settings",       "full",          "sipaccount"};
    // The first five categories show no waiting text; the last three do.
    const char* const waiting[] = {
        "", "", "", "", "", "Reset settings...", "Reset settings...", "Reloading SIP Accounts..."};
    for (int id = 0; id < 8; ++id)
        QTest::addRow("%s", kResetTexts[id]) << id << levels[id] << waiting[id];
}

void TestSettingsMaintenance::resetAfterQuestion()
{
    QFETCH(int, category);
    QFETCH(QString, level);
    QFETCH(QString, waiting);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    // What the page shows while the device works on the reset.
    QString shownMeanwhile = QStringLiteral("<no request>");
    QSelvaneSettingsPage* settings = page();
    // Runs while the fake handles the reset. It records the page's message text at that moment, or
    // an empty string when no popup is open.
    m_rig.fake().on("DO", "reset").compute([&](const FakeDevice::Request&) {
        shownMeanwhile = settings->messagePopup ? settings->messagePopup->text() : QString();
        return FakeDevice::Values{};
    });

    QSelvaneMessage* question = chooseResetCategory(category);
    QVERIFY(question);
    // The question repeats the category text and offers Cancel and OK.
    QCOMPARE(question->text(),
             QStringLiteral("Are you sure?\n(%1)").arg(QString::fromLatin1(kResetTexts[category])));
    QCOMPARE(question->buttons(), int(QSelvaneMessage::CancelAndOk));
    // Nothing is sent while the question is open.
    QVERIFY(resetRequests().isEmpty());

    QVERIFY(PopupHelper::clickButton(question, QStringLiteral("OK")));
    // Waits for the single reset with the category's level.
    QTRY_COMPARE(resetRequests(),
                 QStringList{QStringLiteral("DO action=reset level=%1").arg(level)});
    QCOMPARE(shownMeanwhile, waiting);
    // Success leaves nothing open.
    QVERIFY(PopupHelper::waitForNoPopup());
    QVERIFY(!settings->messagePopup);
    QCOMPARE(m_rig.shownMenu(), MenuTroubleshooting);
}

void TestSettingsMaintenance::resetCancelledSendsNothing_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("atQuestion"); // else in the category popup

    QTest::newRow("full reset, question cancelled") << 6 << true;
    QTest::newRow("call history, question cancelled") << 0 << true;
    QTest::newRow("settings, popup cancelled") << 5 << false;
}

void TestSettingsMaintenance::resetCancelledSendsNothing()
{
    QFETCH(int, category);
    QFETCH(bool, atQuestion);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    // Cancels either at the question or by closing the category popup; in both cases no request at
    // all follows.
    if (atQuestion) {
        QSelvaneMessage* question = chooseResetCategory(category);
        QVERIFY(question);
        QVERIFY(PopupHelper::clickButton(question, QStringLiteral("Cancel")));
    } else {
        m_rig.tapRow(m_rig.row(RowReset));
        auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
        QVERIFY(popup);
        popup->setCurrent(popup->findSelectable(category));
        QVERIFY(PopupHelper::closePopup(popup, 1));
    }
    QVERIFY(PopupHelper::waitForNoPopup());
    QVERIFY(m_rig.fake().requests().empty());

    // A later OK on another question is not taken for the cancelled one.
    QSelvaneMessage* next = chooseResetCategory(3);
    QVERIFY(next);
    QVERIFY(PopupHelper::clickButton(next, QStringLiteral("OK")));
    QTRY_COMPARE(resetRequests(), QStringList{"DO action=reset level=sip_profile"});
}

void TestSettingsMaintenance::failedReset_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("failure");

    QTest::newRow("call history") << 0 << "Failed to perform reset action!";
    QTest::newRow("snapshots") << 4 << "Failed to perform reset action!";
    QTest::newRow("default settings") << 5 << "Failed to perform reset action!";
    QTest::newRow("full") << 6 << "Failed to perform reset action!";
    // The factory SIP accounts category has its own failure text; every other category shares one.
    QTest::newRow("factory SIP accounts") << 7 << "Failed to reload the SIP Accounts!";
}

void TestSettingsMaintenance::failedReset()
{
    QFETCH(int, category);
    QFETCH(QString, failure);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    m_rig.fake().on("DO", "reset").fail("115-resource busy");
    // Snapshot of the rows, compared after the failure.
    const QStringList before = m_rig.rowTexts(nullptr);
    QSelvaneMessage* question = chooseResetCategory(category);
    QVERIFY(question);
    QVERIFY(PopupHelper::clickButton(question, QStringLiteral("OK")));
    // Waits until the page's message popup shows the category's failure text.
    QTRY_VERIFY(page()->messagePopup && page()->messagePopup->text() == failure);
    // The failure stays until dismissed; the rows are as they were.
    QCOMPARE(page()->messagePopup->duration, 0);
    QCOMPARE(m_rig.rowTexts(nullptr), before);
}

// The settings reset waits longer than the page's usual five seconds, behind
// its message, and then shows the device's log settings again.
void TestSettingsMaintenance::longResetWaitsBeyondFiveSeconds()
{
    // Starts from Debug, so the later change to Normal shows that the rows were read again after
    // the reset.
    m_rig.fake().setParam("general", "", "log_level", "8");
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, MenuTroubleshooting}, MenuTroubleshooting));
    QCOMPARE(m_rig.valueText(RowLogLevel), QStringLiteral("Debug"));
    // A plain pointer for the lambda, which runs later inside the fake device.
    FakeDevice* fake = &m_rig.fake();
    // The answer comes after 6000 ms, beyond the page's usual five seconds. Meanwhile the level
    // becomes 6, which shows as Normal when reread.
    m_rig.fake().on("DO", "reset").delay(6000).compute([fake](const FakeDevice::Request&) {
        fake->setParam("general", "", "log_level", "6");
        return FakeDevice::Values{};
    });
    QSelvaneMessage* question = chooseResetCategory(5);
    QVERIFY(question);
    QVERIFY(PopupHelper::clickButton(question, QStringLiteral("OK")));
    // The request itself is sent within five seconds of OK.
    QTRY_VERIFY_WITH_TIMEOUT(!resetRequests().isEmpty(), 5000);
    // Allows for the six-second delay plus the reread before the row shows Normal.
    QTRY_VERIFY_WITH_TIMEOUT(m_rig.valueText(RowLogLevel) == QStringLiteral("Normal"), 15000);
    QVERIFY(PopupHelper::waitForNoPopup());
    const std::vector<FakeDevice::Request>& requests = m_rig.fake().requests();
    QVERIFY(requests.size() >= 2);
    // The last request is the reread of both log keys, made after the reset answered.
    QCOMPARE(requests.back().params.gets, (std::vector<std::string>{"log_level", "log_addr"}));
}

// ---- FTP server ----

void TestSettingsMaintenance::ftpRows()
{
    // The user name is refused, yet its row is shown empty and stays editable.
    m_rig.fake().refuseKey("general", "", "ftp_username", "102-unknown parameter");
    // The Miscellaneous menu's link, the path the device window takes for page 30.
    QVERIFY(page()->openPath({QSelvaneSettingsPage::EntryTools, 206, MenuFtp}));
    QCOMPARE(m_rig.shownMenu(), MenuFtp);
    // The demo device's FTP values, with the refused user name empty.
    const QStringList expected{"222 Address = ftp.example.net",
                               "223 User Name = ", "224 Password = ftp-demo"};
    QCOMPARE(m_rig.rowTexts(nullptr), expected);
    // No FTP row is ever locked; the password is a password row.
    QCOMPARE(m_rig.row(RowFtpPassword)->kind, int(QSelvaneMenuItem::PasswordEdit));
    QCOMPARE(m_rig.row(RowFtpAddress)->kind, int(QSelvaneMenuItem::TextEdit));
    // Opening reads the three FTP keys in one request to target general.
    const FakeDevice::Request read = m_rig.fake().lastRequest();
    QCOMPARE(read.target, std::string("general"));
    QCOMPARE(read.params.gets,
             (std::vector<std::string>{"ftp_address", "ftp_username", "ftp_password"}));
}

void TestSettingsMaintenance::ftpWrites_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("request");

    // FTP rows write with PARAM rather than DO, one key per request, as soon as the text is
    // entered.
    QTest::newRow("address") << RowFtpAddress << "192.0.2.40"
                             << "PARAM ftp_address=192.0.2.40 target=general";
    QTest::newRow("user") << RowFtpUser << "studio"
                          << "PARAM ftp_username=studio target=general";
    // A password with a semicolon is sent as typed, and an empty one is sent as an empty value.
    QTest::newRow("password") << RowFtpPassword << "s3cret;x"
                              << "PARAM ftp_password=s3cret;x target=general";
    QTest::newRow("password cleared") << RowFtpPassword << ""
                                      << "PARAM ftp_password= target=general";
}

void TestSettingsMaintenance::ftpWrites()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, request);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, 206, MenuFtp}, MenuFtp));
    QVERIFY(m_rig.type(m_rig.row(row), typed));
    // One write with only the edited key; the row then shows the typed text.
    QCOMPARE(RequestText::writes(m_rig.fake()), QStringList{request});
    QCOMPARE(m_rig.valueText(row), typed);
    QVERIFY(!PopupHelper::openPopup<QSelvaneMessage>());
}

void TestSettingsMaintenance::failedFtpWritesRevert_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent");

    // Refused by the device after sending, so one write is counted and the row goes back.
    QTest::newRow("address refused") << RowFtpAddress << "ftp_address"
                                     << "192.0.2.40"
                                     << "Failed to apply changes!" << true;
    QTest::newRow("password refused") << RowFtpPassword << "ftp_password"
                                      << "n3w"
                                      << "Failed to apply changes!" << true;
    // No key is given, so no refusal is scripted. The text is beyond latin-1, is refused before
    // sending, and no write is counted.
    QTest::newRow("user beyond latin-1")
        << RowFtpUser << "" << QString::fromUtf8("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd")
        << "Invalid value\n(User Name)" << false;
}

void TestSettingsMaintenance::failedFtpWritesRevert()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, sent);
    QVERIFY(openMenu({QSelvaneSettingsPage::EntryTools, 206, MenuFtp}, MenuFtp));
    // The device's value before the edit, which the row must show again after the failure.
    const QString before = m_rig.valueText(row);
    // Only set up for rows where the device itself refuses the key.
    if (!key.isEmpty())
        m_rig.fake().refuseKey("general", "", key.toStdString());
    QVERIFY(m_rig.type(m_rig.row(row), typed));
    QCOMPARE(SettingsRig::messageText(), message);
    QCOMPARE(m_rig.valueText(row), before);
    // The write count separates a device refusal (one write sent) from a refusal by the menu (none
    // sent).
    QCOMPARE(RequestText::writes(m_rig.fake()).size(), sent ? 1 : 0);
}

QTEST_MAIN(TestSettingsMaintenance)
#include "tst_settingsmaintenance.moc"
