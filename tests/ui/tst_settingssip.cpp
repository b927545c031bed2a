// The AoIP/SIP settings menu (10) and the SIP account menus (77, 78) against
// the demo device over loopback: the rows for what the device holds, the one
// write of the changed keys and the reinit that follows, the password sent
// protected (and never in clear), the refusal during a call, typed ports and
// DSCP values checked first, a failed apply that gives the model back the
// device's values, and the account menus reached from the call pages' way in.

#include "CredentialProtection.h"
#include "CryptoPlatform.h"
#include "RequestText.h"
#include "SettingsRig.h"
#include "TComSipAccount.h"
#include "WindowRig.h"

#include <QGridLayout>
#include <QtTest>

namespace {

using Aoip = std::map<std::string, std::string>;

// The requests that write (no GET or LIST names), described in order; the
// subscriptions of the notices are left out.
QStringList writes(const FakeDevice& device)
{
    // Leaving out subscribe and unsubscribe keeps each exact comparison of the write list below
    // independent of when the page subscribes to or drops its notices.
    return RequestText::writes(device, {"subscribe", "unsubscribe"});
}

// A successful apply must end with this exact request as its last write. An apply that writes its
// keys but never reinits fails every comparison that expects it.
const QString kReinit = QStringLiteral("DO action=reinit network=aoip target=network");

// Installed through CryptoPlatform::replaceRandomSourceForTests. It reports failure for any buffer
// and size, so any protection that needs random bytes cannot complete while it is in place.
bool failingRandom(unsigned char*, int)
{
    return false;
}

} // namespace

// Each slot starts from a freshly started SettingsRig (init) and the demo device. Most slots open
// a menu with open(), act through the row helpers as an operator would, tap Apply, and then
// compare the writes seen by the fake device, the controller's model and the page's modified mark.
class TestSettingsSip : public QObject
{
    Q_OBJECT

private slots:
    // A start failure stops the test, and the rig's error text goes into the log.
    void init();
    // The random source is put back before the rig stops, so a test that installed failingRandom
    // cannot carry it into the tests that follow.
    void cleanup();

    void sipRows_data();
    void sipRows();
    // Checks the row indents and the section title rows of menu 10, not any values.
    void sectionsStandIn();
    void applyWritesChangedKeysThenReinit();
    void unheldChoiceIsNeverRewritten();
    void directRtpLocksDoubleStreaming();
    void accountDisplayNameAlone();
    void accountPasswordSentProtected();
    void passwordThatCannotBeProtectedIsNotSent();
    void alternateSipPort();
    void defaultAccountFollowsAccountMenu();
    void applyRefusedDuringCall_data();
    void applyRefusedDuringCall();
    void failedApplyGivesBackDeviceValues_data();
    void failedApplyGivesBackDeviceValues();
    void typedValuesChecked_data();
    void typedValuesChecked();
    void closedControllerLocksEverything();
    void callPagesOpenAccountMenus();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    FakeDevice& fake() { return m_rig.fake(); }
    // The controller sits in the device singleton, so every test works on the one
    // TComDevice::instance() that the page reads.
    TComAoIPController& aoip() const { return TComDevice::instance()->aoip; }
    // The demo device with these AoIP values, the controller open (as the
    // model's start-up leaves it), the menu at the end of the path shown.
    bool open(const QList<int>& path, const Aoip& values = {},
              int options = TComDevice::OptDualStream);
    // "id value", " (locked)" when locked; "id absent" when not built.
    QString rowText(int id) const;
    // Returns false when the row is missing or has no switch, so QVERIFY(toggle(id)) also checks
    // that the row is a switch.
    bool toggle(int id);
    // Through the row's keyboard or choice popup, scrolled into view first
    // as the operator would.
    bool type(int id, const QString& text);
    // choiceId is an index into the row's choices, not the shown text. For row 67, 0 is SIP and 1
    // is Direct RTP.
    bool choose(int id, int choiceId);
    // Returns false without tapping when the header shows no edit, so QVERIFY(apply()) also checks
    // that there was something to apply.
    bool apply();

