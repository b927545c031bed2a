// The headphone pages of the mixer against the fake device, in the page
// rig: the selection page (balance knobs, padlocks, the "Radio" switch)
// and the three full-mix pages (one "matrix_hp" word per operator action),
// the change between the two modes, and that loading sends nothing.

#include "DemoDevice.h"
#include "ImageProbes.h"
#include "MixerProbes.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneBars.h"
#include "QSelvaneKnob.h"
#include "QSelvaneMatrixKnob.h"
#include "QSelvaneMatrixNode.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "TAudioSettings.h"
#include "TMatrixSettings.h"

#include <QStackedWidget>
#include <QtTest>

using namespace MixerProbes;

namespace {

// The headphone word the device received, or "" when it received none;
// fails the test (through ok) when anything else was written.
std::string onlyWord(const FakeDevice& device, const std::string& key, bool& ok)
{
    // writes() gives the parameter writes the device received, one Values map per write, in the
    // order they were sent.
    const std::vector<Values> sent = writes(device);
    // ok holds when there was no write at all, or exactly one write whose only entry is key. A
    // second write, or any other key beside it, makes it false.
    ok = sent.size() <= 1 && (sent.empty() || (sent[0].size() == 1 && sent[0].count(key)));
    // When there is a write, the value of its first entry is returned even if ok is false, so
    // callers check both the returned string and ok.
    return sent.empty() ? std::string() : sent[0].begin()->second;
}

// Steps a knob by one key press, as an operator does: focus first, then a click only while the
// knob is unchecked, so a knob already checked is not clicked again before the key goes in.
void turn(QSelvaneKnob* knob, Qt::Key key)
{
    knob->setFocus(Qt::MouseFocusReason);
    if (!knob->isChecked())
        QTest::mouseClick(knob, Qt::LeftButton);
    QTest::keyClick(knob, key);
}

// Turns each recorded pageActivated emission into its page number, in emission order. This relies
// on the QSelvane::Page metatype being registered in initTestCase, so the spy can hold the
// argument.
QList<int> pagesOf(const QSignalSpy& spy)
{
    QList<int> pages;
    for (const QList<QVariant>& arguments : spy)
        pages << int(arguments.first().value<QSelvane::Page>());
    return pages;
}

} // namespace

// Each slot runs on a freshly started rig with an empty matrix loaded by init, and cleanup stops
// the rig afterwards, so no device state carries from one test to the next.
class TestHeadphonePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void knobSendsOneWord_data();
    void knobSendsOneWord();
    void minimumIsOffAndBack();
    void panSendsOneWord_data();
    void panSendsOneWord();
    void knobsFollowTheModel();
    void knobStates_data();
    void knobStates();
    void levelsReachTheKnobs();
    void headphoneNavigation_data();
    void headphoneNavigation();

    void padlockFlipsItsBit_data();
    void padlockFlipsItsBit();
    void refusedPadlockIsNotShown();
    void balanceKnobs();
    void selectionNodes();
    void selectionPageEquipment();
    void radioSwitchesModes();
    void refusedModeChangeStays_data();
    void refusedModeChangeStays();
    void optionChangeLeadsOnlyFromMixerPages_data();
    void optionChangeLeadsOnlyFromMixerPages();
    void loadingSendsNothing();

private:
    // Opens the full-mix page of the pair whose first output is firstOutput. Here 6, 8 and 10 go
    // with the words matrix_hp1, matrix_hp2 and matrix_hp3.
    QSelvaneMixerMonitoring2Page* openMixer(int firstOutput, bool docked = true,
                                            const std::string& options = "ravenna,record_1");
    // Opens the selection page with the same docked and options defaults as openMixer.
    QSelvaneMixerMonitoring1Page* openSelection(bool docked = true,
                                                const std::string& options = "ravenna,record_1");

    // Holds the host widget and the device that every slot uses; init starts it afresh for each
    // test.
    PageRig m_rig;
};

void TestHeadphonePages::initTestCase()
{
    // QSignalSpy can only record a QSelvane::Page argument once that type is registered with the
    // meta-type system, and pagesOf depends on this.
    qRegisterMetaType<QSelvane::Page>();
}

void TestHeadphonePages::init()
{
    // Fails the test with the rig's own error text when the rig cannot start.
    QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
    // Every test begins from an empty matrix, and each test or row adds the words it needs on top.
    load(m_rig.device(), emptyMatrix());
}

void TestHeadphonePages::cleanup()
{
    m_rig.stop();
}

QSelvaneMixerMonitoring2Page* TestHeadphonePages::openMixer(int firstOutput, bool docked,
                                                            const std::string& options)
{
    // A matrix_opt of zero is raised to 1 before opening, so the mixer page opens in full-mix
    // mode; any other value the test set is left alone.
    if (m_rig.device().param("audio", "", "matrix_opt") == "00000000")
        m_rig.device().setParam("audio", "", "matrix_opt", "00000001");
    return openPage(m_rig, new QSelvaneMixerMonitoring2Page(firstOutput, m_rig.host()),
                    docked, options);
}

QSelvaneMixerMonitoring1Page* TestHeadphonePages::openSelection(bool docked,
                                                                const std::string& options)
{
    return openPage(m_rig, new QSelvaneMixerMonitoring1Page(m_rig.host()), docked, options);
}

