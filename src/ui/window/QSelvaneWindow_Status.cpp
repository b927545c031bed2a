// Feeding the pages: the last audio levels to the shown page, and the state
// of the default network, the channel modes, the SIP accounts and the three
// codecs to the shown page and the status strip. The pages never ask; the
// window tells them whenever the state refresh runs.
#include "QSelvaneWindow.h"

#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneLocalize.h"
#include "QSelvanePageWidget.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "RpcParams.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"

#include <QStackedLayout>

namespace {

using Panel = ISelvaneStatusPanel;

// Returns 2 when there is no connection or the connection is dual stream, and 1 otherwise. A
// missing connection counts as two streams, so the idle path with no call clears both stream slots
// of a codec.
int streamCount(const TComAudioConnection* connection)
{
    return !connection || connection->dualStream ? 2 : 1;
}

} // namespace

// Called with force set after a drop, once the levels have been filled with NoLevel, so the shown
// meters drop to empty. The cached page and cast are shared with no other method.
void QSelvaneWindow::pushAudioLevels(bool force)
{
    // Several times a second: the cross-cast is made again only when another
    // page is shown (or the one it was made for has gone).
    QWidget* page = pageStack->currentWidget();
    // A null current page stores a null page and a null cast, so no levels are sent until a page
    // is shown.
    if (!page || page != levelPage.data()) {
        levelPage = page;
        levelMeters = dynamic_cast<ISelvaneAudioLevels*>(page);
    }
    if (levelMeters)
        levelMeters->setAudioLevels(levels.data(), int(levels.size()), force);
}

// Null when the shown page does not implement the status interface, as with the login page.
// refreshStatus then does nothing.
ISelvaneStatusPanel* QSelvaneWindow::shownStatusPanel() const
{
    return dynamic_cast<ISelvaneStatusPanel*>(pageStack->currentWidget());
}

// Every codec other than 1 and 2, including 0 or out-of-range values, maps to the voice page.
// Before createPages has run, the result is null.
ISelvaneStatusPanel* QSelvaneWindow::callPanel(int codec) const
{
    switch (codec) {
    case QSelvane::CodecStream1:
        return aoipCallPage1;
    case QSelvane::CodecStream2:
        return aoipCallPage2;
    default:
        return voiceCallPage;
    }
}

// Asks the call page for the number kept under the network family that the device currently
// assigns to this codec. It returns an empty string when there is no page.
QString QSelvaneWindow::callPageRemoteNumber(int codec) const
{
    ISelvaneStatusPanel* page = callPanel(codec);
    if (!page)
        return QString();
    return page->remoteNumber(codec, TComDevice::instance()->networkFamilyForCodec(codec));
}

// Off comes before any number check. For example, an initialised device on a valid network with an
// empty number gives Idle, and with a chosen number gives Ready.
int QSelvaneWindow::idleIndication(int codec) const
{
    const TComDevice* device = TComDevice::instance();
    if (!device->initialised ||
        TComDevice::networkTypeOfName(device->defaultNetwork) == TComDevice::NetworkInvalid)
        return Panel::CallIndicationOff;
    return callPageRemoteNumber(codec).isEmpty() ? Panel::CallIndicationIdle
                                                 : Panel::CallIndicationReady;
}

// Active, negotiating and waiting-for-sync calls all show as progress, and lost sync has its own
// indication. Any other call status shows as established.
int QSelvaneWindow::connectedIndication(int callStatus)
{
    switch (callStatus) {
    case TComAudioConnection::CallActive:
    case TComAudioConnection::CallNegotiating:
    case TComAudioConnection::CallWaitingForSync:
        return Panel::CallIndicationProgress;
    case TComAudioConnection::CallSyncLost:
        return Panel::CallIndicationSyncLost;
    default:
        return Panel::CallIndicationEstablished;
    }
}

// The streams are disabled and their quality is set to 100 for both directions, for one or two
// streams according to streamCount.
void QSelvaneWindow::idleStreams(ISelvaneStatusPanel* panel, int codec,
                                 const TComAudioConnection* connection)
{
    for (int stream = 1; stream <= streamCount(connection); ++stream) {
        panel->setSipAccountEnabled(codec, stream, false);
        panel->setSipQuality(codec, stream, 100, 100);
    }
}

