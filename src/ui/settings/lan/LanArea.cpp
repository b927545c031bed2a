#include "LanArea.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "TComDevice.h"

#include <QLabel>

#include <functional>
#include <iterator>
#include <string>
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
            return SettingsArea::tr(choices.texts[i].text);
    }
    return SettingsArea::tr("Unknown");
}

// The DHCP switch: checked for every mode but manual. A mode it cannot stand
// for (PPPoE, BGAN, one not learnt) is named on the row, which then cannot
// be changed: an edit elsewhere must never turn it into DHCP.
void showEthernetMode(QSelvaneMenuItem* row, int mode, bool closed)
{
    row->clearChoices();
    if (!shownByDhcpSwitch(mode)) {
        QString name = SettingsArea::tr("Unknown");
        if (mode == Ethernet::ModePppoe)
            name = SettingsArea::tr("PPPoE");
        else if (mode == Ethernet::ModeBgan)
            name = SettingsArea::tr("BGAN");
        row->addChoice(0, SettingsArea::tr("Disabled"));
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
        row->addChoice(-1, SettingsArea::tr("Unknown"));
        row->setCurrentChoice(-1, true, false);
        return;
    }
    for (int i = 0; i < choices.count; ++i) {
        if (choices.texts[i].offered)
            row->addChoice(choices.texts[i].id, SettingsArea::tr(choices.texts[i].text));
    }
    SettingsRow::showDeviceChoice(row, value, choiceText(choices, value));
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

SettingsBinding addressBinding(Ethernet& copy, const AddressRow& address)
{
    return SettingsBinding::text(address.id, *address.key, copy, address.field, address.setter,
                                 address.emptyAllowed ? SettingsBinding::Check::OptionalAddress
                                                      : SettingsBinding::Check::Address);
}

SettingsBinding choiceBinding(Ethernet& copy, const ChoiceRow& choices)
{
    return SettingsBinding::number(choices.id, *choices.key, SettingsBinding::Value::Choice,
                                   SettingsBinding::Check::None, copy, choices.field,
                                   choices.setter);
}

// The DHCP switch stands for the two modes it can show; a row showing
// another mode is locked, so it never holds an edit.
SettingsBinding modeBinding(Ethernet& copy)
{
    return {RowDhcp,
            Ethernet::KeyMode,
            SettingsBinding::Value::Flag,
            SettingsBinding::Check::None,
            [&copy] {
                return SettingsBinding::Held{copy.mode == Ethernet::ModeDhcp, 0, {}};
            },
            [&copy](const SettingsBinding::Held& held) {
                copy.setMode(held.on ? Ethernet::ModeDhcp : Ethernet::ModeManual, false);
            }};
}

} // namespace

LanArea::LanArea(QSelvaneSettingsPage& page)
    : SettingsArea(page), ethernetController(page.ethernetController)
{
}

void LanArea::registerMenus()
{
    using Page = QSelvaneSettingsPage;
    SettingsMenuHandler lan(Page::MenuLan0, Page::MenuLan3, SettingsMenuHandler::AnyContext);
    lan.openedBy = {Page::MenuLan0, Page::MenuLan0 + 1, Page::MenuLan0 + 2, Page::MenuLan3};
    lan.build = [this](QSelvaneMenuItem* row) { return row && buildEthernetMenu(row->id); };
    lan.isModified = [this](QSelvaneMenuItems* items) { return isEthernetModified(items); };
    lan.apply = [this](QSelvaneMenuItems* items) { return applyEthernetSettings(items); };
    lan.itemChanged = [](QSelvaneMenuItem* row) {
        if (row->id == RowDhcp)
            lockAddressRows(row->page, switchMode(row) == Ethernet::ModeDhcp);
    };
    lan.notified = [this](QSelvaneMenuItems* items, SettingsMenuHandler::Notice notice,
                          TComAudioConnection*) {
        if (notice != SettingsMenuHandler::Notice::EthernetConfig)
            return;
        updateEthernetMenu(items);
        // The rows now show the copy: the mark must say so.
        page.followModifiedCheck(items);
    };
    registerMenu(lan);
}

