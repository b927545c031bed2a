// What the device window and the models tell the settings page while it
// exists: device events and infos, call status and quality reports, and the
// page's own controller signals. Each reaches the menu shown at that moment
// only when it concerns that menu: a notification never builds or opens a
// menu. The one thing kept for later is the last call statistics.
#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItems.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

namespace {

using Notice = SettingsMenuHandler::Notice;

// Which shown menus hear of which notice.
struct NoticeRoute
{
    // The notice a route carries; a notice may appear in several routes, one per range of menus it
    // reaches.
    Notice notice;
    // firstMenu and lastMenu bound an inclusive range of menu ids, so equal bounds name a single
    // menu and MenuLan0..MenuLan3 covers all four LAN menus.
    int firstMenu;
    int lastMenu;
};

// For example, DefaultNetwork reaches the Network, Coding and Status menus, while SecondaryNetwork
// reaches only Network; a menu with no route for a notice never hears of it.
const NoticeRoute kNoticeRoutes[] = {
    {Notice::DefaultNetwork, QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuNetwork},
    {Notice::DefaultNetwork, QSelvaneSettingsPage::MenuCoding, QSelvaneSettingsPage::MenuCoding},
    {Notice::DefaultNetwork, QSelvaneSettingsPage::MenuStatus, QSelvaneSettingsPage::MenuStatus},
    {Notice::SecondaryNetwork, QSelvaneSettingsPage::MenuNetwork,
     QSelvaneSettingsPage::MenuNetwork},
    {Notice::DefaultCodec, QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuNetwork},
    {Notice::DefaultCodec, QSelvaneSettingsPage::MenuCoding, QSelvaneSettingsPage::MenuCoding},
    {Notice::DefaultCodec, QSelvaneSettingsPage::MenuStatus, QSelvaneSettingsPage::MenuStatus},
    {Notice::CodecChange, QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuNetwork},
    {Notice::EthernetConfig, QSelvaneSettingsPage::MenuStatus, QSelvaneSettingsPage::MenuStatus},
    {Notice::EthernetConfig, QSelvaneSettingsPage::MenuLan0, QSelvaneSettingsPage::MenuLan3},
    {Notice::AudioChangeset, QSelvaneSettingsPage::MenuAudio, QSelvaneSettingsPage::MenuAudio},
    {Notice::AudioParameter, QSelvaneSettingsPage::MenuAudio, QSelvaneSettingsPage::MenuAudio},
    {Notice::CallStatus, QSelvaneSettingsPage::MenuAudioConnections,
     QSelvaneSettingsPage::MenuAudioConnections},
    {Notice::CallStatistic, QSelvaneSettingsPage::MenuAudioConnections,
     QSelvaneSettingsPage::MenuAudioConnections},
    {Notice::CallStatistic, QSelvaneSettingsPage::MenuStatistics1,
     QSelvaneSettingsPage::MenuStatistics2},
};

bool concerns(Notice notice, int menuId)
{
    for (const NoticeRoute& route : kNoticeRoutes) {
        // Any matching route is enough, so the order of the table does not matter here.
        if (route.notice == notice && menuId >= route.firstMenu && menuId <= route.lastMenu)
            return true;
    }
    return false;
}

// The events that refresh a shown menu, first match first.
struct EventNotice
{
    const std::string& type;
    Notice notice;
};

// Because the loop in processEventMessage returns on the first match, an event type listed here
// never reaches the config-info check below.
const EventNotice kEventNotices[] = {
    {Rpc::NotifyDefaultNetwork, Notice::DefaultNetwork},
    {Rpc::NotifySecondaryNetwork, Notice::SecondaryNetwork},
    {Rpc::NotifyDefaultCodec, Notice::DefaultCodec},
    {Rpc::NotifyCodecChange, Notice::CodecChange},
};

const std::string kInfoSourceCore = "core";

const std::string& valueOf(const RpcParams& params, const std::string& key)
{
    return *params.value(key, true);
}

// "eth." followed by a decimal interface number.
bool isEthernetName(const std::string& name)
{
    static const std::string prefix = "eth.";
    // The name must be longer than the prefix, so a bare "eth." is refused; each character after
    // it must then be a digit, so "eth.12" passes this step and "eth.1a" does not.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    // Digits alone are not enough: the device must also give the name a valid network code.
    return TComDevice::networkCode(name) != TComDevice::NetworkInvalid;
}

} // namespace

void QSelvaneSettingsPage::notifyShownMenu(SettingsMenuHandler::Notice notice,
                                           TComAudioConnection* connection)
{
    QSelvaneMenuItems* page = currentPage();
    // A notice is dropped if no page is shown or the shown menu has no route for it; nothing is
    // built, opened or queued for later.
    if (!page || !concerns(notice, page->menuId))
        return;
    const SettingsMenuHandler* menu = menuOf(page);
    if (menu && menu->notified)
        menu->notified(page, notice, connection);
}

