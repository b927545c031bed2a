// The audio page against the fake device, in the page rig: what each knob
// and padlock sends, which strips the device's equipment opens, the level
// bars, and that filling the controls from the model sends nothing while a
// refused write leaves them on the device's value.

#include "DemoDevice.h"
#include "MixerProbes.h"
#include "PageRig.h"
#include "PopupHelper.h"
#include "QSelvaneAudioChannels.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneAudioSettingsPage.h"
#include "QSelvaneBars.h"
#include "QSelvaneButton.h"
#include "QSelvaneKnob.h"
#include "QSelvaneSwitch.h"
#include "TAudioSettings.h"
#include "TMatrixSettings.h"

#include <QLabel>
#include <QtTest>

#include <set>

namespace {

using Values = FakeDevice::Values;
using MixerProbes::describe;
using MixerProbes::load;
using MixerProbes::writes;

// Audio settings that leave every analog knob unlocked and away from the
// values the tests turn to.
const Values kAudio = {
    {"input_options", "0000000F"}, {"limiter_threshold", "-9"}, {"input1_gain", "20"},
    {"input1_level", "10"},        {"input1_pad", "off"},       {"input2_gain", "20"},
    {"input2_level", "10"},        {"input2_pad", "off"},       {"input3_gain", "20"},
    {"input3_level", "10"},        {"input3_pad", "off"},       {"input4_gain", "20"},
    {"input4_level", "10"},        {"input4_pad", "off"},       {"lineout1_level", "16"},
    {"lineout2_level", "16"},
};

// Matrix words: every digital input at 0 dB with its name, masters at 0 dB.
Values matrixWords()
{
    // Master words hold one byte per master at 0x80 plus dB, and input words 0x20 plus dB, so
    // these are the 0 dB values.
    Values words = {{"matrix_mgn", "80808080"}, {"matrix_opt", "00000000"}};
    // Keys run matrix_in1..matrix_in24, 1-based, with the input's name after the comma.
    for (int n = 1; n <= 24; ++n)
        words["matrix_in" + std::to_string(n)] = "0020,in" + std::to_string(n);
    return words;
}

// Finds the strip knob whose id is the table row; returns nullptr when no knob has it.
QSelvaneAudioKnob* stripKnob(QWidget* page, int row)
{
    for (QSelvaneAudioKnob* knob : page->findChildren<QSelvaneAudioKnob*>())
        if (knob->id == row)
            return knob;
    return nullptr;
}

// Finds the padlock by its 0-based analog input index; returns nullptr when none matches.
QSelvaneAudioPadlock* padlockOf(QWidget* page, int input)
{
    for (QSelvaneAudioPadlock* padlock : page->findChildren<QSelvaneAudioPadlock*>())
        if (padlock->index == input)
            return padlock;
    return nullptr;
}

// Takes the operator's path to a key step: focus, a click into editing, then the key.
void press(QSelvaneKnob* knob, Qt::Key key)
{
    knob->setFocus(Qt::MouseFocusReason);
    // Clicking only while unchecked means a knob already in editing is not toggled back out by a
    // second click.
    if (!knob->isChecked())
        QTest::mouseClick(knob, Qt::LeftButton);
    QTest::keyClick(knob, key);
}

} // namespace

class TestAudioPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void knobSendsOneKey_data();
    void knobSendsOneKey();
    void keyPressTurnsTheKnob();
    void matrixGains_data();
    void matrixGains();
    void padlockTogglesItsBit_data();
    void padlockTogglesItsBit();
    void padChangeMovesTheRange();
    void resetViewAndInitialization_data();
    void resetViewAndInitialization();
    void audioStartFollowsEveryBit();
    void levelsReachTheBars();
    void fillingSendsNothing();
    void foreignValueTurnsFromWhereItStands();
    void refusedWriteKeepsDeviceValue_data();
    void refusedWriteKeepsDeviceValue();
    void buttons();
    void colours();
    void demoDevicePopulatesThePage();

private:
    // A docked device with the AES67 module and the recorder, all started.
    // The requests of the start are cleared unless keepRequests is set.
    QSelvaneAudioPage* openPage(bool docked = true, const std::string& options = "ravenna,record_1",
                                bool keepRequests = false);

    // Runs a fresh fake device and host for each test, started in init and stopped in cleanup.
    PageRig m_rig;
};

