// The device model's connection and call signals: the call texts of the call
// pages, the call indicators of the status strip and of the shown page.
#include "QSelvaneWindow.h"

#include "ISelvaneStatusPanel.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "TComAudioConnection.h"

#include <QStackedLayout>

namespace {

using Panel = ISelvaneStatusPanel;

// Codec 1, 2, or 3 for the coordination line.
int codecOf(const TComBaseConnection* connection)
{
    // Only the two audio codec types have their own codec; any other type, the voice connection
    // included, falls to the default and is shown on the voice codec.
    switch (connection->type) {
    case TComBaseConnection::AudioCodec1:
        return QSelvane::CodecStream1;
    case TComBaseConnection::AudioCodec2:
        return QSelvane::CodecStream2;
    default:
        return QSelvane::CodecVoice;
    }
}

// What a call page says about a connected call, by its call status.
struct ConnectedCallText
{
    // The entry matched against a connection's callStatus: sentence carries a %1 that the
    // translated detail fills.
    int callStatus;
    const char* sentence;
    const char* detail;
};

// showCallText scans this table in order. A call status not listed here, such as ringing, leaves
// the call page's texts as they were. The texts are only marked for translation and are translated
// where they are used.
const ConnectedCallText connectedTexts[] = {
    {TComAudioConnection::CallActive, QT_TRANSLATE_NOOP("QSelvaneWindow", "Call in progress (%1)"),
     QT_TRANSLATE_NOOP("QSelvaneWindow", "negociating")},
    {TComAudioConnection::CallNegotiating,
     QT_TRANSLATE_NOOP("QSelvaneWindow", "Call in progress (%1)"),
     QT_TRANSLATE_NOOP("QSelvaneWindow", "negociating")},
    {TComAudioConnection::CallWaitingForSync,
     QT_TRANSLATE_NOOP("QSelvaneWindow", "Call in progress (%1)"),
     QT_TRANSLATE_NOOP("QSelvaneWindow", "waiting for sync")},
    {TComAudioConnection::CallInSync, QT_TRANSLATE_NOOP("QSelvaneWindow", "Call established (%1)"),
     QT_TRANSLATE_NOOP("QSelvaneWindow", "synchronized")},
    {TComAudioConnection::CallSyncLost,
     QT_TRANSLATE_NOOP("QSelvaneWindow", "Call established (%1)"),
     QT_TRANSLATE_NOOP("QSelvaneWindow", "sync lost")},
};

} // namespace

void QSelvaneWindow::connectionAdded(TComBaseConnection* sender)
{
    // Only non-data connections count as activity on the settings page; a null sender is ignored.
    if (sender && sender->type != TComBaseConnection::DataLink)
        settingsPage->activityStarted();
}

void QSelvaneWindow::audioConnectionStateChanged(TComAudioConnection* sender)
{
    if (!sender)
        return;
    const int codec = codecOf(sender);
    ISelvaneStatusPanel* callPage = callPanel(codec);
    // The lambda reads the page's remote number each time it is called, not when it is made. In
    // the Released case it therefore sees the number just set by setRemoteNumber: an empty number
    // gives Idle, any other gives Ready.
    const auto readyOrIdle = [this, codec] {
        return callPageRemoteNumber(codec).isEmpty() ? Panel::CallIndicationIdle
                                                     : Panel::CallIndicationReady;
    };
    // This switch covers the call page and the status strip. The second switch covers the shown
    // panel. States that neither switch names change neither, yet still reach the settings page at
    // the end.
    switch (sender->state) {
    case TComBaseConnection::ConnectionDisconnecting:
        if (callPage)
            callPage->setStatusText(codec, tr("Releasing call..."));
        statusBar->setCallState(codec, Panel::CallIndicationReleasing);
        break;
    case TComBaseConnection::ConnectionReleased:
        if (callPage) {
            // The release cause is added in brackets only when the device gave one, and it is
            // localized first. With no cause the text reads just "Call released".
            callPage->setStatusText(
                codec, sender->cause.empty()
                           ? tr("Call released")
                           : tr("Call released (%1)")
                                 .arg(QSelvaneLocalize::instance().text(sender->cause)));
            callPage->setCodingText(
                codec, QSelvaneLocalize::codingText(TComDevice::instance()->codecInfo(codec)));
            callPage->setRemoteNumber(codec, callPageRemoteNumber(codec), -1);
        }
        statusBar->setCallState(codec, readyOrIdle());
        break;
    case TComBaseConnection::ConnectionSettingUp:
        statusBar->setCallState(codec, Panel::CallIndicationProgress);
        break;
    default:
        break;
    }

    // The shown panel may be null; then only the call page and the strip change. Disconnecting and
    // Released also pass the panel to idleStreams.
    if (ISelvaneStatusPanel* shown = shownStatusPanel()) {
        switch (sender->state) {
        case TComBaseConnection::ConnectionSettingUp:
            shown->setCallState(codec, Panel::CallIndicationProgress);
            break;
        case TComBaseConnection::ConnectionDisconnecting:
            shown->setCallState(codec, Panel::CallIndicationReleasing);
            idleStreams(shown, codec, sender);
            break;
        case TComBaseConnection::ConnectionReleased:
            shown->setCallState(codec, readyOrIdle());
            idleStreams(shown, codec, sender);
            break;
        default:
            break;
        }
    }
    // The settings page hears each state change last, after the window's indicators, whatever the
    // state.
    settingsPage->audioConnectionStateChanged(sender);
}