// Each row sets one knob and expects a single write of one matrix_hp word. Across these rows the
// low six bits of an input's byte carry the gain as dB + 32 (0x16 = 22 for -10 dB, 0x20 for 0 dB,
// 0x30 = 48 for +16 dB), 0 means off, and 0x40 and 0x80 carry the two routes.
void TestHeadphonePages::knobSendsOneWord_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("before"); // the pair's full mix on the device
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("word");

    // From an empty word the gain is written without any route bits, on the single byte of a mono
    // input.
    QTest::newRow("1: MIC 1 mono, -10 dB")
        << 6 << 0 << -10 << ""
        << "matrix_hp1" << QString::fromStdString(mix({{0, 0x16}}));
    // A stereo source writes the same gain byte on both of its inputs, 14 and 15.
    QTest::newRow("2 / B: USB stereo, 0 dB, both inputs")
        << 8 << 14 << 0 << ""
        << "matrix_hp2" << QString::fromStdString(mix({{14, 0x20}, {15, 0x20}}));
    QTest::newRow("A: voice Tx at the top")
        << 10 << 28 << 16 << ""
        << "matrix_hp3" << QString::fromStdString(mix({{28, 0x30}}));
    // Only the gain bits of inputs 20 and 21 change, 0x60 to 0x5A and 0xA0 to 0x9A; their route
    // bits and input 0's byte stay as they were.
    QTest::newRow("1: routes kept, other inputs kept")
        << 6 << 20 << -6 << QString::fromStdString(mix({{0, 0xDA}, {20, 0x60}, {21, 0xA0}}))
        << "matrix_hp1" << QString::fromStdString(mix({{0, 0xDA}, {20, 0x5A}, {21, 0x9A}}));
    // The knob's -31 sends gain code 0 with the routes 0xC0 kept, not code 1, which the page shows
    // as -31 in knobsFollowTheModel.
    QTest::newRow("1: minimum is off, not -31 dB")
        << 6 << 1 << -31 << QString::fromStdString(mix({{1, 0xCC}})) << "matrix_hp1"
        << QString::fromStdString(mix({{1, 0xC0}}));
    QTest::newRow("2 / B: player, stereo off")
        << 8 << 16 << -31 << QString::fromStdString(mix({{16, 0x6C}, {17, 0xAC}})) << "matrix_hp2"
        << QString::fromStdString(mix({{16, 0x40}, {17, 0x80}}));
}

void TestHeadphonePages::knobSendsOneWord()
{
    QFETCH(int, first);
    QFETCH(int, input);
    QFETCH(int, value);
    QFETCH(QString, before);
    QFETCH(QString, key);
    QFETCH(QString, word);

    // An empty before leaves the word from the empty matrix loaded by init.
    if (!before.isEmpty())
        m_rig.device().setParam("audio", "", key.toStdString(), before.toStdString());
    QSelvaneMixerMonitoring2Page* page = openMixer(first);
    QVERIFY(page);
    QSelvaneAudioKnob* knob = page->knob(input);
    QVERIFY(knob);
    // State 0 is expected because the default docked setup with ravenna,record_1 greys no knob,
    // per the last knobStates row.
    QCOMPARE(knob->state(), 0);

    // Sets the value directly, so exactly one change reaches the page.
    knob->knob->setValue(value);
    bool ok = false;
    QCOMPARE(QString::fromStdString(onlyWord(m_rig.device(), key.toStdString(), ok)), word);
    // On failure the message lists every write, showing what was sent besides or instead of the
    // word.
    QVERIFY2(ok, qPrintable(describe(writes(m_rig.device()))));
    // The knob keeps the operator's setting.
    QCOMPARE(knob->knob->value(), value);
    // The text is the value in dB except at the minimum, which reads Off.
    QCOMPARE(knob->knob->valueText(), value == -31 ? QString("Off") : QString::number(value));
}

void TestHeadphonePages::minimumIsOffAndBack()
{
    // 0xC2 is both routes with gain code 2, which the knob shows as -30.
    m_rig.device().setParam("audio", "", "matrix_hp1", mix({{3, 0xC2}}));
    QSelvaneMixerMonitoring2Page* page = openMixer(6);
    QVERIFY(page);
    QSelvaneKnob* micB = page->knob(3)->knob;
    QCOMPARE(micB->valueText(), QString("-30"));

    // One step down from -30 dB switches the source off: -160 dB, code 0.
    turn(micB, Qt::Key_Minus);
    // The stored word keeps both route bits and drops the gain code to 0.
    QCOMPARE(micB->valueText(), QString("Off"));
    QCOMPARE(m_rig.device().param("audio", "", "matrix_hp1"), mix({{3, 0xC0}}));
    // The model then holds -160 dB on both headphone 1 sides, not -31 dB.
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    QCOMPARE(matrix->node(QSelvane::InputMicB, QSelvane::OutputHeadphone1L).gain, -160.0f);
    QCOMPARE(matrix->node(QSelvane::InputMicB, QSelvane::OutputHeadphone1R).gain, -160.0f);

    // And back up: -30 dB.
    m_rig.device().clearRequests();
    turn(micB, Qt::Key_Plus);
    bool ok = false;
    // One step up from Off restores code 2 together with the kept routes, giving 0xC2 again.
    QCOMPARE(onlyWord(m_rig.device(), "matrix_hp1", ok), mix({{3, 0xC2}}));
    QVERIFY(ok);
}