    // Holds the fake device and the settings page. It is started in init and stopped in cleanup,
    // and stopped early in callPagesOpenAccountMenus.
    SettingsRig m_rig;
};

void TestSettingsSip::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
}

void TestSettingsSip::cleanup()
{
    CryptoPlatform::replaceRandomSourceForTests(nullptr);
    m_rig.stop();
}

bool TestSettingsSip::open(const QList<int>& path, const Aoip& values, int options)
{
    // The values go into the fake device before the controller opens, so they are already there
    // when it opens on "aoip".
    for (const auto& pair : values)
        fake().setParam("network", "aoip", pair.first, pair.second);
    // Set before the page builds its rows. With 0 instead of OptDualStream, rows 68 to 70 are not
    // built at all (see sipRows_data).
    TComDevice::instance()->options = options;
    // The page is not opened when the controller fails to open, and open() then returns false.
    if (!aoip().open("aoip", 0, false) || !page()->openPath(path))
        return false;
    // Dropped after opening so that writes() and requests() hold only what the test's own actions
    // cause.
    fake().clearRequests();
    // True only when the menu on show is the last id of the path. For {1, 10, 78}, menu 78 must be
    // the one shown.
    return m_rig.shownMenu() == path.last();
}

QString TestSettingsSip::rowText(int id) const
{
    QSelvaneMenuItem* row = m_rig.row(id);
    if (!row)
        return QStringLiteral("%1 absent").arg(id);
    // For example, a locked row 68 showing Disabled gives "68 Disabled (locked)".
    return QStringLiteral("%1 %2%3")
        .arg(id)
        .arg(row->valueLabel->text())
        .arg(row->disabled() ? QStringLiteral(" (locked)") : QString());
}

bool TestSettingsSip::toggle(int id)
{
    QSelvaneMenuItem* row = m_rig.row(id);
    if (!row || !row->switchButton)
        return false;
    // Scrolls the row into view before tapping, as an operator would have to.
    page()->currentPage()->ensureWidgetVisible(row, 0, 0);
    SettingsRig::tap(row->switchButton);
    return true;
}

bool TestSettingsSip::type(int id, const QString& text)
{
    QSelvaneMenuItem* row = m_rig.row(id);
    if (!row)
        return false;
    page()->currentPage()->ensureWidgetVisible(row, 0, 0);
    return m_rig.type(row, text);
}

bool TestSettingsSip::choose(int id, int choiceId)
{
    QSelvaneMenuItem* row = m_rig.row(id);
    if (!row)
        return false;
    page()->currentPage()->ensureWidgetVisible(row, 0, 0);
    return m_rig.choose(row, choiceId);
}

bool TestSettingsSip::apply()
{
    if (!page()->header->modified())
        return false;
    SettingsRig::tap(page()->header->applyButton);
    return true;
}

