// After a login: the device named to the main window, the set-up tick that
// brings up the models and subscriptions, the keep-alive probe, the reset
// after a drop, and the model's state changes.
//
// Still to be built: the page resets, the set-up tick, the keep-alive and the
// reset after a drop (the slots below that do nothing yet).
#include "QSelvaneWindow.h"

#include "CCom.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "RpcParams.h"
#include "TComRpcHelper.h"

namespace {

constexpr int TabNameTimeoutMs = 5000;

} // namespace

void QSelvaneWindow::loginCompleted()
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue("target", "db");
    request.setValue("cat", IdentityCategory);
    request.setValue("type", IdentityControllerType);
    request.setValue("controller_id", "web");
    request.addGet("tabname");
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    TComRpcHelper(zel::CCom::instance())
        .callMapProgress(request, values, refused, TabNameTimeoutMs);
    const auto name = values.find("tabname");
    emit loginClicked(name != values.end() ? fromDeviceText(name->second) : QString());

    // The call pages forget the last device's calls and equipment.
    aoipCallPage1->resetCall(QSelvane::CodecStream1);
    aoipCallPage2->resetCall(QSelvane::CodecStream2);
    voiceCallPage->resetCall(QSelvane::CodecVoice);
    aoipCallPage1->resetView();
    aoipCallPage2->resetView();
    voiceCallPage->resetView();
    // Back to what every device has, until the model reports this device's
    // equipment.
    mixerInputPage->resetView();
    mixerOutput1Page->resetView();
    mixerOutput2Page->resetView();
    monitoringPage->resetView();
    headphone1Page->resetView();
    headphone2Page->resetView();
    headphone3Page->resetView();

    startInitialization();
}

void QSelvaneWindow::startInitialization() {}

void QSelvaneWindow::setupControllers() {}

void QSelvaneWindow::keepAliveEvent() {}

void QSelvaneWindow::stateChanged(RpcConnection::ConnectionState state)
{
    Q_UNUSED(state);
}

void QSelvaneWindow::deviceStateChanged(TComDevice::DeviceState state)
{
    Q_UNUSED(state);
}

void QSelvaneWindow::connectionRemoved(TComBaseConnection* sender)
{
    Q_UNUSED(sender);
}

void QSelvaneWindow::dataConnectionStateChanged(TComDataConnection* sender)
{
    Q_UNUSED(sender);
}

void QSelvaneWindow::remoteNumberChanged(QSelvane::CodecIndex index, const QString& value,
                                         TComDevice::NetworkFamily networkFamily)
{
    Q_UNUSED(index);
    Q_UNUSED(value);
    Q_UNUSED(networkFamily);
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
    // The voice line calls one number; the codecs may stream to two.
    QString number = settingsPage->profileAddress;
    if (codec != QSelvane::CodecVoice && !settingsPage->profileAddress2.isEmpty())
        number += QLatin1Char(',') + settingsPage->profileAddress2;
    const TComDevice* device = TComDevice::instance();
    if (!device->initialised ||
        TComDevice::networkTypeOfName(device->defaultNetwork) == TComDevice::NetworkInvalid)
        return;
    const TComDevice::NetworkFamily family = device->networkFamilyForCodec(codec);
    if (ISelvaneStatusPanel* callPage = callPanel(codec)) {
        callPage->setRemoteNumber(codec, number, family);
        callPage->setCallState(codec, ISelvaneStatusPanel::CallIndicationReady);
    }
    statusBar->setCallState(codec, ISelvaneStatusPanel::CallIndicationReady);
    remoteNumberChanged(QSelvane::CodecIndex(codec), number, family);
}
