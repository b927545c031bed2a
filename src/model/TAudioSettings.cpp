/*
 * Caches the device's audio-target parameters and moves them between the device and the pages
 * through the single ParamTable built in params(), with one row per CtlrParam in enum order.
 * Setters and parsers are one-line forwarders into the table's set and parse. A full read asks for
 * the table's full-read keys, and its answer, like each changeset notification, runs through
 * applyValues into the per-key parsers. Writes leave through sendParam to setParam on the audio
 * target, and each change to the cache comes back out through announceParam as
 * controllerParamChanged. start subscribes to notifications only after an optional full read
 * succeeds; reset unsubscribes first, then puts every row back to its closed value.
 */
#include "TAudioSettings.h"

#include "AudioKeys.h"
#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <QDebug>

#include <cstddef>

namespace {

// One timeout, in milliseconds, shared by the bulk read, the bulk get and each single set on the
// audio target.
constexpr int kTimeoutMs = 5000;

// Kept as named constants so the writers and readers of a switch compare against the same text.
const std::string kOn = "on";
const std::string kOff = "off";
const std::string kPhantom = "48V";

using A = TAudioSettings;

// Wire text of an ordinary switch: true gives "on", false gives "off".
std::string onOff(const bool& on)
{
    return on ? kOn : kOff;
}

// Phantom power uses its own on-word: true gives "48V", false gives "off".
std::string phantomOrOff(const bool& on)
{
    return on ? kPhantom : kOff;
}

// Only the exact text "on" reads as true; "ON", "1" or an empty text all read as false.
bool isOnWord(const std::string& text)
{
    return text == kOn;
}

// As with isOnWord, only the exact "48V" counts, so "off" and any other text clear the switch.
bool isPhantom(const std::string& text)
{
    return text == kPhantom;
}

std::string decimal(const int& value)
{
    return toString(value);
}

std::string decimalFloat(const float& value)
{
    return toString(value);
}

// The option word passes a width of 8 to toHexString, the number of hex digits in a 32-bit word.
std::string hexWord(const quint32& value)
{
    return toHexString(value, 8);
}

// An empty text stands for the parameter's initial value.
template <int Initial> int intOr(const std::string& text)
{
    // Each Initial matches the row's resetTo value, so an empty reply lands on the closed value.
    // For example, intOr<-9>("") gives -9, and intOr<-9>("-4") gives -4.
    return text.empty() ? Initial : toInt(text);
}

// The same rule as intOr for the one float row: an empty text gives 2.0, the ratio's closed value.
float ratioOr2(const std::string& text)
{
    return text.empty() ? 2.0f : toDouble(text);
}

// Maps the attack text to a step: "1" gives 1, "2" gives 2, and any other text, including "0", "3"
// or an empty one, gives 0.
int attackStep(const std::string& text)
{
    return text == "1" ? 1 : text == "2" ? 2 : 0;
}

} // namespace

TAudioSettings::TAudioSettings(zel::CCom* com) : TComController(com, TypeGeneric)
{
    // Registering the enum under its qualified name lets controllerParamChanged carry it across
    // queued connections.
    qRegisterMetaType<CtlrParam>("TAudioSettings::CtlrParam");
}

TAudioSettings::~TAudioSettings() = default;

// Built on first call from the shared CCom instance and kept until the program exits.
TAudioSettings* TAudioSettings::instance()
{
    static TAudioSettings settings(zel::CCom::instance());
    return &settings;
}

// Row indices equal CtlrParam values, so an in-range param maps straight to its key. For example,
// paramKey(ParamDrcAttack), which is 34, gives AudioKeys::DrcAttack. A negative or too-high value
// answers Rpc::EmptyText before the index is cast to size_t.
const std::string& TAudioSettings::paramKey(int param)
{
    if (param < 0 || param >= ParamCount)
        return Rpc::EmptyText;
    return params().keyAt(std::size_t(param));
}

// An open controller is reset first, so a restart begins from closed values without a subscription
// left over. When a requested read fails, the method returns false before reaching StateReady or
// subscribing.
bool TAudioSettings::start(bool readNow)
{
    if (state() != StateClosed)
        reset();
    if (readNow && !readQuietly([this] { return readAll(); }))
        return false;
    setState(StateReady);
    rpc().subscribe(Rpc::NotifyAudioChangeset);
    return true;
}

// Unsubscribing comes first so that no changeset can be applied while the defaults are being
// written.
void TAudioSettings::reset()
{
    rpc().unsubscribe(Rpc::NotifyAudioChangeset);
    // The previous blocking state is restored instead of forced off, so blocking set by a caller
    // still holds afterwards.
    const bool wasBlocked = blockSignals(true);
    setDefaults();
    blockSignals(wasBlocked);
    TComController::reset();
}