void TestSettingsSip::sipRows_data()
{
    // Each entry is split at its first '=' in sipRows; the key goes to the fake device's
    // network/aoip parameters.
    QTest::addColumn<QStringList>("values"); // key=value
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<QStringList>("rows");

    // Demo values as they are: with the double codec on, rows 68 and 69 are locked, and with a
    // single registrar the default account (76) is locked on Account 1.
    QTest::newRow("double codec: SIP only, no double streaming, one account")
        << QStringList{} << int(TComDevice::OptDualStream) << QStringList{"SIP"}
        << QStringList{"67 SIP",       "68 Disabled (locked)",  "69 True Diversity (locked)",
                       "70 Adaptive",  "76 Account 1 (locked)", "81 15 seconds",
                       "83 5 minutes", "91 30 seconds",         "93 None"};
    // With double_codec=off the double streaming rows open. A second registrar alone still leaves
    // 76 locked, because double_stream=on here. SIP_RE_REG_TO=60 shows in row 83 as "60 seconds".
    QTest::newRow("single codec, a second registrar")
        << QStringList{"double_codec=off",   "double_stream=on",
                       "stream_pattern=2-3", "sip_registrar2=sip2.brindlemor.net",
                       "SIP_RE_REG_TO=60",   "MP_ECM_BF_SHIFT=2"}
        << int(TComDevice::OptDualStream) << QStringList{"SIP", "Direct RTP"}
        << QStringList{"67 SIP",
                       "68 Active",
                       "69 Bonding 66/33",
                       "70 Adaptive",
                       "76 Account 1 (locked)",
                       "81 15 seconds",
                       "83 60 seconds",
                       "91 30 seconds",
                       "93 Interleaved (recommended)"};
    // Both conditions hold here, a single stream and a second registrar that differs, so 76 opens
    // and shows sip_def_account=2 as Account 2.
    QTest::newRow("one stream, two registrars: the default account can change")
        << QStringList{"double_codec=off", "sip_registrar2=sip2.brindlemor.net",
                       "sip_def_account=2"}
        << int(TComDevice::OptDualStream) << QStringList{"SIP", "Direct RTP"}
        << QStringList{"67 SIP",       "68 Disabled",   "69 True Diversity",
                       "70 Adaptive",  "76 Account 2",  "81 15 seconds",
                       "83 5 minutes", "91 30 seconds", "93 None"};
    // A second registrar that equals the first does not open the default account row.
    QTest::newRow("both accounts at one registrar")
        << QStringList{"double_codec=off", "sip_registrar2=sip.brindlemor.net"}
        << int(TComDevice::OptDualStream) << QStringList{"SIP", "Direct RTP"}
        << QStringList{"67 SIP",       "68 Disabled",           "69 True Diversity",
                       "70 Adaptive",  "76 Account 1 (locked)", "81 15 seconds",
                       "83 5 minutes", "91 30 seconds",         "93 None"};
    // audio_mode=RTP keeps Direct RTP among the protocols and shows it in row 67. jitterab=off
    // shows in row 70 as Fixed latency.
    QTest::newRow("direct RTP stays offered while in use")
        << QStringList{"audio_mode=RTP", "jitterab=off"} << int(TComDevice::OptDualStream)
        << QStringList{"SIP", "Direct RTP"}
        << QStringList{"67 Direct RTP",    "68 Disabled (locked)",  "69 True Diversity (locked)",
                       "70 Fixed latency", "76 Account 1 (locked)", "81 15 seconds",
                       "83 5 minutes",     "91 30 seconds",         "93 None"};
    // Without OptDualStream, rows 68 to 70 are absent rather than locked; the other rows are
    // unchanged.
    QTest::newRow("no double streaming option")
        << QStringList{} << 0 << QStringList{"SIP"} << QStringList{"67 SIP",
                                                                   "68 absent",
                                                                   "69 absent",
                                                                   "70 absent",
                                                                   "76 Account 1 (locked)",
                                                                   "81 15 seconds",
                                                                   "83 5 minutes",
                                                                   "91 30 seconds",
                                                                   "93 None"};
    // Values outside the choice lists are shown raw. MC stays "MC", and 7 shows as "7 seconds"
    // although 7 is no choice of row 81.
    QTest::newRow("device values no choice holds are shown as they are")
        << QStringList{"audio_mode=MC", "SIP_KA_INTERVAL=7", "SIP_RE_REG_TO=45",
                       "drtp_rel_timeout=3"}
        << int(TComDevice::OptDualStream) << QStringList{"SIP"}
        << QStringList{"67 MC",         "68 Disabled (locked)",  "69 True Diversity (locked)",
                       "70 Adaptive",   "76 Account 1 (locked)", "81 7 seconds",
                       "83 45 seconds", "91 3 seconds",          "93 None"};
}

