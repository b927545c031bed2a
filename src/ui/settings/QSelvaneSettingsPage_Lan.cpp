// The LAN menus (12..15): addressing, link mode and jitter-buffer tuning of
// one Ethernet interface, edited on the page's own copy of the interface
// (ethernetController) and written in one request when the operator presses
// the header's check button.
#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "TComDevice.h"

#include <QLabel>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

using Ethernet = TComEthernetController;

enum LanRow : int
{
    RowDhcp = 24,
    RowIpAddress = 25,
    RowSubnetMask = 26,
    RowGateway = 27,
    RowPreferredDns = 28,
    RowAuxiliaryDns = 29,
    RowLinkMode = 30,
    RowNetworkQuality = 31,
    RowMacAddress = 32,
    RowAjbPolicy = 33
};

// The rows of a manual address, in the order built. Local address and mask
// are never empty on a configured interface; the others may be.
struct AddressRow
{
    int id;
    const char* title;
    std::string Ethernet::*field;
    bool (Ethernet::*setter)(const std::string&, bool);
    const std::string* key;
    bool emptyAllowed;
};

const AddressRow kAddressRows[] = {
    {RowIpAddress, TR("IP Address"), &Ethernet::localAddr, &Ethernet::setLocalAddr,
     &Ethernet::KeyLocalAddr, false},
    {RowSubnetMask, TR("Subnet Mask"), &Ethernet::subnet, &Ethernet::setSubnet,
     &Ethernet::KeySubnet, false},
    {RowGateway, TR("Default Gateway"), &Ethernet::gateway, &Ethernet::setGateway,
     &Ethernet::KeyGateway, true},
    {RowPreferredDns, TR("Preferred DNS"), &Ethernet::dns1, &Ethernet::setDns1, &Ethernet::KeyDns1,
     true},
    {RowAuxiliaryDns, TR("Auxiliary DNS"), &Ethernet::dns2, &Ethernet::setDns2, &Ethernet::KeyDns2,
     true},
};

// A value of a choice row. Values the menu names but does not offer (the
// faster link modes) are shown when the device has them, never chosen.
struct ChoiceText
{
    int id;
    const char* text;
    bool offered;
};

const ChoiceText kLinkModes[] = {
    {Ethernet::LinkAutonegotiation, TR("Auto Negotiation"), true},
    {Ethernet::Link100baseTFD, TR("100BaseT-FD"), true},
    {Ethernet::Link100baseTHD, TR("100BaseT-HD"), true},
    {Ethernet::Link10baseTFD, TR("10BaseT-FD"), true},
    {Ethernet::Link10baseTHD, TR("10BaseT-HD"), true},
    {Ethernet::Link10000baseTFD, TR("10000BaseT-FD"), false},
    {Ethernet::Link2500baseTFD, TR("2500BaseT-FD"), false},
    {Ethernet::Link1000baseTFD, TR("1000BaseT-FD"), false},
    {Ethernet::Link1000baseTHD, TR("1000BaseT-HD"), false},
};

const ChoiceText kQualities[] = {
    {TComNetworkController::QualityVeryHigh, TR("Very High"), true},
    {TComNetworkController::QualityHigh, TR("High"), true},
    {TComNetworkController::QualityMiddle, TR("Middle"), true},
    {TComNetworkController::QualityLow, TR("Low"), true},
    {TComNetworkController::QualityBad, TR("Bad"), true},
    {TComNetworkController::QualityVeryBad, TR("Very Bad"), true},
};

const ChoiceText kAjbProfiles[] = {
    {TComNetworkController::AjbSafe, TR("Safe"), true},
    {TComNetworkController::AjbStandard, TR("Standard"), true},
    {TComNetworkController::AjbPunchy, TR("Punchy"), true},
};

// The choice rows, in the order built; only one of 31 and 33 is built.
struct ChoiceRow
{
    int id;
    const char* title;
    int Ethernet::*field;
    bool (Ethernet::*setter)(int, bool);
    const std::string* key;
    const ChoiceText* texts;
    int count;
};

