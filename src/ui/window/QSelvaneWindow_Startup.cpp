// After a login: the device named to the main window, the pages put back,
// the set-up tick that brings up the models and subscriptions, the keep-alive
// probe, the reset after a drop, and the model's state changes.
//
// Every request here is synchronous and runs a nested event loop, in which
// the connection may drop. The reset after a drop runs inside that loop; work
// that resumes afterwards checks dropCount so that it neither restarts a timer
// nor leaves a model half loaded for a device that has gone.
#include "QSelvaneWindow.h"

#include "CCom.h"
#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDataConnection.h"
#include "TComRavennaController.h"
#include "TComRpcHelper.h"
#include "TMatrixSettings.h"

#include <QTimer>

namespace {

constexpr int RequestTimeoutMs = 5000;
constexpr int SetupIntervalMs = 5000;
constexpr int KeepAliveIntervalMs = 15000;
// After a reconnection away from the login page.
constexpr int RestartDelayMs = 100;
// How often the device sends audio levels, in milliseconds.
const std::string kLevelPeriod = "150";
const std::string kOn = "on";
const std::string kRemoteNumbersInfo = "remote_numbers";

// Set-up ticks that found the AES67 module being reset since the last start
// attempt; the reset request is repeated once, on the fifth.
int aes67RetryCount = 0;
constexpr int Aes67RetryTick = 4;

// What the device keeps for the UI: the remote numbers the call pages chose
// and the relay states the home page shows.
enum class Shown
{
    RemoteNumber,
    Contact,
    Info
};

struct StoredValue
{
    const char* key;
    Shown shown;
    int index; // codec 1..3 for a number, relay 0..1 otherwise
};

const StoredValue kStoredValues[] = {
    {"remote_aoip1", Shown::RemoteNumber, QSelvane::CodecStream1},
    {"remote_aoip2", Shown::RemoteNumber, QSelvane::CodecStream2},
    {"remote_voice", Shown::RemoteNumber, QSelvane::CodecVoice},
    {"relay1_in", Shown::Contact, 0},
    {"relay2_in", Shown::Contact, 1},
    {"relay1_out", Shown::Info, 0},
    {"relay2_out", Shown::Info, 1},
};

bool isConnected()
{
    return zel::CCom::instance()->connectionState() == RpcConnection::ConnectedState;
}

} // namespace

void QSelvaneWindow::loginCompleted()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetDb);
    request.setValue(Rpc::KeyCat, IdentityCategory);
    request.setValue(Rpc::KeyType, IdentityControllerType);
    request.setValue("controller_id", "web");
    request.addGet("tabname");
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    const int drops = dropCount;
    TComRpcHelper(zel::CCom::instance())
        .callMapProgress(request, values, refused, RequestTimeoutMs);
    // The device went while it was being named: this login is over. The main
    // window has not heard of it and leaves the page alone, so the window
    // goes back to its login page itself rather than show a device that is
    // not there.
    if (drops != dropCount || !isConnected()) {
        pageActivated(QSelvane::PageLogin);
        return;
    }
    const auto name = values.find("tabname");
    emit loginClicked(name != values.end() ? fromDeviceText(name->second) : QString());

    resetPagesAfterLogin();
    startInitialization();
}

void QSelvaneWindow::resetPagesAfterLogin()
{
    aoipCallPage1->resetCall(QSelvane::CodecStream1);
    aoipCallPage2->resetCall(QSelvane::CodecStream2);
    voiceCallPage->resetCall(QSelvane::CodecVoice);
    mainPage->resetView();
    statusBar->resetNetworks();
    aoipCallPage1->resetView();
    aoipCallPage2->resetView();
    voiceCallPage->resetView();
    audioPage->resetView();
    mixerInputPage->resetView();
    mixerOutput1Page->resetView();
    mixerOutput2Page->resetView();
    monitoringPage->resetView();
    headphone1Page->resetView();
    headphone2Page->resetView();
    headphone3Page->resetView();
}

void QSelvaneWindow::startInitialization()
{
    if (!isConnected())
        return;
    const int drops = dropCount;
    settingsPage->readPasswords();
    setupControllers();
    // Dropped meanwhile: the next login starts over.
    if (drops != dropCount)
        return;
    setupTimer.start(SetupIntervalMs);
}

void QSelvaneWindow::setupControllers()
{
    const int drops = dropCount;
    TComDevice* device = TComDevice::instance();
    if (!device->initialised && device->initialize())
        initialiseDevice();

    if (device->initialised && TMatrixSettings::instance()->state() == TComController::StateClosed)
        TMatrixSettings::instance()->start(true);
    if (device->initialised && TAudioSettings::instance()->state() == TComController::StateClosed &&
        TAudioSettings::instance()->start(true))
        QSelvaneSoftkeys::instance()->load();
    setupAes67Module();

    // A model started after the drop's reset would describe the device that
    // has gone.
    if (drops != dropCount)
        resetModels();
}

