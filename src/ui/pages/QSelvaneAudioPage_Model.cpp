// The audio page and the model: loading the knobs and padlocks from the audio
// settings and the routing matrix, and sending what the operator turns.

#include "QSelvaneAudioPage.h"

#include "MatrixWords.h"
#include "QSelvaneAudioKnob.h"
#include "QSelvaneAudioPadlock.h"
#include "QSelvaneBars.h"
#include "QSelvaneKnob.h"
#include "TMatrixSettings.h"

namespace {

// The analog inputs 0..3 are the audio settings' inputs 1..4.
struct AnalogInputDef
{
    // Pointers to members, so one table row drives any of the four inputs through calls such as
    // (audio->*def.gain)().
    int (TAudioSettings::*gain)() const;
    int (TAudioSettings::*level)() const;
    bool (TAudioSettings::*pad)() const;
    bool (TAudioSettings::*setGain)(int, bool);
    bool (TAudioSettings::*setLevel)(int, bool);
    // Matched in audioControllerParamChanged to tell which input changed, and whether its gain,
    // level or pad changed.
    TAudioSettings::CtlrParam gainParam;
    TAudioSettings::CtlrParam levelParam;
    TAudioSettings::CtlrParam padParam;
};

const AnalogInputDef kAnalogInputs[] = {
    {&TAudioSettings::input1Gain, &TAudioSettings::input1Level, &TAudioSettings::input1Pad,
     &TAudioSettings::setInput1Gain, &TAudioSettings::setInput1Level,
     TAudioSettings::ParamInput1Gain, TAudioSettings::ParamInput1Level,
     TAudioSettings::ParamInput1Pad},
    {&TAudioSettings::input2Gain, &TAudioSettings::input2Level, &TAudioSettings::input2Pad,
     &TAudioSettings::setInput2Gain, &TAudioSettings::setInput2Level,
     TAudioSettings::ParamInput2Gain, TAudioSettings::ParamInput2Level,
     TAudioSettings::ParamInput2Pad},
    {&TAudioSettings::input3Gain, &TAudioSettings::input3Level, &TAudioSettings::input3Pad,
     &TAudioSettings::setInput3Gain, &TAudioSettings::setInput3Level,
     TAudioSettings::ParamInput3Gain, TAudioSettings::ParamInput3Level,
     TAudioSettings::ParamInput3Pad},
    {&TAudioSettings::input4Gain, &TAudioSettings::input4Level, &TAudioSettings::input4Pad,
     &TAudioSettings::setInput4Gain, &TAudioSettings::setInput4Level,
     TAudioSettings::ParamInput4Gain, TAudioSettings::ParamInput4Level,
     TAudioSettings::ParamInput4Pad},
};
constexpr int AnalogInputCount = 4;

// Gain mode (pad off): the knob's lowest ten positions stand for the
// attenuations -4 .. -40 in steps of 4; 0 .. 42 are the gain itself.
// Level mode (pad on): -27 .. -36 stand for -30 .. -66; -26 .. 16 are the level.
struct ModeDef
{
    int minimum;
    int maximum;
    int firstListed; // the list runs down from here, one position per step
    int firstText;
    // Added to a listed level to give the matrix attenuation in dB.
    int matrixOffset;
};
// Gain mode: positions -1..-10 read -4..-40; a listed gain of -8 goes to the matrix as -8 + 0 = -8
// dB.
constexpr ModeDef GainMode{-10, 42, -1, -4, 0};
// Level mode: positions -27..-36 read -30..-66; a listed level of -42 goes to the matrix as -42 +
// 26 = -16 dB, so both modes send -4..-40.
constexpr ModeDef LevelMode{-36, 16, -27, -30, 26};
constexpr int ListedSteps = 10;
constexpr int ListedStep = 4;

const ModeDef& modeOf(bool level)
{
    return level ? LevelMode : GainMode;
}

bool isAnalogInput(int input)
{
    return input >= 0 && input < AnalogInputCount;
}

// On this page: AES3 L and R, AES67 TB1..TB8 and USB, whose right channel is not a key but is
// written together with the left.
bool isDigitalInput(int input)
{
    return input >= QSelvane::InputAes3L && input <= QSelvane::InputUsbL;
}

// The range also spans the right outputs of the streams, but only their left outputs are keys in
// outputKnobs.
bool isMasterGainOutput(int output)
{
    return output >= QSelvane::OutputStream1L && output <= QSelvane::OutputVoice;
}

int knobGain(float dB)
{
    return MatrixWords::truncGain(dB);
}

} // namespace