void TestSettingsSip::sipRows()
{
    QFETCH(QStringList, values);
    QFETCH(int, options);
    QFETCH(QStringList, protocols);
    QFETCH(QStringList, rows);
    Aoip device;
    for (const QString& pair : values)
        device[pair.section('=', 0, 0).toStdString()] = pair.section('=', 1).toStdString();
    QVERIFY(open({1, 10}, device, options));

    // The offered protocols are compared on their own, apart from the value the row shows.
    QCOMPARE(m_rig.choiceTexts(67), protocols);
    QStringList shown;
    for (int id : {67, 68, 69, 70, 76, 81, 83, 91, 93})
        shown << rowText(id);
    QCOMPARE(shown, rows);
    QCOMPARE(rowText(72), QString("72 stun.brindlemor.net"));
    QCOMPARE(rowText(90), QString("90 9000"));
    QCOMPARE(rowText(92), QString("92 46"));
    QCOMPARE(rowText(77), QString("77 Configure the primary SIP Account"));
    // The third and fourth of row 83's choices, showing that its list holds second and minute
    // steps.
    QCOMPARE(m_rig.choiceTexts(83).mid(2, 2), (QStringList{"90 seconds", "2 minutes"}));
    // A freshly opened menu holds no edit, whatever the device holds.
    QVERIFY(!page()->header->modified());
    // Both marks are checked: the header's Apply state and the menu's own modified flag.
    QVERIFY(!m_rig.menuModified());
}

void TestSettingsSip::sectionsStandIn()
{
    QVERIFY(open({1, 10}));
    // Top-level rows have a 10 px left margin. Rows 71 and 93 are indented to 60 px under their
    // section.
    QCOMPARE(m_rig.row(67)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    QCOMPARE(m_rig.row(71)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
    QCOMPARE(m_rig.row(93)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));
    QStringList titles;
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>()) {
        // Section title rows carry id -1. Each one must have 20 px of space above it.
        if (row->id == -1) {
            titles << row->titleLabel->text();
            QCOMPARE(row->gridLayout->contentsMargins(), QMargins(10, 20, 10, 0));
        }
    }
    // The titles in the order findChildren returned them.
    QCOMPARE(titles, (QStringList{"STUN", "SIP", "Direct RTP", "Quality of Service"}));
}

void TestSettingsSip::applyWritesChangedKeysThenReinit()
{
    QVERIFY(open({1, 10}));
    // Toggling 73 from the demo value is written as sip_mode=off, and it alone sets the mark.
    QVERIFY(toggle(73));
    QVERIFY(page()->header->modified());
    QVERIFY(type(72, "stun.example.org"));
    QVERIFY(choose(81, 30));
    QVERIFY(type(90, "9010"));
    // Edits stay in the page until Apply, and nothing reaches the device before it.
    QVERIFY(writes(fake()).isEmpty());

    QVERIFY(apply());

    // All four changed keys go in one PARAM, then the reinit. The expected text lists keys in byte
    // order, upper case first.
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM SIP_KA_INTERVAL=30 drtp_rtp_port=9010 network=aoip sip_mode=off "
                          "stun_server=stun.example.org target=network",
                          kReinit}));
    QVERIFY(!page()->header->modified());
    // Waits for any popup from the apply to close before the model is read.
    QVERIFY(PopupHelper::waitForNoPopup());
    QCOMPARE(aoip().sipKaInterval, 30);
    QCOMPARE(aoip().stunServer, std::string("stun.example.org"));
    // The RTP port is checked on the fake device's value.
    QCOMPARE(fake().param("network", "aoip", "drtp_rtp_port"), std::string("9010"));
}

void TestSettingsSip::unheldChoiceIsNeverRewritten()
{
    // 7 and 3 are no choices of rows 81 and 91, so those rows show raw values that the page must
    // not count as edits.
    QVERIFY(open({1, 10}, {{"SIP_KA_INTERVAL", "7"}, {"drtp_rel_timeout", "3"}}));
    QCOMPARE(m_rig.valueText(81), QString("7 seconds"));
    QVERIFY(!page()->header->modified());

    QVERIFY(toggle(89));
    QVERIFY(apply());

    // Only the toggled key is written. SIP_KA_INTERVAL stays 7 on the device and in the model,
    // even though 7 is no choice of row 81.
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM drtp_send_only=on network=aoip target=network", kReinit}));
    QCOMPARE(fake().param("network", "aoip", "SIP_KA_INTERVAL"), std::string("7"));
    QCOMPARE(aoip().sipKaInterval, 7);
    QCOMPARE(m_rig.valueText(81), QString("7 seconds"));

    // Once the operator picks an interval, it is one.
    fake().clearRequests();
    // Picking a choice makes it an edit, so the next apply writes it.
    QVERIFY(choose(81, 10));
    QVERIFY(apply());
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM SIP_KA_INTERVAL=10 network=aoip target=network", kReinit}));
}

