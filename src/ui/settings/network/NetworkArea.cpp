// The Network menu (menu 1): the network for outgoing calls, the secondary
// IP network for double streaming and the codec mode, each applied at once,
// and a link to the menu of every network interface of the device.
#include "NetworkArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvane.h"
#include "QSelvaneColours.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QPointer>

#include <functional>
#include <map>

namespace {

using Page = QSelvaneSettingsPage;

// The link rows, in the order built; a row exists when the device lists its
// network. Titles number the interface, not a count of those present.
struct LinkRow
{
    int code;
    int rowId;
    const char* title; // may hold %1
    int titleNumber;   // %1; -1 when the title has none
    const char* value; // null: the SIM state, set later (mobile)
    bool translated;
};

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
const LinkRow kLinkRows[] = {
    {0x000, Page::MenuSip, TR("AoIP settings"), -1, TR("Configure the AoIP controller"), true},
    {0x100, Page::MenuLan0, TR("LAN%1 settings"), 1, TR("Configure the primary Ethernet interface"),
     true},
    {0x101, Page::MenuLan0 + 1, TR("LAN%1 settings"), 2,
     TR("Configure the auxiliary Ethernet interface"), true},
    {0x102, Page::MenuLan0 + 2, TR("LAN%1 settings"), 3,
     TR("Configure the external Ethernet interface"), true},
    {0x103, Page::MenuLan3, TR("LAN%1 settings"), 4,
     TR("Configure the external Ethernet interface"), true},
    {0x200, Page::MenuIsdn, TR("ISDN settings"), -1, TR("Configure the ISDN controller"), true},
    {0x300, Page::MenuMobile0, TR("Mobile settings (Internal %1)"), 1, nullptr, true},
    {0x301, Page::MenuMobile0 + 1, TR("Mobile settings (Internal %1)"), 2, nullptr, true},
    {0x302, Page::MenuMobile0 + 2, TR("Mobile settings (External %1)"), 1, nullptr, true},
    {0x303, Page::MenuMobile3, TR("Mobile settings (External %1)"), 2, nullptr, true},
    {0x400, Page::MenuWifi0, TR("Wi-Fi settings (Internal)"), -1, "Configure the Wi-Fi controller",
     false},
    {0x401, Page::MenuWifi0 + 1, TR("Wi-Fi settings (External %1)"), 1,
     "Configure the Wi-Fi controller", false},
    {0x402, Page::MenuWifi0 + 2, TR("Wi-Fi settings (External %1)"), 2,
     "Configure the Wi-Fi controller", false},
    {0x403, Page::MenuWifi3, TR("Wi-Fi settings (External %1)"), 3,
     "Configure the Wi-Fi controller", false},
};
#undef TR

constexpr int FirstMobileRow = Page::MenuMobile0;
constexpr int MobileRows = 4;

bool isMobileLink(int rowId)
{
    return rowId >= FirstMobileRow && rowId < FirstMobileRow + MobileRows;
}

// How a network the device names is shown: the display name of an
// interface; for anything else ("aoip", a name of no known kind) the
// device's own word.
QString networkText(const std::string& name)
{
    const int code = TComDevice::networkCode(name);
    const int type = TComDevice::networkType(code);
    if (code == TComDevice::NetworkInvalid || type == TComDevice::NetworkAoIP ||
        type == TComDevice::NetworkInvalid)
        return toQString(name);
    return QSelvaneLocalize::networkName(code);
}

// Row 8 on the device's secondary network; a network it does not offer is
// named, in red while the row can be changed.
void showSecondaryNetwork(QSelvaneMenuItem* row)
{
    const std::string& name = TComDevice::instance()->secondaryNetwork;
    if (row->setCurrentChoice(TComDevice::networkCode(name), true, true) >= 0)
        return;
    row->setValue(networkText(name), row->disabled() ? QColor() : QColor(Qt::red), true);
}

// A network row's change is refused during a call and written at once
// otherwise; where it does not take, the row shows the device's value again.
void applyNetworkRow(QSelvaneSettingsPage& page, QSelvaneMenuItem* row, int code,
                     bool (TComDevice::*write)(const std::string&, bool),
                     const std::function<void(QSelvaneMenuItem*)>& showDeviceValue)
{
    TComDevice* device = TComDevice::instance();
    if (device->hasAudioConnection()) {
        showDeviceValue(row);
        page.showMessage(QSelvaneSettingsPage::refusalText(), 0);
        return;
    }
    QPointer<QSelvaneMenuItem> guard(row);
    page.showMessage(QSelvaneSettingsPage::tr("Applying changes..."),
                     QSelvaneSettingsPage::MessageMs);
    if ((device->*write)(TComDevice::networkName(code), true))
        return;
    if (guard)
        showDeviceValue(guard.data());
    page.showMessage(QSelvaneSettingsPage::tr("Failed to apply changes!"), 0);
}

} // namespace