void TAudioSettings::setDefaults()
{
    params().reset(*this);
}

// Only rows marked inFullRead are requested, in row order; every row here keeps the default, so
// all 35 keys are asked for.
bool TAudioSettings::readAll()
{
    return readParams(params().fullReadKeys());
}

// The reply is applied through applyValues, so a bulk read and a notification update the cache the
// same way.
bool TAudioSettings::readParams(const std::vector<std::string>& keys)
{
    return readTargetParams(Rpc::TargetAudio, keys, kTimeoutMs,
                            [this](const ValueMap& values) { return applyValues(values); });
}

bool TAudioSettings::writeParams(const std::vector<std::string>& keys)
{
    return false;
}

// Any info type other than the audio changeset answers false and leaves the cache untouched.
bool TAudioSettings::handleInfo(const RpcParams& params)
{
    if (*params.value(Rpc::KeyInfoType) != Rpc::NotifyAudioChangeset)
        return false;
    // The notification's values are copied into a sorted map and parsed. Keys the table lacks are
    // skipped, and the parse result does not change the true returned here.
    applyValues(ValueMap(params.values.begin(), params.values.end()));
    return true;
}

int TAudioSettings::getParams(const std::vector<std::string>& keys, ValueMap& values,
                              ValueMap& refused)
{
    return getTargetParams(Rpc::TargetAudio, keys, values, refused, kTimeoutMs);
}

bool TAudioSettings::setParam(const std::string& key, const std::string& text)
{
    return setTargetParam(Rpc::TargetAudio, key, text, kTimeoutMs);
}

// Sends the value as its decimal text through the same single-key path as setParam.
bool TAudioSettings::setIntParam(const std::string& key, int value)
{
    return setParam(key, toString(value));
}

// std::map walks keys in sorted text order, not in row order. Putting result after && makes parse
// run for every pair even after a false one. The parsers never fail here, so the answer is always
// true.
bool TAudioSettings::applyValues(const ValueMap& values)
{
    bool result = true;
    for (const auto& pair : values)
        result = params().parse(*this, pair.first, pair.second) && result;
    return result;
}

// The write hook ParamTable calls from store when a setter sends. A false answer from the device
// makes that setter return false and leaves the cache as it was.
bool TAudioSettings::sendParam(const std::string& key, const std::string& wire)
{
    return setParam(key, wire);
}

// Rows pass their CtlrParam value as the int signal, so the cast gives back the enum that names
// the parameter.
void TAudioSettings::announceParam(int param)
{
    emit controllerParamChanged(this, CtlrParam(param));
}

// The only parser with a bound, reached through the row's parsedBy. An empty text gives -2. A
// value above MaxDrcLimThreshold, such as "3", is logged once and skipped: the method answers true
// and leaves the cache as it was. A value such as "-5" is stored without sending and announced if
// it changed.
bool TAudioSettings::readDrcLimThreshold(const std::string& text)
{
    const int threshold = intOr<-2>(text);
    if (threshold > MaxDrcLimThreshold) {
        qWarning().noquote() << QStringLiteral("Audio settings: %1 above %2 dBFS; skipped")
                                    .arg(QString::fromStdString(AudioKeys::DrcLimThreshold))
                                    .arg(MaxDrcLimThreshold);
        return true;
    }
    // With send false, store cannot fail, so this always answers true.
    return setDrcLimThreshold(threshold, false);
}