const ChoiceRow kChoiceRows[] = {
    {RowLinkMode, TR("Link Mode"), &Ethernet::linkMode, &Ethernet::setLinkMode,
     &Ethernet::KeyLinkMode, kLinkModes, int(std::size(kLinkModes))},
    {RowNetworkQuality, TR("Network Quality"), &Ethernet::networkQuality,
     &Ethernet::setNetworkQuality, &Ethernet::KeyNetworkQuality, kQualities,
     int(std::size(kQualities))},
    {RowAjbPolicy, TR("AJB Policy"), &Ethernet::ajbProfile, &Ethernet::setAjbProfile,
     &Ethernet::KeyAjbProfile, kAjbProfiles, int(std::size(kAjbProfiles))},
};

#undef TR

const std::string kFirstInterface = "eth.0";

// A row the operator can change: present and not locked.
QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, int id)
{
    QSelvaneMenuItem* row = items->findItem(id);
    return row && !row->disabled() ? row : nullptr;
}

bool shownByDhcpSwitch(int mode)
{
    return mode == Ethernet::ModeDhcp || mode == Ethernet::ModeManual;
}

// The mode the DHCP switch stands for.
int switchMode(const QSelvaneMenuItem* row)
{
    return row->switchButton && row->switchButton->isChecked() ? Ethernet::ModeDhcp
                                                               : Ethernet::ModeManual;
}

QString choiceText(const ChoiceRow& choices, int value)
{
    for (int i = 0; i < choices.count; ++i) {
        if (choices.texts[i].id == value)
            return QSelvaneSettingsPage::tr(choices.texts[i].text);
    }
    return QSelvaneSettingsPage::tr("Unknown");
}

// The DHCP switch: checked for every mode but manual. A mode it cannot stand
// for (PPPoE, BGAN, one not learnt) is named on the row, which then cannot
// be changed: an edit elsewhere must never turn it into DHCP.
void showEthernetMode(QSelvaneMenuItem* row, int mode, bool closed)
{
    row->clearChoices();
    if (!shownByDhcpSwitch(mode)) {
        QString name = QSelvaneSettingsPage::tr("Unknown");
        if (mode == Ethernet::ModePppoe)
            name = QSelvaneSettingsPage::tr("PPPoE");
        else if (mode == Ethernet::ModeBgan)
            name = QSelvaneSettingsPage::tr("BGAN");
        row->addChoice(0, QSelvaneSettingsPage::tr("Disabled"));
        row->addChoice(1, name);
    }
    row->setChecked(mode != Ethernet::ModeManual);
    row->setDisabled(closed || !shownByDhcpSwitch(mode));
}

// A choice row on the copy's value; "Unknown" alone while the value is not
// known. A value the row offers no choice for is shown as it is.
void fillChoiceRow(QSelvaneMenuItem* row, const ChoiceRow& choices, int value)
{
    if (value == -1) {
        row->addChoice(-1, QSelvaneSettingsPage::tr("Unknown"));
        row->setCurrentChoice(-1, true, false);
        return;
    }
    for (int i = 0; i < choices.count; ++i) {
        if (choices.texts[i].offered)
            row->addChoice(choices.texts[i].id, QSelvaneSettingsPage::tr(choices.texts[i].text));
    }
    QSelvaneSettingsPage::showDeviceChoice(row, value, choiceText(choices, value));
}

// The link mode is set on the first interface only.
bool choiceRowLocked(const QSelvaneMenuItem* row, bool closed, const std::string& network)
{
    return closed || row->choices().size() < 2 ||
           (row->id == RowLinkMode && network != kFirstInterface);
}

void lockAddressRows(QSelvaneMenuItems* items, bool locked)
{
    for (const AddressRow& address : kAddressRows) {
        if (QSelvaneMenuItem* row = items->findItem(address.id))
            row->setDisabled(locked);
    }
}

} // namespace