void TestAudioPage::initTestCase()
{
    // Registered so QSignalSpy can hold the Page argument of pageActivated in buttons().
    qRegisterMetaType<QSelvane::Page>();
}

void TestAudioPage::init()
{
    // A rig that fails to start stops the test with the rig's own error text.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Loaded before any page opens, so the page's start reads these values.
    load(m_rig.device(), kAudio);
    load(m_rig.device(), matrixWords());
}

void TestAudioPage::cleanup()
{
    // Popups are closed before the rig stops, so none outlives the page host.
    PopupHelper::closeAllPopups();
    m_rig.stop();
}

QSelvaneAudioPage* TestAudioPage::openPage(bool docked, const std::string& options,
                                           bool keepRequests)
{
    // The equipment is set before the page exists, because the device's initialisation reads it to
    // decide which strips open.
    PageRig::setDeviceEquipment(m_rig.device(), docked, options);
    auto* page = new QSelvaneAudioPage(m_rig.host());
    // A null return makes the caller's QVERIFY(page) fail the test.
    if (!m_rig.show(page))
        return nullptr;
    m_rig.feedLevels(page);
    // resetView runs before the device starts, as after a login; the initialisation and starts
    // that follow then set each strip.
    page->resetView();
    if (!m_rig.initializeDevice() || !m_rig.startMatrix() || !m_rig.startAudio())
        return nullptr;
    // Clearing the start's requests leaves writes() with only what the test itself causes.
    if (!keepRequests)
        m_rig.device().clearRequests();
    return page;
}

void TestAudioPage::knobSendsOneKey_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // For gain, negative positions are listed values rather than dB: -1 sends -4, -3 sends -12 and
    // -10 sends -40, while 0 and above send the position itself.
    QTest::newRow("MIC 1 gain, listed") << 0 << false << -3 << "input1_gain"
                                        << "-12";
    QTest::newRow("MIC 1 level, listed") << 0 << true << -29 << "input1_level"
                                         << "-38";
    QTest::newRow("MIC 1 gain, direct") << 0 << false << 5 << "input1_gain"
                                        << "5";
    QTest::newRow("MIC 1 level, direct") << 0 << true << 5 << "input1_level"
                                         << "5";
    QTest::newRow("MIC 2 gain, lowest") << 1 << false << -10 << "input2_gain"
                                        << "-40";
    QTest::newRow("MIC 2 gain, highest") << 1 << false << 42 << "input2_gain"
                                         << "42";
    QTest::newRow("MIC 2 gain, first listed") << 1 << false << -1 << "input2_gain"
                                              << "-4";
    QTest::newRow("MIC 2 gain, zero") << 1 << false << 0 << "input2_gain"
                                      << "0";
    // With the pad on, the level knob starts listed: -36 sends -66, -27 sends -30 and -29 sends
    // -38; from -26 up a position sends itself.
    QTest::newRow("MIC A level, lowest") << 2 << true << -36 << "input3_level"
                                         << "-66";
    QTest::newRow("MIC A level, first listed") << 2 << true << -27 << "input3_level"
                                               << "-30";
    QTest::newRow("MIC B level, lowest direct") << 3 << true << -26 << "input4_level"
                                                << "-26";
    QTest::newRow("MIC B level, highest") << 3 << true << 16 << "input4_level"
                                          << "16";
    QTest::newRow("MIC B gain, listed") << 3 << false << -6 << "input4_gain"
                                        << "-24";
    // Line-output rows start at 4 and send the position directly.
    QTest::newRow("LINE 1") << 4 << false << 4 << "lineout1_level"
                            << "4";
    QTest::newRow("LINE 2") << 5 << false << 22 << "lineout2_level"
                            << "22";
}

