/*
 * Tests for TAudioSettings, run against a FakeDevice through a zel::CCom connection or with no
 * connection at all. Each test builds a Rig or a bare TAudioSettings and checks several things:
 * the text each setter writes, how incoming change sets are parsed, which controllerParamChanged
 * and controllerStateChanged signals fire, and the requests that start, restart and reset send.
 * sentValues and paramIds turn the recorded requests and signal arguments into plain lists that
 * QCOMPARE can match. Connected tests start the rig and clear its request log before acting, so
 * only the requests they trigger are counted.
 */
#include "CCom.h"
#include "DeviceRig.h"
#include "RpcParams.h"
#include "TAudioSettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <vector>

using Setter = std::function<bool(TAudioSettings&)>;
using Check = std::function<void(const TAudioSettings&)>;
// These declarations let lambdas of type Setter and Check be stored in QTest data columns and read
// back with QFETCH.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Check)

namespace {

// Members are built in declaration order, so com exists before audio takes its address. They are
// destroyed in reverse, so audio goes before com and dev.
struct Rig
{
    FakeDevice dev;
    zel::CCom com;
    TAudioSettings audio{&com};
};

#define CONNECT_RIG(rig) CONNECT_FAKE_DEVICE((rig).dev, (rig).com)

// START_RIG expands to a QVERIFY, so it can only be used inside a void test function; a failed
// start ends the test there. The closing clearRequests drops the startup traffic, so later size
// checks count only what the test itself caused.
#define START_RIG(rig)                                                                             \
    CONNECT_RIG(rig);                                                                              \
    QVERIFY((rig).audio.start(false));                                                             \
    (rig).dev.clearRequests()

// Only PARAM requests with an empty gets list are writes; reads carry gets and are skipped. The
// "target" entry is routing, not a value, so it is left out. Entries keep their request and key
// order, e.g. one write of input1_gain 3 gives ["input1_gain=3"].
QStringList sentValues(const FakeDevice& dev)
{
    QStringList sent;
    for (const FakeDevice::Request& request : dev.requests()) {
        if (request.verb != "PARAM" || !request.params.gets.empty())
            continue;
        for (const auto& pair : request.params.values) {
            if (pair.first != "target")
                sent << QString::fromStdString(pair.first + "=" + pair.second);
        }
    }
    return sent;
}

// Argument 0 of controllerParamChanged is the emitting controller (checked in setterWireText), and
// argument 1 is the CtlrParam, which is collected here as an int.
QList<int> paramIds(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& args : spy)
        ids << args.at(1).value<TAudioSettings::CtlrParam>();
    return ids;
}

} // namespace

class tst_AudioSettings : public QObject
{
    Q_OBJECT

private slots:
    void initialValues();
    void setterWireText_data();
    void setterWireText();
    void parsedTexts_data();
    void parsedTexts();
    void singleBitToggleKeepsTopBit();
    void changeSetAppliesAudioKeys();
    void failedSetKeepsValue();
    void switchOffWords();
    void sendsBeforeStart();
    void startReadsEveryKey();
    void restartResetsFirst();
    void startFailsWhenReadFails();
    void resetSendsOnlyUnsubscribe();
    void writeParamsDoesNothing();
};

// These are the cache defaults with no connection; state -1 means not started.
// paramKey(ParamCount) returns an empty string, so ParamCount is one past the last real key.
void tst_AudioSettings::initialValues()
{
    TAudioSettings audio(nullptr);
    QCOMPARE(audio.state(), -1);
    QCOMPARE(audio.inputOptions(), 0u);
    QCOMPARE(audio.limiterThreshold(), -9);
    QCOMPARE(audio.lineout1Level(), 16);
    QCOMPARE(audio.lineout2Level(), 16);
    QCOMPARE(audio.drcLimThreshold(), -2);
    QCOMPARE(audio.drcThresholdCmp(), -3);
    QCOMPARE(audio.drcRatioCmp(), 2.0f);
    QCOMPARE(audio.drcAttack(), 0);
    QCOMPARE(TAudioSettings::paramKey(TAudioSettings::ParamInput3Pad), std::string("input3_pad"));
    QCOMPARE(TAudioSettings::paramKey(TAudioSettings::ParamDrcAttack), std::string("drc_attack"));
    QCOMPARE(TAudioSettings::paramKey(TAudioSettings::ParamCount), std::string());
}

