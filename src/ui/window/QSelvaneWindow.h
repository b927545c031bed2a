#pragma once

#include "QSelvane.h"
#include "RpcConnection.h"
#include "RpcMessage.h"
#include "TAudioSettings.h"
#include "TComDevice.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>

class ISelvaneAudioLevels;
class ISelvaneStatusPanel;
class QEvent;
class QKeyEvent;
class QStackedLayout;
class QVBoxLayout;
class QSelvaneAoIPCallPage;
class QSelvaneAudioPage;
class QSelvaneEditorPage;
class QSelvaneFolderPage;
class QSelvaneLoginPage;
class QSelvaneMainPage;
class QSelvaneMenuItem;
class QSelvaneMessage;
class QSelvaneMixerInputPage;
class QSelvaneMixerMonitoring1Page;
class QSelvaneMixerMonitoring2Page;
class QSelvaneMixerOutput1Page;
class QSelvaneMixerOutput2Page;
class QSelvanePageWidget;
class QSelvaneRecordingPage;
class QSelvaneSettingsPage;
class QSelvaneStatusBar;
class QSelvaneVoiceCallPage;
class RpcParams;
class TComAudioConnection;
class TComBaseConnection;
class TComController;
class TComDataConnection;

// The device window: the program's copy of the device's touch screen, shown
// by the main window. A status strip on top (hidden until a login) and under
// it a stack of seventeen full-size pages, one shown at a time. The window
// owns the pages and switches between them (pageActivated), keeps one message
// popup, and is the one receiver of device notifications and model signals,
// which it hands to the model, the pages and the status strip.
//
// The class is split by area:
//   QSelvaneWindow.cpp                construction, layout, destruction
//   QSelvaneWindow_Pages.cpp          the table that makes the seventeen pages
//   QSelvaneWindow_Navigation.cpp     pageActivated and its rules
//   QSelvaneWindow_Popups.cpp         the notice and confirmation popup, popups on a drop
//   QSelvaneWindow_Status.cpp         levels, network, codec and SIP state to the pages
//   QSelvaneWindow_Calls.cpp          connection and call signals of the model
//   QSelvaneWindow_Notifications.cpp  intake, deferral and routing of notifications
//   QSelvaneWindow_Startup.cpp        after login: start-up, set-up tick, keep-alive, drops
class QSelvaneWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneWindow)

public:
    static constexpr int WindowWidth = 1280;
    static constexpr int WindowHeight = 720;
    static constexpr int FontPixels = 22;
    // pendingAction of the shutdown question.
    static constexpr int ActionShutdown = 0;
    static constexpr int NoAction = -1;
    // The identity the facade sends with the UI's own records.
    static constexpr const char* IdentityCategory = "ui";
    static constexpr const char* IdentityControllerType = "brindlemor_ui";

    explicit QSelvaneWindow(QWidget* parent = nullptr);
    ~QSelvaneWindow() override;

    // Called by the login page once the operator is in: names the device to
    // the main window (loginClicked) and starts the device's set-up.
    void loginCompleted();

    // A question with Cancel and OK that replaces any notice; OK runs the
    // action (ActionShutdown shuts the device down). Notices wait while it
    // is open.
    void showConfirmPopup(int action, const QString& text);
    // The last levels to the shown page, when it has meters.
    void pushAudioLevels(bool force);
    // Network, channel modes, SIP accounts and the three codecs to the shown
    // page and the status strip, when the shown page has a status panel.
    void refreshStatus();
    void refreshCodecStatus(ISelvaneStatusPanel* panel, int codec);
    // An ISelvaneStatusPanel::SipAccountIndication of the device's account 1 or 2.
    static int sipAccountIndication(int account);
    // The device model's SIP accounts to the panel's streams, as the window
    // shows them (the gallery shows its pages with them too).
    static void refreshSipAccounts(ISelvaneStatusPanel* panel);
    // The remote numbers the device announces, to the call pages.
    void applyRemoteNumbers(const RpcParams& info);

    // The routers of queued notifications.
    void processInfoMessage(const RpcParams& info);
    void processEventMessage(const RpcParams& event);

    // The stack page shown (a QSelvane::Page from 0 to 16); written only by
    // pageActivated.
    int currentPage = QSelvane::PageLogin;
    // The action of the open question, NoAction when none is open.
    int pendingAction = NoAction;
    // The last audio levels: inputs 1..24, then outputs 1..7; 99 unknown.
    std::array<int, 31> levels;

    QVBoxLayout* mainLayout = nullptr;
    QSelvaneStatusBar* statusBar = nullptr;
    QStackedLayout* pageStack = nullptr;
    QSelvaneLoginPage* loginPage = nullptr;
    QSelvaneMainPage* mainPage = nullptr;
    QSelvaneAoIPCallPage* aoipCallPage1 = nullptr;
    QSelvaneAoIPCallPage* aoipCallPage2 = nullptr;
    QSelvaneVoiceCallPage* voiceCallPage = nullptr;
    QSelvaneAudioPage* audioPage = nullptr;
    QSelvaneMixerInputPage* mixerInputPage = nullptr;
    QSelvaneMixerOutput1Page* mixerOutput1Page = nullptr;
    QSelvaneMixerOutput2Page* mixerOutput2Page = nullptr;
    QSelvaneMixerMonitoring1Page* monitoringPage = nullptr;
    QSelvaneMixerMonitoring2Page* headphone1Page = nullptr;
    QSelvaneMixerMonitoring2Page* headphone2Page = nullptr;
    QSelvaneMixerMonitoring2Page* headphone3Page = nullptr;
    QSelvaneFolderPage* folderPage = nullptr;
    QSelvaneRecordingPage* recordingPage = nullptr;
    QSelvaneEditorPage* editorPage = nullptr;
    QSelvaneSettingsPage* settingsPage = nullptr;
    // The open notice or question; null when none is open.
    QPointer<QSelvaneMessage> messagePopup;