void TestAudioPage::knobSendsOneKey()
{
    QFETCH(int, row);
    QFETCH(bool, pad);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // All four pads are set alike, so the analog knobs of the row are in level mode when pad is
    // set and in gain mode otherwise.
    for (int n = 1; n <= 4; ++n)
        m_rig.device().setParam("audio", "", "input" + std::to_string(n) + "_pad",
                                    pad ? "on" : "off");
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioKnob* knob = stripKnob(page, row);
    QVERIFY(knob);
    QCOMPARE(knob->state(), 0);
    // The analog minimum follows the pad: -36 in level mode, -10 in gain mode; line outputs start
    // at 4.
    QCOMPARE(knob->knob->minimum(), row < 4 ? (pad ? -36 : -10) : 4);

    // A programmatic move must behave as an operator's turn and send exactly one write.
    knob->knob->setValue(position);

    const std::vector<Values> sent = writes(m_rig.device());
    const Values expected = {{key.toStdString(), value.toStdString()}};
    // Exactly one write carrying one key; on failure the message lists everything sent.
    QVERIFY2(sent.size() == 1 && sent.front() == expected, qPrintable(describe(sent)));
    QCOMPARE(knob->knob->value(), position);
    // The fake device stores the written value, so reading it back proves the write was applied.
    QCOMPARE(QString::fromStdString(m_rig.device().param("audio", "", key.toStdString())),
             value);
}

// The operator's own path: a click takes the knob into editing, '+' steps it.
void TestAudioPage::keyPressTurnsTheKnob()
{
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioKnob* mic2 = stripKnob(page, 1);
    press(mic2->knob, Qt::Key_Plus);
    const std::vector<Values> sent = writes(m_rig.device());
    // From kAudio's 20, '+' steps MIC 2's gain by one to 21.
    QVERIFY2(sent.size() == 1 && sent.front() == Values({{"input2_gain", "21"}}),
             qPrintable(describe(sent)));
    // The model follows the accepted write.
    QCOMPARE(TAudioSettings::instance()->input2Gain(), 21);
}

void TestAudioPage::matrixGains_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected"); // key=value, in order

    // The input word is 0x20 plus the gain: -5 gives 0x1B, and 16 gives 0x30.
    QTest::newRow("AES3 L") << 6 << -5 << QStringList{"matrix_in5=001B,in5"};
    QTest::newRow("AES67 8") << 16 << 16 << QStringList{"matrix_in14=0030,in14"};
    // USB is a stereo strip, so both of its inputs get the same word, 0x20 + 3 = 0x23.
    QTest::newRow("USB sets both inputs")
        << 8 << 3 << QStringList{"matrix_in15=0023,in15", "matrix_in16=0023,in16"};
    // Stream 1 is the lowest byte, Stream 2 the next and Voice the third: -6 gives 0x7A, +4 gives
    // 0x84 and -12 gives 0x74.
    QTest::newRow("Stream 1 master") << 17 << -6 << QStringList{"matrix_mgn=8080807A"};
    QTest::newRow("Stream 2 master") << 18 << 4 << QStringList{"matrix_mgn=80808480"};
    QTest::newRow("Voice master") << 19 << -12 << QStringList{"matrix_mgn=80748080"};
}

void TestAudioPage::matrixGains()
{
    QFETCH(int, row);
    QFETCH(int, position);
    QFETCH(QStringList, expected);

    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioKnob* knob = stripKnob(page, row);
    knob->knob->setValue(position);

    QStringList sent;
    for (const Values& values : writes(m_rig.device()))
        for (const auto& [key, value] : values)
            sent << QString::fromStdString(key + "=" + value);
    QCOMPARE(sent, expected);

    const TMatrixSettings* matrix = TMatrixSettings::instance();
    const QSelvane::AudioStripDef& strip = QSelvane::audioStrips()[row];
    // Input strips are checked in inputGains and master strips in outputGains, and a stereo strip
    // also sets the neighbouring index.
    if (strip.input >= 0) {
        QCOMPARE(matrix->inputGains()[strip.input], float(position));
        if (strip.stereo)
            QCOMPARE(matrix->inputGains()[strip.input + 1], float(position));
    } else {
        QCOMPARE(matrix->outputGains()[strip.output], float(position));
        if (strip.stereo)
            QCOMPARE(matrix->outputGains()[strip.output + 1], float(position));
    }
}

void TestAudioPage::padlockTogglesItsBit_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("locked");

    // Bit n set means input n is unlocked: clicking MIC 1 sets bit 0 (F0 to F1), and clicking MIC
    // B clears bit 3 (F to 7). Every other bit is sent back unchanged.
    QTest::newRow("unlock MIC 1, high bits kept") << "FFFFFFF0" << 0 << "FFFFFFF1" << false;
    QTest::newRow("lock MIC B, bit 31 kept") << "8000000F" << 3 << "80000007" << true;
    QTest::newRow("unlock MIC 2, balance bits kept") << "00000025" << 1 << "00000027" << false;
    QTest::newRow("lock MIC A") << "00000034" << 2 << "00000030" << true;
}

