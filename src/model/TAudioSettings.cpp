#include "TAudioSettings.h"

#include "AudioKeys.h"
#include "CCom.h"
#include "Conversions.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"

#include <unordered_map>

namespace {

constexpr int kTimeoutMs = 5000;

const std::string kOn = "on";
const std::string kOff = "off";
const std::string kPhantom = "48V";

using Parser = bool (TAudioSettings::*)(const std::string&);

struct ParamDef
{
    const std::string* key;
    Parser parser;
};

// Indexed by TAudioSettings::CtlrParam.
const ParamDef kParams[TAudioSettings::ParamCount] = {
    {&AudioKeys::InputOptions, &TAudioSettings::parseInputOptions},
    {&AudioKeys::LimiterThreshold, &TAudioSettings::parseLimiterThreshold},
    {&AudioKeys::Input1, &TAudioSettings::parseInput1},
    {&AudioKeys::Input1Gain, &TAudioSettings::parseInput1Gain},
    {&AudioKeys::Input1Level, &TAudioSettings::parseInput1Level},
    {&AudioKeys::Input1Power, &TAudioSettings::parseInput1Power},
    {&AudioKeys::Input1Limiter, &TAudioSettings::parseInput1Limiter},
    {&AudioKeys::Input1Filter, &TAudioSettings::parseInput1Filter},
    {&AudioKeys::Input1Pad, &TAudioSettings::parseInput1Pad},
    {&AudioKeys::Input2, &TAudioSettings::parseInput2},
    {&AudioKeys::Input2Gain, &TAudioSettings::parseInput2Gain},
    {&AudioKeys::Input2Level, &TAudioSettings::parseInput2Level},
    {&AudioKeys::Input2Power, &TAudioSettings::parseInput2Power},
    {&AudioKeys::Input2Limiter, &TAudioSettings::parseInput2Limiter},
    {&AudioKeys::Input2Filter, &TAudioSettings::parseInput2Filter},
    {&AudioKeys::Input2Pad, &TAudioSettings::parseInput2Pad},
    {&AudioKeys::Input3, &TAudioSettings::parseInput3},
    {&AudioKeys::Input3Gain, &TAudioSettings::parseInput3Gain},
    {&AudioKeys::Input3Level, &TAudioSettings::parseInput3Level},
    {&AudioKeys::Input3Power, &TAudioSettings::parseInput3Power},
    {&AudioKeys::Input3Limiter, &TAudioSettings::parseInput3Limiter},
    {&AudioKeys::Input3Pad, &TAudioSettings::parseInput3Pad},
    {&AudioKeys::Input4, &TAudioSettings::parseInput4},
    {&AudioKeys::Input4Gain, &TAudioSettings::parseInput4Gain},
    {&AudioKeys::Input4Level, &TAudioSettings::parseInput4Level},
    {&AudioKeys::Input4Power, &TAudioSettings::parseInput4Power},
    {&AudioKeys::Input4Limiter, &TAudioSettings::parseInput4Limiter},
    {&AudioKeys::Input4Pad, &TAudioSettings::parseInput4Pad},
    {&AudioKeys::Lineout1Level, &TAudioSettings::parseLineout1Level},
    {&AudioKeys::Lineout2Level, &TAudioSettings::parseLineout2Level},
    {&AudioKeys::DrcState, &TAudioSettings::parseDrcState},
    {&AudioKeys::DrcLimThreshold, &TAudioSettings::parseDrcLimThreshold},
    {&AudioKeys::DrcThresholdCmp, &TAudioSettings::parseDrcThresholdCmp},
    {&AudioKeys::DrcRatioCmp, &TAudioSettings::parseDrcRatioCmp},
    {&AudioKeys::DrcAttack, &TAudioSettings::parseDrcAttack},
};

Parser parserFor(const std::string& key)
{
    static const std::unordered_map<std::string, Parser> byKey = [] {
        std::unordered_map<std::string, Parser> map;
        for (const ParamDef& def : kParams)
            map.emplace(*def.key, def.parser);
        return map;
    }();
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}

bool isPhantomPower(TAudioSettings::CtlrParam param)
{
    return param == TAudioSettings::ParamInput1Power || param == TAudioSettings::ParamInput2Power
           || param == TAudioSettings::ParamInput3Power
           || param == TAudioSettings::ParamInput4Power;
}

// An empty text stands for the parameter's initial value.
int intOr(const std::string& text, int initial)
{
    return text.empty() ? initial : toInt(text);
}

} // namespace