void TestSettingsSip::directRtpLocksDoubleStreaming()
{
    // double_codec=off with double_stream=on makes row 68 show Active and open.
    QVERIFY(open({1, 10}, {{"double_codec", "off"}, {"double_stream", "on"}}));
    QVERIFY(!m_rig.row(68)->disabled());

    // Choice 1 is Direct RTP, which locks both double streaming rows and shows 68 as Disabled.
    QVERIFY(choose(67, 1));
    QCOMPARE(rowText(68), QString("68 Disabled (locked)"));
    QVERIFY(m_rig.row(69)->disabled());
    QVERIFY(page()->header->modified());

    // Back to SIP: the rows open again on the controller's values.
    QVERIFY(choose(67, 0));
    QCOMPARE(rowText(68), QString("68 Active"));
    QVERIFY(!m_rig.row(69)->disabled());
    QVERIFY(!page()->header->modified());

    QVERIFY(choose(67, 1));
    QVERIFY(apply());
    // Row 69 is locked now, so only the protocol goes.
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM audio_mode=RTP network=aoip target=network", kReinit}));
    QCOMPARE(aoip().audioMode, int(TComAoIPController::AudioModeRtp));
}

void TestSettingsSip::accountDisplayNameAlone()
{
    // Menu 78 is account 2, and its keys carry a trailing 2 (sip_display_name2, sip_use_uport2).
    QVERIFY(open({1, 10, 78}));
    QCOMPARE(rowText(95), QString("95 reporter-2"));
    QCOMPARE(rowText(96), QString("96 Reporter 2"));
    // The ports show but are locked in the demo state.
    QCOMPARE(rowText(85), QString("85 5060 (locked)"));
    QCOMPARE(rowText(86), QString("86 5006 (locked)"));

    // Non-ASCII text checks that the display name reaches the request and the model unchanged.
    QVERIFY(type(96, QString::fromUtf8("Envoyé spécial")));
    QVERIFY(apply());

    QCOMPARE(writes(fake()),
             (QStringList{QString::fromUtf8("PARAM network=aoip sip_display_name2=Envoyé spécial "
                                            "target=network"),
                          kReinit}));
    QCOMPARE(aoip().account2.displayName, toStdString(QString::fromUtf8("Envoyé spécial")));
    // The other account 2 fields keep the device's values.
    QCOMPARE(aoip().account2.user, std::string("reporter-2"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsSip::accountPasswordSentProtected()
{
    QVERIFY(open({1, 10, 77}));
    // The page shows the device's password unprotected.
    QCOMPARE(m_rig.valueText(98), QString("studio-a-secret"));
    // The row is a password edit, yet its value reads back as plain text.
    QCOMPARE(m_rig.row(98)->kind, int(QSelvaneMenuItem::PasswordEdit));

    QVERIFY(type(98, "n3w pass!"));
    QVERIFY(apply());

    // Two writes: the PARAM, then the reinit.
    QCOMPARE(writes(fake()).size(), 2);
    const FakeDevice::Request write = fake().requests().at(0);
    // The PARAM carries three values, sip_password among them; no other account 1 key is sent.
    QCOMPARE(write.params.values.size(), std::size_t(3));
    const std::string sent = write.value("sip_password");
    QVERIFY(!sent.empty());
    // The typed text must not appear in what was sent, and decryptSipPassword must give it back
    // exactly.
    QVERIFY(sent.find("n3w") == std::string::npos);
    QCOMPARE(decryptSipPassword(sent), std::string("n3w pass!"));
    QCOMPARE(writes(fake()).at(1), kReinit);

    // Built again, the menu reads it back as typed.
    page()->back();
    QVERIFY(page()->openPath({1, 10, 77}));
    QCOMPARE(m_rig.valueText(98), QString("n3w pass!"));
}

void TestSettingsSip::passwordThatCannotBeProtectedIsNotSent()
{
    QVERIFY(open({1, 10, 78}));
    // Two edits, so the test shows that the whole apply is dropped, not just the password.
    QVERIFY(type(98, "secret"));
    QVERIFY(type(97, "reporter-two"));
    // Installed after typing and before the tap, so only the protection made during apply fails.
    CryptoPlatform::replaceRandomSourceForTests(&failingRandom);

    QVERIFY(apply());

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // Not the password, nor the rest of the write, nor a reinit.
    QCOMPARE(writes(fake()), QStringList());
    QCOMPARE(aoip().account2.password, std::string());
    // The user edit typed into row 97 did not reach the model either; authUser keeps the demo
    // value.
    QCOMPARE(aoip().account2.authUser, std::string("reporter-2"));
    // The edits and the mark stay, so the operator can tap Apply again.
    QVERIFY(page()->header->modified());
    QCOMPARE(m_rig.valueText(98), QString("secret"));
}

void TestSettingsSip::alternateSipPort()
{
    QVERIFY(open({1, 10, 78}));
    QCOMPARE(m_rig.valueText(85), QString("5060"));

    // The switch changes the shown SIP port from 5060 to 5062 before any apply.
    QVERIFY(toggle(84));
    QCOMPARE(m_rig.valueText(85), QString("5062"));
    QVERIFY(page()->header->modified());
    QVERIFY(apply());

    // Only the switch is written; the port shown in row 85 is not sent as a key.
    QCOMPARE(writes(fake()),
             (QStringList{"PARAM network=aoip sip_use_uport2=on target=network", kReinit}));
}

void TestSettingsSip::defaultAccountFollowsAccountMenu()
{
    // A single stream, so only the registrar keeps row 76 locked.
    QVERIFY(open({1, 10}, {{"double_codec", "off"}}));
    QCOMPARE(rowText(76), QString("76 Account 1 (locked)"));
    // Enters account 2 through its row, as the operator would.
    page()->itemActivated(m_rig.row(78));
    QCOMPARE(m_rig.shownMenu(), 78);
    // Gives account 2 a registrar that differs from account 1.
    QVERIFY(type(94, "sip2.brindlemor.net"));
    QVERIFY(apply());

    SettingsRig::tap(page()->header->backButton);

    QCOMPARE(m_rig.shownMenu(), 10);
    // Back on menu 10, row 76 has opened, since the two registrars now differ.
    QCOMPARE(rowText(76), QString("76 Account 1"));
    QVERIFY(!page()->header->modified());
}

void TestSettingsSip::applyRefusedDuringCall_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("rowId");

    // One editable text row per menu: proxy, account 1 user, account 2 display name.
    QTest::newRow("AoIP settings") << QList<int>{1, 10} << 80;
    QTest::newRow("account 1") << QList<int>{1, 10, 77} << 95;
    QTest::newRow("account 2") << QList<int>{1, 10, 78} << 96;
}

void TestSettingsSip::applyRefusedDuringCall()
{
    QFETCH(QList<int>, path);
    QFETCH(int, rowId);
    QVERIFY(open(path));
    // A call on codec 1 over eth.0 is present before the edit and the apply.
    SettingsRig::addCall(TComBaseConnection::AudioCodec1, "eth.0");
    QVERIFY(type(rowId, "edited"));

    QVERIFY(apply());

    QCOMPARE(SettingsRig::messageText(),
             QString("Cannot apply changes\n(a connection is established)"));
    // Nothing is written, and the page keeps the edit and its mark.
    QCOMPARE(writes(fake()), QStringList());
    QVERIFY(page()->header->modified());
    QCOMPARE(m_rig.valueText(rowId), QString("edited"));
}

void TestSettingsSip::failedApplyGivesBackDeviceValues_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("key");
    // reinitFails: the device takes the PARAM and then fails the reinit. Otherwise the device
    // refuses the key and keeps its value.
    QTest::addColumn<bool>("reinitFails");
    QTest::addColumn<bool>("taken");

    QTest::newRow("proxy refused") << QList<int>{1, 10} << 80 << "sip_proxy" << false << false;
    QTest::newRow("proxy taken, reinit failed")
        << QList<int>{1, 10} << 80 << "sip_proxy" << true << true;
    QTest::newRow("account 1 user refused")
        << QList<int>{1, 10, 77} << 95 << "sip_user" << false << false;
}

void TestSettingsSip::failedApplyGivesBackDeviceValues()
{
    QFETCH(QList<int>, path);
    QFETCH(int, rowId);
    QFETCH(QString, key);
    QFETCH(bool, reinitFails);
    QFETCH(bool, taken);
    // A proxy is set so that row 80 starts from a value that the edit changes.
    QVERIFY(open(path, {{"sip_proxy", "proxy.brindlemor.net"}}));
    const std::string before = fake().param("network", "aoip", key.toStdString());
    if (reinitFails)
        fake().on("DO", "reinit").fail("115-resource busy");
    else
        fake().refuseKey("network", "aoip", key.toStdString());
    QVERIFY(type(rowId, "edited.example.org"));

    QVERIFY(apply());

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    const std::string device = fake().param("network", "aoip", key.toStdString());
    // After a refused key the device keeps the old value. After a failed reinit it holds the typed
    // one.
    QCOMPARE(device, taken ? std::string("edited.example.org") : before);
    // Other pages read the model: it holds what the device holds.
    const std::string model = rowId == 80 ? aoip().sipProxy : aoip().account1.user;
    QCOMPARE(model, device);
    // The operator's text stays, and so does the mark.
    QCOMPARE(m_rig.valueText(rowId), QString("edited.example.org"));
    QVERIFY(page()->header->modified());
}

void TestSettingsSip::typedValuesChecked_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("rowId");
    QTest::addColumn<QString>("typed");
    // An empty "written" marks a value that must be refused. Otherwise it is the key=value that
    // the PARAM must hold.
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::addColumn<QString>("refusal");

    const QList<int> sip{1, 10};
    const QList<int> account{1, 10, 77};
    const QString rtpPort = QStringLiteral("Invalid value\n(RTP Port)");
    const QString dscp = QStringLiteral("Invalid value\n(RTP DSCP)");
    // RTP ports are accepted from 1 to 65535. 0, 65536, letters and empty text are refused.
    QTest::newRow("RTP port 0") << sip << 90 << "0"
                                << "" << rtpPort;
    QTest::newRow("RTP port 65536") << sip << 90 << "65536"
                                    << "" << rtpPort;
    QTest::newRow("RTP port with letters") << sip << 90 << "90a0"
                                           << "" << rtpPort;
    QTest::newRow("RTP port empty") << sip << 90 << ""
                                    << "" << rtpPort;
    QTest::newRow("RTP port 65535") << sip << 90 << "65535"
                                    << "drtp_rtp_port=65535"
                                    << "";
    // DSCP is accepted from 0 to 63 and written as rtp_tos.
    QTest::newRow("DSCP 64") << sip << 92 << "64"
                             << "" << dscp;
    QTest::newRow("DSCP -1") << sip << 92 << "-1"
                             << "" << dscp;
    QTest::newRow("DSCP 63") << sip << 92 << "63"
                             << "rtp_tos=63"
                             << "";
    QTest::newRow("DSCP 0") << sip << 92 << "0"
                            << "rtp_tos=0"
                            << "";
    // The SIP port has its own message and is written as SIP_UDP_PORT. 1 is accepted and 70000
    // refused.
    QTest::newRow("SIP port 70000") << account << 85 << "70000"
                                    << ""
                                    << "Invalid value\n(SIP Port)";
    QTest::newRow("SIP port 1") << account << 85 << "1"
                                << "SIP_UDP_PORT=1"
                                << "";
    // The account's RTP port in row 86 gives the same message as row 90.
    QTest::newRow("account RTP port 0") << account << 86 << "0"
                                        << "" << rtpPort;
}