void TestAudioPage::padlockTogglesItsBit()
{
    QFETCH(QString, options);
    QFETCH(int, input);
    QFETCH(QString, sent);
    QFETCH(bool, locked);

    // Set before openPage so the audio start reads this word.
    m_rig.device().setParam("audio", "", "input_options", options.toStdString());
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioPadlock* padlock = padlockOf(page, input);
    QVERIFY(padlock && padlock->isEnabled());
    // Checked means locked, so before the click the padlock shows the opposite of the expected
    // result.
    QCOMPARE(padlock->isChecked(), !locked);

    QTest::mouseClick(padlock, Qt::LeftButton);

    const std::vector<Values> written = writes(m_rig.device());
    QVERIFY2(written.size() == 1 &&
                 written.front() == Values({{"input_options", sent.toStdString()}}),
             qPrintable(describe(written)));
    QCOMPARE(padlock->isChecked(), locked);
    // The padlock drives its knob's state: 1 when locked, 0 when unlocked.
    QCOMPARE(stripKnob(page, input)->state(), locked ? 1 : 0);
    // The model holds the sent word, read back from hex.
    QCOMPARE(TAudioSettings::instance()->inputOptions(), sent.toUInt(nullptr, 16));
}

// A pad switch, from the popup or from the device, swaps the knob's range and
// list and shows the other parameter.
void TestAudioPage::padChangeMovesTheRange()
{
    // The level is set before the pad is switched on, so after the switch the knob can show it.
    m_rig.device().setParam("audio", "", "input2_level", "-38");
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioKnob* mic2 = stripKnob(page, 1);
    QCOMPARE(mic2->knob->minimum(), -10);
    QCOMPARE(mic2->knob->maximum(), 42);
    // With the pad off, the knob is in gain mode and shows kAudio's gain of 20.
    QCOMPARE(mic2->knob->valueText(), QString("20"));

    QTest::mouseClick(page->findChild<QSelvaneButton*>("settingsButton"), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneAudioSettingsPage>();
    QVERIFY(popup);
    const auto switches = popup->findChildren<QSelvaneSwitch*>();
    QSelvaneSwitch* mic2Pad = nullptr;
    for (QSelvaneSwitch* candidate : switches)
        if (candidate->geometry().topLeft() == QPoint(201 + 158 * 3, 170))
            mic2Pad = candidate;
    QVERIFY(mic2Pad);
    // The click sends only input2_pad; the page then turns the knob to the level parameter already
    // on the device.
    QTest::mouseClick(mic2Pad, Qt::LeftButton);

    const std::vector<Values> sent = writes(m_rig.device());
    QVERIFY2(sent.size() == 1 && sent.front() == Values({{"input2_pad", "on"}}),
             qPrintable(describe(sent)));
    QCOMPARE(mic2->knob->minimum(), -36);
    QCOMPARE(mic2->knob->maximum(), 16);
    // In level mode position -29 stands for -38, as in the listed level values above.
    QCOMPARE(mic2->knob->value(), -29);
    QCOMPARE(mic2->knob->valueText(), QString("-38"));
    QCOMPARE(TMatrixSettings::instance()->inputGains()[1], -12.0f);

    // The device switches it back.
    QVERIFY(PopupHelper::closePopup(popup, 1));
    // The device's changeset arrives asynchronously, so the next check polls until the range
    // changes back.
    QVERIFY(m_rig.sendAudioChangeset({{"input2_pad", "off"}}));
    QTRY_COMPARE(mic2->knob->minimum(), -10);
    QCOMPARE(mic2->knob->maximum(), 42);
    QCOMPARE(mic2->knob->value(), 20);
    QCOMPARE(TMatrixSettings::instance()->inputGains()[1], 0.0f);
    // Only the earlier pad write is on record: a change that came from the device is not echoed
    // back.
    QVERIFY2(writes(m_rig.device()).size() == 1, "the device's change was sent back");
}

void TestAudioPage::resetViewAndInitialization_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QString>("options");
    // The state of each of the 20 knobs, row by row, and which padlocks are
    // enabled, after the login and the device's initialisation.
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("padlocks");

    // MIC 1..B, LINE 1/2, AES3 L/R, USB, AES67 1..8, masters.
    QTest::newRow("undocked: as after resetView") << false << "ravenna,record_1"
                                                  << "1111 22 22 2 22222222 000"
                                                  << "1100";
    QTest::newRow("docked without AES67") << true << "record_1"
                                          << "1111 00 00 2 22222222 000"
                                          << "1111";
    QTest::newRow("docked with AES67") << true << "ravenna"
                                       << "1111 00 00 2 00000000 000"
                                       << "1111";
}