void NetworkArea::registerMenus()
{
    SettingsMenuHandler network(MenuNetwork);
    network.build = [this](QSelvaneMenuItem*) { return buildNetworkMenu(); };
    network.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        for (int id : {RowOutgoingNetwork, RowSecondaryNetwork, RowCodecMode})
            updateNetworkEntry(items->findItem(id));
    };
    network.itemChanged = [this](QSelvaneMenuItem* row) {
        if (row->id == RowOutgoingNetwork)
            outgoingNetworkChanged(row);
        else if (row->id == RowSecondaryNetwork)
            secondaryNetworkChanged(row);
        else if (row->id == RowCodecMode)
            codecModeChanged(row);
    };
    network.notified = [this](QSelvaneMenuItems* items, SettingsMenuHandler::Notice notice,
                              TComAudioConnection*) { networkMenuNotified(items, notice); };
    registerMenu(network);
}

bool NetworkArea::buildNetworkMenu()
{
    TComDevice* device = TComDevice::instance();
    auto* items = new QSelvaneMenuItems(MenuNetwork, &page);
    device->refreshNetworks();
    const std::map<int, std::string> networks = device->networks;

    QSelvaneMenuItem* outgoing = SettingsRow::addMenuRow(
        items, RowOutgoingNetwork, QSelvaneMenuItem::Choice, tr("Network for Outgoing Calls"));
    for (const auto& entry : networks) {
        if (entry.first != TComDevice::NetworkAoIP)
            outgoing->addChoice(entry.first, QSelvaneLocalize::networkName(entry.first));
    }
    updateNetworkEntry(outgoing);

    if (device->options & TComDevice::OptDualStream2) {
        QSelvaneMenuItem* secondary =
            SettingsRow::addMenuRow(items, RowSecondaryNetwork, QSelvaneMenuItem::Choice,
                                    tr("Secondary IP Network for Double Streaming"));
        for (const auto& entry : networks) {
            if (TComDevice::networkFamily(entry.first) == TComDevice::IpFamily)
                secondary->addChoice(entry.first, QSelvaneLocalize::networkName(entry.first));
        }
        updateNetworkEntry(secondary);
    }

    QSelvaneMenuItem* mode =
        SettingsRow::addMenuRow(items, RowCodecMode, QSelvaneMenuItem::Choice, tr("Codec Mode"));
    mode->addChoice(0, tr("Single Codec"));
    mode->addChoice(1, tr("Double Codec"));
    updateNetworkEntry(mode);

    SettingsRow::addSpacer(items);

    const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
    for (const LinkRow& link : kLinkRows) {
        if (networks.count(link.code) == 0)
            continue;
        QString title = tr(link.title);
        if (link.titleNumber >= 0)
            title = title.arg(link.titleNumber);
        QString value;
        if (link.value)
            value = link.translated ? tr(link.value) : QString::fromLatin1(link.value);
        QSelvaneMenuItem* row =
            SettingsRow::addMenuRow(items, link.rowId, QSelvaneMenuItem::Submenu, title, value);
        // The mobile links show once their SIM state is known, and stay
        // open at every level.
        if (isMobileLink(link.rowId))
            row->setVisible(false);
        else
            row->setDisabled(operatorLevel);
    }
    updateMobileEntries(items);
    page.pushPage(items);
    return true;
}