void TestHeadphonePages::panSendsOneWord_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("pan");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("word");

    // USB at -20 dB: the gain stays, the routes change, never crosswise.
    const std::string usb = mix({{14, 0x0C}, {15, 0x0C}});
    // Pan 3 puts 0x40 on the left input 14 and 0x80 on the right input 15; pan 2 keeps only 0x80
    // on 15.
    QTest::newRow("stereo both") << 6 << 14 << 3 << QString::fromStdString(usb)
                                 << QString::fromStdString(mix({{14, 0x4C}, {15, 0x8C}}));
    QTest::newRow("stereo right only") << 6 << 14 << 2 << QString::fromStdString(usb)
                                       << QString::fromStdString(mix({{14, 0x0C}, {15, 0x8C}}));
    // Starting from 0xCC on both inputs, pan 1 leaves only 0x40 on 14 and nothing on 15, so the
    // route bits that cross to the other side are removed.
    QTest::newRow("stereo cross routes cleared")
        << 6 << 14 << 1 << QString::fromStdString(mix({{14, 0xCC}, {15, 0xCC}}))
        << QString::fromStdString(mix({{14, 0x4C}, {15, 0x0C}}));
    // A mono input carries its routes on its one byte: pan 2 turns 0x20 into 0xA0, and pan 0 turns
    // 0xE0 into 0x20.
    QTest::newRow("mono right") << 8 << 0 << 2 << QString::fromStdString(mix({{0, 0x20}}))
                                << QString::fromStdString(mix({{0, 0xA0}}));
    QTest::newRow("mono none") << 10 << 19 << 0 << QString::fromStdString(mix({{19, 0xE0}}))
                               << QString::fromStdString(mix({{19, 0x20}}));
}

void TestHeadphonePages::panSendsOneWord()
{
    QFETCH(int, first);
    QFETCH(int, input);
    QFETCH(int, pan);
    QFETCH(QString, before);
    QFETCH(QString, word);

    // The key follows the first output: (6 - 6) / 2 + 1 = 1, and (10 - 6) / 2 + 1 = 3.
    const std::string key = "matrix_hp" + std::to_string((first - 6) / 2 + 1);
    // The row's word is on the device before the page opens, so the page starts from it.
    m_rig.device().setParam("audio", "", key, before.toStdString());
    QSelvaneMixerMonitoring2Page* page = openMixer(first);
    QVERIFY(page);
    // Calls setPanning directly; PanCtrl(pan) takes the row's integer.
    page->knob(input)->knob->setPanning(QSelvane::PanCtrl(pan));
    bool ok = false;
    QCOMPARE(QString::fromStdString(onlyWord(m_rig.device(), key, ok)), word);
    QVERIFY2(ok, qPrintable(describe(writes(m_rig.device()))));
    // Afterwards the knob reports the same pan number it was given.
    QCOMPARE(int(page->knob(input)->knob->pan()), pan);
}

void TestHeadphonePages::knobsFollowTheModel()
{
    QSelvaneMixerMonitoring2Page* page = openMixer(6);
    QVERIFY(page);
    QSelvaneKnob* mic1 = page->knob(0)->knob;
    QSelvaneKnob* usb = page->knob(14)->knob;
    QSelvaneKnob* stream1Rx = page->knob(20)->knob;
    // Off, because init loaded the empty matrix.
    QCOMPARE(mic1->valueText(), QString("Off"));

    // MIC 1 -6 dB both sides, USB right only (the right input's byte),
    // stream 1 Rx +20 dB (above the knob's top) and MIC 2 at -31 dB (not off).
    QVERIFY(m_rig.sendAudioChangeset(
        {{"matrix_hp1", mix({{0, 0xDA}, {1, 0x41}, {15, 0x80}, {20, 0x74}})}}));
    // QTRY_COMPARE waits until the changeset has reached the page; the checks after it read state
    // that has already arrived with the same word.
    QTRY_COMPARE(mic1->valueText(), QString("-6"));
    QCOMPARE(mic1->pan(), QSelvane::PanBoth);
    QCOMPARE(usb->pan(), QSelvane::PanRight);
    // 0x74 holds route 0x40 and gain code 0x34 = 52, shown as 20, while the knob's own value stops
    // at 16.
    QCOMPARE(stream1Rx->valueText(), QString("20"));
    QCOMPARE(stream1Rx->value(), 16);
    // Gain code 1 (0x41) reads -31, unlike the knob's own minimum, which reads Off.
    QCOMPARE(page->knob(1)->knob->valueText(), QString("-31"));
    // Another pair's word leaves this page alone.
    QVERIFY(m_rig.sendAudioChangeset({{"matrix_hp2", mix({{0, 0xE0}})}}));
    QVERIFY(m_rig.sendAudioChangeset(
        {{"matrix_hp1", mix({{0, 0xDA}, {1, 0x41}, {15, 0x80}, {20, 0x74}, {28, 0x60}})}}));
    // Waiting for input 28's new 0 dB (0x60) shows that the second hp1 word has arrived.
    QTRY_COMPARE(page->knob(28)->knob->valueText(), QString("0"));
    QCOMPARE(mic1->valueText(), QString("-6"));
    // No write at all: words coming from the device update the knobs without being sent back.
    QVERIFY2(writes(m_rig.device()).empty(), qPrintable(describe(writes(m_rig.device()))));

    // The operator turns the knob shown above its top: it goes on from its
    // own position, and the device gets what the knob shows.
    turn(stream1Rx, Qt::Key_Minus);
    // 16 - 1 = 15: the step starts from the knob's value of 16, not from the 20 it showed.
    QCOMPARE(stream1Rx->valueText(), QString("15"));
    // Input 20 gets 0x6F (its 0x40 route with code 47 = 15 + 32) and its partner 21 gets the same
    // gain, 0x2F, without a route; every other byte is unchanged.
    QCOMPARE(m_rig.device().param("audio", "", "matrix_hp1"),
             mix({{0, 0xDA}, {1, 0x41}, {15, 0x80}, {20, 0x6F}, {21, 0x2F}, {28, 0x60}}));
}