void TestAudioPage::resetViewAndInitialization()
{
    QFETCH(bool, docked);
    QFETCH(QString, options);
    QFETCH(QString, states);
    QFETCH(QString, padlocks);

    // Built without openPage, so the view can be checked after resetView and again after
    // initialisation, with no audio start in between.
    PageRig::setDeviceEquipment(m_rig.device(), docked, options.toStdString());
    auto* page = new QSelvaneAudioPage(m_rig.host());
    QVERIFY(m_rig.show(page));

    // Unlocked by a previous device: the login locks everything again.
    for (QSelvaneAudioPadlock* padlock : page->findChildren<QSelvaneAudioPadlock*>()) {
        padlock->setEnabled(true);
        if (padlock->isChecked())
            QTest::mouseClick(padlock, Qt::LeftButton);
    }
    page->resetView();
    QString afterReset;
    for (int row = 0; row < QSelvane::AudioStripCount; ++row)
        afterReset += QString::number(stripKnob(page, row)->state());
    // After resetView the four analog knobs are 1, the line, AES3, USB and AES67 strips 2, and the
    // three masters 0.
    QCOMPARE(afterReset, QString("11112222222222222000"));
    for (int input = 0; input < 4; ++input) {
        QVERIFY(padlockOf(page, input)->isChecked());
        // After resetView only the first two padlocks can be clicked.
        QCOMPARE(padlockOf(page, input)->isEnabled(), input < 2);
    }

    QVERIFY(m_rig.initializeDevice());
    QString actual;
    for (int row = 0; row < QSelvane::AudioStripCount; ++row)
        actual += QString::number(stripKnob(page, row)->state());
    // The expected string has its spaces removed so it lines up with one digit per row.
    QCOMPARE(actual, QString(states).remove(QLatin1Char(' ')));
    QString enabled;
    for (int input = 0; input < 4; ++input) {
        // Initialisation alone never unlocks: every padlock stays checked, and only which are
        // enabled changes.
        QVERIFY(padlockOf(page, input)->isChecked());
        enabled += padlockOf(page, input)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(enabled, padlocks);
    // A grey strip has a grey caption; an offered one a white caption.
    const QColor aes3Caption = stripKnob(page, 6)->label->palette().color(QPalette::WindowText);
    // The AES3 L caption is white when docked and mid-grey when undocked.
    QCOMPARE(aes3Caption, docked ? QColor(Qt::white) : QColor(127, 127, 127));
}

// The device's word decides every padlock once the audio settings start,
// MIC A and MIC B included, docked or not.
void TestAudioPage::audioStartFollowsEveryBit()
{
    // 0x0A sets bits 1 and 3, so MIC 2 and MIC B come up unlocked and MIC 1 and MIC A locked.
    m_rig.device().setParam("audio", "", "input_options", "0000000A");
    QSelvaneAudioPage* page = openPage(false);
    QVERIFY(page);
    const bool expectedLocked[] = {true, false, true, false};
    for (int input = 0; input < 4; ++input) {
        QCOMPARE(padlockOf(page, input)->isChecked(), expectedLocked[input]);
        QCOMPARE(stripKnob(page, input)->state(), expectedLocked[input] ? 1 : 0);
    }
    // Undocked, MIC B's padlock stays disabled even though its bit unlocked it.
    QVERIFY(!padlockOf(page, 3)->isEnabled());
}

void TestAudioPage::levelsReachTheBars()
{
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    // The level names are 1-based: in15/in16 feed USB, and ou1/ou2 feed Stream 1.
    QVERIFY(m_rig.sendLevels({{"in1", "5"},
                                  {"in2", "x"},
                                  {"in15", "7"},
                                  {"in16", "9"},
                                  {"ou1", "3"},
                                  {"ou2", "4"},
                                  {"ou5", "11"},
                                  {"ou7", "12"}}));
    // Waits for the rig to count one level event before reading the bars.
    QTRY_COMPARE(m_rig.levelEvents(), 1);

    const auto bars = [page](int row) { return stripKnob(page, row)->bars; };
    QCOMPARE(bars(0)->level1(), 5);
    // A value that is not a number is shown as 50, the empty-bar value.
    QCOMPARE(bars(1)->level1(), 50); // no value: an empty bar
    QCOMPARE(bars(8)->level1(), 7);  // USB: inputs 15 and 16
    QCOMPARE(bars(8)->level2(), 9);
    QCOMPARE(bars(17)->level1(), 3); // Stream 1: outputs 1 and 2
    QCOMPARE(bars(17)->level2(), 4);
    QCOMPARE(bars(19)->level1(), 11); // Voice
    QCOMPARE(bars(4)->level1(), 50);  // LINE 1: output 6, absent
    QCOMPARE(bars(5)->level1(), 12);  // LINE 2: output 7
    QVERIFY(!bars(0)->stereo());
    QVERIFY(bars(8)->stereo());

    // A page switch forces the peaks to the levels.
    const int quiet[PageRig::LevelCount] = {40};
    // With the last argument set, each peak is set to its level rather than held.
    page->setAudioLevels(quiet, PageRig::LevelCount, true);
    QCOMPARE(bars(0)->level1(), 40);
    QCOMPARE(bars(0)->peak1(), 40);
    // Fewer levels than the page reads: the missing ones are no value.
    page->setAudioLevels(quiet, 1, true);
    QCOMPARE(bars(5)->level1(), 50);
    // A null array with a count of zero leaves every bar empty, with no read through the pointer.
    page->setAudioLevels(nullptr, 0, true);
    QCOMPARE(bars(0)->level1(), 50);
}

// Values the knobs cannot stand on (between the listed steps, outside the
// range) are shown as the device holds them, and nothing goes back.
void TestAudioPage::fillingSendsNothing()
{
    // Each value here is one the knob cannot stand on: between listed steps, beyond the range, or
    // in padded level mode.
    load(m_rig.device(), {{"input1_gain", "-2"},
                              {"input2_gain", "50"},
                              {"input3_pad", "on"},
                              {"input3_level", "-70"},
                              {"input4_gain", "-8"},
                              {"lineout1_level", "30"},
                              {"lineout2_level", "3"},
                              {"matrix_in5", "0001,in5"},
                              {"matrix_in6", "0010,in6"},
                              {"matrix_mgn", "807F8094"},
                              {"limiter_threshold", "-20"}});
    // The start's requests are kept, so the empty-writes check below also covers the
    // initialisation and the starts.
    QSelvaneAudioPage* page = openPage(true, "ravenna", true);
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QSelvaneButton*>("settingsButton"), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneAudioSettingsPage>();
    QVERIFY(popup);
    // The device changes values while the page is shown.
    QVERIFY(m_rig.sendAudioChangeset({{"input1_level", "-90"},
                                          {"input1_pad", "on"},
                                          {"limiter_threshold", "-1"},
                                          {"matrix_in7", "0052,in7"}}));
    // Polls until the changeset has reached the model before anything is inspected.
    QTRY_COMPARE(TAudioSettings::instance()->input1Pad(), true);

    const std::vector<Values> sent = writes(m_rig.device());
    QVERIFY2(sent.empty(), qPrintable(describe(sent)));

    const auto shown = [page](int row) { return stripKnob(page, row)->knob->valueText(); };
    QCOMPARE(shown(0), QString("-90"));
    // The text shows the device's -90 while the knob rests at -36, the lowest level position.
    QCOMPARE(stripKnob(page, 0)->knob->value(), -36);
    QCOMPARE(shown(1), QString("50"));
    // 50 is above the gain maximum, so the knob stands at 42.
    QCOMPARE(stripKnob(page, 1)->knob->value(), 42);
    QCOMPARE(shown(2), QString("-70"));
    QCOMPARE(shown(3), QString("-8"));
    // -8 is shown with the knob at -2, the position listed for -8.
    QCOMPARE(stripKnob(page, 3)->knob->value(), -2);
    QCOMPARE(shown(4), QString("30"));
    QCOMPARE(shown(5), QString("3"));
    // 0x01 is 31 below the 0x20 zero, and 0x10 is 16 below it.
    QCOMPARE(shown(6), QString("-31"));
    QCOMPARE(shown(7), QString("-16"));
    QCOMPARE(shown(9), QString("-14"));
    // 807F8094 gives Stream 1 0x94 (+20), Stream 2 0x80 (0) and Voice 0x7F (-1).
    QCOMPARE(shown(17), QString("20"));
    QCOMPARE(shown(18), QString("0"));
    QCOMPARE(shown(19), QString("-1"));
    // The limiter threshold is the only knob the popup has, so the first one found is it.
    const auto* threshold = popup->findChild<QSelvaneKnob*>();
    QCOMPARE(threshold->valueText(), QString("-1"));

    // The model still holds what the device said.
    const TAudioSettings* audio = TAudioSettings::instance();
    // Out-of-range values are kept in the model as received; the page does not clip them.
    QCOMPARE(audio->input2Gain(), 50);
    QCOMPARE(audio->input3Level(), -70);
    QCOMPARE(audio->lineout1Level(), 30);
    QCOMPARE(audio->limiterThreshold(), -1);
    QCOMPARE(TMatrixSettings::instance()->masterGains(), 0x807F8094u);
}

// From a value it could not stand on, the knob turns like from its position.
void TestAudioPage::foreignValueTurnsFromWhereItStands()
{
    load(m_rig.device(), {{"input1_gain", "-2"}, {"matrix_mgn", "80808094"}});
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSelvaneAudioKnob* mic1 = stripKnob(page, 0);
    QCOMPARE(mic1->knob->valueText(), QString("-2"));
    // From -2, which lies between listed steps, '+' lands on 0 and '-' then steps to the -4 listed
    // at position -1.
    press(mic1->knob, Qt::Key_Plus);
    QCOMPARE(mic1->knob->valueText(), QString("0"));
    press(mic1->knob, Qt::Key_Minus);
    QCOMPARE(mic1->knob->valueText(), QString("-4"));

    QSelvaneAudioKnob* stream1 = stripKnob(page, 17);
    // 0x94 is +20 on the master scale.
    QCOMPARE(stream1->knob->valueText(), QString("20"));
    // '-' steps from +20 down to 11, sent as byte 0x8B.
    press(stream1->knob, Qt::Key_Minus);
    QCOMPARE(stream1->knob->valueText(), QString("11"));

    QStringList sent;
    for (const Values& values : writes(m_rig.device()))
        for (const auto& [key, value] : values)
            sent << QString::fromStdString(key + "=" + value);
    QCOMPARE(sent, QStringList({"input1_gain=0", "input1_gain=-4", "matrix_mgn=8080808B"}));
}

void TestAudioPage::refusedWriteKeepsDeviceValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");

    // The shown column is kAudio's value, which the knob must return to after the refusal.
    QTest::newRow("MIC 1 gain") << 0 << "input1_gain" << -3 << "20";
    QTest::newRow("MIC B gain") << 3 << "input4_gain" << 7 << "20";
    QTest::newRow("LINE 2") << 5 << "lineout2_level" << 5 << "16";
}

