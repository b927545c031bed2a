#pragma once

#include "QSelvaneMixerBasePage.h"
#include "TComDevice.h"

#include <map>
#include <vector>

class QLabel;
class QSelvaneButton;
class QSelvaneMatrixLabel;
class QSelvaneMatrixNode;
class QSelvaneMatrixScrollArea;
class TComController;

// Page 7 of the device window ("LINE/USB"): the sources of output1Rows
// against the line outputs 1 and 2 and the USB send pair. The nodes mirror
// the routing matrix model: a click asks the model, the model's report sets
// the node.
class QSelvaneMixerOutput1Page : public QSelvaneMixerBasePage
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerOutput1Page)

public:
    explicit QSelvaneMixerOutput1Page(QWidget* parent = nullptr);
    ~QSelvaneMixerOutput1Page() override;

    // Back to the state before the device reported its equipment.
    void resetView();

    // For tests and the gallery: null when there is none.
    QSelvaneMatrixNode* node(int input, int output) const;
    QSelvaneMatrixLabel* rowLabel(int input) const;
    QSelvaneMatrixScrollArea* matrixArea() const
    {
        ensureContents();
        return scrollArea;
    }

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void matrixControllerStateChanged(TComController* sender);
    void matrixNodeChanged(QSelvane::Inputs in, QSelvane::Outputs ou);
    void nodeClicked(bool checked);

private:
    void buildContents() override;
    void setupUi();
    int columnOf(int output) const;

    QSelvaneMatrixScrollArea* scrollArea = nullptr;
    QLabel* aes67Label = nullptr;
    QSelvaneButton* aes67Button = nullptr;
    std::map<int, QSelvaneMatrixLabel*> rowLabels;
    std::vector<std::map<int, QSelvaneMatrixNode*>> columnNodes; // outputs 12, 13, 22, 23
};