void TestSettingsSip::typedValuesChecked()
{
    QFETCH(QList<int>, path);
    QFETCH(int, rowId);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, refusal);
    QVERIFY(open(path));
    // Another edit beside it: all or nothing goes.
    const int other = path.size() == 2 ? 80 : 96;
    QVERIFY(type(other, "also edited"));
    QVERIFY(type(rowId, typed));
    QVERIFY(page()->header->modified());

    QVERIFY(apply());

    if (refusal.isEmpty()) {
        QCOMPARE(writes(fake()).size(), 2);
        // The expected key=value must be one whole space-separated word of the PARAM. The failure
        // message prints the PARAM.
        QVERIFY2(writes(fake()).at(0).split(' ').contains(written),
                 qPrintable(writes(fake()).at(0)));
        QVERIFY(!page()->header->modified());
        return;
    }
    QCOMPARE(SettingsRig::messageText(), refusal);
    QCOMPARE(writes(fake()), QStringList());
    QVERIFY(page()->header->modified());
    // The model still holds its earlier values: an empty proxy, or the display name Studio A.
    if (other == 80)
        QCOMPARE(aoip().sipProxy, std::string());
    else
        QCOMPARE(aoip().account1.displayName, std::string("Studio A"));
    QCOMPARE(m_rig.valueText(rowId), typed);
}