// Gives the knob's ten lowest positions their attenuation texts: for i = 0..9, position
// firstListed - i reads firstText - 4i.
void QSelvaneAudioPage::setModeValues(QSelvaneAudioKnob* knob, bool level)
{
    const ModeDef& mode = modeOf(level);
    for (int i = 0; i < ListedSteps; ++i)
        knob->addValue(mode.firstListed - i, QString::number(mode.firstText - ListedStep * i));
}

// try_emplace builds a QSelvaneKnobDisplay over knob->knob on the first call for a knob and
// returns that same one afterwards; entries stay for the page's life.
QSelvaneKnobDisplay& QSelvaneAudioPage::display(QSelvaneAudioKnob* knob)
{
    return m_displays.try_emplace(knob, knob->knob).first->second;
}

// Filling keeps the knob's own value change from being taken for an operator turn.
void QSelvaneAudioPage::showValue(QSelvaneAudioKnob* knob, int value)
{
    Filling filling(m_filling);
    display(knob).show(value);
}

// Rebuilds an analog knob for the current pad state: pad on gives level mode, pad off gives gain
// mode. Filling covers the whole rebuild, so no value change during clearing, ranging and loading
// is sent.
void QSelvaneAudioPage::configureAnalogKnob(int input)
{
    const auto it = inputKnobs.find(input);
    if (it == inputKnobs.end() || !isAnalogInput(input))
        return;
    QSelvaneAudioKnob* knob = it->second;
    const bool level = (TAudioSettings::instance()->*kAnalogInputs[input].pad)();
    const ModeDef& mode = modeOf(level);
    Filling filling(m_filling);
    display(knob).restore();
    knob->clearValues();
    knob->setMinimum(mode.minimum, QString());
    knob->setMaximum(mode.maximum, QString());
    setModeValues(knob, level);
    updateAnalogKnob(input, level);
}

void QSelvaneAudioPage::updateAnalogKnob(int input, bool level)
{
    const auto it = inputKnobs.find(input);
    if (it == inputKnobs.end() || !isAnalogInput(input))
        return;
    const TAudioSettings* audio = TAudioSettings::instance();
    const AnalogInputDef& def = kAnalogInputs[input];
    // A gain report while the pad is on, or a level report while it is off, is not what the knob
    // shows, so nothing changes.
    if (level != (audio->*def.pad)())
        return;
    QSelvaneAudioKnob* knob = it->second;
    const int value = level ? (audio->*def.level)() : (audio->*def.gain)();
    // The matrix carries the attenuations the analog stage cannot make.
    display(knob).restore();
    // A value counts as listed when its text is one of the mode's ten labels; an unlisted value
    // leaves the matrix at 0 dB.
    const bool listed = knob->indexOfText(QString::number(value)) >= 0;
    const float attenuation = listed ? float(value + modeOf(level).matrixOffset) : 0.0f;
    showValue(knob, value);
    // For the analog inputs the matrix input gain is set only here, so it follows each load and
    // each refused write.
    TMatrixSettings::instance()->setInputGain(static_cast<QSelvane::Inputs>(input), attenuation);
}

void QSelvaneAudioPage::loadPadlocks()
{
    // One bit per input index, and each padlock reads its own bit. With options 0x5, inputs 0 and
    // 2 are unlocked and inputs 1 and 3 are locked.
    const quint32 options = TAudioSettings::instance()->inputOptions();
    for (const auto& [input, padlock] : padlocks) {
        // A clear bit locks the input.
        const bool locked = (options & (1u << padlock->index)) == 0;
        padlock->setChecked(locked);
        applyPadlock(padlock, locked);
    }
}