TAudioSettings::TAudioSettings(zel::CCom* com) : TComController(com, TypeGeneric)
{
    qRegisterMetaType<CtlrParam>("TAudioSettings::CtlrParam");
}

TAudioSettings::~TAudioSettings() = default;

TAudioSettings* TAudioSettings::instance()
{
    static TAudioSettings settings(zel::CCom::instance());
    return &settings;
}

const std::string& TAudioSettings::paramKey(int param)
{
    if (param < 0 || param >= ParamCount)
        return Rpc::EmptyText;
    return *kParams[param].key;
}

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

void TAudioSettings::reset()
{
    rpc().unsubscribe(Rpc::NotifyAudioChangeset);
    const bool wasBlocked = blockSignals(true);
    setDefaults();
    blockSignals(wasBlocked);
    TComController::reset();
}

void TAudioSettings::setDefaults()
{
    setInputOptions(0, false);
    setLimiterThreshold(-9, false);
    setInput1(false, false);
    setInput1Gain(0, false);
    setInput1Level(0, false);
    setInput1Power(false, false);
    setInput1Limiter(false, false);
    setInput1Filter(false, false);
    setInput1Pad(false, false);
    setInput2(false, false);
    setInput2Gain(0, false);
    setInput2Level(0, false);
    setInput2Power(false, false);
    setInput2Limiter(false, false);
    setInput2Filter(false, false);
    setInput2Pad(false, false);
    setInput3(false, false);
    setInput3Gain(0, false);
    setInput3Level(0, false);
    setInput3Power(false, false);
    setInput3Limiter(false, false);
    setInput3Pad(false, false);
    setInput4(false, false);
    setInput4Gain(0, false);
    setInput4Level(0, false);
    setInput4Power(false, false);
    setInput4Limiter(false, false);
    setInput4Pad(false, false);
    setLineout1Level(16, false);
    setLineout2Level(16, false);
    setDrcState(false, false);
    setDrcLimThreshold(-2, false);
    setDrcThresholdCmp(-3, false);
    setDrcRatioCmp(2.0f, false);
    setDrcAttack(0, false);
}

bool TAudioSettings::readAll()
{
    std::vector<std::string> keys;
    keys.reserve(ParamCount);
    for (const ParamDef& def : kParams)
        keys.push_back(*def.key);
    return readParams(keys);
}

bool TAudioSettings::readParams(const std::vector<std::string>& keys)
{
    return readTargetParams(Rpc::TargetAudio, keys, kTimeoutMs,
                            [this](const ValueMap& values) { return applyValues(values); });
}

bool TAudioSettings::writeParams(const std::vector<std::string>& keys)
{
    return false;
}