// Each row pairs one setter call with the single key=value expected on the wire and the param the
// signal must name. For example, 0x2A goes out as eight zero-padded upper-case hex digits,
// "0000002A". Switches write "on" while phantom power writes "48V".
void tst_AudioSettings::setterWireText_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("param");

    QTest::newRow("option word") << Setter([](TAudioSettings& a) {
        return a.setInputOptions(0x2A, true);
    }) << "input_options=0000002A" << int(TAudioSettings::ParamInputOptions);
    QTest::newRow("option word top bit") << Setter([](TAudioSettings& a) {
        return a.setInputOptions(0x80000000u, true);
    }) << "input_options=80000000" << int(TAudioSettings::ParamInputOptions);
    QTest::newRow("negative threshold") << Setter([](TAudioSettings& a) {
        return a.setLimiterThreshold(-12, true);
    }) << "limiter_threshold=-12" << int(TAudioSettings::ParamLimiterThreshold);
    QTest::newRow("input switch") << Setter([](TAudioSettings& a) {
        return a.setInput3(true, true);
    }) << "input3=on" << int(TAudioSettings::ParamInput3);
    QTest::newRow("phantom power") << Setter([](TAudioSettings& a) {
        return a.setInput2Power(true, true);
    }) << "input2_power=48V" << int(TAudioSettings::ParamInput2Power);
    QTest::newRow("filter") << Setter([](TAudioSettings& a) {
        return a.setInput1Filter(true, true);
    }) << "input1_filter=on" << int(TAudioSettings::ParamInput1Filter);
    QTest::newRow("line output") << Setter([](TAudioSettings& a) {
        return a.setLineout2Level(4, true);
    }) << "lineout2_level=4" << int(TAudioSettings::ParamLineout2Level);
    QTest::newRow("ratio") << Setter([](TAudioSettings& a) {
        return a.setDrcRatioCmp(2.5f, true);
    }) << "drc_ratio_cmp=2.5" << int(TAudioSettings::ParamDrcRatioCmp);
    QTest::newRow("attack") << Setter([](TAudioSettings& a) {
        return a.setDrcAttack(2, true);
    }) << "drc_attack=2" << int(TAudioSettings::ParamDrcAttack);
}

void tst_AudioSettings::setterWireText()
{
    QFETCH(Setter, set);
    QFETCH(QString, sent);
    QFETCH(int, param);
    Rig rig;
    START_RIG(rig);
    QSignalSpy changed(&rig.audio, &TAudioSettings::controllerParamChanged);

    // The value differs from the started cache, so exactly one write and one signal must follow.
    QVERIFY(set(rig.audio));
    QCOMPARE(sentValues(rig.dev), QStringList{sent});
    QCOMPARE(paramIds(changed), QList<int>{param});
    QCOMPARE(changed.at(0).at(0).value<TComController*>(), &rig.audio);
    // The cached value again: nothing sent, nothing emitted.
    QVERIFY(set(rig.audio));
    // Because START_RIG cleared the log, the one request left is the first write; repeating the
    // same value returns true without sending.
    QCOMPARE(rig.dev.requests().size(), size_t(1));
    QCOMPARE(changed.count(), 1);
}