signals:
    // Once per successful login, with the device's tab name (empty when it
    // has none).
    void loginClicked(const QString& deviceName);

public slots:
    void pageActivated(QSelvane::Page page);
    void showMessagePopup(const QString& message, int milliseconds);
    void showMessagePopup(const QString& message);
    void hideMessagePopup();

private slots:
    void remoteNumberChanged(QSelvane::CodecIndex index, const QString& value,
                             TComDevice::NetworkFamily networkFamily);
    // The audio model's signals; the window has nothing to do with them.
    void audioControllerStateChanged(TComController* sender);
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void messagePopupClosed();
    void setupControllers();
    // Copying the monitoring happens on the device itself.
    void copyMonitoringClicked(qlonglong position);
    void menuItemChanges(QSelvaneMenuItem* item, int contextId);
    void deviceStateChanged(TComDevice::DeviceState state);
    void connectionAdded(TComBaseConnection* sender);
    void connectionRemoved(TComBaseConnection* sender);
    void dataConnectionStateChanged(TComDataConnection* sender);
    void audioConnectionStateChanged(TComAudioConnection* sender);
    void audioCallStatusChanged(TComAudioConnection* sender);
    void audioCallStatisticChanged(TComAudioConnection* sender);
    void audioCallRelayChanged(TComAudioConnection* sender);
    void sendSyncMsgCompleted();
    void processDeferredMessages();
    void keepAliveEvent();
    void startInitialization();
    void stateChanged(RpcConnection::ConnectionState state);
    void messageReceived(const RpcMessage& message);

protected:
    void customEvent(QEvent* event) override;
    // The device window ignores keys.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void connectModel();
    void buildUi();
    // The seventeen pages, made from one table in the order of their index.
    void createPages();

    // Asks the settings page to open the menu of a page value 16..30; on
    // success it remembers where to return.
    bool openSettingsAt(int page);
    void switchToPage(int page);

    // The shown page, as one of the interfaces; null when it has none.
    ISelvaneStatusPanel* shownStatusPanel() const;
    // The call page of codec 1, 2 or 3, as its status interface; null while
    // that page has none.
    ISelvaneStatusPanel* callPanel(int codec) const;
    QString callPageRemoteNumber(int codec) const;
    int idleIndication(int codec) const;
    // The CallIndication of a connected call with that call status.
    static int connectedIndication(int callStatus);
    void idleStreams(ISelvaneStatusPanel* panel, int codec, const TComAudioConnection* connection);
    void liveStreams(ISelvaneStatusPanel* panel, int codec, const TComAudioConnection* connection);
    void refreshNetwork(ISelvaneStatusPanel* panel);
    void showConnectedCall(ISelvaneStatusPanel* panel, int codec,
                           const TComAudioConnection* connection);
    void showCallText(ISelvaneStatusPanel* callPage, int codec,
                      const TComAudioConnection* connection);
    void shownPageCallState(int codec, const TComAudioConnection* connection);

    // Notification intake and routing (QSelvaneWindow_Notifications.cpp).
    void takeAudioLevels(const RpcParams& params);
    // The page pushAudioLevels last fed, and its meters (null for a page
    // without any).
    QPointer<QWidget> levelPage;
    ISelvaneAudioLevels* levelMeters = nullptr;
    // Removes the first waiting notification into message; false when none
    // waits or a synchronous request waits (it is then taken after it).
    bool takeDeferredMessage(RpcMessage& message);
    // Asks the event loop for the next slice of the drain, once, when
    // messages wait and no synchronous request does.
    void postDrain();
    void dispatchDeferredMessage(const RpcMessage& message);
    void processAes67ModuleInfo(const RpcParams& info);
    // The system events the window handles itself; false for any other type.
    bool processSystemEvent(const std::string& type, const RpcParams& event);
    // Tells the settings page that the AES67 module's state has changed.
    void announceAes67Change();

    // Cancels every open popup of the window and its pages but those that
    // only show: what is chosen in one after a drop would act on a later
    // connection, before any login on it (QSelvaneWindow_Popups.cpp).
    void cancelPopups();

    // Start-up and drops (QSelvaneWindow_Startup.cpp).
    void resetPagesAfterLogin();
    void resetModels();
    void initialiseDevice();
    void readRemoteNumbersAndRelays();
    void setupAes67Module();

    QTimer keepAliveTimer{this};
    QTimer setupTimer{this};
    QList<RpcMessage> deferredMessages;
    // Counts the drops of the connection: work that was waiting in a
    // synchronous request learns from it that its device has gone.
    int dropCount = 0;
    // Notifications dropped from the full queue since it was last drained.
    int droppedMessages = 0;
    // A "reinit" waits in deferredMessages (never more than one does).
    bool reinitWaiting = false;
    // A slice of the drain is posted to the window and not yet delivered.
    bool drainPosted = false;
    // A slice of the drain is running.
    bool draining = false;
    // dropCount when the open question was asked: its answer belongs to
    // that connection only.
    int questionDrops = 0;
};