void QSelvaneAudioPage::loadLineOutput(int output)
{
    const auto it = outputKnobs.find(output);
    if (it == outputKnobs.end())
        return;
    const TAudioSettings* audio = TAudioSettings::instance();
    const int level =
        output == QSelvane::OutputLine1 ? audio->lineout1Level() : audio->lineout2Level();
    QSelvaneAudioKnob* knob = it->second;
    showValue(knob, level);
    // The top of the knob's range is 0 dB.
    TMatrixSettings::instance()->setOutputGain(static_cast<QSelvane::Outputs>(output),
                                               float(level - knob->knob->maximum()));
}

// Runs only when the sender reports StateReady; a null sender or any other state is ignored. A
// ready controller may carry a new pad state, so every analog knob is rebuilt rather than just
// reloaded.
void QSelvaneAudioPage::audioControllerStateChanged(TComController* sender)
{
    ensureContents();
    if (!sender || sender->state() != TComController::StateReady)
        return;
    for (int input = 0; input < AnalogInputCount; ++input)
        configureAnalogKnob(input);
    loadPadlocks();
    loadLineOutput(QSelvane::OutputLine1);
    loadLineOutput(QSelvane::OutputLine2);
}

void QSelvaneAudioPage::audioControllerParamChanged(TComController*,
                                                    TAudioSettings::CtlrParam parameter)
{
    ensureContents();
    // Options and the two line levels each have one handler and return; any other parameter is
    // matched against the four inputs' gain, level and pad, and an unmatched one changes nothing.
    switch (parameter) {
    case TAudioSettings::ParamInputOptions:
        loadPadlocks();
        return;
    case TAudioSettings::ParamLineout1Level:
        loadLineOutput(QSelvane::OutputLine1);
        return;
    case TAudioSettings::ParamLineout2Level:
        loadLineOutput(QSelvane::OutputLine2);
        return;
    default:
        break;
    }
    for (int input = 0; input < AnalogInputCount; ++input) {
        const AnalogInputDef& def = kAnalogInputs[input];
        if (parameter == def.gainParam)
            updateAnalogKnob(input, false);
        else if (parameter == def.levelParam)
            updateAnalogKnob(input, true);
        else if (parameter == def.padParam)
            configureAnalogKnob(input);
    }
}

// Loads only the digital input and master gains; the analog and line knobs come from the audio
// settings. A stereo knob shows its left channel's gain.
void QSelvaneAudioPage::matrixControllerStateChanged(TComController* sender)
{
    ensureContents();
    if (!sender || sender->state() != TComController::StateReady)
        return;
    const TMatrixSettings* matrix = TMatrixSettings::instance();
    for (const auto& [input, knob] : inputKnobs)
        if (isDigitalInput(input))
            showValue(knob, knobGain(matrix->inputGains()[input]));
    for (const auto& [output, knob] : outputKnobs)
        if (isMasterGainOutput(output))
            showValue(knob, knobGain(matrix->outputGains()[output]));
}

// Reacts only to inputs that are digital and have a knob, so an analog input's attenuation set by
// updateAnalogKnob does not move its knob.
void QSelvaneAudioPage::matrixInputGainChanged(QSelvane::Inputs in)
{
    ensureContents();
    const auto it = inputKnobs.find(in);
    if (it != inputKnobs.end() && isDigitalInput(in))
        showValue(it->second, knobGain(TMatrixSettings::instance()->inputGains()[in]));
}

// The right stream outputs have no key, so a change to output 1 or 3 reaches no knob.
void QSelvaneAudioPage::matrixOutputGainChanged(QSelvane::Outputs ou)
{
    ensureContents();
    const auto it = outputKnobs.find(ou);
    if (it != outputKnobs.end() && isMasterGainOutput(ou))
        showValue(it->second, knobGain(TMatrixSettings::instance()->outputGains()[ou]));
}

