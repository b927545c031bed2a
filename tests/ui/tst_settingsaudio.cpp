// The settings page's Audio menu against the demo device over loopback: its
// rows for the device's options, the limiter and compressor sent at once
// (the compressor kept below the limiter, in that order of requests), the
// AES67 run state with the module controller's reset, refusals put back,
// and the intercom menu that no row opens.

#include "SettingsRig.h"

#include "QSelvaneMenuHeader.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWheel.h"
#include "RequestText.h"
#include "TAudioSettings.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QGridLayout>
#include <QtTest>

namespace {

using Kind = QSelvaneMenuItem::Kind;

// The limiter and compressor as the device and the model both hold them.
struct Dynamics
{
    bool on = false;
    // The defaults are the top of each level range: the limiter's choices end at -2 dBFS and the
    // compressor's at one below it, -3 dBFS, which rows() checks as the shown values.
    int limiter = -2;
    int compressor = -3;
    // Held as the device's text; rows() shows "2.0" as "2:1". The ratio choice ids used in the
    // tests are ten times the ratio: 15 writes "1.5", 60 writes "6", 10 writes "1".
    const char* ratio = "2.0";
    // Attack levels as the tests map them: 0 is "Fast", 1 "Medium", 2 "Slow".
    int attack = 0;
};

using RequestText::writes;

// Builds one "N dBFS" text for each whole level from `from` to `to`, both included and ascending;
// levels(-20, -2) gives 19 texts, and from > to gives an empty list.
QStringList levels(int from, int to)
{
    QStringList texts;
    for (int level = from; level <= to; ++level)
        texts << QStringLiteral("%1 dBFS").arg(level);
    return texts;
}

const std::vector<std::string> kModuleStartKeys = {"rav_manufacturer", "rav_hardware_name",
                                                   "rav_if_count", "rav_device_name"};

} // namespace

// Each slot gets a freshly started rig from init(), and cleanup() puts the singletons back to
// their defaults, since they outlive a single slot.
class TestSettingsAudio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void limiterMoves_data();
    void limiterMoves();
    void limiterRefused_data();
    void limiterRefused();
    void limiterAboveFullScale_data();
    void limiterAboveFullScale();
    void immediateRows_data();
    void immediateRows();
    void deviceValueNoChoiceHolds();
    void modelChangesShow();
    void aes67Disabled();
    void aes67StateRefused_data();
    void aes67StateRefused();
    void intercom();

private:
    QSelvaneSettingsPage* page() const { return m_rig.page(); }
    // Seeds the fake device's dynamics parameters, reads them into the model, opens the Audio
    // entry and clears the fake's request log; true only when the Audio menu ends up shown.
    bool openAudioMenu(const Dynamics& dynamics = Dynamics());
    // Turns the row's wheel to the choice and releases it, as the operator
    // does; false when the row has no such choice.
    bool turn(QSelvaneMenuItem* row, int choiceId);

    // The loopback rig: the demo device, its fake and the settings page.
    SettingsRig m_rig;
};

void TestSettingsAudio::init()
{
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Sets the RAVENNA option before any menu is built, so every slot starts with the AES67 rows
    // present; rows() overwrites this per data row.
    TComDevice::instance()->options = TComDevice::OptRavenna;
    // Starts the module controller with these keys so that it sits in StateReady, as
    // aes67StateRefused expects; rows() resets it again for the "not started yet" case.
    QVERIFY(TComRavennaController::instance()->start(kModuleStartKeys));
}

void TestSettingsAudio::cleanup()
{
    // The rig is stopped before the singletons are reset.
    m_rig.stop();
    // The singletons keep their state across slots, so each is reset here for the next test to
    // start from defaults.
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    TComRavennaController::instance()->reset();
}