void TestAudioPage::refusedWriteKeepsDeviceValue()
{
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(int, position);
    QFETCH(QString, shown);

    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    // Refusal is set after the page starts, so only the test's own write is refused.
    m_rig.device().refuseKey("audio", "", key.toStdString());
    QSelvaneAudioKnob* knob = stripKnob(page, row);
    knob->knob->setValue(position);
    // The write is still attempted once; the refusal does not stop the request.
    QCOMPARE(writes(m_rig.device()).size(), std::size_t(1));
    QCOMPARE(knob->knob->valueText(), shown);

    // A refused padlock goes back too.
    m_rig.device().clearRequests();
    m_rig.device().refuseKey("audio", "", "input_options");
    QSelvaneAudioPadlock* padlock = padlockOf(page, 1);
    // kAudio's 0x0F leaves MIC 2 unlocked, so the click tries to lock it.
    QVERIFY(!padlock->isChecked());
    QTest::mouseClick(padlock, Qt::LeftButton);
    QCOMPARE(writes(m_rig.device()).size(), std::size_t(1));
    // After the refusal the padlock returns to unlocked and its knob's state stays 0.
    QVERIFY(!padlock->isChecked());
    QCOMPARE(stripKnob(page, 1)->state(), 0);
    // The model keeps the device's 0x0F, not the refused word.
    QCOMPARE(TAudioSettings::instance()->inputOptions(), 0x0Fu);
}

