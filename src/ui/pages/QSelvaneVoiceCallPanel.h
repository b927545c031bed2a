#pragma once

#include "TComMobileController.h"

#include <QWidget>

class QLabel;
class RpcParams;

// The tile of one mobile module on the voice call page. It owns the module's
// controller, opens it on the module's network ("mobile.0" for module 1,
// "mobile.1" for module 2), shows the operator name or the SIM state and the
// module's own number, passes a PIN to the module and reports a touch with
// its module number. Only the outline is drawn: 6 pixels mark the selected
// module, 2 the other.
class QSelvaneVoiceCallPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneVoiceCallPanel)

public:
    QSelvaneVoiceCallPanel(int module, QWidget* parent = nullptr);
    ~QSelvaneVoiceCallPanel() override;

    // Opens the controller on the module's network and shows its state;
    // nothing changes when the device does not open it.
    void openModule();
    // Back to the not-opened controller: grey outline, blank labels.
    void resetModule();
    // True when the notification was the module's own.
    bool handleInfo(const RpcParams& message);
    // -1 at once unless the module asks for a PIN; otherwise the
    // controller's answer (0 accepted, -2 wrong PIN, -3 PUK required, -1 other).
    int enterPin(const QString& pin, int timeoutMs);
    // A TComMobileController::MobileState.
    void showState(int state);
    void setOutlineWidth(int width);

    const int moduleIndex;
    int outlineWidth = 2;
    float cornerRadius = 30.0f;
    QLabel* stateLabel = nullptr;
    QLabel* simLabel = nullptr;
    TComMobileController controller;

signals:
    void callPanelClicked(int panelIndex);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    void readOperator();
};