bool TestSettingsAudio::openAudioMenu(const Dynamics& dynamics)
{
    FakeDevice& fake = m_rig.fake();
    // All five parameters sit on the "audio" target with an empty second argument, the same keys
    // the requests later carry.
    fake.setParam("audio", "", "drc_state", dynamics.on ? "on" : "off");
    fake.setParam("audio", "", "drc_lim_threshold", std::to_string(dynamics.limiter));
    fake.setParam("audio", "", "drc_threshold_cmp", std::to_string(dynamics.compressor));
    fake.setParam("audio", "", "drc_ratio_cmp", dynamics.ratio);
    fake.setParam("audio", "", "drc_attack", std::to_string(dynamics.attack));
    // Reading before opening the entry means the rows are built from the seeded values.
    if (!TAudioSettings::instance()->readAll())
        return false;
    if (!page()->selectEntryById(QSelvaneSettingsPage::EntryAudio, -1))
        return false;
    // Clearing here leaves only the requests made after this call for writes() to see.
    fake.clearRequests();
    return m_rig.shownMenu() == QSelvaneSettingsPage::MenuAudio;
}

bool TestSettingsAudio::turn(QSelvaneMenuItem* row, int choiceId)
{
    int index = -1;
    // The `index < 0` test stops at the first match; the wheel's value is this position, not the
    // choice id.
    for (int i = 0; i < row->choices().size() && index < 0; ++i) {
        if (row->choices().at(i).id == choiceId)
            index = i;
    }
    // Also false for a row without a wheel, so turn() is only for wheel rows.
    if (index < 0 || !row->wheel)
        return false;
    // The page window must be active before the taps; the wait fails the turn rather than tapping
    // a window that does not take input.
    page()->activateWindow();
    if (!QTest::qWaitForWindowActive(page()))
        return false;
    // The first tap checks the wheel, which then takes a value; the second tap releases it, and
    // only a wheel left unchecked counts as a completed turn.
    SettingsRig::tap(row->wheel);
    if (!row->wheel->isChecked())
        return false;
    row->wheel->setValue(index);
    SettingsRig::tap(row->wheel);
    return !row->wheel->isChecked();
}

void TestSettingsAudio::rows_data()
{
    // A bitmask of TComDevice options; OptRavenna2 on top of OptRavenna selects the newer module.
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("state"); // "" when the row is absent
    QTest::addColumn<QString>("linkTitle");
    QTest::addColumn<bool>("linkOpen");
    // Left margin of the link row: 60 when it sits under the AES67 heading, 10 when no module is
    // present.
    QTest::addColumn<int>("linkMargin");

    const int ravenna = TComDevice::OptRavenna;
    // Running and not in reset: the state reads "Active" and the link opens.
    QTest::newRow("module running") << ravenna << false << true << "AES67"
                                    << "Active"
                                    << "RAVENNA" << true << 60;
    // The reset flag alone turns the state to "Disabled" and closes the link.
    QTest::newRow("module held in reset") << ravenna << true << true << "AES67"
                                          << "Disabled"
                                          << "RAVENNA" << false << 60;
    // A controller that has not started leaves the state "Active" but keeps the link closed.
    QTest::newRow("module not started yet") << ravenna << false << false << "AES67"
                                            << "Active"
                                            << "RAVENNA" << false << 60;
    QTest::newRow("newer module") << (ravenna | TComDevice::OptRavenna2) << false << true << "AES67"
                                  << "Active"
                                  << "DANTE" << true << 60;
    // Without a module the second heading has empty text and the state row 118 is absent, yet the
    // link row remains.
    QTest::newRow("no module") << 0 << false << true << ""
                               << ""
                               << "RAVENNA" << false << 10;
}