// Each row first applies "before", then delivers "text" through a change set, and "check" inspects
// the result. "before" always differs from both the default and the expected result, so a row
// cannot pass by leaving the value unchanged.
void tst_AudioSettings::parsedTexts_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Check>("check");

    // Option bits are unsigned: 80000000 and up are kept, not saturated.
    QTest::newRow("option word top bit") << "1" << "input_options" << "80000000" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.inputOptions(), 0x80000000u); });
    QTest::newRow("option word all ones") << "1" << "input_options" << "ffffffff" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.inputOptions(), 0xFFFFFFFFu); });
    // Text that is not hex does not keep the old word 1 but yields 0.
    QTest::newRow("option word not hex") << "1" << "input_options" << "12G4" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.inputOptions(), 0u); });
    // An empty text restores the default (-9 here, 16 and 2.0 below), while non-numeric text such
    // as "abc" gives 0 instead.
    QTest::newRow("empty threshold") << "-3" << "limiter_threshold" << "" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.limiterThreshold(), -9); });
    QTest::newRow("threshold not a number") << "-3" << "limiter_threshold" << "abc" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.limiterThreshold(), 0); });
    QTest::newRow("empty line output") << "4" << "lineout2_level" << "" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.lineout2Level(), 16); });
    QTest::newRow("empty ratio") << "3" << "drc_ratio_cmp" << "" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcRatioCmp(), 2.0f); });
    QTest::newRow("ratio") << "3" << "drc_ratio_cmp" << "1.5" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcRatioCmp(), 1.5f); });
    // Exponent notation is not accepted: "1e3" gives 0.0, not 1000.
    QTest::newRow("ratio with exponent") << "3" << "drc_ratio_cmp" << "1e3" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcRatioCmp(), 0.0f); });
    QTest::newRow("attack 1") << "2" << "drc_attack" << "1" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcAttack(), 1); });
    QTest::newRow("attack 2") << "1" << "drc_attack" << "2" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcAttack(), 2); });
    // Only 1 and 2 are kept for drc_attack; 3 or a word falls back to 0.
    QTest::newRow("attack 3") << "1" << "drc_attack" << "3" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcAttack(), 0); });
    QTest::newRow("attack word") << "2" << "drc_attack" << "fast" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.drcAttack(), 0); });
    // Power reads true only for the exact text "48V", so "on" clears it.
    QTest::newRow("phantom power on is not 48V") << "48V" << "input2_power" << "on" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.input2Power(), false); });
    QTest::newRow("phantom power 48V") << "off" << "input4_power" << "48V" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.input4Power(), true); });
    // Switch text is compared case-sensitively: "ON" reads as off.
    QTest::newRow("switch upper case") << "on" << "input1" << "ON" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.input1On(), false); });
    QTest::newRow("pad on") << "off" << "input3_pad" << "on" << Check(
        [](const TAudioSettings& a) { QCOMPARE(a.input3Pad(), true); });
}

// The controller has no connection, so applyValues and handleInfo change only the cache.
void tst_AudioSettings::parsedTexts()
{
    QFETCH(QString, before);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(Check, check);
    TAudioSettings audio(nullptr);
    // Start from a value that is neither the initial one nor the result.
    QVERIFY(audio.applyValues({{key.toStdString(), before.toStdString()}}));
    QVERIFY(audio.handleInfo(changeSet({{key.toStdString(), text.toStdString()}})));
    check(audio);
}

// A page toggling one option bit sends exactly that change, also when the
// device's word has bit 31 set.
void tst_AudioSettings::singleBitToggleKeepsTopBit()
{
    Rig rig;
    START_RIG(rig);
    QVERIFY(rig.audio.handleInfo(changeSet({{"input_options", "80000000"}})));
    QCOMPARE(rig.audio.inputOptions(), 0x80000000u);
    // Here 0x80000000 ^ 0x1 gives 0x80000001, which must go out as "80000001" with the top bit
    // intact.
    QVERIFY(rig.audio.setInputOptions(rig.audio.inputOptions() ^ 0x1u, true));
    QCOMPARE(sentValues(rig.dev), QStringList{"input_options=80000001"});
}

// handleInfo applies only keys it knows whose values differ. The unchanged limiter_threshold,
// matrix_in1 and unknown_key emit nothing.
void tst_AudioSettings::changeSetAppliesAudioKeys()
{
    TAudioSettings audio(nullptr);
    QSignalSpy changed(&audio, &TAudioSettings::controllerParamChanged);

    QVERIFY(audio.handleInfo(changeSet({{"input2_gain", "5"},
                                        {"drc_state", "on"},
                                        {"input1_gain", "3"},
                                        {"limiter_threshold", "-9"}, // unchanged
                                        {"matrix_in1", "00E0,"},
                                        {"unknown_key", "1"}})));
    // One signal per changed value, in key order.
    QCOMPARE(paramIds(changed), (QList<int>{TAudioSettings::ParamDrcState,
                                            TAudioSettings::ParamInput1Gain,
                                            TAudioSettings::ParamInput2Gain}));
    QCOMPARE(audio.input2Gain(), 5);
    QCOMPARE(audio.drcState(), true);

    changed.clear();
    // A change set holding only keys it ignores still returns true. An info with info_type
    // network_info returns false, and its input2_gain is not applied.
    QVERIFY(audio.handleInfo(changeSet({{"matrix_in1", "00E0,"}, {"matrix_opt", "00000001"}})));
    RpcParams other(RpcParams::InfoVerb);
    other.setValue("info_type", "network_info");
    other.setValue("input2_gain", "9");
    QVERIFY(!audio.handleInfo(other));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(audio.input2Gain(), 5);
}

