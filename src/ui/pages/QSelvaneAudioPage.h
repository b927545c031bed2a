#pragma once

#include "ISelvaneAudioLevels.h"
#include "QSelvane.h"
#include "QSelvaneKnobDisplay.h"
#include "QSelvanePageWidget.h"
#include "TAudioSettings.h"
#include "TComDevice.h"

#include <map>

class QSelvaneAudioKnob;
class QSelvaneAudioPadlock;
class QSelvaneButton;
class TComController;

// Page 5 of the device window: a gain knob with level bars for every strip of
// audioStrips (the analog inputs and line outputs of the audio settings, the
// digital input gains and the master gains of the routing matrix), padlocks
// on the four analog inputs and the button to the "Hardware" input settings.
//
// The page keeps no device values: each knob shows what the model holds and
// each turn goes to the model, which sends it. Filling the knobs from the
// model never sends anything back, and a write the device refuses puts the
// control back on the device's value.
//
// The device window builds it once, connects pageActivated to its page
// switch, calls resetView after every login and hands it the audio levels
// (ISelvaneAudioLevels) while it is the current page.
class QSelvaneAudioPage : public QSelvanePageWidget, public ISelvaneAudioLevels
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAudioPage)

public:
    explicit QSelvaneAudioPage(QWidget* parent = nullptr);
    ~QSelvaneAudioPage() override;

    void setAudioLevels(const int* levels, int count, bool force) override;
    // Back to the state before the device reported its equipment: optional
    // strips grey, the analog knobs locked.
    void resetView();

signals:
    void pageActivated(QSelvane::Page page);

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void audioControllerStateChanged(TComController* sender);
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void matrixControllerStateChanged(TComController* sender);
    void matrixInputGainChanged(QSelvane::Inputs in);
    void matrixOutputGainChanged(QSelvane::Outputs ou);
    void knobGainChanged(int value);
    void padlockClicked(bool checked);
    void settingsButtonClicked();
    void homeButtonClicked();

private:
    // While the page fills its knobs, their valueChanged is the page's own
    // doing, not a change to send.
    class Filling
    {
    public:
        explicit Filling(int& depth) : m_depth(depth) { ++m_depth; }
        ~Filling() { --m_depth; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        int& m_depth;
    };

    void buildContents() override;
    void setupUi();
    void buildPadlocksAndSettings(const QFont& textFont);
    void buildKnobs(const QPalette& masterPalette);
    // The value list of an analog knob in gain or level mode.
    static void setModeValues(QSelvaneAudioKnob* knob, bool level);
    void configureAnalogKnob(int input);
    void updateAnalogKnob(int input, bool level);
    void applyPadlock(QSelvaneAudioPadlock* padlock, bool locked);
    void loadPadlocks();
    void loadLineOutput(int output);
    void showValue(QSelvaneAudioKnob* knob, int value);
    void analogKnobTurned(QSelvaneAudioKnob* knob, int input, int value);
    void lineKnobTurned(int output, int value);
    QSelvaneKnobDisplay& display(QSelvaneAudioKnob* knob);

    QSelvaneButton* homeButton = nullptr;
    std::map<int, QSelvaneAudioKnob*> inputKnobs;  // by input 0..14
    std::map<int, QSelvaneAudioKnob*> outputKnobs; // by output 0, 2, 4, 12, 13
    std::map<int, QSelvaneAudioKnob*> levelKnobs;  // every knob, by level index
    std::map<int, QSelvaneAudioPadlock*> padlocks; // by input 0..3

    std::map<const QSelvaneAudioKnob*, QSelvaneKnobDisplay> m_displays;
    int m_filling = 0;
};