void QSelvaneSettingsPage::registerLanMenus()
{
    SettingsMenuHandler lan(MenuLan0, MenuLan3, SettingsMenuHandler::AnyContext);
    lan.openedBy = {MenuLan0, MenuLan0 + 1, MenuLan0 + 2, MenuLan3};
    lan.build = [this](QSelvaneMenuItem* row) { return row && buildEthernetMenu(row->id); };
    lan.isModified = [this](QSelvaneMenuItems* page) { return isEthernetModified(page); };
    lan.apply = [this](QSelvaneMenuItems* page) { return applyEthernetSettings(page); };
    lan.itemChanged = [](QSelvaneMenuItem* row) {
        if (row->id == RowDhcp)
            lockAddressRows(row->page, switchMode(row) == Ethernet::ModeDhcp);
    };
    lan.notified = [this](QSelvaneMenuItems* page, SettingsMenuHandler::Notice notice,
                          TComAudioConnection*) {
        if (notice != SettingsMenuHandler::Notice::EthernetConfig)
            return;
        updateEthernetMenu(page);
        // The rows now show the copy: the mark must say so.
        followModifiedCheck(page);
    };
    registerMenu(lan);
}

bool QSelvaneSettingsPage::buildEthernetMenu(int menuId)
{
    if (menuId < MenuLan0 || menuId > MenuLan3)
        return false;
    const std::string network = interfaceNetworkOfMenu(menuId);
    auto* items = new QSelvaneMenuItems(menuId, this);
    Ethernet& copy = ethernetController;
    // A copy that cannot be read stays closed: its rows are locked below.
    copy.open(network, TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices,
              false);
    const bool closed = copy.state() == TComController::StateClosed;

    QSelvaneMenuItem* dhcp = addMenuRow(items, RowDhcp, QSelvaneMenuItem::Switch, tr("DHCP"));
    showEthernetMode(dhcp, copy.mode, closed);
    for (const AddressRow& address : kAddressRows) {
        QSelvaneMenuItem* row = addMenuRow(items, address.id, QSelvaneMenuItem::NumberEdit,
                                           tr(address.title), toQString(copy.*address.field));
        row->setDisabled(closed || copy.mode != Ethernet::ModeManual);
    }
    // The adaptive jitter buffer has a policy instead of a network quality.
    const bool adaptive = TComDevice::instance()->aoip.jitterab;
    for (const ChoiceRow& choices : kChoiceRows) {
        if ((choices.id == RowNetworkQuality && adaptive) ||
            (choices.id == RowAjbPolicy && !adaptive))
            continue;
        QSelvaneMenuItem* row =
            addMenuRow(items, choices.id, QSelvaneMenuItem::Choice, tr(choices.title));
        fillChoiceRow(row, choices, copy.*choices.field);
        row->setDisabled(choiceRowLocked(row, closed, network));
    }
    QSelvaneMenuItem* mac = addMenuRow(items, RowMacAddress, QSelvaneMenuItem::NumberEdit,
                                       tr("MAC Address"), toQString(copy.hwAddr));
    mac->setDisabled(true);
    pushPage(items);
    return true;
}

void QSelvaneSettingsPage::updateEthernetMenu(QSelvaneMenuItems* items)
{
    if (!items || items->menuId < MenuLan0 || items->menuId > MenuLan3)
        return;
    const Ethernet& copy = ethernetController;
    const bool closed = copy.state() == TComController::StateClosed;
    if (QSelvaneMenuItem* dhcp = items->findItem(RowDhcp))
        showEthernetMode(dhcp, copy.mode, closed);
    for (const AddressRow& address : kAddressRows) {
        if (QSelvaneMenuItem* row = items->findItem(address.id)) {
            row->setValue(toQString(copy.*address.field));
            row->setDisabled(closed || copy.mode != Ethernet::ModeManual);
        }
    }
    const std::string network = interfaceNetworkOfMenu(items->menuId);
    for (const ChoiceRow& choices : kChoiceRows) {
        QSelvaneMenuItem* row = items->findItem(choices.id);
        if (!row)
            continue;
        const int value = copy.*choices.field;
        showDeviceChoice(row, value, choiceText(choices, value));
        row->setDisabled(choiceRowLocked(row, closed, network));
    }
}