bool LanArea::buildEthernetMenu(int menuId)
{
    if (menuId < QSelvaneSettingsPage::MenuLan0 || menuId > QSelvaneSettingsPage::MenuLan3)
        return false;
    const std::string network = QSelvaneSettingsPage::interfaceNetworkOfMenu(menuId);
    auto* items = new QSelvaneMenuItems(menuId, &page);
    Ethernet& copy = ethernetController;
    // A copy that cannot be read stays closed: its rows are locked below.
    copy.open(network, TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices,
              false);
    const bool closed = copy.state() == TComController::StateClosed;

    QSelvaneMenuItem* dhcp =
        SettingsRow::addMenuRow(items, RowDhcp, QSelvaneMenuItem::Switch, tr("DHCP"));
    showEthernetMode(dhcp, copy.mode, closed);
    for (const AddressRow& address : kAddressRows) {
        QSelvaneMenuItem* row =
            SettingsRow::addMenuRow(items, address.id, QSelvaneMenuItem::NumberEdit,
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
            SettingsRow::addMenuRow(items, choices.id, QSelvaneMenuItem::Choice, tr(choices.title));
        fillChoiceRow(row, choices, copy.*choices.field);
        row->setDisabled(choiceRowLocked(row, closed, network));
    }
    QSelvaneMenuItem* mac =
        SettingsRow::addMenuRow(items, RowMacAddress, QSelvaneMenuItem::NumberEdit,
                                tr("MAC Address"), toQString(copy.hwAddr));
    mac->setDisabled(true);
    page.pushPage(items);
    return true;
}

void LanArea::updateEthernetMenu(QSelvaneMenuItems* items)
{
    if (!items || items->menuId < QSelvaneSettingsPage::MenuLan0 ||
        items->menuId > QSelvaneSettingsPage::MenuLan3)
        return;
    Ethernet& copy = ethernetController;
    const bool closed = copy.state() == TComController::StateClosed;
    if (QSelvaneMenuItem* dhcp = items->findItem(RowDhcp))
        showEthernetMode(dhcp, copy.mode, closed);
    for (const AddressRow& address : kAddressRows) {
        if (QSelvaneMenuItem* row = items->findItem(address.id)) {
            addressBinding(copy, address).show(row);
            row->setDisabled(closed || copy.mode != Ethernet::ModeManual);
        }
    }
    const std::string network = QSelvaneSettingsPage::interfaceNetworkOfMenu(items->menuId);
    for (const ChoiceRow& choices : kChoiceRows) {
        QSelvaneMenuItem* row = items->findItem(choices.id);
        if (!row)
            continue;
        choiceBinding(copy, choices).show(row, choiceText(choices, copy.*choices.field));
        row->setDisabled(choiceRowLocked(row, closed, network));
    }
}

SettingsBindings LanArea::editedBindings(QSelvaneMenuItems* items)
{
    Ethernet& copy = ethernetController;
    SettingsBindings bindings;
    if (QSelvaneMenuItem* dhcp = SettingsRow::editableRow(items, RowDhcp)) {
        bindings.push_back(modeBinding(copy));
        const int mode = switchMode(dhcp);
        if (mode == Ethernet::ModeManual) {
            // Turning to manual writes the whole address, changed or not.
            const bool modeChanged = mode != copy.mode;
            for (const AddressRow& address : kAddressRows) {
                bindings.push_back(addressBinding(copy, address));
                bindings.back().alwaysWritten = modeChanged;
            }
        }
    }
    for (const ChoiceRow& choices : kChoiceRows)
        bindings.push_back(choiceBinding(copy, choices));
    return bindings;
}

bool LanArea::isEthernetModified(QSelvaneMenuItems* items)
{
    return items && SettingsRow::anyEdit(items, editedBindings(items));
}

bool LanArea::applyEthernetSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    // Everything is checked before the copy changes, so that a refused
    // typed value leaves the copy, the rows and the mark as they are. A
    // failed write puts the old values back, so the rows still count as
    // edits and can be applied again rather than passing for applied.
    return applyToController(items, editedBindings(items),
                             [this](const std::vector<std::string>& keys) {
                                 return ethernetController.writeParams(keys);
                             });
}