// Each row lists the inputs whose knobs must be greyed (state 2) for a docking state and option
// list; every other knob must be in state 0.
void TestHeadphonePages::knobStates_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("grey"); // inputs of the knobs in state 2
    QTest::addColumn<bool>("aes67Navigation");

    const QList<int> optional = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Undocked with no options greys 2 to 13 and 16. Adding record_1 takes 16 off the list, and
    // docking takes 2 to 5 off it.
    QTest::newRow("undocked") << false << "" << optional + QList<int>{16} << false;
    QTest::newRow("undocked, recorder") << false << "record_1" << optional << false;
    QTest::newRow("docked") << true << "" << QList<int>{6, 7, 8, 9, 10, 11, 12, 13, 16} << false;
    // Only this row enables the navigation button in row 5, the one headphoneNavigation uses for
    // aes67.
    QTest::newRow("docked, AES67, recorder") << true << "ravenna,record_1" << QList<int>() << true;
}

void TestHeadphonePages::knobStates()
{
    QFETCH(bool, docked);
    QFETCH(QString, options);
    QFETCH(QList<int>, grey);
    QFETCH(bool, aes67Navigation);

    // Every row opens the page whose first output is 8, with that row's docking and options.
    QSelvaneMixerMonitoring2Page* page = openMixer(8, docked, options.toStdString());
    QVERIFY(page);
    QStringList wrong;
    // Collects every wrong knob instead of stopping at the first, so the failure message names
    // them all as "input: state".
    for (const QSelvaneAudioKnob* knob : page->findChildren<QSelvaneAudioKnob*>()) {
        const int expected = grey.contains(knob->tag1) ? 2 : 0;
        if (knob->state() != expected)
            wrong << QStringLiteral("%1: %2").arg(knob->tag1).arg(knob->state());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    QCOMPARE(buttonAt(page, navPoint(194, 5))->isEnabled(), aes67Navigation);

    // The next login greys the optional sources again.
    page->resetView();
    QCOMPARE(page->knob(2)->state(), 2);
    QCOMPARE(page->knob(0)->state(), 0);
    QCOMPARE(buttonAt(page, navPoint(194, 5))->isEnabled(), false);
}

void TestHeadphonePages::levelsReachTheKnobs()
{
    QSelvaneMixerMonitoring2Page* page = openMixer(6);
    QVERIFY(page);
    // The page is hooked to the level feed before any levels are sent.
    m_rig.feedLevels(page);
    // Each key inN goes to knob N - 1 (in1 to knob 0, in15 and in16 to the two bars of knob 14);
    // ou1 and ou2 go to knob 24, and ou5 goes to knob 28.
    QVERIFY(m_rig.sendLevels(
        {{"in1", "4"}, {"in15", "6"}, {"in16", "8"}, {"ou1", "10"}, {"ou2", "12"}, {"ou5", "14"}}));
    QTRY_COMPARE(page->knob(0)->bars->level1(), 4);
    QCOMPARE(page->knob(14)->bars->level1(), 6);
    QCOMPARE(page->knob(14)->bars->level2(), 8);
    QCOMPARE(page->knob(24)->bars->level1(), 10);
    QCOMPARE(page->knob(24)->bars->level2(), 12);
    QCOMPARE(page->knob(28)->bars->level1(), 14);
    // An input left out of the report keeps the level 50.
    QCOMPARE(page->knob(1)->bars->level1(), 50); // not reported
}

// A target of -1 means no pageActivated at all. Button 6 is the home button at its own position,
// not a navigation row.
void TestHeadphonePages::headphoneNavigation_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("docked");
    QTest::addColumn<int>("button"); // navigation row index, 6 = home
    QTest::addColumn<int>("target");

    QTest::newRow("1: itself") << 6 << true << 0 << -1;
    QTest::newRow("1: to 2 / B") << 6 << true << 1 << 11;
    QTest::newRow("1: to A, docked") << 6 << true << 2 << 12;
    // Undocked, the button for A sends no request, while the docked row before it asks for page
    // 12.
    QTest::newRow("1: to A, undocked") << 6 << false << 2 << -1;
    QTest::newRow("2 / B: to 1") << 8 << false << 0 << 10;
    QTest::newRow("2 / B: itself") << 8 << false << 1 << -1;
    QTest::newRow("A: to 2 / B") << 10 << true << 1 << 11;
    QTest::newRow("A: itself") << 10 << true << 2 << -1;
    QTest::newRow("A: streams") << 10 << true << 3 << 6;
    QTest::newRow("A: line/usb") << 10 << true << 4 << 7;
    QTest::newRow("A: aes67") << 10 << true << 5 << 8;
    QTest::newRow("A: home") << 10 << true << 6 << 1;
}

void TestHeadphonePages::headphoneNavigation()
{
    QFETCH(int, first);
    QFETCH(bool, docked);
    QFETCH(int, button);
    QFETCH(int, target);

    QSelvaneMixerMonitoring2Page* page = openMixer(first, docked);
    QVERIFY(page);
    // The spy starts only after the page is open, so it counts just the click's request.
    QSignalSpy requests(page, &QSelvaneMixerBasePage::pageActivated);
    QSelvaneButton* pressed =
        buttonAt(page, button == 6 ? QPoint(1214, 593) : navPoint(194, button));
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // When there is a target, exactly one request is expected, so a second emission also fails the
    // comparison.
    QCOMPARE(pagesOf(requests), target < 0 ? QList<int>() : QList<int>{target});
}

// In these words bit 0x20 goes with the padlock of output 8 and bit 0x10 with that of output 10. A
// set bit means unlocked, and every other bit, such as the 0x80000000 in the first row, is written
// back unchanged.
void TestHeadphonePages::padlockFlipsItsBit_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("sent"); // "" nothing
    QTest::addColumn<bool>("knobEnabled");

    QTest::newRow("unlock 2 / B") << "8000000F" << 8 << "8000002F" << true;
    QTest::newRow("lock 2 / B") << "0000003F" << 8 << "0000001F" << false;
    QTest::newRow("unlock A") << "0000002B" << 10 << "0000003B" << true;
    QTest::newRow("lock A") << "00000010" << 10 << "00000000" << false;
}