// Needs a non-null connection: its reports are read directly. Stream n uses the first entry of row
// n-1 of the transmit and receive reports.
void QSelvaneWindow::liveStreams(ISelvaneStatusPanel* panel, int codec,
                                 const TComAudioConnection* connection)
{
    for (int stream = 1; stream <= streamCount(connection); ++stream) {
        panel->setSipQuality(codec, stream, connection->txReports[stream - 1][0],
                             connection->rxReports[stream - 1][0]);
        panel->setSipAccountEnabled(codec, stream, true);
    }
}

// The status strip is refreshed only inside refreshCodecStatus, so while a page without the status
// interface is shown, the strip's call states are not updated either.
void QSelvaneWindow::refreshStatus()
{
    ISelvaneStatusPanel* panel = shownStatusPanel();
    if (!panel)
        return;
    const TComDevice* device = TComDevice::instance();
    refreshNetwork(panel);
    panel->setChannelMode(1, device->codecChannelLayout(1));
    panel->setChannelMode(2, device->codecChannelLayout(2));
    refreshSipAccounts(panel);
    for (int codec = 1; codec <= 3; ++codec)
        refreshCodecStatus(panel, codec);
}

// Only the mobile network passes a subtype, as technology plus one, so technology 0 gives 1.
// Ethernet and wifi pass 0. Ethernet's link follows its cable, while mobile and wifi follow
// whether the default network's data link is connected. Unknown types set no auxiliary state.
void QSelvaneWindow::refreshNetwork(ISelvaneStatusPanel* panel)
{
    const TComDevice* device = TComDevice::instance();
    const int type = TComDevice::networkTypeOfName(device->defaultNetwork);
    const auto dataLinkUp = [device] {
        const TComBaseConnection* link =
            device->findConnection(TComBaseConnection::DataLink, device->defaultNetwork);
        return link && link->state == TComBaseConnection::ConnectionConnected ? 1 : 0;
    };
    switch (type) {
    case TComDevice::NetworkEthernet:
        panel->setNetwork(type, 0);
        panel->setLinkState(device->ethernet.cable ? 1 : 0);
        break;
    case TComDevice::NetworkMobile:
        panel->setNetwork(type, device->mobile.technology + 1);
        panel->setLinkState(dataLinkUp());
        panel->setAuxState(device->mobile.state(), device->mobileBars);
        break;
    case TComDevice::NetworkWifi:
        panel->setNetwork(type, 0);
        panel->setLinkState(dataLinkUp());
        panel->setAuxState(device->wifi.state(), device->wifiBars);
        break;
    default:
        panel->setNetwork(type, 0);
        panel->setLinkState(0);
        break;
    }
}

// With dualStream set, slot (1,1) shows account 1, slot (1,2) account 2, and slot (2,1) is idle.
// Otherwise account 2 moves to slot (2,1). Slot (2,2) is always idle.
void QSelvaneWindow::refreshSipAccounts(ISelvaneStatusPanel* panel)
{
    panel->setSipAccountState(1, 1, sipAccountIndication(1));
    // With two streams both accounts serve codec 1.
    if (TComDevice::instance()->dualStream) {
        panel->setSipAccountState(1, 2, sipAccountIndication(2));
        panel->setSipAccountState(2, 1, Panel::SipAccountIdle);
    } else {
        panel->setSipAccountState(1, 2, Panel::SipAccountIdle);
        panel->setSipAccountState(2, 1, sipAccountIndication(2));
    }
    panel->setSipAccountState(2, 2, Panel::SipAccountIdle);
}

// Account 2 selects the second account, and any other value selects the first. A registered
// account is reported by the network family of the codec with the same number. An unregistered one
// counts as refused only when a cause is recorded.
int QSelvaneWindow::sipAccountIndication(int account)
{
    const TComDevice* device = TComDevice::instance();
    const TComSipAccount& sip = account == 2 ? device->aoip.account2 : device->aoip.account1;
    if (sip.registered)
        return device->networkFamilyForCodec(account == 2 ? 2 : 1) == TComDevice::IpFamily
                   ? Panel::SipAccountRegisteredIp
                   : Panel::SipAccountRegisteredOther;
    return sip.cause.empty() ? Panel::SipAccountIdle : Panel::SipAccountRefused;
}