void QSelvaneSettingsPage::processInfoMessage(const RpcParams& info)
{
    // Only audio changesets from the core source are passed on; other info messages are ignored.
    if (valueOf(info, Rpc::KeyInfoType) == Rpc::NotifyAudioChangeset &&
        valueOf(info, Rpc::KeyInfoSource) == kInfoSourceCore)
        notifyShownMenu(Notice::AudioChangeset, nullptr);
}

void QSelvaneSettingsPage::processEventMessage(const RpcParams& event)
{
    const std::string& type = valueOf(event, Rpc::KeyEventType);
    // An event without a type is ignored.
    if (type.empty())
        return;
    for (const EventNotice& entry : kEventNotices) {
        if (type == entry.type) {
            notifyShownMenu(entry.notice, nullptr);
            return;
        }
    }
    if (type == Rpc::NotifyConfigInfo)
        takeConfigInfo(event);
}

void QSelvaneSettingsPage::takeConfigInfo(const RpcParams& event)
{
    const std::string& network = valueOf(event, Rpc::KeyNetwork);
    // Events about non-Ethernet networks stop here, before the copy is touched.
    if (!isEthernetName(network))
        return;
    QSelvaneMenuItems* page = currentPage();
    if (!page)
        return;
    // The copy answers with controllerParamChanged(ParamConfig), which
    // refreshes the shown rows (ethernetParamChanged).
    if (page->menuId == MenuStatus) {
        // On the status menu, the copy is reopened when it holds another interface, so the status
        // rows follow whichever Ethernet interface last reported.
        if (ethernetController.networkName != network)
            ethernetController.open(network, 0, false);
        ethernetController.handleEvent(event);
    } else if (page->menuId >= MenuLan0 && page->menuId <= MenuLan3) {
        // The copy ignores events of other interfaces itself.
        if (ethernetController.state() != TComController::StateClosed)
            ethernetController.handleEvent(event);
    }
}

void QSelvaneSettingsPage::ethernetParamChanged(TComController*, int parameter)
{
    if (parameter == TComEthernetController::ParamConfig)
        notifyShownMenu(Notice::EthernetConfig, nullptr);
}

void QSelvaneSettingsPage::audioControllerParamChanged(TComController*,
                                                       TAudioSettings::CtlrParam parameter)
{
    // Only the inclusive DRC parameter range, from ParamDrcState to ParamDrcAttack, counts as an
    // audio parameter notice.
    if (parameter >= TAudioSettings::ParamDrcState && parameter <= TAudioSettings::ParamDrcAttack)
        notifyShownMenu(Notice::AudioParameter, nullptr);
}

void QSelvaneSettingsPage::audioCallStatusChanged(TComAudioConnection* connection)
{
    notifyShownMenu(Notice::CallStatus, connection);
}

void QSelvaneSettingsPage::audioCallStatisticChanged(TComAudioConnection* connection)
{
    if (!connection)
        return;
    // Records of codec 1 and 2 only: the voice line and data links have none.
    if (connection->type == TComBaseConnection::AudioCodec1 ||
        connection->type == TComBaseConnection::AudioCodec2) {
        // Any type other than AudioCodec1 is codec 2 here, since the enclosing test has already
        // ruled out every other type.
        const int codec = connection->type == TComBaseConnection::AudioCodec1 ? 1 : 2;
        for (std::size_t stream = 0; stream < 2; ++stream) {
            // Records are laid out as stream times two plus codec minus one: codec 1 stream 0 goes
            // to 0, codec 2 stream 0 to 1, codec 1 stream 1 to 2, codec 2 stream 1 to 3.
            const std::size_t record = stream * 2 + std::size_t(codec - 1);
            rxStatistics[record] = connection->rxReports[stream];
            txStatistics[record] = connection->txReports[stream];
        }
    }
    // The notice goes out for every non-null connection, including types whose reports are not
    // stored.
    notifyShownMenu(Notice::CallStatistic, connection);
}

// Activity starts and ends, and connection state changes, need nothing from this page.
void QSelvaneSettingsPage::activityStarted() {}

void QSelvaneSettingsPage::activityEnded() {}

void QSelvaneSettingsPage::audioConnectionStateChanged(TComAudioConnection*) {}

void QSelvaneSettingsPage::screenSaverEvent()
{
    // Stopping the timer and clearing the pending flag together leave no screen-saver action
    // waiting.
    screenSaverTimer.stop();
    screenSaverPending = false;
}