// Drops changes while m_filling is above zero, which marks the page's own loading. The else-if
// order matters: an output knob has input -1, which fails both input tests before the output tests
// are reached.
void QSelvaneAudioPage::knobGainChanged(int value)
{
    if (m_filling > 0)
        return;
    auto* knob = qobject_cast<QSelvaneAudioKnob*>(sender());
    if (!knob)
        return;
    // The operator has moved off whatever device value the knob stood in for.
    display(knob).restore();
    const int input = knob->tag1;
    const int output = knob->tag2;
    TMatrixSettings* matrix = TMatrixSettings::instance();
    if (isAnalogInput(input)) {
        analogKnobTurned(knob, input, value);
    } else if (isDigitalInput(input)) {
        matrix->setInputGain(static_cast<QSelvane::Inputs>(input), float(value));
        // USB is the only stereo digital knob; its right input, 15, gets the same gain.
        if (knob->bars->stereo())
            matrix->setInputGain(static_cast<QSelvane::Inputs>(input + 1), float(value));
    } else if (output == QSelvane::OutputLine1 || output == QSelvane::OutputLine2) {
        lineKnobTurned(output, value);
    } else if (output == QSelvane::OutputStream1L || output == QSelvane::OutputStream2L) {
        // The stream masters are stereo: output 0 also sets 1, and output 2 also sets 3.
        matrix->setOutputGain(static_cast<QSelvane::Outputs>(output), float(value));
        matrix->setOutputGain(static_cast<QSelvane::Outputs>(output + 1), float(value));
    } else if (output == QSelvane::OutputVoice) {
        matrix->setOutputGain(QSelvane::OutputVoice, float(value));
    }
}

void QSelvaneAudioPage::analogKnobTurned(QSelvaneAudioKnob* knob, int input, int value)
{
    TAudioSettings* audio = TAudioSettings::instance();
    const AnalogInputDef& def = kAnalogInputs[input];
    const bool level = (audio->*def.pad)();
    // The knob position goes through QSelvaneKnobDisplay::deviceValue before the write, and the
    // pad flag read now picks the setter.
    const int deviceValue = QSelvaneKnobDisplay::deviceValue(*knob->knob, value);
    const bool applied = level ? (audio->*def.setLevel)(deviceValue, true)
                               : (audio->*def.setGain)(deviceValue, true);
    // Refused: the device keeps its value, and so does the knob.
    if (!applied)
        updateAnalogKnob(input, level);
}

// The knob position is written as the line level unchanged; a refusal reloads the knob and the
// matrix output gain from the model.
void QSelvaneAudioPage::lineKnobTurned(int output, int value)
{
    TAudioSettings* audio = TAudioSettings::instance();
    const bool applied = output == QSelvane::OutputLine1 ? audio->setLineout1Level(value, true)
                                                         : audio->setLineout2Level(value, true);
    if (!applied)
        loadLineOutput(output);
}

void QSelvaneAudioPage::padlockClicked(bool checked)
{
    auto* padlock = qobject_cast<QSelvaneAudioPadlock*>(sender());
    // The bound keeps 1u << index below 32, where the shift is defined.
    if (!padlock || padlock->index < 0 || padlock->index > 31)
        return;
    applyPadlock(padlock, checked);
    TAudioSettings* audio = TAudioSettings::instance();
    const quint32 bit = 1u << padlock->index;
    const quint32 options = audio->inputOptions();
    // A clear bit locks the input; every other bit belongs to other pages and
    // goes back as it is.
    const bool bitSaysLocked = (options & bit) == 0;
    if (bitSaysLocked == checked)
        return;
    // Example: index 1, options 0x0 (all locked), unchecked: next is 0x2.
    const quint32 next = checked ? (options & ~bit) : (options | bit);
    if (!audio->setInputOptions(next, true)) {
        // Refused: the padlock goes back to what the device holds.
        padlock->setChecked(bitSaysLocked);
        applyPadlock(padlock, bitSaysLocked);
    }
}
