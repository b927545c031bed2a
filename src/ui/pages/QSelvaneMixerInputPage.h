#pragma once

#include "ISelvaneAudioLevels.h"
#include "QSelvaneMixerBasePage.h"
#include "TComDevice.h"

#include <array>
#include <map>

class QLabel;
class QSelvaneBars;
class QSelvaneButton;
class QSelvaneMatrixLabel;
class QSelvaneMatrixNode;
class QSelvaneMatrixScrollArea;
class TComController;

// Page 6 of the device window ("STREAMS"): the routing grid that sends the
// device's sources (the columns of inputColumns) to the stream 1 and 2 sends
// and the voice-call send, and the send levels of the three buses.
//
// The grid mirrors the routing matrix model: a click asks the model to set
// the node, and the node shows what the model then reports.
class QSelvaneMixerInputPage : public QSelvaneMixerBasePage, public ISelvaneAudioLevels
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerInputPage)

public:
    static constexpr int OutputRows = 5; // outputs 0..4

    explicit QSelvaneMixerInputPage(QWidget* parent = nullptr);
    ~QSelvaneMixerInputPage() override;

    void setAudioLevels(const int* levels, int count, bool force) override;
    // Back to the state before the device reported its equipment.
    void resetView();

    // For tests and the gallery: the node of an input on an output 0..4, the
    // caption of a column by its left input; null when there is none.
    QSelvaneMatrixNode* node(int input, int output) const;
    QSelvaneMatrixLabel* columnLabel(int input) const;

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void matrixControllerStateChanged(TComController* sender);
    void matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou);
    void nodeClicked(bool checked);

private:
    void buildContents() override;
    void setupUi();
    void buildGrid();
    void buildLevels();
    // Enables every caption and node whose input passes.
    template <class Rule> void enableInputs(Rule enabled);

    QSelvaneMatrixScrollArea* scrollArea = nullptr;
    QLabel* stream1Label = nullptr;
    QSelvaneBars* stream1Bars = nullptr;
    QLabel* stream2Label = nullptr;
    QSelvaneBars* stream2Bars = nullptr;
    QLabel* voiceLabel = nullptr;
    QSelvaneBars* voiceBars = nullptr;
    QLabel* aes67Label = nullptr;
    QSelvaneButton* aes67Button = nullptr;
    std::map<int, QSelvaneMatrixLabel*> columnLabels;
    std::array<std::map<int, QSelvaneMatrixNode*>, OutputRows> outputNodes;
};