void QSelvaneWindow::audioCallStatusChanged(TComAudioConnection* sender)
{
    if (!sender)
        return;
    const int codec = codecOf(sender);
    ISelvaneStatusPanel* callPage = callPanel(codec);
    // The remote list is converted up front, but it is used only for a ringing call.
    const QString remote = toQString(sender->remoteList);

    // Only SettingUp and Connected change the call page and the strip. For any other state only
    // the shown page and the settings page are told.
    if (sender->state == TComBaseConnection::ConnectionSettingUp) {
        if (callPage) {
            const int status = sender->callStatus;
            // Ringing gives "Incoming call...", AutoRedial gives "Call redial pending...", and any
            // other status gives "Call in progress...". Only a ringing call shows the caller's
            // number here.
            callPage->setStatusText(codec, status == TComAudioConnection::CallRinging
                                               ? tr("Incoming call...")
                                           : status == TComAudioConnection::CallAutoRedial
                                               ? tr("Call redial pending...")
                                               : tr("Call in progress..."));
            if (status == TComAudioConnection::CallRinging)
                callPage->setRemoteNumber(codec, remote, -1);
        }
        statusBar->setCallState(codec, Panel::CallIndicationProgress);
    } else if (sender->state == TComBaseConnection::ConnectionConnected) {
        if (callPage)
            showCallText(callPage, codec, sender);
        statusBar->setCallState(codec, connectedIndication(sender->callStatus));
    }

    shownPageCallState(codec, sender);
    settingsPage->audioCallStatusChanged(sender);
}

void QSelvaneWindow::showCallText(ISelvaneStatusPanel* callPage, int codec,
                                  const TComAudioConnection* connection)
{
    for (const ConnectedCallText& text : connectedTexts) {
        if (text.callStatus != connection->callStatus)
            continue;
        // InSync always sets the coding text. Active sets it only once txCodec.alg is not -1. For
        // example, SyncLost gives "Call established (sync lost)" and keeps the old coding text.
        const bool active = text.callStatus == TComAudioConnection::CallActive;
        if (text.callStatus == TComAudioConnection::CallInSync ||
            (active && connection->txCodec.alg != -1))
            callPage->setCodingText(codec, QSelvaneLocalize::codingText(connection->txCodec));
        callPage->setStatusText(codec, tr(text.sentence).arg(tr(text.detail)));
        // An active call names its far end even before the device has said it.
        if (active || !connection->remoteList.empty())
            callPage->setRemoteNumber(codec, toQString(connection->remoteList), -1);
        // Call statuses are distinct in the table, so the first match is the only one.
        return;
    }
}

void QSelvaneWindow::shownPageCallState(int codec, const TComAudioConnection* connection)
{
    ISelvaneStatusPanel* shown = shownStatusPanel();
    if (!shown)
        return;
    // SettingUp shows progress and stops there. States other than Connected change nothing on the
    // shown page.
    if (connection->state == TComBaseConnection::ConnectionSettingUp) {
        shown->setCallState(codec, Panel::CallIndicationProgress);
        return;
    }
    if (connection->state != TComBaseConnection::ConnectionConnected)
        return;
    const int indication = connectedIndication(connection->callStatus);
    shown->setCallState(codec, indication);
    // The channel mode and the live streams are set only when a call first becomes established. If
    // the previous status was InSync or SyncLost, the panel state is updated and the method
    // returns early, so a sync bounce does not redo them.
    const bool wasEstablished = connection->previousStatus == TComAudioConnection::CallInSync ||
                                connection->previousStatus == TComAudioConnection::CallSyncLost;
    if (indication != Panel::CallIndicationEstablished || wasEstablished)
        return;
    shown->setChannelMode(codec, TComDevice::instance()->codecChannelLayout(codec));
    // Live streams are started only for connections in the IP network family.
    if (TComDevice::connectionNetworkFamily(connection) == TComDevice::IpFamily)
        liveStreams(shown, codec, connection);
}

void QSelvaneWindow::audioCallStatisticChanged(TComAudioConnection* sender)
{
    if (!sender)
        return;
    // Only the two audio codec types feed live streams to the shown panel. The settings page
    // receives statistics for every connection type.
    if (sender->type == TComBaseConnection::AudioCodec1 ||
        sender->type == TComBaseConnection::AudioCodec2) {
        if (ISelvaneStatusPanel* shown = shownStatusPanel())
            liveStreams(shown, codecOf(sender), sender);
    }
    settingsPage->audioCallStatisticChanged(sender);
}

void QSelvaneWindow::audioCallRelayChanged(TComAudioConnection* sender)
{
    // Relays are read only from AudioCodec1, and only once relaysKnown is set. relay1 and relay2
    // drive main-page info entries 0 and 1.
    if (!sender || sender->type != TComBaseConnection::AudioCodec1 || !sender->relaysKnown)
        return;
    mainPage->setInfoActive(0, sender->relay1);
    mainPage->setInfoActive(1, sender->relay2);
}