// One row per parameter, in the order of CtlrParam: the row's index is the
// parameter. Phantom power is switched on with "48V", every other switch
// with "on".
const ParamTable<A>& TAudioSettings::params()
{
    // clang-format off
    static const ParamTable<A> table = {
        param(AudioKeys::InputOptions, &A::m_inputOptions, hexWord, hexToUInt).announce(ParamInputOptions).resetTo(0u),
        param(AudioKeys::LimiterThreshold, &A::m_limiterThreshold, decimal, intOr<-9>).announce(ParamLimiterThreshold).resetTo(-9),
        param(AudioKeys::Input1, &A::m_input1On, onOff, isOnWord).announce(ParamInput1).resetTo(false),
        param(AudioKeys::Input1Gain, &A::m_input1Gain, decimal, intOr<0>).announce(ParamInput1Gain).resetTo(0),
        param(AudioKeys::Input1Level, &A::m_input1Level, decimal, intOr<0>).announce(ParamInput1Level).resetTo(0),
        param(AudioKeys::Input1Power, &A::m_input1Power, phantomOrOff, isPhantom).announce(ParamInput1Power).resetTo(false),
        param(AudioKeys::Input1Limiter, &A::m_input1Limiter, onOff, isOnWord).announce(ParamInput1Limiter).resetTo(false),
        param(AudioKeys::Input1Filter, &A::m_input1Filter, onOff, isOnWord).announce(ParamInput1Filter).resetTo(false),
        param(AudioKeys::Input1Pad, &A::m_input1Pad, onOff, isOnWord).announce(ParamInput1Pad).resetTo(false),
        param(AudioKeys::Input2, &A::m_input2On, onOff, isOnWord).announce(ParamInput2).resetTo(false),
        param(AudioKeys::Input2Gain, &A::m_input2Gain, decimal, intOr<0>).announce(ParamInput2Gain).resetTo(0),
        param(AudioKeys::Input2Level, &A::m_input2Level, decimal, intOr<0>).announce(ParamInput2Level).resetTo(0),
        param(AudioKeys::Input2Power, &A::m_input2Power, phantomOrOff, isPhantom).announce(ParamInput2Power).resetTo(false),
        param(AudioKeys::Input2Limiter, &A::m_input2Limiter, onOff, isOnWord).announce(ParamInput2Limiter).resetTo(false),
        param(AudioKeys::Input2Filter, &A::m_input2Filter, onOff, isOnWord).announce(ParamInput2Filter).resetTo(false),
        param(AudioKeys::Input2Pad, &A::m_input2Pad, onOff, isOnWord).announce(ParamInput2Pad).resetTo(false),
        param(AudioKeys::Input3, &A::m_input3On, onOff, isOnWord).announce(ParamInput3).resetTo(false),
        param(AudioKeys::Input3Gain, &A::m_input3Gain, decimal, intOr<0>).announce(ParamInput3Gain).resetTo(0),
        param(AudioKeys::Input3Level, &A::m_input3Level, decimal, intOr<0>).announce(ParamInput3Level).resetTo(0),
        param(AudioKeys::Input3Power, &A::m_input3Power, phantomOrOff, isPhantom).announce(ParamInput3Power).resetTo(false),
        param(AudioKeys::Input3Limiter, &A::m_input3Limiter, onOff, isOnWord).announce(ParamInput3Limiter).resetTo(false),
        param(AudioKeys::Input3Pad, &A::m_input3Pad, onOff, isOnWord).announce(ParamInput3Pad).resetTo(false),
        param(AudioKeys::Input4, &A::m_input4On, onOff, isOnWord).announce(ParamInput4).resetTo(false),
        param(AudioKeys::Input4Gain, &A::m_input4Gain, decimal, intOr<0>).announce(ParamInput4Gain).resetTo(0),
        param(AudioKeys::Input4Level, &A::m_input4Level, decimal, intOr<0>).announce(ParamInput4Level).resetTo(0),
        param(AudioKeys::Input4Power, &A::m_input4Power, phantomOrOff, isPhantom).announce(ParamInput4Power).resetTo(false),
        param(AudioKeys::Input4Limiter, &A::m_input4Limiter, onOff, isOnWord).announce(ParamInput4Limiter).resetTo(false),
        param(AudioKeys::Input4Pad, &A::m_input4Pad, onOff, isOnWord).announce(ParamInput4Pad).resetTo(false),
        param(AudioKeys::Lineout1Level, &A::m_lineout1Level, decimal, intOr<16>).announce(ParamLineout1Level).resetTo(16),
        param(AudioKeys::Lineout2Level, &A::m_lineout2Level, decimal, intOr<16>).announce(ParamLineout2Level).resetTo(16),
        param(AudioKeys::DrcState, &A::m_drcState, onOff, isOnWord).announce(ParamDrcState).resetTo(false),
        param(AudioKeys::DrcLimThreshold, &A::m_drcLimThreshold, decimal, intOr<-2>).parsedBy(&A::readDrcLimThreshold).announce(ParamDrcLimThreshold).resetTo(-2),
        param(AudioKeys::DrcThresholdCmp, &A::m_drcThresholdCmp, decimal, intOr<-3>).announce(ParamDrcThresholdCmp).resetTo(-3),
        param(AudioKeys::DrcRatioCmp, &A::m_drcRatioCmp, decimalFloat, ratioOr2).announce(ParamDrcRatioCmp).resetTo(2.0f),
        param(AudioKeys::DrcAttack, &A::m_drcAttack, decimal, attackStep).announce(ParamDrcAttack).resetTo(0),
    };
    // clang-format on
    return table;
}

