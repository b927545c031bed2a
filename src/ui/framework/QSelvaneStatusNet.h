#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QSelvaneButton;
class QSelvaneSigQuality;
class RpcParams;
class TComNetworkController;

// One network interface of the device on the status bar: green while its
// link is up, grey otherwise, with the interface's icon and, for a mobile
// network, the signal bars and the radio technology. It learns its values
// through a network controller of its own (separate from the device model's
// controllers), opened by refresh and kept up to date by the notifications
// the status bar hands it.
class QSelvaneStatusNet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneStatusNet)

public:
    // networkName is the device's name of the interface ("eth.0",
    // "mobile.1", "wifi.0"); Ethernet, mobile and Wi-Fi interfaces get a
    // controller on the process-wide facade, any other name none (the
    // indicator then does nothing).
    QSelvaneStatusNet(const std::string& networkName, QWidget* parent = nullptr);
    ~QSelvaneStatusNet() override;

    // Frame pen width and corner radius in pixels.
    int borderWidth = 1;
    float cornerRadius = 15.0f;

    // "ETH1", "ETH2", "MOB1", "MOB2" or "WIFI1"; any other name keeps the icon.
    void setIconName(const QString& name);
    // Opens the controller on the interface, reads the values the indicator
    // shows and shows them. A failed open or read keeps the last values.
    void refresh();
    // Colour, signal bars, technology and Wi-Fi icon from the controller.
    void updateDisplay();
    // The technology label is visible exactly when the text is not empty.
    void setTechnologyText(const QString& text);
    // A notification the controller takes updates the display and shows the
    // indicator; any other changes nothing.
    void handleInfo(const RpcParams& params);
    void handleEvent(const RpcParams& params);

    const std::string& networkName() const { return m_networkName; }
    int networkType() const { return m_networkType; }
    TComNetworkController* controller() const { return m_controller.get(); }
    QSelvaneSigQuality* signalBars() const { return m_signalBars; }
    QLabel* technologyLabel() const { return m_technologyLabel; }
    QSelvaneButton* iconButton() const { return m_iconButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMobileSignal();
    void updateWifiIcon();
    bool dataLinkConnected() const;
    void takeNotification(bool taken);
    void showIcon(const char* image);

    const std::string m_networkName;
    const int m_networkType;
    QSelvaneSigQuality* m_signalBars = nullptr;
    QLabel* m_technologyLabel = nullptr;
    std::unique_ptr<TComNetworkController> m_controller;
    QSelvaneButton* m_iconButton = nullptr;
    // The image path the icon shows (one of the table's), null for none.
    const char* m_icon = nullptr;
};