// refuseKey makes the device reject that write. The setter then returns false, the cache keeps 0
// and no signal fires.
void tst_AudioSettings::failedSetKeepsValue()
{
    Rig rig;
    START_RIG(rig);
    QSignalSpy changed(&rig.audio, &TAudioSettings::controllerParamChanged);
    rig.dev.refuseKey("audio", "", "input1_gain", "105-invalid value");
    QVERIFY(!rig.audio.setInput1Gain(10, true));
    QCOMPARE(rig.audio.input1Gain(), 0);
    QCOMPARE(changed.count(), 0);

    // With no connection, a sending set fails and leaves the cache alone, but a set with send
    // false succeeds.
    TAudioSettings unconnected(nullptr);
    QVERIFY(!unconnected.setDrcState(true, true));
    QCOMPARE(unconnected.drcState(), false);
    // Without send the model changes alone.
    QVERIFY(unconnected.setDrcState(true, false));
    QCOMPARE(unconnected.drcState(), true);
}

// Both power and a plain switch are written as "off" when cleared, whatever word turned them on.
void tst_AudioSettings::switchOffWords()
{
    Rig rig;
    START_RIG(rig);
    QVERIFY(rig.audio.handleInfo(changeSet({{"input2_power", "48V"}, {"input4", "on"}})));
    QVERIFY(rig.audio.setInput2Power(false, true));
    QVERIFY(rig.audio.setInput4(false, true));
    QCOMPARE(sentValues(rig.dev), (QStringList{"input2_power=off", "input4=off"}));
}

// Unlike the routing matrix, the audio settings send whenever asked to,
// started or not.
void tst_AudioSettings::sendsBeforeStart()
{
    Rig rig;
    CONNECT_RIG(rig);
    QVERIFY(rig.audio.setInput1Gain(3, true));
    QCOMPARE(rig.audio.state(), -1);
    QCOMPARE(sentValues(rig.dev), QStringList{"input1_gain=3"});
    QCOMPARE(rig.audio.input1Gain(), 3);
}

// start(true) sends exactly two requests. The first is one PARAM read to target "audio" whose gets
// list all keys in enum order; the second subscribes to audio_changeset. The state goes to 0 with
// one state signal, and no param signals fire.
void tst_AudioSettings::startReadsEveryKey()
{
    Rig rig;
    CONNECT_RIG(rig);
    rig.dev.setParam("audio", "", "input_options", "0000002A");
    rig.dev.setParam("audio", "", "input1_power", "48V");
    rig.dev.setParam("audio", "", "input2_gain", "-4");
    rig.dev.setParam("audio", "", "drc_ratio_cmp", "3.5");
    rig.dev.refuseKey("audio", "", "input2_gain", "105-invalid value");
    QSignalSpy changed(&rig.audio, &TAudioSettings::controllerParamChanged);
    QSignalSpy state(&rig.audio, &TComController::controllerStateChanged);

    QVERIFY(rig.audio.start(true));
    QCOMPARE(rig.audio.state(), 0);
    QCOMPARE(changed.count(), 0); // the first read is silent
    QCOMPARE(state.count(), 1);

    const std::vector<FakeDevice::Request>& requests = rig.dev.requests();
    QCOMPARE(requests.size(), size_t(2));
    std::vector<std::string> keys;
    for (int p = 0; p < TAudioSettings::ParamCount; ++p)
        keys.push_back(TAudioSettings::paramKey(p));
    QCOMPARE(requests[0].params.gets, keys);
    QCOMPARE(requests[0].target, std::string("audio"));
    QCOMPARE(requests[1].action, std::string("subscribe"));
    QCOMPARE(requests[1].value("info"), std::string("audio_changeset"));

    // What was received is applied; the refused key keeps its value.
    QCOMPARE(rig.audio.inputOptions(), 0x2Au);
    QCOMPARE(rig.audio.input1Power(), true);
    QCOMPARE(rig.audio.drcRatioCmp(), 3.5f);
    // input2_gain was refused and stays 0. limiter_threshold had no device value and stays -9.
    QCOMPARE(rig.audio.input2Gain(), 0);
    QCOMPARE(rig.audio.limiterThreshold(), -9);
}