void TestAudioPage::buttons()
{
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    QSignalSpy activated(page, &QSelvaneAudioPage::pageActivated);
    QTest::mouseClick(page->findChild<QSelvaneButton*>("homeButton"), Qt::LeftButton);
    QCOMPARE(activated.count(), 1);
    // The home button asks for PageMain through the page's signal.
    QCOMPARE(activated.first().first().value<QSelvane::Page>(), QSelvane::PageMain);

    QTest::mouseClick(page->findChild<QSelvaneButton*>("settingsButton"), Qt::LeftButton);
    auto* popup = PopupHelper::waitForPopup<QSelvaneAudioSettingsPage>();
    QVERIFY(popup);
    QCOMPARE(popup->windowModality(), Qt::ApplicationModal);
    // Centred over the page (the offscreen platform adds a 2-pixel window
    // margin to the position a popup is moved to).
    const QPoint frameCentre = page->contentFrame->mapToGlobal(page->contentFrame->rect().center());
    // The popup's centre is compared in global coordinates with the centre of the page's content
    // frame.
    const QPoint offset = popup->geometry().center() - frameCentre;
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QTest::mouseClick(popup->findChild<QSelvaneButton*>("backButton"), Qt::LeftButton);
    QVERIFY(PopupHelper::waitForNoPopup());
    // Opening and closing the popup writes nothing to the device.
    QVERIFY(writes(m_rig.device()).empty());
}

