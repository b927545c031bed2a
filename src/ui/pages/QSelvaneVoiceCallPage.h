#pragma once

#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvane.h"
#include "QSelvanePageWidget.h"
#include "TComDevice.h"

class QLineEdit;
class QSelvaneBarsEx;
class QSelvaneButton;
class QSelvanePopup;
class QSelvaneVoiceCallPanel;
class RpcParams;
class TComAudioConnection;

// The telephone page (page 4): voice calls over one of the device's two
// mobile modules. The operator types or picks a number, chooses module 1 or
// 2, enters a module's SIM PIN when it asks for one, and places and ends the
// call with one button. Like the AoIP call page it keeps no call: the call is
// the device model's coordination-line connection, and the device window
// reports its progress through the status operations (codec 3 only).
//
// Sources: QSelvaneVoiceCallPage.cpp (construction, hooks, status, number
// entry), _Calls.cpp (modules, PIN, history, placing and ending the call).
class QSelvaneVoiceCallPage : public QSelvanePageWidget,
                              public ISelvaneAudioLevels,
                              public ISelvaneStatusPanel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneVoiceCallPage)

public:
    explicit QSelvaneVoiceCallPage(QWidget* parent = nullptr);
    ~QSelvaneVoiceCallPage() override;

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

    int moduleIndex = 1;
    QString voiceNumber;
    QString otherNumber;
    QLineEdit* numberEdit = nullptr;
    QSelvaneBarsEx* levelBars = nullptr;
    QSelvaneVoiceCallPanel* modulePanel1 = nullptr;
    QSelvaneVoiceCallPanel* modulePanel2 = nullptr;
    QSelvaneButton* callButton = nullptr;
    QSelvaneButton* homeButton = nullptr;

signals:
    void pageActivated(QSelvane::Page page);
    void showMessagePopup(QString message, int milliseconds);
    void hideMessagePopup();
    void audioCallStatusChanged(TComAudioConnection* sender);
    void remoteNumberChanged(QSelvane::CodecIndex index, QString value,
                             TComDevice::NetworkFamily networkFamily);

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void dialButtonClicked();
    void historyButtonClicked();
    void historyPopupClicked();
    void bookButtonClicked();
    void callPanelClicked(int panelIndex);
    void callPanelPopupClosed();
    void callButtonClicked();
    void callPopupClosed();
    void backspaceButtonClicked();
    void remoteNumberEdited(QString text);
    void homeButtonClicked();

private:
    void buildContents() override;
    void setupUi();
    void buildKeypad(const QPalette& keys, const QFont& font);
    void buildColumn(const QPalette& keys, const QPalette& clear, const QFont& font);
    void openPopup(QSelvanePopup* popup);
    QSelvaneVoiceCallPanel* modulePanel(int index) const;
    void selectModule(int index);
    TComAudioConnection* voiceCall() const;
};