void TestSettingsSip::closedControllerLocksEverything()
{
    QVERIFY(open({1, 10}));
    // Resets the controller while the page is up, then rebuilds the menu.
    aoip().reset();
    page()->back();
    QVERIFY(page()->openPath({1, 10}));
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>()) {
        // Every row with an id of 0 or more must be locked; section titles (-1) are left out.
        if (row->id >= 0)
            QVERIFY2(row->disabled(), qPrintable(QString::number(row->id)));
    }
    // The submenu still opens, and its rows are locked as well.
    page()->itemActivated(m_rig.row(77));
    QCOMPARE(m_rig.shownMenu(), 77);
    QVERIFY(m_rig.row(95)->disabled());
    QVERIFY(m_rig.row(86)->disabled());
}

void TestSettingsSip::callPagesOpenAccountMenus()
{
    // The call pages ask the device window for an account's menu; the
    // Operator, for whom the AoIP link is locked, gets there too.
    m_rig.stop();
    WindowRig rig;
    QVERIFY2(rig.start(), qPrintable(rig.error()));
    QVERIFY(rig.logIn(QSelvane::OperatorLevel, QString::fromLatin1(DemoOperatorPassword)));
    // The device is initialized only after login, before any call page asks for a menu.
    QVERIFY(TComDevice::instance()->initialize());
    QSelvaneSettingsPage* settings = rig.window()->settingsPage;

    // Asking for account 2 switches the window to the settings page, opened on menu 78 with the
    // device's values.
    rig.window()->pageActivated(QSelvane::PageSipAccount2);

    QCOMPARE(rig.window()->currentPage, int(QSelvane::PageSettings));
    QSelvaneMenuItems* shown = settings->currentPage();
    QVERIFY(shown);
    QCOMPARE(shown->menuId, 78);
    QCOMPARE(shown->findItem(95)->valueLabel->text(), QString("reporter-2"));
    QCOMPARE(settings->breadcrumb, (QStringList{"Network", "AoIP settings", "Account 2"}));

    // A second request goes straight to menu 77 and shows its password as plain text.
    rig.window()->pageActivated(QSelvane::PageSipAccount1);
    QCOMPARE(settings->currentPage()->menuId, 77);
    QCOMPARE(settings->currentPage()->findItem(98)->valueLabel->text(), QString("studio-a-secret"));
}

QTEST_MAIN(TestSettingsSip)
#include "tst_settingssip.moc"
