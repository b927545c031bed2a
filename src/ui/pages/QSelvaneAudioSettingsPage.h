#pragma once

#include "QSelvaneKnobDisplay.h"
#include "QSelvanePopup.h"
#include "TAudioSettings.h"

#include <array>

class QLabel;
class QSelvaneButton;
class QSelvaneKnob;
class QSelvaneSwitch;
class TComController;

// The "Hardware" popup of the audio page: on/off switches for the four analog
// inputs (phantom power, limiter, 80 Hz filter, mic/line pad, input on) and
// the limiter threshold knob. Each click is one request to the device
// through the audio settings; the popup shows what the settings hold and
// follows their changes while it is open. A request the device refuses puts
// the control back on the device's value; filling the controls sends nothing.
class QSelvaneAudioSettingsPage : public QSelvanePopup
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAudioSettingsPage)

public:
    static constexpr int RowCount = 4;    // MIC 1, MIC 2, MIC A, MIC B
    static constexpr int ColumnCount = 5; // Phantom, Limiter, 80 Hz filter, Mic/Line, On

    explicit QSelvaneAudioSettingsPage(QWidget* parent = nullptr);
    ~QSelvaneAudioSettingsPage() override;

private slots:
    void audioControllerStateChanged(TComController* sender);
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void switchClicked(bool checked);
    void thresholdChanged(int value);
    void backButtonClicked();

private:
    void setupUi();
    void updateFromSettings();
    void loadSwitch(int row, int column);
    void loadThreshold();

    QSelvaneButton* backButton = nullptr;
    QLabel* micALabel = nullptr;
    QLabel* micBLabel = nullptr;
    QSelvaneKnob* thresholdKnob = nullptr;
    std::array<std::array<QSelvaneSwitch*, ColumnCount>, RowCount> switches{};

    QSelvaneKnobDisplay m_thresholdDisplay;
    // Set while the popup fills its controls from the settings.
    bool m_filling = false;
};