void TestHeadphonePages::padlockFlipsItsBit()
{
    QFETCH(QString, options);
    QFETCH(int, output);
    QFETCH(QString, sent);
    QFETCH(bool, knobEnabled);

    // The word is on the device before the page opens, so the padlocks start from it.
    m_rig.device().setParam("audio", "", "input_options", options.toStdString());
    QSelvaneMixerMonitoring1Page* page = openSelection();
    QVERIFY(page);
    QSelvaneAudioPadlock* lock = page->padlock(output);
    QVERIFY(lock->isEnabled());
    // A locked (checked) padlock disables its balance knob, and an open one enables it.
    QCOMPARE(page->balanceKnob(output)->isEnabled(), !lock->isChecked());

    QTest::mouseClick(lock, Qt::LeftButton);
    const std::vector<Values> written = writes(m_rig.device());
    // Exactly one write, holding only input_options with the row's new word.
    QVERIFY2(written.size() == 1 &&
                 written.front() == Values({{"input_options", sent.toStdString()}}),
             qPrintable(describe(written)));
    QCOMPARE(page->balanceKnob(output)->isEnabled(), knobEnabled);
    QCOMPARE(lock->isChecked(), !knobEnabled);
    // The model holds the same word read as hexadecimal, for example 0x8000002F for the first row.
    QCOMPARE(TAudioSettings::instance()->inputOptions(), sent.toUInt(nullptr, 16));

    // A padlock clicked into the state the word already describes sends
    // nothing: after a new login the padlocks are locked until the audio
    // settings are read again.
    page->resetView();
    m_rig.device().clearRequests();
    // This is the padlock of the other pair; its bit is 0x10 for output 10 and 0x20 for output 8.
    QSelvaneAudioPadlock* other = page->padlock(output == 8 ? 10 : 8);
    const bool unlockedInWord =
        (TAudioSettings::instance()->inputOptions() & (output == 8 ? 0x10u : 0x20u)) != 0;
    // Enabled by hand so that the click reaches it in the state resetView left.
    other->setEnabled(true);
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(int(writes(m_rig.device()).size()), unlockedInWord ? 0 : 1);
}

void TestHeadphonePages::refusedPadlockIsNotShown()
{
    m_rig.device().setParam("audio", "", "input_options", "0000000F");
    QSelvaneMixerMonitoring1Page* page = openSelection();
    QVERIFY(page);
    // The key is refused only after the page has loaded, so reading works and only the write
    // fails.
    m_rig.device().refuseKey("audio", "", "input_options");
    QSelvaneAudioPadlock* lock = page->padlock(8);
    QVERIFY(lock->isChecked());

    QTest::mouseClick(lock, Qt::LeftButton);
    // The write was still attempted, exactly once.
    QCOMPARE(int(writes(m_rig.device()).size()), 1);
    // Still locked, as on the device.
    QVERIFY(lock->isChecked());
    QVERIFY(!page->balanceKnob(8)->isEnabled());
    // The model keeps the old word, 0x0F.
    QCOMPARE(TAudioSettings::instance()->inputOptions(), 0x0Fu);
}

void TestHeadphonePages::balanceKnobs()
{
    // Both padlocks are open (0x30), so balance knobs 8 and 10 can be turned.
    m_rig.device().setParam("audio", "", "input_options", "00000030");
    // In these words the balance sits in the low nibble (4 here) and the selection bits above it.
    m_rig.device().setParam("audio", "", "matrix_ba2", "0C34");
    QSelvaneMixerMonitoring1Page* page = openSelection();
    QVERIFY(page);
    // Knob 6 reads 6 from the word loaded with init's empty matrix.
    QCOMPARE(page->balanceKnob(6)->value(), 6);
    QCOMPARE(page->balanceKnob(8)->value(), 4);

    // Turned: the pair's word with the new balance and its selections kept.
    page->balanceKnob(8)->setValue(11);
    // 0x0C34 with its low nibble replaced by 11 (0xB) gives 0x0C3B.
    std::vector<Values> written = writes(m_rig.device());
    QVERIFY2(written.size() == 1 && written.front() == Values({{"matrix_ba2", "0C3B"}}),
             qPrintable(describe(written)));
    // The selected stream 1 Tx now at -1 dB, its Rx at -30 dB.
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    // These gains are read from the model after pair 8 was set to balance 11.
    QCOMPARE(matrix->node(QSelvane::InputStream1TxL, QSelvane::OutputHeadphone2L).gain, -1.0f);
    QCOMPARE(matrix->node(QSelvane::InputStream1RxR, QSelvane::OutputHeadphone2R).gain, -30.0f);

    // With keys, as the operator turns it.
    m_rig.device().clearRequests();
    // A click and a key press, as the operator does them: balance 6 minus one step is 5, which
    // gives 0005 with no selection bits.
    QSelvaneMatrixKnob* first = page->balanceKnob(6);
    first->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClick(first, Qt::Key_Minus);
    written = writes(m_rig.device());
    QVERIFY2(written.size() == 1 && written.front() == Values({{"matrix_ba1", "0005"}}),
             qPrintable(describe(written)));

    // The device's word for a pair moves its knob, without an echo.
    m_rig.device().clearRequests();
    // Both words arrive in one changeset and each reaches its own pair's knob: ba3 goes to knob
    // 10, and ba2, whose low nibble is now 0, sets knob 8 to 0.
    QVERIFY(m_rig.sendAudioChangeset({{"matrix_ba3", "0002"}, {"matrix_ba2", "0C30"}}));
    QTRY_COMPARE(page->balanceKnob(10)->value(), 2);
    QCOMPARE(page->balanceKnob(8)->value(), 0);
    // A report naming the odd output of a pair moves that pair's knob.
    TMatrixSettings* model = TMatrixSettings::instance();
    {
        // The blocker keeps outputBalanceChanged from reaching the page while the model takes
        // balance 9, so knob 10 still reads 2.
        const QSignalBlocker quiet(model);
        QVERIFY(model->setOutputBalance(QSelvane::OutputHeadphone3R, 9, false));
    }
    QCOMPARE(page->balanceKnob(10)->value(), 2);
    // Emitting the signal by hand for the right side of pair 3 moves the knob of output 10 to 9.
    emit model->outputBalanceChanged(QSelvane::OutputHeadphone3R);
    QCOMPARE(page->balanceKnob(10)->value(), 9);
    // None of the balance updates from the device or from the model wrote anything back.
    QVERIFY2(writes(m_rig.device()).empty(), qPrintable(describe(writes(m_rig.device()))));
}