void QSelvaneWindow::initialiseDevice()
{
    zel::CCom* com = zel::CCom::instance();
    TComRpcHelper rpc(com);
    refreshStatus();
    rpc.subscribe(kRemoteNumbersInfo);
    rpc.subscribe(Rpc::NotifyUploadProgress);
    readRemoteNumbersAndRelays();
    refreshStatus();

    RpcParams levelsRequest(RpcParams::DoVerb);
    levelsRequest.setValue(Rpc::KeyAction, Rpc::ActionSubscribe);
    levelsRequest.setValue(Rpc::KeyEventType, "audio_levels");
    levelsRequest.setValue("port", std::to_string(com->audioPort()));
    levelsRequest.setValue("period", kLevelPeriod);
    rpc.call(levelsRequest, RequestTimeoutMs);

    RpcParams eventsRequest(RpcParams::DoVerb);
    eventsRequest.setValue(Rpc::KeyAction, "request");
    eventsRequest.setValue(Rpc::KeyEventType, "comm_events");
    rpc.call(eventsRequest, RequestTimeoutMs);
}

void QSelvaneWindow::readRemoteNumbersAndRelays()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetUi);
    request.setValue(Rpc::TargetUi, IdentityControllerType);
    for (const StoredValue& stored : kStoredValues)
        request.addGet(stored.key);
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    TComRpcHelper(zel::CCom::instance())
        .callMapProgress(request, values, refused, RequestTimeoutMs);

    for (const StoredValue& stored : kStoredValues) {
        const auto value = values.find(stored.key);
        if (value == values.end())
            continue;
        const bool on = value->second == kOn;
        switch (stored.shown) {
        case Shown::RemoteNumber:
            if (ISelvaneStatusPanel* page = callPanel(stored.index))
                page->setRemoteNumber(stored.index, toQString(value->second),
                                      stored.index == QSelvane::CodecVoice ? TComDevice::VoiceFamily
                                                                           : TComDevice::IpFamily);
            break;
        case Shown::Contact:
            mainPage->setContactActive(stored.index, on);
            break;
        case Shown::Info:
            mainPage->setInfoActive(stored.index, on);
            break;
        }
    }
}

void QSelvaneWindow::setupAes67Module()
{
    TComDevice* device = TComDevice::instance();
    TComRavennaController* module = TComRavennaController::instance();
    if (!device->initialised || TAudioSettings::instance()->state() != TComController::StateReady ||
        !(device->options & TComDevice::OptRavenna))
        return;
    // Running, whether or not the device reports a reset: nothing to do.
    if (module->state() != TComController::StateClosed)
        return;
    if (!device->aes67Reset) {
        aes67RetryCount = 0;
        if (!module->start({"rav_firmware_rev"}))
            return;
        module->readParams({"rav_manufacturer", "rav_hardware_name", "rav_if_count",
                            "rav_device_name", "rav_hardware_rev"});
        announceAes67Change();
        device->setClockSource(1, true);
        return;
    }
    // The module is being reset: ask again, every tick for the newer module,
    // once after a while for the first one.
    if (device->options & TComDevice::OptRavenna2) {
        device->setAes67Reset(device->aes67Reset, true, true);
    } else if (aes67RetryCount == Aes67RetryTick) {
        aes67RetryCount = Aes67RetryTick + 1;
        device->setAes67Reset(device->aes67Reset, true, true);
    } else if (aes67RetryCount < Aes67RetryTick) {
        ++aes67RetryCount;
    }
}

void QSelvaneWindow::keepAliveEvent()
{
    zel::CCom* com = zel::CCom::instance();
    TComDevice* device = TComDevice::instance();
    // Inside another request's loop a probe would fail without asking.
    if (!isConnected() || !com->isIdle() || !device->initialised)
        return;
    if (device->refreshNetworks())
        return;
    // The device no longer answers: a new connection, which waits on the
    // login page like any other.
    keepAliveTimer.stop();
    const QString host = com->host();
    const quint16 port = com->port();
    const quint16 audioPort = com->audioPort();
    qWarning().noquote() << QStringLiteral("QSelvaneWindow::keepAliveEvent(address=%1:%2): the "
                                           "device did not answer the keep-alive read; the link is "
                                           "opened anew")
                                .arg(host)
                                .arg(port);
    com->close();
    com->open(host, port, audioPort);
}

