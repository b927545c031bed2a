#pragma once

#include "QSelvaneMixerBasePage.h"
#include "TComDevice.h"

#include <map>
#include <vector>

class QSelvaneMatrixLabel;
class QSelvaneMatrixNode;
class QSelvaneMatrixScrollArea;
class TComController;

// Page 8 of the device window ("AES67"): the sources of output2Rows against
// the eight AES67 outputs. The device window leads here only when the device
// has the AES67 module. The nodes mirror the routing matrix model.
class QSelvaneMixerOutput2Page : public QSelvaneMixerBasePage
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMixerOutput2Page)

public:
    explicit QSelvaneMixerOutput2Page(QWidget* parent = nullptr);
    ~QSelvaneMixerOutput2Page() override;

    // Nothing on this page depends on the login: the window cannot lead here
    // without the AES67 module.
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
    void updateNode(int input, int output);

    QSelvaneMatrixScrollArea* scrollArea = nullptr;
    std::map<int, QSelvaneMatrixLabel*> rowLabels;
    std::vector<std::map<int, QSelvaneMatrixNode*>> columnNodes; // outputs 14..21
};
