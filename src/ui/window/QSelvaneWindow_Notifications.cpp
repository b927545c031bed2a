// Intake, deferral and routing of the device's notifications. Audio levels go
// to the shown page at once; everything else waits in deferredMessages and is
// routed from the event loop, in arrival order, while no synchronous request
// waits: a handler never runs in the middle of the window's own work or inside
// another request's nested loop. The queue is drained in short slices, so a
// device that floods it cannot hold the operator's input or the timers.
#include "QSelvaneWindow.h"

#include "CCom.h"
#include "Conversions.h"
#include "ISelvaneAudioLevels.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneDisplayRange.h"
#include "QSelvaneEvent.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

#include <limits>

namespace {

const std::string kAudioLevels = "audio_levels";
const std::string kRemoteNumbers = "remote_numbers";
const std::string kSourceAic = "aic";
const std::string kSourceCore = "core";
const std::string kSourceHcc = "hcc";
const std::string kSystemStatus = "system_status";
const std::string kProgress = "progress";
const std::string kState = "state";
const std::string kMessage = "message";
const std::string kReinit = "reinit";
const std::string kStateError = "error";

// The notifications queued while the window cannot take them. The link holds
// back as many during one request; a device that floods beyond that loses its
// oldest news rather than the program its memory.
constexpr int MaxDeferredMessages = 10000;

// One slice of the drain: at most this many notifications, and no more once
// this much time has gone (a handler that asks the device takes longer).
constexpr int SliceMessages = 100;
constexpr qint64 SliceMs = 10;

constexpr int InputLevelCount = 24;
constexpr int OutputLevelCount = 7;

// The place in levels of a level key: "in1".."in24" at 0..23, "ou1".."ou7"
// at 24..30, decimal without leading zeros; -1 for any other key.
int levelIndex(const std::string& key)
{
    const std::size_t size = key.size();
    if (size != 3 && size != 4)
        return -1;
    int first = 0;
    int count = 0;
    if (key[0] == 'i' && key[1] == 'n') {
        count = InputLevelCount;
    } else if (key[0] == 'o' && key[1] == 'u') {
        first = ISelvaneAudioLevels::FirstOutputLevel;
        count = OutputLevelCount;
    } else {
        return -1;
    }
    if (key[2] < '1' || key[2] > '9')
        return -1;
    int number = key[2] - '0';
    if (size == 4) {
        if (key[3] < '0' || key[3] > '9')
            return -1;
        number = number * 10 + (key[3] - '0');
    }
    return number <= count ? first + number - 1 : -1;
}

// A level the device reported; a text that is no decimal number is no value.
int levelValue(const std::string& text)
{
    // The device writes a few digits, perhaps after a minus: read here, with
    // no detour. Anything else (a fraction, a plus, a long number) by the
    // general rule.
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    if (p < end && end - p <= 9) {
        int number = 0;
        while (p < end && *p >= '0' && *p <= '9')
            number = number * 10 + (*p++ - '0');
        if (p == end)
            return negative ? -number : number;
    }
    qint64 number = 0;
    if (!readDecimal(text, number))
        return ISelvaneAudioLevels::NoLevel;
    return int(
        qBound<qint64>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
}

bool isAes67Module(const std::string& source)
{
    return source == "zman.0" || source == "bklyn.0";
}

// The module's firmware update, by the number in "system_update".
QString aes67UpdateText(int update)
{
    switch (update) {
    case 1:
        return QStringLiteral(
            "AES67 module update...\n\nUploading firmware %1%\n\nDo not turn off the unit!");
    case 2:
        return QStringLiteral(
            "AES67 module update...\n\nInstalling firmware %1%\n\nDo not turn off the unit!");
    case 3:
        return QStringLiteral("AES67 module update failed!\n\nPlease reboot the unit!");
    case 4:
        return QStringLiteral("AES67 module update finished\n\nPlease reboot the unit!");
    default:
        return QString();
    }
}

QString localized(const std::string& text)
{
    return QSelvaneLocalize::instance().text(text);
}

bool isReinit(const RpcParams& params)
{
    return params.verb == RpcParams::EventVerb && *params.value(Rpc::KeyEventType, true) == kReinit;
}

} // namespace

void QSelvaneWindow::messageReceived(const RpcMessage& message)
{
    // The device's own requests get neither an answer nor an effect.
    if (message.type() != RpcMessage::NotificationMessage)
        return;
    const RpcParams& params = message.params();
    if (params.verb == RpcParams::EventVerb &&
        *params.value(Rpc::KeyEventType, true) == kAudioLevels) {
        takeAudioLevels(params);
        pushAudioLevels(false);
        return;
    }
    if (isReinit(params)) {
        // Before a login nothing is loaded: the login loads it all.
        if (currentPage == QSelvane::PageLogin)
            return;
        // The reload that waits reads everything a second one would.
        if (reinitWaiting)
            return;
    }
    if (deferredMessages.size() >= MaxDeferredMessages) {
        if (isReinit(deferredMessages.first().params()))
            reinitWaiting = false;
        deferredMessages.removeFirst();
        if (droppedMessages++ == 0)
            qWarning() << "Device notifications arrive faster than they can be handled;"
                       << "the oldest waiting ones are dropped";
    }
    deferredMessages.append(message);
    if (isReinit(params))
        reinitWaiting = true;
    postDrain();
}

void QSelvaneWindow::takeAudioLevels(const RpcParams& params)
{
    levels.fill(ISelvaneAudioLevels::NoLevel);
    for (const auto& pair : params.values) {
        const int index = levelIndex(pair.first);
        if (index >= 0)
            levels[std::size_t(index)] = levelValue(pair.second);
    }
}

void QSelvaneWindow::sendSyncMsgCompleted()
{
    // From the event loop, once the code that made the request has returned.
    if (!deferredMessages.isEmpty())
        QTimer::singleShot(0, this, &QSelvaneWindow::processDeferredMessages);
}

void QSelvaneWindow::processDeferredMessages()
{
    // A handler that opens a popup paints it in a short loop of its own; the
    // messages after it wait for the running slice rather than overtake it.
    if (draining)
        return;
    draining = true;
    QElapsedTimer clock;
    clock.start();
    RpcMessage message;
    for (int taken = 0;
         taken < SliceMessages && clock.elapsed() < SliceMs && takeDeferredMessage(message);
         ++taken)
        dispatchDeferredMessage(message);
    draining = false;
    // The rest after whatever else waits in the event loop.
    postDrain();
}

void QSelvaneWindow::postDrain()
{
    // While a request waits the queue waits for its end (sendSyncMsgCompleted).
    if (drainPosted || deferredMessages.isEmpty() || !zel::CCom::instance()->isIdle())
        return;
    drainPosted = true;
    QCoreApplication::postEvent(this, new QSelvaneEvent(QSelvaneEvent::DeferredMessage, -1, 0));
}

bool QSelvaneWindow::takeDeferredMessage(RpcMessage& message)
{
    // Posted events and timers are served by a request's nested loop too; a
    // message taken there would run inside that request. It waits for the
    // drain that follows the request instead.
    if (deferredMessages.isEmpty() || !zel::CCom::instance()->isIdle())
        return false;
    message = deferredMessages.takeFirst();
    if (isReinit(message.params()))
        reinitWaiting = false;
    if (deferredMessages.isEmpty() && droppedMessages > 0) {
        qWarning() << "Device notifications: dropped" << droppedMessages
                   << "that could not wait any longer";
        droppedMessages = 0;
    }
    return true;
}

void QSelvaneWindow::dispatchDeferredMessage(const RpcMessage& message)
{
    const RpcParams& params = message.params();
    if (params.verb == RpcParams::InfoVerb)
        processInfoMessage(params);
    else if (params.verb == RpcParams::EventVerb)
        processEventMessage(params);
}

void QSelvaneWindow::customEvent(QEvent* event)
{
    event->accept();
    if (event->type() != QSelvaneEvent::EventType)
        return;
    // Keys have no effect on the device window.
    if (static_cast<QSelvaneEvent*>(event)->kind != QSelvaneEvent::DeferredMessage)
        return;
    drainPosted = false;
    processDeferredMessages();
}

void QSelvaneWindow::processInfoMessage(const RpcParams& info)
{
    const std::string& type = *info.value(Rpc::KeyInfoType, true);
    if (type.empty())
        return;
    const std::string& source = *info.value(Rpc::KeyInfoSource, true);
    if (type == Rpc::NotifyAudioChangeset) {
        if (source == kSourceAic) {
            TAudioSettings::instance()->handleInfo(info);
            TMatrixSettings::instance()->handleInfo(info);
        } else if (isAes67Module(source)) {
            processAes67ModuleInfo(info);
        } else if (source == kSourceCore) {
            TComDevice::instance()->handleInfo(info);
        }
    } else if (type == Rpc::NotifyConfigChangeset) {
        if (source == kSourceHcc)
            QSelvaneSoftkeys::instance()->handleInfo(info);
    } else if (type == kRemoteNumbers) {
        applyRemoteNumbers(info);
    } else {
        TComDevice::instance()->handleInfo(info);
    }

    settingsPage->processInfoMessage(info);
    statusBar->handleInfo(info);
    aoipCallPage1->handleInfo(info);
    aoipCallPage2->handleInfo(info);
    voiceCallPage->handleInfo(info);
}

void QSelvaneWindow::announceAes67Change()
{
    RpcParams change(RpcParams::InfoVerb);
    change.setValue(Rpc::KeyInfoType, Rpc::NotifyAudioChangeset);
    change.setValue(Rpc::KeyInfoSource, kSourceCore);
    settingsPage->processInfoMessage(change);
}

void QSelvaneWindow::processAes67ModuleInfo(const RpcParams& info)
{
    const RpcParams::ValueMap& values = info.values;
    const auto status = values.find(kSystemStatus);
    // Bit 0 clear: the module is not running; the set-up tick starts it again.
    if (status != values.end() && (toInt(status->second) & 1) == 0) {
        TComRavennaController::instance()->reset();
        announceAes67Change();
    }
    const auto update = values.find(Rpc::NotifySystemUpdate);
    if (update == values.end())
        return;
    settingsPage->activityStarted();
    const auto progress = values.find(kProgress);
    const int percent =
        QSelvaneDisplayRange::percent(progress != values.end() ? toInt(progress->second) : 0);
    const QString text = aes67UpdateText(toInt(update->second));
    if (!text.isEmpty())
        showMessagePopup(text.contains(QLatin1String("%1")) ? text.arg(percent) : text, 0);
}

void QSelvaneWindow::processEventMessage(const RpcParams& event)
{
    const std::string& type = *event.value(Rpc::KeyEventType, true);
    if (type.empty())
        return;
    // Nothing is loaded before a login, so there is nothing to reload.
    if (type == kReinit && currentPage == QSelvane::PageLogin)
        return;
    if (!processSystemEvent(type, event))
        TComDevice::instance()->handleEvent(event);
    // The relay inputs are the device model's alone.
    if (type == Rpc::NotifyRelayIn)
        return;
    settingsPage->processEventMessage(event);
    statusBar->handleEvent(event);
    aoipCallPage1->handleEvent(event);
    aoipCallPage2->handleEvent(event);
    voiceCallPage->handleEvent(event);
}

bool QSelvaneWindow::processSystemEvent(const std::string& type, const RpcParams& event)
{
    if (type == Rpc::NotifyShuttingdown) {
        settingsPage->activityStarted();
        showMessagePopup(tr("System is going down..."), 0);
    } else if (type == Rpc::NotifyRebooting) {
        settingsPage->activityStarted();
        showMessagePopup(tr("System is restarting..."), 0);
    } else if (type == kReinit) {
        // The device has reloaded its configuration: everything is read anew.
        resetModels();
        settingsPage->readPasswords();
        setupControllers();
        refreshStatus();
    } else if (type == Rpc::NotifySystemUpdate) {
        settingsPage->activityStarted();
        const std::string& cause = *event.value(Rpc::KeyCause, true);
        if (!cause.empty())
            showMessagePopup(QStringLiteral("System update failed!\n%1\nPlease reboot the unit!")
                                 .arg(localized(cause)),
                             0);
        else
            showMessagePopup(QStringLiteral("System update started...\nDo not turn off the "
                                            "unit!\n\n%1")
                                 .arg(localized(*event.value(kState, true))),
                             0);
    } else if (type == Rpc::NotifyDisplay) {
        const std::string& message = *event.value(kMessage, true);
        if (!message.empty()) {
            settingsPage->activityEnded();
            showMessagePopup(fromDeviceText(message), 0);
        }
    } else if (type == Rpc::NotifyShutdownRequest) {
        showConfirmPopup(ActionShutdown, tr("Are you sure you want to bring the system down?"));
    } else if (type == Rpc::NotifyUploadState) {
        if (*event.value(kState, true) == kStateError)
            showMessagePopup(QStringLiteral("FTP upload failed!\n%1")
                                 .arg(localized(*event.value(Rpc::KeyCause, true))),
                             0);
    } else {
        return false;
    }
    return true;
}
