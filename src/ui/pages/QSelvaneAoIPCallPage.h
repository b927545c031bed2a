#pragma once

#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvane.h"
#include "QSelvanePageWidget.h"
#include "TComDevice.h"

class QLabel;
class QSelvaneAoIPCallPanel;
class QSelvaneBarsEx;
class QSelvaneButton;
class QSelvanePopup;
class QSelvaneSipAccountPanel;
class RpcParams;
class TComAudioConnection;
class TComNetworkController;

// The call page of one AoIP codec (page 2 for stream 1, page 3 for stream
// 2): the codec's levels, the two SIP accounts, the call tile with the remote
// number and the call status, and the network interfaces calls leave by. The
// operator dials or picks a number, touches the tile to call and again to
// hang up, changes the transmit bit rate of a running Opus call and chooses
// the default and secondary network.
//
// The page keeps no call of its own: calls are the device model's
// connections, and the device window tells the page what to show through
// the status operations (whatever page is shown) and the levels (while it
// is shown).
//
// Sources: QSelvaneAoIPCallPage.cpp (construction, hooks, status), _Calls.cpp
// (numbers, calls, bit rate), _Networks.cpp (network interfaces).
class QSelvaneAoIPCallPage : public QSelvanePageWidget,
                             public ISelvaneAudioLevels,
                             public ISelvaneStatusPanel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneAoIPCallPage)

public:
    QSelvaneAoIPCallPage(QSelvane::CodecIndex codec, QWidget* parent = nullptr);
    ~QSelvaneAoIPCallPage() override;

    // Hooks of the device window.
    void resetView();
    void handleInfo(const RpcParams& message);
    void handleEvent(const RpcParams& message);

    void setAudioLevels(const int* levels, int count, bool force) override;

    void setBattery(int percent, int status, int remainingMinutes) override;
    void setNetwork(int networkType, int detail) override;
    void setChannelMode(int codec, int layout) override;
    void setCodingText(int codec, const QString& text) override;
    void setLinkState(int linked) override;
    void setAuxState(int controllerState, int bars) override;
    void setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                   bool force) override;
    void setStatusText(int codec, const QString& text) override;
    void setCallState(int codec, int indication) override;
    void setSipAccountEnabled(int codec, int account, bool enabled) override;
    void setSipQuality(int codec, int account, int txQuality, int rxQuality) override;
    void setSipAccountState(int codec, int account, int indication) override;
    const QString& remoteNumber(int codec, int networkFamily) override;
    void setRemoteNumber(int codec, const QString& number, int networkFamily) override;
    void resetCall(int codec) override;

    const QSelvane::CodecIndex codecIndex;
    QSelvaneBarsEx* levelBars = nullptr;
    QSelvaneAoIPCallPanel* callPanel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* streamerLabel = nullptr;
    QSelvaneSipAccountPanel* accountPanel1 = nullptr;
    QSelvaneSipAccountPanel* accountPanel2 = nullptr;
    TComNetworkController* interfaceController1 = nullptr;
    TComNetworkController* interfaceController2 = nullptr;
    QSelvaneButton* interfaceButton1 = nullptr;
    QSelvaneButton* interfaceButton2 = nullptr;
    QSelvaneButton* homeButton = nullptr;

signals:
    void pageActivated(QSelvane::Page page);
    void showMessagePopup(QString message, int milliseconds);
    void hideMessagePopup();
    void audioCallStatusChanged(TComAudioConnection* sender);
    void remoteNumberChanged(QSelvane::CodecIndex index, QString value,
                             TComDevice::NetworkFamily networkFamily);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void netInterfaceButtonClicked();
    void netInterfacePopupClosed();
    void callPanelClicked();
    void callPopupClosed();
    void bookButtonClicked();
    void codingButtonClicked();
    void codingPopupClosed();
    void historyButtonClicked();
    void historyPopupClicked();
    void dialButtonClicked();
    void dialPopupClosed();
    void networkButtonClicked();
    void statusButtonClicked();
    void homeButtonClicked();

private:
    void buildContents() override;
    void setupUi();
    void buildBottomRow(const QPalette& clear);
    void buildInterfaces(const QFont& font);
    // Application-modal, centred over the page, shown.
    void openPopup(QSelvanePopup* popup);
    // The device model is initialised and its default network is known.
    bool modelReady() const;
    TComAudioConnection* codecCall() const;
    TComDevice::NetworkFamily numberFamily() const;
    // A number chosen while the codec is idle: stored, shown, announced.
    void takeNumber(const QString& text);
    void setupInterface(int which, int networkCode);
    void refreshInterfaceButton(int which);
    void refreshAccountTexts();
};