void TestSettingsAudio::rows()
{
    QFETCH(int, options);
    QFETCH(bool, reset);
    QFETCH(bool, started);
    QFETCH(QString, heading);
    QFETCH(QString, state);
    QFETCH(QString, linkTitle);
    QFETCH(bool, linkOpen);
    QFETCH(int, linkMargin);
    // Both are set before opening, because the rows are built from them when the menu opens.
    TComDevice::instance()->options = options;
    TComDevice::instance()->aes67Reset = reset;
    if (!started)
        TComRavennaController::instance()->reset();
    QVERIFY(openAudioMenu());

    QVERIFY(!m_rig.row(113)->switchButton->isChecked());
    QCOMPARE(m_rig.valueText(113), QString("Disabled"));
    // The limiter offers -20 to -2 dBFS, and its choice ids equal the levels, as turn(row 114,
    // -10) relies on.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(114)), levels(-20, -2));
    QCOMPARE(m_rig.valueText(114), QString("-2 dBFS"));
    // The compressor stays below the limiter.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, -3));
    QCOMPARE(m_rig.valueText(115), QString("-3 dBFS"));
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(116)),
             (QStringList{"1:1 (Off)", "1.5:1", "2:1", "3:1", "6:1"}));
    QCOMPARE(m_rig.valueText(116), QString("2:1"));
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(117)), (QStringList{"Fast", "Medium", "Slow"}));
    QCOMPARE(m_rig.valueText(117), QString("Fast"));
    // Every dynamics row is indented by 60 on the left, against 10 for the headings.
    for (int id : {113, 114, 115, 116, 117})
        QCOMPARE(m_rig.row(id)->gridLayout->contentsMargins(), QMargins(60, 0, 10, 0));

    // The headings: the first at the top, the second after a gap.
    QList<QSelvaneMenuItem*> titles;
    for (QSelvaneMenuItem* row : page()->currentPage()->findChildren<QSelvaneMenuItem*>()) {
        // Headings are the rows with id -1; they are compared in the order findChildren returns
        // them.
        if (row->id == -1)
            titles << row;
    }
    // There are exactly two headings in every data row, including the one without a module.
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0)->titleLabel->text(), QString("Program Limiter / Compressor"));
    QCOMPARE(titles.at(0)->gridLayout->contentsMargins(), QMargins(10, 0, 10, 0));
    QCOMPARE(titles.at(1)->titleLabel->text(), heading);
    // The second heading alone has a top margin of 20, the gap after the dynamics rows.
    QCOMPARE(titles.at(1)->gridLayout->contentsMargins(), QMargins(10, 20, 10, 0));

    // An empty expected state means row 118 must not exist at all.
    if (state.isEmpty()) {
        QCOMPARE(m_rig.row(118), nullptr);
    } else {
        QCOMPARE(m_rig.valueText(118), state);
        QVERIFY(!m_rig.row(118)->disabled());
    }
    QSelvaneMenuItem* link = m_rig.row(119);
    QVERIFY(link);
    QCOMPARE(link->titleLabel->text(), linkTitle);
    QCOMPARE(m_rig.valueText(119), QString("Configure the %1 interface").arg(linkTitle));
    QCOMPARE(link->disabled(), !linkOpen);
    QCOMPARE(link->gridLayout->contentsMargins(), QMargins(linkMargin, 0, 10, 0));
    // Only reading: opening the menu writes nothing.
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsAudio::limiterMoves_data()
{
    QTest::addColumn<int>("limiter");
    QTest::addColumn<int>("compressor");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("compressorAfter");

    // The rule these rows check: when the new limiter is at or below the compressor, the
    // compressor is written first at one below the new limiter, then the limiter; otherwise only
    // the limiter is written. Here -6/-8 lowered to -10 gives compressor -11, then limiter -10.
    QTest::newRow("lowered below the compressor")
        << -6 << -8 << -10
        << QStringList{"PARAM drc_threshold_cmp=-11 target=audio",
                       "PARAM drc_lim_threshold=-10 target=audio"}
        << -11;
    // Landing on the compressor counts as crossing it: -8 on -8 moves the compressor to -9.
    QTest::newRow("lowered onto the compressor")
        << -6 << -8 << -8
        << QStringList{"PARAM drc_threshold_cmp=-9 target=audio",
                       "PARAM drc_lim_threshold=-8 target=audio"}
        << -9;
    // The compressor's range reaches -40, so the lowest limiter of -20 still leaves room for -21.
    QTest::newRow("to the lowest level") << -6 << -20 << -20
                                         << QStringList{"PARAM drc_threshold_cmp=-21 target=audio",
                                                        "PARAM drc_lim_threshold=-20 target=audio"}
                                         << -21;
    // Raising the limiter never touches the compressor; only the limiter request is sent.
    QTest::newRow("raised above the compressor")
        << -10 << -12 << -4 << QStringList{"PARAM drc_lim_threshold=-4 target=audio"} << -12;
    QTest::newRow("lowered, still above the compressor")
        << -6 << -12 << -11 << QStringList{"PARAM drc_lim_threshold=-11 target=audio"} << -12;
}