void TestHeadphonePages::selectionNodes()
{
    QSelvaneMixerMonitoring1Page* page = openSelection();
    QVERIFY(page);
    // Stream 1 Tx to the left of "1": selection bit 0 of the left side.
    QTest::mouseClick(page->node(QSelvane::InputStream1TxL, 6), Qt::LeftButton);
    // Voice Rx to the right of "A": bit 5 of the right side.
    QTest::mouseClick(page->node(QSelvane::InputVoiceRx, 11), Qt::LeftButton);
    // Each click writes one word. With balance 6 in the low nibble of both words, left bit 0 adds
    // 0x0010 to ba1 and right bit 5 adds 0x8000 to ba3.
    QCOMPARE(describe(writes(m_rig.device())), QString("matrix_ba1=0016 matrix_ba3=8006"));
    QVERIFY(page->node(QSelvane::InputStream1TxL, 6)->isChecked());
    // Selecting the left side of pair 1 leaves the right column's node for the same source
    // unchecked.
    QVERIFY(!page->node(QSelvane::InputStream1TxR, 7)->isChecked());

    // The device's words set the nodes; inputs outside the sources do not
    // reach this page.
    m_rig.device().clearRequests();
    // 0x0C06 sets right bits 0 and 1 of pair 8, which checks Stream1TxR and Stream1RxR in column 9
    // while column 8 stays clear; the matrix_hp1 word has no node on this page.
    QVERIFY(
        m_rig.sendAudioChangeset({{"matrix_ba2", "0C06"}, {"matrix_hp1", mix({{0, 0xE0}})}}));
    QTRY_VERIFY(page->node(QSelvane::InputStream1RxR, 9)->isChecked());
    QVERIFY(page->node(QSelvane::InputStream1TxR, 9)->isChecked());
    QVERIFY(!page->node(QSelvane::InputStream1TxL, 8)->isChecked());
    // The page has no node for MIC 1.
    QVERIFY(page->node(QSelvane::InputMic1, 6) == nullptr);
    QVERIFY(writes(m_rig.device()).empty());
}

void TestHeadphonePages::selectionPageEquipment()
{
    // Both balances unlocked in the word; before the audio settings are
    // read, the padlocks of "2 / B" and "A" are locked with their knobs.
    m_rig.device().setParam("audio", "", "input_options", "00000030");
    // Undocked, with only the ravenna option.
    PageRig::setDeviceEquipment(m_rig.device(), false, "ravenna");
    // Built and shown by hand rather than through openPage, so the state before any device start
    // can be checked.
    auto* page = new QSelvaneMixerMonitoring1Page(m_rig.host());
    QVERIFY(m_rig.show(page));
    // resetView locks both padlocks and disables their knobs, whatever the word says.
    page->resetView();
    QVERIFY(page->padlock(8)->isChecked());
    QVERIFY(page->padlock(10)->isChecked());
    QVERIFY(!page->balanceKnob(8)->isEnabled());
    QVERIFY(!page->balanceKnob(10)->isEnabled());

    // Undocked, the pair "A" stays off, even once its balance is unlocked.
    QVERIFY(m_rig.initializeDevice());
    QVERIFY(m_rig.startMatrix());
    QVERIFY(m_rig.startAudio());
    QVERIFY(!page->padlock(8)->isChecked());
    QVERIFY(page->balanceKnob(8)->isEnabled());
    // Output 10's padlock stays disabled even though its bit is set, and so do its knob and the
    // nodes in columns 10 and 11.
    QVERIFY(!page->padlock(10)->isEnabled());
    QVERIFY(!page->balanceKnob(10)->isEnabled());
    QVERIFY(!page->node(QSelvane::InputStream2TxL, 10)->isEnabled());
    QVERIFY(!page->node(QSelvane::InputVoiceRx, 11)->isEnabled());
    // Voice Rx on pair 8 stays enabled; only pair A is held off.
    QVERIFY(page->node(QSelvane::InputVoiceRx, 9)->isEnabled());
    QVERIFY(!buttonAt(page, navPoint(514, 3))->isEnabled());

    // Docked with the AES67 module, it opens.
    TComDevice::instance()->docked = true;
    emit TComDevice::instance()->deviceStateChanged(TComDevice::DeviceInitialized);
    QVERIFY(page->padlock(10)->isEnabled());
    QVERIFY(page->balanceKnob(10)->isEnabled());
    QVERIFY(page->node(QSelvane::InputVoiceRx, 11)->isEnabled());
    QVERIFY(buttonAt(page, navPoint(514, 3))->isEnabled());
}