// A second start goes through a reset: the cache is back at its initial
// values before the read, and the state passes through -1.
void tst_AudioSettings::restartResetsFirst()
{
    // The request order expected is unsubscribe, full read, subscribe. lineout1_level returns to
    // 16 because the device never held it, while drc_attack takes the device's 1.
    Rig rig;
    START_RIG(rig);
    QVERIFY(rig.audio.handleInfo(changeSet({{"lineout1_level", "4"}, {"drc_attack", "2"}})));
    rig.dev.setParam("audio", "", "drc_attack", "1");
    std::vector<int> states;
    connect(&rig.audio, &TComController::controllerStateChanged, this,
            [&](TComController* sender) { states.push_back(sender->state()); });

    QVERIFY(rig.audio.start(true));
    QCOMPARE(states, (std::vector<int>{-1, 0}));
    QCOMPARE(rig.audio.lineout1Level(), 16);
    QCOMPARE(rig.audio.drcAttack(), 1);
    const std::vector<FakeDevice::Request>& requests = rig.dev.requests();
    QCOMPARE(requests.size(), size_t(3));
    QCOMPARE(requests[0].action, std::string("unsubscribe"));
    QCOMPARE(requests[1].params.gets.size(), size_t(TAudioSettings::ParamCount));
    QCOMPARE(requests[2].action, std::string("subscribe"));
}

// An error reply to the read makes start fail. The state stays -1, no state signal fires and no
// subscribe is sent; readParams with an empty key list also returns false.
void tst_AudioSettings::startFailsWhenReadFails()
{
    Rig rig;
    CONNECT_RIG(rig);
    rig.dev.on("PARAM", "", "input_options").errorReply(27);
    QSignalSpy state(&rig.audio, &TComController::controllerStateChanged);
    QVERIFY(!rig.audio.start(true));
    QCOMPARE(rig.audio.state(), -1);
    QCOMPARE(state.count(), 0);
    QCOMPARE(rig.dev.count("DO", "subscribe"), 0);
    QVERIFY(!rig.audio.readParams({}));
}

// reset sends a single unsubscribe and emits one state signal. It restores every cached value to
// its default without any param signal.
void tst_AudioSettings::resetSendsOnlyUnsubscribe()
{
    Rig rig;
    START_RIG(rig);
    rig.audio.handleInfo(changeSet({{"input_options", "0000FFFF"},
                                    {"lineout1_level", "4"},
                                    {"drc_ratio_cmp", "4"},
                                    {"input4_power", "48V"}}));
    rig.dev.clearRequests();
    QSignalSpy changed(&rig.audio, &TAudioSettings::controllerParamChanged);
    QSignalSpy state(&rig.audio, &TComController::controllerStateChanged);

    rig.audio.reset();
    QCOMPARE(rig.audio.state(), -1);
    QCOMPARE(state.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rig.dev.requests().size(), size_t(1));
    QCOMPARE(rig.dev.requests().at(0).action, std::string("unsubscribe"));
    QCOMPARE(rig.audio.inputOptions(), 0u);
    QCOMPARE(rig.audio.lineout1Level(), 16);
    QCOMPARE(rig.audio.drcRatioCmp(), 2.0f);
    QCOMPARE(rig.audio.input4Power(), false);
}

// writeParams returns false and sends nothing, even with a key and a started rig.
void tst_AudioSettings::writeParamsDoesNothing()
{
    Rig rig;
    START_RIG(rig);
    QVERIFY(!rig.audio.writeParams({"input1_gain"}));
    QCOMPARE(rig.dev.requests().size(), size_t(0));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(tst_AudioSettings)
#include "tst_audiosettings.moc"