void TestSettingsAudio::limiterMoves()
{
    QFETCH(int, limiter);
    QFETCH(int, compressor);
    QFETCH(int, moveTo);
    QFETCH(QStringList, requests);
    QFETCH(int, compressorAfter);
    Dynamics dynamics;
    dynamics.limiter = limiter;
    dynamics.compressor = compressor;
    QVERIFY(openAudioMenu(dynamics));
    // Before the move the compressor's choices already stop one below the seeded limiter.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, limiter - 1));

    QVERIFY(turn(m_rig.row(114), moveTo));

    // The compared list is ordered, so this checks the compressor request comes before the limiter
    // request.
    QCOMPARE(writes(m_rig.fake()), requests);
    QCOMPARE(TAudioSettings::instance()->drcLimThreshold(), moveTo);
    QCOMPARE(TAudioSettings::instance()->drcThresholdCmp(), compressorAfter);
    QCOMPARE(m_rig.valueText(114), QString("%1 dBFS").arg(moveTo));
    // The compressor offers levels up to one below the new limiter.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, moveTo - 1));
    QCOMPARE(m_rig.valueText(115), QString("%1 dBFS").arg(compressorAfter));
    // currentChoice() is a position in levels(-40, …), so level -11 is at position 29.
    QCOMPARE(m_rig.row(115)->currentChoice(), compressorAfter + 40);
    // A successful change opens no popup.
    QCOMPARE(PopupHelper::openPopup(), nullptr);
}

void TestSettingsAudio::limiterRefused_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("compressorAfter");

    // Moving the compressor fails: the limiter is not written.
    QTest::newRow("compressor refused")
        << "drc_threshold_cmp" << QStringList{"PARAM drc_threshold_cmp=-11 target=audio"} << -8;
    // The compressor was moved before the refusal, so it stays at -11 while the limiter is put
    // back.
    QTest::newRow("limiter refused") << "drc_lim_threshold"
                                     << QStringList{"PARAM drc_threshold_cmp=-11 target=audio",
                                                    "PARAM drc_lim_threshold=-10 target=audio"}
                                     << -11;
}

void TestSettingsAudio::limiterRefused()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, requests);
    QFETCH(int, compressorAfter);
    Dynamics dynamics;
    dynamics.limiter = -6;
    dynamics.compressor = -8;
    QVERIFY(openAudioMenu(dynamics));
    // From here on the fake refuses writes to the chosen key.
    m_rig.fake().refuseKey("audio", "", refused.toStdString(), "105-invalid value");

    QVERIFY(turn(m_rig.row(114), -10));

    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    QCOMPARE(writes(m_rig.fake()), requests);
    // On either refusal the limiter goes back to -6 in the model and on its row.
    QCOMPARE(TAudioSettings::instance()->drcLimThreshold(), -6);
    QCOMPARE(m_rig.valueText(114), QString("-6 dBFS"));
    QCOMPARE(m_rig.valueText(115), QString("%1 dBFS").arg(compressorAfter));
    // The compressor's choices still follow the kept limiter, ending at -7.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, -7));
}

// The limiter threshold sizes the compressor's choices, which stop one
// below it: a threshold above full scale is malformed, skipped with one log
// line, and the menu keeps the threshold it had.
void TestSettingsAudio::limiterAboveFullScale_data()
{
    QTest::addColumn<int>("limiter");
    QTest::addColumn<int>("kept");

    // A threshold of 0 dBFS is accepted, so kept equals limiter and no warning is expected.
    QTest::newRow("at full scale") << 0 << 0;
    QTest::newRow("just above full scale") << 1 << -6;
    QTest::newRow("two billion") << 2000000000 << -6;
}