void TestHeadphonePages::radioSwitchesModes()
{
    // MIC 1 at -6 dB on both routes, for the mixer page to show once full-mix mode is on.
    m_rig.device().setParam("audio", "", "matrix_hp1", mix({{0, 0xDA}}));
    QSelvaneMixerMonitoring1Page* selection = openSelection();
    QVERIFY(selection);
    // A mixer page that is created but never shown, to check that only the page whose switch was
    // pressed asks for a page.
    auto* mixer = new QSelvaneMixerMonitoring2Page(6, m_rig.host());
    QSignalSpy fromSelection(selection, &QSelvaneMixerBasePage::pageActivated);
    QSignalSpy fromMixer(mixer, &QSelvaneMixerBasePage::pageActivated);

    QTest::mouseClick(selection->radioSwitch(), Qt::LeftButton);
    // The selection page's switch writes mode 1 as its only write.
    QCOMPARE(describe(writes(m_rig.device())), QString("matrix_opt=00000001"));
    QVERIFY(!pagesOf(fromSelection).isEmpty());
    // Several requests may arrive; the last one must be headphone 1.
    QCOMPARE(pagesOf(fromSelection).last(), int(QSelvane::PageHeadphone1));
    QVERIFY(fromMixer.isEmpty());
    // The full mix is in the nodes now, and on the knobs.
    QCOMPARE(mixer->knob(0)->knob->valueText(), QString("-6"));

    // Requests and the selection spy are cleared, so the second part counts only its own writes
    // and requests.
    m_rig.device().clearRequests();
    fromSelection.clear();
    QTest::mouseClick(mixer->radioSwitch(), Qt::LeftButton);
    // The mixer page's switch writes mode 0 back.
    QCOMPARE(describe(writes(m_rig.device())), QString("matrix_opt=00000000"));
    QCOMPARE(pagesOf(fromMixer).last(), int(QSelvane::PageMonitoring));
    QVERIFY(fromSelection.isEmpty());
}

// A refused "Radio" keeps the page and the device's mode. The switch shows
// the mode asked for while the device answers, then the device's mode again.
void TestHeadphonePages::refusedModeChangeStays_data()
{
    QTest::addColumn<bool>("mixerPage");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("options");
    QTest::newRow("selection page") << false << "00000001" << 0;
    QTest::newRow("mixer page") << true << "00000000" << 1;
}

void TestHeadphonePages::refusedModeChangeStays()
{
    QFETCH(bool, mixerPage);
    QFETCH(QString, asked);
    QFETCH(int, options);
    // Both start null, so a single QVERIFY covers a failed open on either branch.
    QSelvaneMixerBasePage* page = nullptr;
    QSelvaneButton* radio = nullptr;
    if (mixerPage) {
        QSelvaneMixerMonitoring2Page* mixer = openMixer(6);
        page = mixer;
        radio = mixer ? mixer->radioSwitch() : nullptr;
    } else {
        QSelvaneMixerMonitoring1Page* selection = openSelection();
        page = selection;
        radio = selection ? selection->radioSwitch() : nullptr;
    }
    QVERIFY(page && radio);
    // Captures radio by reference; the lambda is used again inside the device handler below.
    const auto showing = [&radio](const char* image) {
        return ImageProbes::iconShows(radio->icon(), QLatin1String(image), radio->iconSize());
    };
    // Before the click the switch shows the device's mode: switch_off on the mixer page, switch_on
    // on the selection page.
    const char* const deviceMode = mixerPage ? ":/images/switch_off.png" : ":/images/switch_on.png";
    const char* const askedMode = mixerPage ? ":/images/switch_on.png" : ":/images/switch_off.png";
    QVERIFY(showing(deviceMode));
    QSignalSpy requests(page, &QSelvaneMixerBasePage::pageActivated);
    m_rig.device().clearRequests();
    bool askedShown = false;
    // The handler answers the matrix_opt write with an error, and while it runs it records whether
    // the switch already showed the asked mode.
    m_rig.device()
        .on("PARAM", "", "matrix_opt")
        .compute([&showing, &askedShown, askedMode](const FakeDevice::Request&) {
            askedShown = showing(askedMode);
            return Values{{"matrix_opt", "103-parameter set error"}, {"return", "ERROR"}};
        });

    QTest::mouseClick(radio, Qt::LeftButton);
    // The write still went out, asking for the mode opposite to the page's.
    QCOMPARE(describe(writes(m_rig.device())), QStringLiteral("matrix_opt=") + asked);
    QVERIFY(askedShown);
    // The model keeps its options: 1 on the mixer page, 0 on the selection page.
    QCOMPARE(TMatrixSettings::instance()->matrixOpts(), TMatrixSettings::MatrixOpts(options));
    // No page request follows a refused change.
    QVERIFY(requests.isEmpty());
    QVERIFY(showing(deviceMode));
}

void TestHeadphonePages::optionChangeLeadsOnlyFromMixerPages_data()
{
    // current is the stack index shown; requested lists every pageActivated number caught by the
    // five pages' spies, in stack order.
    QTest::addColumn<int>("current"); // stack index below
    QTest::addColumn<QString>("option");
    QTest::addColumn<QList<int>>("requested");

    // Stack: 0 home, 1 call page, 2 page 6, 3 page 9, 4..6 pages 10..12.
    QTest::newRow("home, mixer on") << 0 << "00000001" << QList<int>();
    QTest::newRow("call page, mixer on") << 1 << "00000001" << QList<int>();
    // With the input page (index 2) or the selection page (index 3) shown, turning the mixer on
    // gives a single emission, of page 10.
    QTest::newRow("streams page, mixer on") << 2 << "00000001" << QList<int>{10};
    QTest::newRow("selection page, mixer on") << 3 << "00000001" << QList<int>{10};
    // Home and the call page get no request in either mode.
    QTest::newRow("home, mixer off") << 0 << "00000000" << QList<int>();
    QTest::newRow("call page, mixer off") << 1 << "00000000" << QList<int>();
    // Turning the mixer off gives three emissions of page 9 across the spies, whether headphone 2
    // / B or the input page is shown.
    QTest::newRow("headphone 2 / B, mixer off") << 5 << "00000000" << QList<int>{9, 9, 9};
    QTest::newRow("streams page, mixer off") << 2 << "00000000" << QList<int>{9, 9, 9};
}