// The strip is set before the panel is checked, so a call with a null panel still updates the
// strip. Without a connection, the panel gets the idle indication, the device's configured coding
// and the call page's chosen number.
void QSelvaneWindow::refreshCodecStatus(ISelvaneStatusPanel* panel, int codec)
{
    const TComDevice* device = TComDevice::instance();
    const TComAudioConnection* connection = device->audioConnectionForCodec(codec);
    if (!connection) {
        statusBar->setCallState(codec, idleIndication(codec));
        if (!panel)
            return;
        idleStreams(panel, codec, nullptr);
        panel->setCallState(codec, idleIndication(codec));
        panel->setCodingText(codec, QSelvaneLocalize::codingText(device->codecInfo(codec)));
        panel->setRemoteNumber(codec, callPageRemoteNumber(codec),
                               device->networkFamilyForCodec(codec));
        return;
    }
    // Connection states other than the three handled leave the strip's call state as it was.
    switch (connection->state) {
    case TComBaseConnection::ConnectionSettingUp:
        statusBar->setCallState(codec, Panel::CallIndicationProgress);
        break;
    case TComBaseConnection::ConnectionDisconnecting:
        statusBar->setCallState(codec, Panel::CallIndicationReleasing);
        break;
    case TComBaseConnection::ConnectionConnected:
        statusBar->setCallState(codec, connectedIndication(connection->callStatus));
        break;
    default:
        break;
    }
    if (!panel)
        return;
    switch (connection->state) {
    case TComBaseConnection::ConnectionSettingUp:
        panel->setCallState(codec, Panel::CallIndicationProgress);
        idleStreams(panel, codec, connection);
        break;
    case TComBaseConnection::ConnectionDisconnecting:
        panel->setCallState(codec, Panel::CallIndicationReleasing);
        idleStreams(panel, codec, connection);
        break;
    case TComBaseConnection::ConnectionConnected:
        showConnectedCall(panel, codec, connection);
        break;
    default:
        idleStreams(panel, codec, connection);
        break;
    }
    // A non-empty remote list from the connection replaces the number just shown, with family -1.
    if (!connection->remoteList.empty())
        panel->setRemoteNumber(codec, toQString(connection->remoteList), -1);
}

// Without a known transmit codec (alg -1), the coding text already shown stays. Stream quality is
// live only for IP calls.
void QSelvaneWindow::showConnectedCall(ISelvaneStatusPanel* panel, int codec,
                                       const TComAudioConnection* connection)
{
    panel->setCallState(codec, connectedIndication(connection->callStatus));
    if (connection->txCodec.alg != -1)
        panel->setCodingText(codec, QSelvaneLocalize::codingText(connection->txCodec));
    if (TComDevice::connectionNetworkFamily(connection) == TComDevice::IpFamily)
        liveStreams(panel, codec, connection);
    else
        idleStreams(panel, codec, connection);
}

// Keys missing from the notice leave that page's number unchanged. The closing refresh may still
// replace a shown number with a connection's remote list.
void QSelvaneWindow::applyRemoteNumbers(const RpcParams& info)
{
    static const struct
    {
        const char* key;
        int codec;
        TComDevice::NetworkFamily family;
    } numbers[] = {
        {"remote_aoip1", QSelvane::CodecStream1, TComDevice::IpFamily},
        {"remote_aoip2", QSelvane::CodecStream2, TComDevice::IpFamily},
        {"remote_voice", QSelvane::CodecVoice, TComDevice::VoiceFamily},
    };
    for (const auto& number : numbers) {
        const std::string* value = info.value(number.key, false);
        ISelvaneStatusPanel* page = callPanel(number.codec);
        if (value && page)
            page->setRemoteNumber(number.codec, toQString(*value), number.family);
    }
    refreshStatus();
}
