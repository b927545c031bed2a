#pragma once

#include "QSelvaneMixerBasePage.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <array>
#include <map>

class QLabel;
class QSelvaneAudioPadlock;
class QSelvaneButton;
class QSelvaneMatrixKnob;
class QSelvaneMatrixNode;
class TComController;

// Page 9 of the device window: the selection mode of the three headphone
// pairs ("1", "2 / B", "A"). Each side of a pair listens to any of the six
// stream and voice sources, and a balance knob per pair fades between the
// selected receive and send sources; two padlocks lock the balance of the
// pairs "2 / B" and "A". The "Radio" switch turns the headphone mixer on and
// leads to the headphone pages.
class QSelvaneMixerMonitoring1Page : public QSelvaneMixerBasePage
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerMonitoring1Page)

public:
    static constexpr int SourceColumns = 6;
    static constexpr int OutputRows = 6; // outputs 6..11

    explicit QSelvaneMixerMonitoring1Page(QWidget* parent = nullptr);
    ~QSelvaneMixerMonitoring1Page() override;

    // Back to the state before the device reported its equipment.
    void resetView();

    // For tests and the gallery: null when there is none.
    QSelvaneMatrixNode* node(int input, int output) const;
    QSelvaneMatrixKnob* balanceKnob(int output) const;
    QSelvaneAudioPadlock* padlock(int output) const;
    QSelvaneButton* radioSwitch() const
    {
        ensureContents();
        return radioButton;
    }

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void audioControllerStateChanged(TComController* sender);
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void matrixControllerStateChanged(TComController* sender);
    void matrixOptionsChanged(const TMatrixSettings::MatrixOpts& old);
    void matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou);
    void matrixBalanceChanged(QSelvane::Outputs ou);
    void nodeClicked(bool checked);
    void padlockClicked(bool checked);
    void knobValueChanged(int value);
    void mixerRadioClicked();

private:
    void buildContents() override;
    void setupUi();
    void buildCaptions();
    void buildMatrix(QWidget* frame);
    void buildBalance(QWidget* frame);
    // The knob follows its padlock: turnable only while unlocked.
    void applyLock(QSelvaneAudioPadlock* lock);
    void loadPadlocks();
    void loadBalance(int output);

    QLabel* aes67Label = nullptr;
    QSelvaneButton* aes67Button = nullptr;
    QSelvaneButton* radioButton = nullptr;
    std::array<std::map<int, QSelvaneMatrixNode*>, OutputRows> rowNodes;
    std::map<int, QSelvaneMatrixKnob*> balanceKnobs; // by the even output 6, 8, 10
    std::map<int, QSelvaneAudioPadlock*> padlocks;   // by output 8, 10
};
