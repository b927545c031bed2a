#pragma once

#include "ParamTable.h"
#include "TComController.h"

#include <QtGlobal>

#include <map>
#include <string>
#include <vector>

class RpcParams;
namespace zel {
class CCom;
}

// The device's analog front end and dynamics processing (target "audio"):
// 35 parameters, cached here, read from the device, written one at a time
// by the pages, and followed through the device's "audio_changeset"
// notifications. Every change of a cached value is announced with
// controllerParamChanged, naming the parameter.
//
// The model gives no meaning to the values: they are the device's own units
// and pass through unchanged. The one exception is the limiter threshold,
// which sizes the compressor's list of choices and so is bounded.
class TAudioSettings : public TComController
{
    Q_OBJECT
    Q_DISABLE_COPY(TAudioSettings)

public:
    // One per parameter, in key order of the device's table.
    enum CtlrParam {
        ParamInputOptions = 0,
        ParamLimiterThreshold,
        ParamInput1,
        ParamInput1Gain,
        ParamInput1Level,
        ParamInput1Power,
        ParamInput1Limiter,
        ParamInput1Filter,
        ParamInput1Pad,
        ParamInput2,
        ParamInput2Gain,
        ParamInput2Level,
        ParamInput2Power,
        ParamInput2Limiter,
        ParamInput2Filter,
        ParamInput2Pad,
        ParamInput3,
        ParamInput3Gain,
        ParamInput3Level,
        ParamInput3Power,
        ParamInput3Limiter,
        ParamInput3Pad,
        ParamInput4,
        ParamInput4Gain,
        ParamInput4Level,
        ParamInput4Power,
        ParamInput4Limiter,
        ParamInput4Pad,
        ParamLineout1Level,
        ParamLineout2Level,
        ParamDrcState,
        ParamDrcLimThreshold,
        ParamDrcThresholdCmp,
        ParamDrcRatioCmp,
        ParamDrcAttack,
        ParamCount
    };
    Q_ENUM(CtlrParam)

    using ValueMap = std::map<std::string, std::string>;

    // The highest limiter threshold taken from the device, in dBFS: no level
    // lies above full scale. The compressor's choices run up to the limiter,
    // so a higher one is malformed: skipped, with one log line.
    static constexpr int MaxDrcLimThreshold = 0;

    explicit TAudioSettings(zel::CCom* com);
    ~TAudioSettings() override;

    static TAudioSettings* instance();

    // The key of a parameter; the empty text for anything else.
    static const std::string& paramKey(int param);

    bool start(bool readNow);
    void reset() override;
    bool readAll() override;
    bool readParams(const std::vector<std::string>& keys) override;
    // The pages send single changes through the setters; nothing is written
    // in bulk.
    bool writeParams(const std::vector<std::string>& keys) override;
    bool handleInfo(const RpcParams& params) override;

    int getParams(const std::vector<std::string>& keys, ValueMap& values, ValueMap& refused);
    bool setParam(const std::string& key, const std::string& text);
    bool setIntParam(const std::string& key, int value);
    // Hands every known key to its parser, in key order; others are skipped.
    bool applyValues(const ValueMap& values);

    // Cached values.
    quint32 inputOptions() const { return m_inputOptions; }
    int limiterThreshold() const { return m_limiterThreshold; }
    bool input1On() const { return m_input1On; }
    int input1Gain() const { return m_input1Gain; }
    int input1Level() const { return m_input1Level; }
    bool input1Power() const { return m_input1Power; }
    bool input1Limiter() const { return m_input1Limiter; }
    bool input1Filter() const { return m_input1Filter; }
    bool input1Pad() const { return m_input1Pad; }
    bool input2On() const { return m_input2On; }
    int input2Gain() const { return m_input2Gain; }
    int input2Level() const { return m_input2Level; }
    bool input2Power() const { return m_input2Power; }
    bool input2Limiter() const { return m_input2Limiter; }
    bool input2Filter() const { return m_input2Filter; }
    bool input2Pad() const { return m_input2Pad; }
    bool input3On() const { return m_input3On; }
    int input3Gain() const { return m_input3Gain; }
    int input3Level() const { return m_input3Level; }
    bool input3Power() const { return m_input3Power; }
    bool input3Limiter() const { return m_input3Limiter; }
    bool input3Pad() const { return m_input3Pad; }
    bool input4On() const { return m_input4On; }
    int input4Gain() const { return m_input4Gain; }
    int input4Level() const { return m_input4Level; }
    bool input4Power() const { return m_input4Power; }
    bool input4Limiter() const { return m_input4Limiter; }
    bool input4Pad() const { return m_input4Pad; }
    int lineout1Level() const { return m_lineout1Level; }
    int lineout2Level() const { return m_lineout2Level; }
    bool drcState() const { return m_drcState; }
    int drcLimThreshold() const { return m_drcLimThreshold; }
    int drcThresholdCmp() const { return m_drcThresholdCmp; }
    float drcRatioCmp() const { return m_drcRatioCmp; }
    int drcAttack() const { return m_drcAttack; }