bool QSelvaneSettingsPage::isEthernetModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    const Ethernet& copy = ethernetController;
    if (QSelvaneMenuItem* dhcp = editableRow(items, RowDhcp)) {
        const int mode = switchMode(dhcp);
        if (mode != copy.mode)
            return true;
        for (const AddressRow& address : kAddressRows) {
            QSelvaneMenuItem* row = editableRow(items, address.id);
            if (mode == Ethernet::ModeManual && row &&
                toStdString(row->valueLabel->text()) != copy.*address.field)
                return true;
        }
    }
    for (const ChoiceRow& choices : kChoiceRows) {
        if (choiceDiffers(editableRow(items, choices.id), copy.*choices.field))
            return true;
    }
    return false;
}

bool QSelvaneSettingsPage::applyEthernetSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    Ethernet& copy = ethernetController;
    // Everything is gathered and checked before the copy changes, so that a
    // refused typed value leaves the copy, the rows and the mark as they are.
    const int oldMode = copy.mode;
    int mode = oldMode;
    QSelvaneMenuItem* dhcp = editableRow(items, RowDhcp);
    if (dhcp)
        mode = switchMode(dhcp);
    const bool modeChanged = mode != oldMode;
    std::vector<std::pair<const AddressRow*, std::string>> addresses;
    if (dhcp && mode == Ethernet::ModeManual) {
        for (const AddressRow& address : kAddressRows) {
            QSelvaneMenuItem* row = editableRow(items, address.id);
            if (!row)
                continue;
            const QString text = row->valueLabel->text();
            // Turning to manual writes the whole address, changed or not.
            if (!modeChanged && toStdString(text) == copy.*address.field)
                continue;
            if (!isIpv4Address(text, address.emptyAllowed)) {
                refuseTypedValue(row);
                return false;
            }
            addresses.emplace_back(&address, toStdString(text));
        }
    }
    std::vector<std::pair<const ChoiceRow*, int>> choices;
    for (const ChoiceRow& choiceRow : kChoiceRows) {
        QSelvaneMenuItem* row = editableRow(items, choiceRow.id);
        if (choiceDiffers(row, copy.*choiceRow.field))
            choices.emplace_back(&choiceRow, row->choices().at(row->currentChoice()).id);
    }
    if (!modeChanged && addresses.empty() && choices.empty())
        return true;

    // Old values first, new ones in their place: a failed write puts the
    // old ones back, so the rows still count as edits and can be applied
    // again rather than passing for applied.
    std::vector<std::string> keys;
    if (modeChanged) {
        copy.setMode(mode, false);
        keys.push_back(Ethernet::KeyMode);
    }
    for (auto& address : addresses) {
        std::string value = std::move(address.second);
        address.second = copy.*address.first->field;
        (copy.*address.first->setter)(value, false);
        keys.push_back(*address.first->key);
    }
    for (auto& choice : choices) {
        const int value = choice.second;
        choice.second = copy.*choice.first->field;
        (copy.*choice.first->setter)(value, false);
        keys.push_back(*choice.first->key);
    }
    showMessage(tr("Applying changes..."), MessageMs);
    if (copy.writeParams(keys))
        return true;
    copy.setMode(oldMode, false);
    for (const auto& address : addresses)
        (copy.*address.first->setter)(address.second, false);
    for (const auto& choice : choices)
        (copy.*choice.first->setter)(choice.second, false);
    showMessage(tr("Failed to apply changes!"), 0);
    return false;
}