// The option bits are an unsigned word: read unsigned, so that a word with
// bit 31 set is kept as the device sent it instead of saturating to 7FFFFFFF
// (which would set every other bit on the next single-bit toggle).
// clang-format off
bool A::setInputOptions(quint32 v, bool send) { return params().set(*this, &A::m_inputOptions, v, send); }
// Each setter finds its row by member pointer, a linear scan over rows of the same type, and hands
// off to store. No row here has a guard or value test, so every change with send goes to the
// device. For example, setInput1Gain(5, true) with a cached 0 sends "5" under Input1Gain; if the
// device refuses, the cache stays 0, nothing is announced, and the answer is false. An equal value
// answers true without sending.
bool A::setLimiterThreshold(int v, bool send) { return params().set(*this, &A::m_limiterThreshold, v, send); }
bool A::setInput1(bool v, bool send) { return params().set(*this, &A::m_input1On, v, send); }
bool A::setInput1Gain(int v, bool send) { return params().set(*this, &A::m_input1Gain, v, send); }
bool A::setInput1Level(int v, bool send) { return params().set(*this, &A::m_input1Level, v, send); }
bool A::setInput1Power(bool v, bool send) { return params().set(*this, &A::m_input1Power, v, send); }
bool A::setInput1Limiter(bool v, bool send) { return params().set(*this, &A::m_input1Limiter, v, send); }
bool A::setInput1Filter(bool v, bool send) { return params().set(*this, &A::m_input1Filter, v, send); }
bool A::setInput1Pad(bool v, bool send) { return params().set(*this, &A::m_input1Pad, v, send); }
bool A::setInput2(bool v, bool send) { return params().set(*this, &A::m_input2On, v, send); }
bool A::setInput2Gain(int v, bool send) { return params().set(*this, &A::m_input2Gain, v, send); }
bool A::setInput2Level(int v, bool send) { return params().set(*this, &A::m_input2Level, v, send); }
bool A::setInput2Power(bool v, bool send) { return params().set(*this, &A::m_input2Power, v, send); }
bool A::setInput2Limiter(bool v, bool send) { return params().set(*this, &A::m_input2Limiter, v, send); }
bool A::setInput2Filter(bool v, bool send) { return params().set(*this, &A::m_input2Filter, v, send); }
bool A::setInput2Pad(bool v, bool send) { return params().set(*this, &A::m_input2Pad, v, send); }
bool A::setInput3(bool v, bool send) { return params().set(*this, &A::m_input3On, v, send); }
bool A::setInput3Gain(int v, bool send) { return params().set(*this, &A::m_input3Gain, v, send); }
bool A::setInput3Level(int v, bool send) { return params().set(*this, &A::m_input3Level, v, send); }
bool A::setInput3Power(bool v, bool send) { return params().set(*this, &A::m_input3Power, v, send); }
bool A::setInput3Limiter(bool v, bool send) { return params().set(*this, &A::m_input3Limiter, v, send); }
bool A::setInput3Pad(bool v, bool send) { return params().set(*this, &A::m_input3Pad, v, send); }
bool A::setInput4(bool v, bool send) { return params().set(*this, &A::m_input4On, v, send); }
bool A::setInput4Gain(int v, bool send) { return params().set(*this, &A::m_input4Gain, v, send); }
bool A::setInput4Level(int v, bool send) { return params().set(*this, &A::m_input4Level, v, send); }
bool A::setInput4Power(bool v, bool send) { return params().set(*this, &A::m_input4Power, v, send); }
bool A::setInput4Limiter(bool v, bool send) { return params().set(*this, &A::m_input4Limiter, v, send); }
bool A::setInput4Pad(bool v, bool send) { return params().set(*this, &A::m_input4Pad, v, send); }
bool A::setLineout1Level(int v, bool send) { return params().set(*this, &A::m_lineout1Level, v, send); }
bool A::setLineout2Level(int v, bool send) { return params().set(*this, &A::m_lineout2Level, v, send); }
bool A::setDrcState(bool v, bool send) { return params().set(*this, &A::m_drcState, v, send); }
// The bound that readDrcLimThreshold applies is not applied on this path; a value the caller
// passes here is stored and sent as it is.
bool A::setDrcLimThreshold(int v, bool send) { return params().set(*this, &A::m_drcLimThreshold, v, send); }
bool A::setDrcThresholdCmp(int v, bool send) { return params().set(*this, &A::m_drcThresholdCmp, v, send); }
// Equality is tested on the float itself, so a value that differs only in a low bit still counts
// as a change.
bool A::setDrcRatioCmp(float v, bool send) { return params().set(*this, &A::m_drcRatioCmp, v, send); }
bool A::setDrcAttack(int v, bool send) { return params().set(*this, &A::m_drcAttack, v, send); }
// Each parser finds its row by key, converts the text with the row's fromWire, and stores it
// without sending. It announces only when the cached value changes.
bool A::parseInputOptions(const std::string& t) { return params().parse(*this, AudioKeys::InputOptions, t); }
bool A::parseLimiterThreshold(const std::string& t) { return params().parse(*this, AudioKeys::LimiterThreshold, t); }
bool A::parseInput1(const std::string& t) { return params().parse(*this, AudioKeys::Input1, t); }
bool A::parseInput1Gain(const std::string& t) { return params().parse(*this, AudioKeys::Input1Gain, t); }
bool A::parseInput1Level(const std::string& t) { return params().parse(*this, AudioKeys::Input1Level, t); }
bool A::parseInput1Power(const std::string& t) { return params().parse(*this, AudioKeys::Input1Power, t); }
bool A::parseInput1Limiter(const std::string& t) { return params().parse(*this, AudioKeys::Input1Limiter, t); }
bool A::parseInput1Filter(const std::string& t) { return params().parse(*this, AudioKeys::Input1Filter, t); }
bool A::parseInput1Pad(const std::string& t) { return params().parse(*this, AudioKeys::Input1Pad, t); }
bool A::parseInput2(const std::string& t) { return params().parse(*this, AudioKeys::Input2, t); }
bool A::parseInput2Gain(const std::string& t) { return params().parse(*this, AudioKeys::Input2Gain, t); }
bool A::parseInput2Level(const std::string& t) { return params().parse(*this, AudioKeys::Input2Level, t); }
bool A::parseInput2Power(const std::string& t) { return params().parse(*this, AudioKeys::Input2Power, t); }
bool A::parseInput2Limiter(const std::string& t) { return params().parse(*this, AudioKeys::Input2Limiter, t); }
bool A::parseInput2Filter(const std::string& t) { return params().parse(*this, AudioKeys::Input2Filter, t); }
bool A::parseInput2Pad(const std::string& t) { return params().parse(*this, AudioKeys::Input2Pad, t); }
bool A::parseInput3(const std::string& t) { return params().parse(*this, AudioKeys::Input3, t); }
bool A::parseInput3Gain(const std::string& t) { return params().parse(*this, AudioKeys::Input3Gain, t); }
bool A::parseInput3Level(const std::string& t) { return params().parse(*this, AudioKeys::Input3Level, t); }
bool A::parseInput3Power(const std::string& t) { return params().parse(*this, AudioKeys::Input3Power, t); }
bool A::parseInput3Limiter(const std::string& t) { return params().parse(*this, AudioKeys::Input3Limiter, t); }
bool A::parseInput3Pad(const std::string& t) { return params().parse(*this, AudioKeys::Input3Pad, t); }
bool A::parseInput4(const std::string& t) { return params().parse(*this, AudioKeys::Input4, t); }
bool A::parseInput4Gain(const std::string& t) { return params().parse(*this, AudioKeys::Input4Gain, t); }
bool A::parseInput4Level(const std::string& t) { return params().parse(*this, AudioKeys::Input4Level, t); }
bool A::parseInput4Power(const std::string& t) { return params().parse(*this, AudioKeys::Input4Power, t); }
bool A::parseInput4Limiter(const std::string& t) { return params().parse(*this, AudioKeys::Input4Limiter, t); }
bool A::parseInput4Pad(const std::string& t) { return params().parse(*this, AudioKeys::Input4Pad, t); }
bool A::parseLineout1Level(const std::string& t) { return params().parse(*this, AudioKeys::Lineout1Level, t); }
bool A::parseLineout2Level(const std::string& t) { return params().parse(*this, AudioKeys::Lineout2Level, t); }
bool A::parseDrcState(const std::string& t) { return params().parse(*this, AudioKeys::DrcState, t); }
// This key's row names readDrcLimThreshold as its parser, so the text goes through the bound check
// instead of straight to the cache.
bool A::parseDrcLimThreshold(const std::string& t) { return params().parse(*this, AudioKeys::DrcLimThreshold, t); }
bool A::parseDrcThresholdCmp(const std::string& t) { return params().parse(*this, AudioKeys::DrcThresholdCmp, t); }
bool A::parseDrcRatioCmp(const std::string& t) { return params().parse(*this, AudioKeys::DrcRatioCmp, t); }
bool A::parseDrcAttack(const std::string& t) { return params().parse(*this, AudioKeys::DrcAttack, t); }
// clang-format on