    // Setters: a value equal to the cached one does nothing (and sends
    // nothing). With send, the value goes to the device first and is kept
    // only when the device applied it.
    bool setInputOptions(quint32 value, bool send);
    bool setLimiterThreshold(int value, bool send);
    bool setInput1(bool value, bool send);
    bool setInput1Gain(int value, bool send);
    bool setInput1Level(int value, bool send);
    bool setInput1Power(bool value, bool send);
    bool setInput1Limiter(bool value, bool send);
    bool setInput1Filter(bool value, bool send);
    bool setInput1Pad(bool value, bool send);
    bool setInput2(bool value, bool send);
    bool setInput2Gain(int value, bool send);
    bool setInput2Level(int value, bool send);
    bool setInput2Power(bool value, bool send);
    bool setInput2Limiter(bool value, bool send);
    bool setInput2Filter(bool value, bool send);
    bool setInput2Pad(bool value, bool send);
    bool setInput3(bool value, bool send);
    bool setInput3Gain(int value, bool send);
    bool setInput3Level(int value, bool send);
    bool setInput3Power(bool value, bool send);
    bool setInput3Limiter(bool value, bool send);
    bool setInput3Pad(bool value, bool send);
    bool setInput4(bool value, bool send);
    bool setInput4Gain(int value, bool send);
    bool setInput4Level(int value, bool send);
    bool setInput4Power(bool value, bool send);
    bool setInput4Limiter(bool value, bool send);
    bool setInput4Pad(bool value, bool send);
    bool setLineout1Level(int value, bool send);
    bool setLineout2Level(int value, bool send);
    bool setDrcState(bool value, bool send);
    bool setDrcLimThreshold(int value, bool send);
    bool setDrcThresholdCmp(int value, bool send);
    bool setDrcRatioCmp(float value, bool send);
    bool setDrcAttack(int value, bool send);

    // Parsers: take the device's text of one parameter into the cache
    // (without sending). Always true.
    bool parseInputOptions(const std::string& text);
    bool parseLimiterThreshold(const std::string& text);
    bool parseInput1(const std::string& text);
    bool parseInput1Gain(const std::string& text);
    bool parseInput1Level(const std::string& text);
    bool parseInput1Power(const std::string& text);
    bool parseInput1Limiter(const std::string& text);
    bool parseInput1Filter(const std::string& text);
    bool parseInput1Pad(const std::string& text);
    bool parseInput2(const std::string& text);
    bool parseInput2Gain(const std::string& text);
    bool parseInput2Level(const std::string& text);
    bool parseInput2Power(const std::string& text);
    bool parseInput2Limiter(const std::string& text);
    bool parseInput2Filter(const std::string& text);
    bool parseInput2Pad(const std::string& text);
    bool parseInput3(const std::string& text);
    bool parseInput3Gain(const std::string& text);
    bool parseInput3Level(const std::string& text);
    bool parseInput3Power(const std::string& text);
    bool parseInput3Limiter(const std::string& text);
    bool parseInput3Pad(const std::string& text);
    bool parseInput4(const std::string& text);
    bool parseInput4Gain(const std::string& text);
    bool parseInput4Level(const std::string& text);
    bool parseInput4Power(const std::string& text);
    bool parseInput4Limiter(const std::string& text);
    bool parseInput4Pad(const std::string& text);
    bool parseLineout1Level(const std::string& text);
    bool parseLineout2Level(const std::string& text);
    bool parseDrcState(const std::string& text);
    bool parseDrcLimThreshold(const std::string& text);
    bool parseDrcThresholdCmp(const std::string& text);
    bool parseDrcRatioCmp(const std::string& text);
    bool parseDrcAttack(const std::string& text);

signals:
    void controllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);

private:
    friend class ParamTable<TAudioSettings>;
    static const ParamTable<TAudioSettings>& params();
    bool sendParam(const std::string& key, const std::string& wire);
    void announceParam(int param);
    void setDefaults();
    bool readDrcLimThreshold(const std::string& text);

    quint32 m_inputOptions = 0;
    int m_limiterThreshold = -9;
    bool m_input1On = false;
    int m_input1Gain = 0;
    int m_input1Level = 0;
    bool m_input1Power = false;
    bool m_input1Limiter = false;
    bool m_input1Filter = false;
    bool m_input1Pad = false;
    bool m_input2On = false;
    int m_input2Gain = 0;
    int m_input2Level = 0;
    bool m_input2Power = false;
    bool m_input2Limiter = false;
    bool m_input2Filter = false;
    bool m_input2Pad = false;
    bool m_input3On = false;
    int m_input3Gain = 0;
    int m_input3Level = 0;
    bool m_input3Power = false;
    bool m_input3Limiter = false;
    bool m_input3Pad = false;
    bool m_input4On = false;
    int m_input4Gain = 0;
    int m_input4Level = 0;
    bool m_input4Power = false;
    bool m_input4Limiter = false;
    bool m_input4Pad = false;
    int m_lineout1Level = 16;
    int m_lineout2Level = 16;
    bool m_drcState = false;
    int m_drcLimThreshold = -2;
    int m_drcThresholdCmp = -3;
    float m_drcRatioCmp = 2.0f;
    int m_drcAttack = 0;
};