bool TAudioSettings::handleInfo(const RpcParams& params)
{
    if (*params.value(Rpc::KeyInfoType) != Rpc::NotifyAudioChangeset)
        return false;
    applyValues(params.values);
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

bool TAudioSettings::setIntParam(const std::string& key, int value)
{
    return setParam(key, toString(value));
}

bool TAudioSettings::applyValues(const ValueMap& values)
{
    bool result = true;
    for (const auto& pair : values) {
        const Parser parser = parserFor(pair.first);
        if (parser)
            result = (this->*parser)(pair.second) && result;
    }
    return result;
}

bool TAudioSettings::storeParam(CtlrParam param, quint32& field, quint32 value, bool send)
{
    if (value == field)
        return true;
    if (send && !setParam(paramKey(param), toHexString(value, 8)))
        return false;
    field = value;
    emit controllerParamChanged(this, param);
    return true;
}

bool TAudioSettings::storeParam(CtlrParam param, int& field, int value, bool send)
{
    if (value == field)
        return true;
    if (send && !setIntParam(paramKey(param), value))
        return false;
    field = value;
    emit controllerParamChanged(this, param);
    return true;
}

bool TAudioSettings::storeParam(CtlrParam param, bool& field, bool value, bool send)
{
    if (value == field)
        return true;
    if (send) {
        const std::string& text = value ? (isPhantomPower(param) ? kPhantom : kOn) : kOff;
        if (!setParam(paramKey(param), text))
            return false;
    }
    field = value;
    emit controllerParamChanged(this, param);
    return true;
}

bool TAudioSettings::storeParam(CtlrParam param, float& field, float value, bool send)
{
    if (value == field)
        return true;
    if (send && !setParam(paramKey(param), toString(value)))
        return false;
    field = value;
    emit controllerParamChanged(this, param);
    return true;
}

// clang-format off
bool TAudioSettings::setInputOptions(quint32 v, bool send) { return storeParam(ParamInputOptions, m_inputOptions, v, send); }
bool TAudioSettings::setLimiterThreshold(int v, bool send) { return storeParam(ParamLimiterThreshold, m_limiterThreshold, v, send); }
bool TAudioSettings::setInput1(bool v, bool send) { return storeParam(ParamInput1, m_input1On, v, send); }
bool TAudioSettings::setInput1Gain(int v, bool send) { return storeParam(ParamInput1Gain, m_input1Gain, v, send); }
bool TAudioSettings::setInput1Level(int v, bool send) { return storeParam(ParamInput1Level, m_input1Level, v, send); }
bool TAudioSettings::setInput1Power(bool v, bool send) { return storeParam(ParamInput1Power, m_input1Power, v, send); }
bool TAudioSettings::setInput1Limiter(bool v, bool send) { return storeParam(ParamInput1Limiter, m_input1Limiter, v, send); }
bool TAudioSettings::setInput1Filter(bool v, bool send) { return storeParam(ParamInput1Filter, m_input1Filter, v, send); }
bool TAudioSettings::setInput1Pad(bool v, bool send) { return storeParam(ParamInput1Pad, m_input1Pad, v, send); }
bool TAudioSettings::setInput2(bool v, bool send) { return storeParam(ParamInput2, m_input2On, v, send); }
bool TAudioSettings::setInput2Gain(int v, bool send) { return storeParam(ParamInput2Gain, m_input2Gain, v, send); }
bool TAudioSettings::setInput2Level(int v, bool send) { return storeParam(ParamInput2Level, m_input2Level, v, send); }
bool TAudioSettings::setInput2Power(bool v, bool send) { return storeParam(ParamInput2Power, m_input2Power, v, send); }
bool TAudioSettings::setInput2Limiter(bool v, bool send) { return storeParam(ParamInput2Limiter, m_input2Limiter, v, send); }
bool TAudioSettings::setInput2Filter(bool v, bool send) { return storeParam(ParamInput2Filter, m_input2Filter, v, send); }
bool TAudioSettings::setInput2Pad(bool v, bool send) { return storeParam(ParamInput2Pad, m_input2Pad, v, send); }
bool TAudioSettings::setInput3(bool v, bool send) { return storeParam(ParamInput3, m_input3On, v, send); }
bool TAudioSettings::setInput3Gain(int v, bool send) { return storeParam(ParamInput3Gain, m_input3Gain, v, send); }
bool TAudioSettings::setInput3Level(int v, bool send) { return storeParam(ParamInput3Level, m_input3Level, v, send); }
bool TAudioSettings::setInput3Power(bool v, bool send) { return storeParam(ParamInput3Power, m_input3Power, v, send); }
bool TAudioSettings::setInput3Limiter(bool v, bool send) { return storeParam(ParamInput3Limiter, m_input3Limiter, v, send); }
bool TAudioSettings::setInput3Pad(bool v, bool send) { return storeParam(ParamInput3Pad, m_input3Pad, v, send); }
bool TAudioSettings::setInput4(bool v, bool send) { return storeParam(ParamInput4, m_input4On, v, send); }
bool TAudioSettings::setInput4Gain(int v, bool send) { return storeParam(ParamInput4Gain, m_input4Gain, v, send); }
bool TAudioSettings::setInput4Level(int v, bool send) { return storeParam(ParamInput4Level, m_input4Level, v, send); }
bool TAudioSettings::setInput4Power(bool v, bool send) { return storeParam(ParamInput4Power, m_input4Power, v, send); }
bool TAudioSettings::setInput4Limiter(bool v, bool send) { return storeParam(ParamInput4Limiter, m_input4Limiter, v, send); }
bool TAudioSettings::setInput4Pad(bool v, bool send) { return storeParam(ParamInput4Pad, m_input4Pad, v, send); }
bool TAudioSettings::setLineout1Level(int v, bool send) { return storeParam(ParamLineout1Level, m_lineout1Level, v, send); }
bool TAudioSettings::setLineout2Level(int v, bool send) { return storeParam(ParamLineout2Level, m_lineout2Level, v, send); }
bool TAudioSettings::setDrcState(bool v, bool send) { return storeParam(ParamDrcState, m_drcState, v, send); }
bool TAudioSettings::setDrcLimThreshold(int v, bool send) { return storeParam(ParamDrcLimThreshold, m_drcLimThreshold, v, send); }
bool TAudioSettings::setDrcThresholdCmp(int v, bool send) { return storeParam(ParamDrcThresholdCmp, m_drcThresholdCmp, v, send); }
bool TAudioSettings::setDrcRatioCmp(float v, bool send) { return storeParam(ParamDrcRatioCmp, m_drcRatioCmp, v, send); }
bool TAudioSettings::setDrcAttack(int v, bool send) { return storeParam(ParamDrcAttack, m_drcAttack, v, send); }

// The option bits are an unsigned word: read unsigned, so that a word with
// bit 31 set is kept as the device sent it instead of saturating to 7FFFFFFF
// (which would set every other bit on the next single-bit toggle).
bool TAudioSettings::parseInputOptions(const std::string& t) { setInputOptions(hexToUInt(t), false); return true; }
bool TAudioSettings::parseLimiterThreshold(const std::string& t) { setLimiterThreshold(intOr(t, -9), false); return true; }
bool TAudioSettings::parseInput1(const std::string& t) { setInput1(t == kOn, false); return true; }
bool TAudioSettings::parseInput1Gain(const std::string& t) { setInput1Gain(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput1Level(const std::string& t) { setInput1Level(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput1Power(const std::string& t) { setInput1Power(t == kPhantom, false); return true; }
bool TAudioSettings::parseInput1Limiter(const std::string& t) { setInput1Limiter(t == kOn, false); return true; }
bool TAudioSettings::parseInput1Filter(const std::string& t) { setInput1Filter(t == kOn, false); return true; }
bool TAudioSettings::parseInput1Pad(const std::string& t) { setInput1Pad(t == kOn, false); return true; }
bool TAudioSettings::parseInput2(const std::string& t) { setInput2(t == kOn, false); return true; }
bool TAudioSettings::parseInput2Gain(const std::string& t) { setInput2Gain(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput2Level(const std::string& t) { setInput2Level(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput2Power(const std::string& t) { setInput2Power(t == kPhantom, false); return true; }
bool TAudioSettings::parseInput2Limiter(const std::string& t) { setInput2Limiter(t == kOn, false); return true; }
bool TAudioSettings::parseInput2Filter(const std::string& t) { setInput2Filter(t == kOn, false); return true; }
bool TAudioSettings::parseInput2Pad(const std::string& t) { setInput2Pad(t == kOn, false); return true; }
bool TAudioSettings::parseInput3(const std::string& t) { setInput3(t == kOn, false); return true; }
bool TAudioSettings::parseInput3Gain(const std::string& t) { setInput3Gain(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput3Level(const std::string& t) { setInput3Level(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput3Power(const std::string& t) { setInput3Power(t == kPhantom, false); return true; }
bool TAudioSettings::parseInput3Limiter(const std::string& t) { setInput3Limiter(t == kOn, false); return true; }
bool TAudioSettings::parseInput3Pad(const std::string& t) { setInput3Pad(t == kOn, false); return true; }
bool TAudioSettings::parseInput4(const std::string& t) { setInput4(t == kOn, false); return true; }
bool TAudioSettings::parseInput4Gain(const std::string& t) { setInput4Gain(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput4Level(const std::string& t) { setInput4Level(intOr(t, 0), false); return true; }
bool TAudioSettings::parseInput4Power(const std::string& t) { setInput4Power(t == kPhantom, false); return true; }
bool TAudioSettings::parseInput4Limiter(const std::string& t) { setInput4Limiter(t == kOn, false); return true; }
bool TAudioSettings::parseInput4Pad(const std::string& t) { setInput4Pad(t == kOn, false); return true; }
bool TAudioSettings::parseLineout1Level(const std::string& t) { setLineout1Level(intOr(t, 16), false); return true; }
bool TAudioSettings::parseLineout2Level(const std::string& t) { setLineout2Level(intOr(t, 16), false); return true; }
bool TAudioSettings::parseDrcState(const std::string& t) { setDrcState(t == kOn, false); return true; }
bool TAudioSettings::parseDrcLimThreshold(const std::string& t) { setDrcLimThreshold(intOr(t, -2), false); return true; }
bool TAudioSettings::parseDrcThresholdCmp(const std::string& t) { setDrcThresholdCmp(intOr(t, -3), false); return true; }
bool TAudioSettings::parseDrcRatioCmp(const std::string& t) { setDrcRatioCmp(t.empty() ? 2.0f : toDouble(t), false); return true; }
bool TAudioSettings::parseDrcAttack(const std::string& t) { setDrcAttack(t == "1" ? 1 : t == "2" ? 2 : 0, false); return true; }
// clang-format on