void QSelvaneWindow::stateChanged(RpcConnection::ConnectionState state)
{
    switch (state) {
    case RpcConnection::ConnectedState:
        // On the login page everything waits for the login, also when the
        // login page has come back (after a drop) while the restart waited.
        if (currentPage != QSelvane::PageLogin) {
            const int drops = dropCount;
            QTimer::singleShot(RestartDelayMs, this, [this, drops] {
                if (currentPage != QSelvane::PageLogin && drops == dropCount)
                    startInitialization();
            });
        }
        break;
    case RpcConnection::UnconnectedState:
    case RpcConnection::ClosingState:
        ++dropCount;
        keepAliveTimer.stop();
        setupTimer.stop();
        levels.fill(ISelvaneAudioLevels::NoLevel);
        // News of the device that has gone is not for the next one.
        deferredMessages.clear();
        droppedMessages = 0;
        reinitWaiting = false;
        cancelPopups();
        resetModels();
        pushAudioLevels(true);
        refreshStatus();
        break;
    default:
        break;
    }
}

void QSelvaneWindow::resetModels()
{
    TComDevice::instance()->reset(true);
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    TComRavennaController::instance()->reset();
}

void QSelvaneWindow::deviceStateChanged(TComDevice::DeviceState state)
{
    TComDevice* device = TComDevice::instance();
    switch (state) {
    case TComDevice::DeviceInitialized: {
        const bool voice = (device->options & TComDevice::OptMobile) != 0;
        mainPage->setVoiceVisible(voice);
        statusBar->setVoiceVisible(voice);
        statusBar->setBattery(device->batteryLevel, device->batteryStatus,
                              device->batteryRemaining);
        refreshStatus();
        keepAliveTimer.start(KeepAliveIntervalMs);
        break;
    }
    case TComDevice::RelaysChanged:
        mainPage->setContactActive(0, device->relay1.state);
        mainPage->setContactActive(1, device->relay2.state);
        break;
    case TComDevice::BatteryChanged:
        statusBar->setBattery(device->batteryLevel, device->batteryStatus,
                              device->batteryRemaining);
        break;
    case TComDevice::Aes67ResetChanged:
        // Started again by the set-up ticks once the reset is over.
        if ((device->options & TComDevice::OptRavenna) && device->aes67Reset)
            TComRavennaController::instance()->reset();
        break;
    default:
        refreshStatus();
        break;
    }
}

void QSelvaneWindow::connectionRemoved(TComBaseConnection* sender)
{
    if (!sender || sender->type == TComBaseConnection::DataLink)
        return;
    refreshStatus();
    if (!TComDevice::instance()->hasAudioConnection())
        settingsPage->activityEnded();
}

void QSelvaneWindow::dataConnectionStateChanged(TComDataConnection* sender)
{
    if (sender && sender->network == TComDevice::instance()->defaultNetwork)
        refreshStatus();
}

void QSelvaneWindow::remoteNumberChanged(QSelvane::CodecIndex index, const QString& value,
                                         TComDevice::NetworkFamily networkFamily)
{
    if (networkFamily != TComDevice::InvalidFamily) {
        const char* key = networkFamily == TComDevice::VoiceFamily ? "remote_voice"
                          : index == QSelvane::CodecStream2        ? "remote_aoip2"
                                                                   : "remote_aoip1";
        // The device keeps the number for its UI and announces it back.
        RpcParams info(RpcParams::InfoVerb);
        info.setValue(Rpc::KeyInfoType, kRemoteNumbersInfo);
        info.setValue(key, toStdString(value));
        zel::CCom::instance()->sendMsg(info, 1000);
    }
    refreshStatus();
}

void QSelvaneWindow::menuItemChanges(QSelvaneMenuItem* item, int contextId)
{
    Q_UNUSED(item);
    int codec = 0;
    switch (contextId) {
    case QSelvane::PageCallProfiles1:
        codec = QSelvane::CodecStream1;
        break;
    case QSelvane::PageCallProfiles2:
        codec = QSelvane::CodecStream2;
        break;
    case QSelvane::PageCallProfilesVoice:
        codec = QSelvane::CodecVoice;
        break;
    default:
        return;
    }
    if (!settingsPage || settingsPage->profileAddress.isEmpty())
        return;
    QString text = settingsPage->profileAddress;
    const QString& second = settingsPage->profileAddress2;
    if (codec != QSelvane::CodecVoice && !second.isEmpty())
        text += QLatin1Char(',') + second;

    const TComDevice* device = TComDevice::instance();
    if (!device->initialised ||
        TComDevice::networkTypeOfName(device->defaultNetwork) == TComDevice::NetworkInvalid)
        return;
    const TComDevice::NetworkFamily family = device->networkFamilyForCodec(codec);
    if (ISelvaneStatusPanel* page = callPanel(codec)) {
        page->setRemoteNumber(codec, text, family);
        page->setCallState(codec, ISelvaneStatusPanel::CallIndicationReady);
    }
    statusBar->setCallState(codec, ISelvaneStatusPanel::CallIndicationReady);
    remoteNumberChanged(QSelvane::CodecIndex(codec), text, family);
}