void TestHeadphonePages::optionChangeLeadsOnlyFromMixerPages()
{
    QFETCH(int, current);
    QFETCH(QString, option);
    QFETCH(QList<int>, requested);

    // The other mode first, so that the device's word changes it.
    m_rig.device().setParam("audio", "", "matrix_opt",
                                option == "00000001" ? "00000000" : "00000001");
    // Docked, with no options.
    PageRig::setDeviceEquipment(m_rig.device(), true, "");
    // Two plain widgets fill indexes 0 and 1; they emit no pageActivated.
    auto* stack = new QStackedWidget(m_rig.host());
    stack->addWidget(new QWidget);
    stack->addWidget(new QWidget);
    std::vector<QSelvaneMixerBasePage*> pages = {
        new QSelvaneMixerInputPage, new QSelvaneMixerMonitoring1Page,
        new QSelvaneMixerMonitoring2Page(6), new QSelvaneMixerMonitoring2Page(8),
        new QSelvaneMixerMonitoring2Page(10)};
    // One spy per page, at the same index as in pages; five entries.
    QSignalSpy* spies[5];
    for (size_t i = 0; i < pages.size(); ++i) {
        stack->addWidget(pages[i]);
        spies[i] = new QSignalSpy(pages[i], &QSelvaneMixerBasePage::pageActivated);
    }
    stack->setCurrentIndex(current);
    QVERIFY(m_rig.show(stack));
    QVERIFY(m_rig.initializeDevice());
    // Only the device and the matrix are started here, not the audio settings.
    QVERIFY(m_rig.startMatrix());

    QVERIFY(m_rig.sendAudioChangeset({{"matrix_opt", option.toStdString()}}));
    // Waits until the model holds the new mode before the spies are read.
    QTRY_COMPARE(TMatrixSettings::instance()->matrixOpts(), option.toUInt(nullptr, 16));
    QList<int> asked;
    for (QSignalSpy* spy : spies) {
        asked += pagesOf(*spy);
        // Each spy is deleted once it has been read.
        delete spy;
    }
    QCOMPARE(asked, requested);
}

void TestHeadphonePages::loadingSendsNothing()
{
    // The demo device's values, with mode 1, docked, and both options.
    loadDemoDevice(m_rig.device());
    m_rig.device().setParam("audio", "", "matrix_opt", "00000001");
    PageRig::setDeviceEquipment(m_rig.device(), true, "ravenna,record_1");
    auto* stack = new QStackedWidget(m_rig.host());
    auto* input = new QSelvaneMixerInputPage;
    auto* output1 = new QSelvaneMixerOutput1Page;
    auto* output2 = new QSelvaneMixerOutput2Page;
    auto* selection = new QSelvaneMixerMonitoring1Page;
    std::vector<QSelvaneMixerMonitoring2Page*> mixers = {new QSelvaneMixerMonitoring2Page(6),
                                                         new QSelvaneMixerMonitoring2Page(8),
                                                         new QSelvaneMixerMonitoring2Page(10)};
    // Every page goes into one stack, with headphone 1's mixer shown.
    for (QWidget* page : std::initializer_list<QWidget*>{input, output1, output2, selection})
        stack->addWidget(page);
    for (QSelvaneMixerMonitoring2Page* page : mixers)
        stack->addWidget(page);
    stack->setCurrentWidget(mixers[0]);
    QVERIFY(m_rig.show(stack));
    // Every page starts from its reset view and the requests are cleared, so the only traffic left
    // is the load's own.
    input->resetView();
    output1->resetView();
    output2->resetView();
    selection->resetView();
    for (QSelvaneMixerMonitoring2Page* page : mixers)
        page->resetView();
    m_rig.device().clearRequests();
    QVERIFY(m_rig.initializeDevice());
    QVERIFY(m_rig.startMatrix());
    QVERIFY(m_rig.startAudio());

    // Every control took the demo device's values...
    QCOMPARE(mixers[0]->knob(0)->knob->valueText(), QString("-6"));
    QCOMPARE(mixers[0]->knob(1)->knob->pan(), QSelvane::PanLeft);
    QCOMPARE(mixers[0]->knob(14)->knob->valueText(), QString("-20"));
    QCOMPARE(mixers[1]->knob(28)->knob->valueText(), QString("-6"));
    QCOMPARE(mixers[2]->knob(22)->knob->valueText(), QString("3"));
    // On the selection page: balances 4 and 8, output 8 unlocked, output 10 locked.
    QCOMPARE(selection->balanceKnob(6)->value(), 4);
    QCOMPARE(selection->balanceKnob(10)->value(), 8);
    QVERIFY(!selection->padlock(8)->isChecked());
    QVERIFY(selection->padlock(10)->isChecked());
    QVERIFY(input->node(0, 0)->isChecked());
    QVERIFY(output1->node(20, 12)->isChecked());
    // ... and none went back to the device.
    const std::vector<Values> written = writes(m_rig.device());
    // Any write during the load fails the test with the list of writes.
    QVERIFY2(written.empty(), qPrintable(describe(written)));
}

// QTEST_MAIN builds the application object and runs each private slot. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestHeadphonePages)
#include "tst_headphonepages.moc"