void NetworkArea::updateNetworkEntry(QSelvaneMenuItem* row)
{
    if (!row || !row->page || row->page->menuId != MenuNetwork)
        return;
    const TComDevice* device = TComDevice::instance();
    switch (row->id) {
    case RowOutgoingNetwork:
        SettingsRow::showDeviceChoice(row, TComDevice::networkCode(device->defaultNetwork),
                                      networkText(device->defaultNetwork));
        break;
    case RowSecondaryNetwork:
        row->setDisabled(device->codecMode == 1 || device->dualStream != 1);
        showSecondaryNetwork(row);
        break;
    case RowCodecMode:
        row->setCurrentChoice(device->codecMode == 1 ? 1 : 0, true, false);
        break;
    default:
        break;
    }
}

void NetworkArea::updateMobileEntries(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    for (int n = 0; n < MobileRows; ++n) {
        QSelvaneMenuItem* row = items->findItem(FirstMobileRow + n);
        if (!row)
            continue;
        // A failed read of the SIM leaves the copy in MobileError, which
        // offers the menu like a ready modem.
        page.mobileController.open("mobile." + std::to_string(n),
                                   TComNetworkController::ReadFlagChoices, false);
        switch (page.mobileController.state()) {
        case TComMobileController::MobileSimMissing:
            row->setValue(tr("SIM Missing"), Qt::red);
            break;
        case TComMobileController::MobileSimLocked:
            row->setValue(tr("SIM Locked"), Qt::red);
            break;
        case TComMobileController::MobilePinRequired:
            row->setValue(tr("PIN Required"), Qt::red);
            break;
        default:
            row->setValue(tr("Configure the Mobile controller"), QSelvaneColours::accent());
            break;
        }
        row->setVisible(true);
    }
}

void NetworkArea::networkMenuNotified(QSelvaneMenuItems* items, SettingsMenuHandler::Notice notice)
{
    using Notice = SettingsMenuHandler::Notice;
    if (notice == Notice::DefaultNetwork) {
        updateNetworkEntry(items->findItem(RowOutgoingNetwork));
    } else if (notice == Notice::SecondaryNetwork || notice == Notice::CodecChange) {
        updateNetworkEntry(items->findItem(RowSecondaryNetwork));
    } else if (notice == Notice::DefaultCodec) {
        updateNetworkEntry(items->findItem(RowSecondaryNetwork));
        updateNetworkEntry(items->findItem(RowCodecMode));
    }
}

void NetworkArea::outgoingNetworkChanged(QSelvaneMenuItem* row)
{
    int code = 0;
    if (!SettingsRow::choiceId(row, code))
        return;
    applyNetworkRow(page, row, code, &TComDevice::setDefaultNetwork,
                    [this](QSelvaneMenuItem* shown) { updateNetworkEntry(shown); });
}

void NetworkArea::secondaryNetworkChanged(QSelvaneMenuItem* row)
{
    int code = 0;
    if (!SettingsRow::choiceId(row, code))
        return;
    // A network shown in red is no longer the row's value.
    row->setDisabled(row->disabled());
    applyNetworkRow(page, row, code, &TComDevice::setSecondaryNetwork, showSecondaryNetwork);
}

void NetworkArea::codecModeChanged(QSelvaneMenuItem* row)
{
    int mode = 0;
    if (!SettingsRow::choiceId(row, mode))
        return;
    TComDevice* device = TComDevice::instance();
    if (device->hasAudioConnection()) {
        updateNetworkEntry(row);
        page.showMessage(QSelvaneSettingsPage::refusalText(), 0);
        return;
    }
    QPointer<QSelvaneMenuItem> guard(row);
    page.showMessage(tr("Applying changes..."), 0);
    // The coordination line cannot run beside either mode's change.
    const bool applied = device->setCoordMode(0, true) && device->setCodecMode(mode, true);
    if (guard) {
        updateNetworkEntry(guard.data());
        // Row 8's lock follows the codec mode.
        updateNetworkEntry(guard->page->findItem(RowSecondaryNetwork));
    }
    if (applied)
        page.closePopup();
    else
        page.showMessage(tr("Failed to apply changes!"), 0);
}