void TestSettingsAudio::limiterAboveFullScale()
{
    QFETCH(int, limiter);
    QFETCH(int, kept);
    FakeDevice& fake = m_rig.fake();
    TAudioSettings* audio = TAudioSettings::instance();
    // The first read sets -6 as the value a skipped read must keep.
    fake.setParam("audio", "", "drc_lim_threshold", "-6");
    QVERIFY(audio->readAll());
    fake.setParam("audio", "", "drc_lim_threshold", std::to_string(limiter));
    // The warning is expected only when the value is skipped; QTest fails the slot if an expected
    // message never arrives, which pins the count to one.
    if (limiter != kept)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("drc_lim_threshold.*skipped"));

    // Checked before any row is built, so that a lost bound fails here
    // rather than filling the compressor row.
    QVERIFY(audio->readAll());
    QCOMPARE(audio->drcLimThreshold(), kept);

    // The entry is opened directly, because openAudioMenu() would overwrite the parameter seeded
    // above.
    QVERIFY(page()->selectEntryById(QSelvaneSettingsPage::EntryAudio, -1));
    QCOMPARE(m_rig.valueText(114), QString("%1 dBFS").arg(kept));
    // At full scale the compressor's choices run up to -1; after a skipped value they end at -7.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, kept - 1));
}

void TestSettingsAudio::immediateRows_data()
{
    QTest::addColumn<int>("rowId");
    // Row 113 ignores this column and is toggled by tapping its switch.
    QTest::addColumn<int>("choiceId"); // the switch: 1 on
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shown");

    // Each of these rows sends its single request as soon as it changes; a refusal leaves the
    // previous value shown.
    QTest::newRow("processing on") << 113 << 1 << false << "drc_state=on"
                                   << "Active";
    QTest::newRow("processing refused") << 113 << 1 << true << "drc_state=on"
                                        << "Disabled";
    QTest::newRow("compressor threshold") << 115 << -30 << false << "drc_threshold_cmp=-30"
                                          << "-30 dBFS";
    // A refused compressor keeps the default -3 dBFS from Dynamics.
    QTest::newRow("compressor threshold refused") << 115 << -30 << true << "drc_threshold_cmp=-30"
                                                  << "-3 dBFS";
    QTest::newRow("ratio") << 116 << 15 << false << "drc_ratio_cmp=1.5"
                           << "1.5:1";
    // Choice 60 writes the ratio as "6"; after the refusal the default "2:1" stays.
    QTest::newRow("ratio refused") << 116 << 60 << true << "drc_ratio_cmp=6"
                                   << "2:1";
    QTest::newRow("attack time") << 117 << 2 << false << "drc_attack=2"
                                 << "Slow";
    QTest::newRow("attack time refused") << 117 << 1 << true << "drc_attack=1"
                                         << "Fast";
}

void TestSettingsAudio::immediateRows()
{
    QFETCH(int, rowId);
    QFETCH(int, choiceId);
    QFETCH(bool, refused);
    QFETCH(QString, request);
    QFETCH(QString, shown);
    QVERIFY(openAudioMenu());
    // The parameter key is the request text before '='.
    const std::string key = request.section('=', 0, 0).toStdString();
    if (refused)
        m_rig.fake().refuseKey("audio", "", key, "105-invalid value");
    // The device's value is taken after the refusal is set up and before the change, to show that
    // a refusal leaves it unchanged.
    const QString before = m_rig.fake().param("audio", "", key).c_str();

    QSelvaneMenuItem* row = m_rig.row(rowId);
    // The switch is tapped, wheel rows are turned, and any other row is chosen through the rig.
    if (rowId == 113)
        SettingsRig::tap(row->switchButton);
    else if (row->kind == Kind::Wheel)
        QVERIFY(turn(row, choiceId));
    else
        QVERIFY(m_rig.choose(row, choiceId));

    // Exactly one request, carrying the key and value on the audio target.
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM " + request + " target=audio"});
    QCOMPARE(m_rig.valueText(rowId), shown);
    if (refused) {
        QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
        QCOMPARE(QString::fromStdString(m_rig.fake().param("audio", "", key)), before);
        // A refused switch is turned back off as well as shown "Disabled".
        if (rowId == 113)
            QVERIFY(!row->switchButton->isChecked());
    } else {
        QCOMPARE(PopupHelper::openPopup(), nullptr);
        // On success the device holds the text after '='.
        QCOMPARE(m_rig.fake().param("audio", "", key), request.section('=', 1).toStdString());
    }
}