// The master gains stand out in their own colour; the other strips are white.
void TestAudioPage::colours()
{
    QSelvaneAudioPage* page = openPage();
    QVERIFY(page);
    const QImage image = page->grab().toImage();
    // The left edge of each knob's circle: knob at + (38, 60), circle from 7.
    const auto circle = [&](int row) {
        const QSelvane::AudioStripDef& strip = QSelvane::audioStrips()[row];
        // Samples 45 pixels right of the strip and 110 down: the knob's 38/60 offset, plus 7 into
        // the circle and 50 down.
        return image.pixelColor(strip.x + 38 + 7, strip.y + 60 + 50);
    };
    const QColor master = circle(17);
    // The master knob must fall in this red/green/blue band, unlike the near-white line knob.
    QVERIFY2(master.red() > 200 && master.green() > 110 && master.green() < 170 &&
                 master.blue() > 160,
             qPrintable(master.name()));
    const QColor line = circle(4);
    QVERIFY2(line.red() > 200 && line.green() > 200 && line.blue() > 200, qPrintable(line.name()));
    // The separator under the analog inputs.
    const QColor separator = image.pixelColor(300, 252);
    QVERIFY2(separator.lightness() > 200, qPrintable(separator.name()));
}

// What tools/fakedevice --demo and the gallery serve.
void TestAudioPage::demoDevicePopulatesThePage()
{
    // The demo values are loaded before opening, so the start fills the page from them.
    loadDemoDevice(m_rig.device());
    QSelvaneAudioPage* page = openPage(true, "ravenna,record_1", true);
    QVERIFY(page);
    const auto shown = [page](int row) { return stripKnob(page, row)->knob->valueText(); };
    QCOMPARE(shown(0), QString("24"));
    QCOMPARE(shown(1), QString("-8"));
    QCOMPARE(shown(2), QString("-6"));
    QCOMPARE(stripKnob(page, 2)->knob->minimum(), -36); // MIC A padded: level mode
    QCOMPARE(shown(7), QString("-3"));
    QCOMPARE(shown(9), QString("2"));
    QCOMPARE(shown(17), QString("-2"));
    QCOMPARE(shown(19), QString("3"));
    QCOMPARE(stripKnob(page, 2)->state(), 1); // MIC A locked
    QCOMPARE(stripKnob(page, 3)->state(), 0);
    // Filling the page from the demo values writes nothing back.
    QVERIFY2(writes(m_rig.device()).empty(), qPrintable(describe(writes(m_rig.device()))));

    // It takes the page's writes.
    stripKnob(page, 3)->knob->setValue(31);
    QCOMPARE(m_rig.device().param("audio", "", "input4_gain"), std::string("31"));
}

QTEST_MAIN(TestAudioPage)
#include "tst_audiopage.moc"
