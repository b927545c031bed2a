#pragma once

#include "ISelvaneAudioLevels.h"
#include "QSelvaneKnobDisplay.h"
#include "QSelvaneMixerBasePage.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <map>

class QLabel;
class QSelvaneAudioKnob;
class QSelvaneButton;
class QSelvaneSwitch;
class TComController;

// Pages 10, 11 and 12 of the device window: the full mix of one headphone
// pair (outputs 6/7 "1", 8/9 "2 / B" or 10/11 "A"), a gain-and-pan knob per
// source of monitorStrips with its live level. The pages apply while the
// headphone mixer option is on; "Radio" turns it off and returns to the
// selection mode of page 9.
//
// Every operator action reaches the device as one "matrix_hp" word of the
// pair: the page changes the nodes of a strip inside one headphone-mix batch
// of the routing matrix model.
class QSelvaneMixerMonitoring2Page : public QSelvaneMixerBasePage, public ISelvaneAudioLevels
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerMonitoring2Page)

public:
    // The knob's lowest position switches the source off.
    static constexpr int MinimumGain = -31;
    static constexpr int MaximumGain = 16;
    static constexpr float OffGain = -160.0f;

    // firstOutput: the even output of the pair, 6, 8 or 10.
    explicit QSelvaneMixerMonitoring2Page(int firstOutput, QWidget* parent = nullptr);
    ~QSelvaneMixerMonitoring2Page() override;

    void setAudioLevels(const int* levels, int count, bool force) override;
    // Back to the state before the device reported its equipment.
    void resetView();

    int pairOutput() const { return firstOutput; }
    // For tests and the gallery: the knob of a strip by its left or only
    // input; null when there is none.
    QSelvaneAudioKnob* knob(int input) const;
    QSelvaneButton* radioSwitch() const
    {
        ensureContents();
        return radioButton;
    }

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void matrixControllerStateChanged(TComController* sender);
    void matrixOptionsChanged(const TMatrixSettings::MatrixOpts& old);
    void matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou);
    void knobGainChanged(int value);
    void knobPanningChanged(QSelvane::PanCtrl value);
    void switch1Clicked();
    void switch2Clicked();
    void mixerRadioClicked();
    void headphone1Clicked();
    void headphone2Clicked();
    void headphone3Clicked();

private:
    void buildContents() override;
    void setupUi();
    void buildKnobs();
    void buildHeadphones();
    void buildNavigation();
    // Refreshes the knob of input (left or right input of its strip).
    void updateKnob(int input);
    // The state a knob has before the device reports its equipment.
    static int buildState(const QSelvaneAudioKnob* knob);
    // The switch makes the other knobs read-only while it is on.
    void switchClicked(QSelvaneSwitch* clicked, QSelvaneSwitch* other);

    const int firstOutput;
    QSelvaneSwitch* switch1 = nullptr;
    QSelvaneSwitch* switch2 = nullptr;
    QLabel* aes67Label = nullptr;
    QSelvaneButton* aes67Button = nullptr;
    QSelvaneButton* radioButton = nullptr;
    std::map<int, QSelvaneAudioKnob*> knobs;      // by input
    std::map<int, QSelvaneAudioKnob*> rightKnobs; // stereo knobs by input + 1
    std::map<int, QSelvaneAudioKnob*> levelKnobs; // by level index
    // Shows a gain the knob has no position for (above its maximum, or -31
    // dB, which is not off) without moving the device's value.
    std::map<const QSelvaneAudioKnob*, QSelvaneKnobDisplay> displays;
};