void TestSettingsAudio::deviceValueNoChoiceHolds()
{
    Dynamics dynamics;
    // A ratio of 4.0 matches no ratio choice, and a limiter of -1 is above the top choice of -2.
    dynamics.ratio = "4.0";
    dynamics.limiter = -1;
    QVERIFY(openAudioMenu(dynamics));

    // Values that no choice holds are shown as the device has them and are
    // not taken for a choice.
    QCOMPARE(m_rig.valueText(116), QString("4:1"));
    // -1 means no choice is taken for the device's value.
    QCOMPARE(m_rig.row(116)->currentChoice(), -1);
    QCOMPARE(m_rig.valueText(114), QString("-1 dBFS"));
    QCOMPARE(m_rig.row(114)->currentChoice(), -1);
    // The compressor's bound still follows the device's limiter of -1, so its choices end at -2.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, -2));

    // Choosing a ratio replaces the device's value.
    QVERIFY(m_rig.choose(m_rig.row(116), 10));
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM drc_ratio_cmp=1 target=audio"});
    QCOMPARE(m_rig.valueText(116), QString("1:1 (Off)"));
}

void TestSettingsAudio::modelChangesShow()
{
    QVERIFY(openAudioMenu());
    // The device reports a change made elsewhere.
    QVERIFY(m_rig.device().deliverInfo(
        "audio_changeset", "core", {{"drc_attack", "1"}, {"drc_lim_threshold", "-12"}},
        [](const RpcParams& p) { TAudioSettings::instance()->handleInfo(p); }));
    QCOMPARE(m_rig.valueText(117), QString("Medium"));
    QCOMPARE(m_rig.valueText(114), QString("-12 dBFS"));
    // The compressor's choices follow the new limiter, ending at -13, without any request being
    // made.
    QCOMPARE(SettingsRig::choiceTexts(m_rig.row(115)), levels(-40, -13));
    QVERIFY(writes(m_rig.fake()).isEmpty());
}

void TestSettingsAudio::aes67Disabled()
{
    QVERIFY(openAudioMenu());
    TComRavennaController* module = TComRavennaController::instance();
    // The controller was filled in at start-up from the keys passed in init().
    QCOMPARE(module->manufacturer, std::string("Merging Technologies"));
    QVERIFY(!m_rig.row(119)->disabled());

    // Choice 0 is "Disabled", which puts the module in reset.
    QVERIFY(m_rig.choose(m_rig.row(118), 0));

    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM aes67_reset=on target=audio"});
    QVERIFY(TComDevice::instance()->aes67Reset);
    // The module controller starts anew: defaults, not started.
    QCOMPARE(module->state(), TComController::StateClosed);
    // ifCount goes back to 1 and deviceName to empty, the controller's defaults.
    QCOMPARE(module->ifCount, 1);
    QVERIFY(module->deviceName.empty());
    QCOMPARE(m_rig.valueText(118), QString("Disabled"));
    // With the module in reset the link row is closed.
    QVERIFY(m_rig.row(119)->disabled());
    QCOMPARE(PopupHelper::openPopup(), nullptr);

    // Back to "Active": the reset ends; the link waits for the module.
    QVERIFY(m_rig.choose(m_rig.row(118), 1));
    QCOMPARE(writes(m_rig.fake()).last(), QString("PARAM aes67_reset=off target=audio"));
    QVERIFY(!TComDevice::instance()->aes67Reset);
    // Ending the reset does not restart the controller, so the link stays closed.
    QVERIFY(m_rig.row(119)->disabled());
}

void TestSettingsAudio::aes67StateRefused_data()
{
    QTest::addColumn<bool>("call");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");

    // During a call the change is stopped before any request is made; in the second case the one
    // request is refused.
    QTest::newRow("during a call")
        << true << "Cannot apply changes\n(a connection is established)" << 0;
    QTest::newRow("refused by the device") << false << "Failed to apply changes!" << 1;
}

void TestSettingsAudio::aes67StateRefused()
{
    QFETCH(bool, call);
    QFETCH(QString, message);
    QFETCH(int, requests);
    QVERIFY(openAudioMenu());
    // An open call is enough to block the change.
    if (call)
        SettingsRig::addCall(TComBaseConnection::AudioCodec2, "eth.0");
    else
        m_rig.fake().refuseKey("audio", "", "aes67_reset", "115-resource busy");

    QVERIFY(m_rig.choose(m_rig.row(118), 0));

    QCOMPARE(SettingsRig::messageText(), message);
    QCOMPARE(writes(m_rig.fake()).size(), requests);
    // In both cases nothing changes: no reset flag, the controller still Ready, the state row
    // "Active" and the link open.
    QVERIFY(!TComDevice::instance()->aes67Reset);
    QCOMPARE(TComRavennaController::instance()->state(), TComController::StateReady);
    QCOMPARE(m_rig.valueText(118), QString("Active"));
    QVERIFY(!m_rig.row(119)->disabled());
}

void TestSettingsAudio::intercom()
{
    // Loaded, as the start-up leaves it: only then does it write.
    TMatrixSettings::instance()->setState(TComController::StateReady);
    // The options start at 0x1; the switch toggles the 0x2 bit, which gives the 0x3 seen in the
    // requests.
    TMatrixSettings::instance()->setMatrixOptions(0x1, false);
    QVERIFY(openAudioMenu());
    // The page keeps its own copy of the matrix options when the menu opens.
    QCOMPARE(page()->intercomOptions, 0x1);
    // Nothing leads to the intercom menu but its own id.
    QVERIFY(!m_rig.row(111));
    // Building the menu by its id is the only way in.
    QVERIFY(m_rig.buildMenu(111));
    QSelvaneMenuItem* row = m_rig.row(112);
    QVERIFY(row);
    QCOMPARE(m_rig.valueText(112), QString("Fade non-relevant signals"));

    // Toggling only changes the text and sets the header's modified mark; nothing is sent until
    // apply.
    SettingsRig::tap(row->switchButton);
    QCOMPARE(m_rig.valueText(112), QString("Mute non-relevant signals"));
    QVERIFY(page()->header->modified());
    QVERIFY(m_rig.fake().requests().empty());

    // Refused: the menu shows the matrix as it is, the mark stays.
    m_rig.fake().refuseKey("audio", "", "matrix_opt", "105-invalid value");
    SettingsRig::tap(page()->header->applyButton);
    QCOMPARE(SettingsRig::messageText(), QString("Failed to apply changes!"));
    // The options go out as eight hex digits.
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM matrix_opt=00000003 target=audio"});
    QCOMPARE(m_rig.valueText(112), QString("Fade non-relevant signals"));
    // After the refusal the page's copy stays 0x1 and the row is back to "Fade", but the modified
    // mark remains.
    QCOMPARE(page()->intercomOptions, 0x1);
    QVERIFY(page()->header->modified());
    // The failure popup is closed before the next attempt.
    PopupHelper::closeAllPopups();

    m_rig.fake().clearRefusals();
    m_rig.fake().clearRequests();
    // The row reverted to "Fade", so this tap selects "Mute" again.
    SettingsRig::tap(row->switchButton);
    SettingsRig::tap(page()->header->applyButton);
    QCOMPARE(writes(m_rig.fake()), QStringList{"PARAM matrix_opt=00000003 target=audio"});
    // Once the device accepts, the model holds 0x3 and the modified mark is cleared.
    QCOMPARE(TMatrixSettings::instance()->matrixOpts(), 0x3u);
    QVERIFY(!page()->header->modified());
}

QTEST_MAIN(TestSettingsAudio)
#include "tst_settingsaudio.moc"
