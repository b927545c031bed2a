// The AES67 module's network interfaces (menus 125 and 126): DHCP, address,
// subnet mask and gateway of one interface, written together by the check
// button; the module takes them at its next power cycle.
#include "Aes67Area.h"

#include "QSelvaneSettingsPage.h"

#include "Aes67MenuSupport.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsRows.h"

#include <QLabel>
#include <QPointer>

#include <string>
#include <vector>

namespace {

using C = TComRavennaController;

enum InterfaceRow : int
{
    RowDhcp = 127,
    RowAddress = 128,
    RowSubnet = 129,
    RowGateway = 130,
    RowHardwareAddress = 131,
};

// The typed rows, with the interface's field and key each edits. A gateway
// may be left empty; an address or a mask may not.
struct AddressRow
{
    int id;
    std::string C::NetInterface::*field;
    const std::string* keys;
    bool (C::*set)(int, const std::string&, bool);
    bool emptyAllowed;
};

const AddressRow kAddressRows[] = {
    {RowAddress, &C::NetInterface::ipAddr, C::KeyIpAddr, &C::setIpAddr, false},
    {RowSubnet, &C::NetInterface::subnet, C::KeySubnet, &C::setSubnet, false},
    {RowGateway, &C::NetInterface::gateway, C::KeyGateway, &C::setGateway, true},
};

int interfaceOf(const QSelvaneMenuItems* items)
{
    return (items->menuId - Aes67::MenuInterface1) & 1;
}

const AddressRow* addressRow(int id)
{
    for (const AddressRow& entry : kAddressRows) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

bool addressValid(const AddressRow& entry, const QSelvaneMenuItem* row)
{
    return SettingsRow::isIpv4Address(row->valueLabel->text(), entry.emptyAllowed);
}

} // namespace

bool Aes67Area::buildAes67InterfaceMenu(int menuId)
{
    auto* items = new QSelvaneMenuItems(menuId, &page);
    SettingsRow::addMenuRow(items, RowDhcp, QSelvaneMenuItem::Switch, tr("DHCP"));
    SettingsRow::addMenuRow(items, RowAddress, QSelvaneMenuItem::NumberEdit, tr("IP Address"));
    SettingsRow::addMenuRow(items, RowSubnet, QSelvaneMenuItem::NumberEdit, tr("Subnet Mask"));
    SettingsRow::addMenuRow(items, RowGateway, QSelvaneMenuItem::NumberEdit, tr("Default Gateway"));
    SettingsRow::addMenuRow(items, RowHardwareAddress, QSelvaneMenuItem::NumberEdit, tr("MAC Address"))
        ->setDisabled(true);
    QPointer<QSelvaneMenuItems> built = items;
    updateAes67InterfaceMenu(items);
    if (!built)
        return false;
    page.pushPage(items);
    return true;
}

void Aes67Area::updateAes67InterfaceMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    C* controller = C::instance();
    const int n = interfaceOf(items);
    const Aes67::Module module = Aes67::module();
    // The address rows follow the addressing the module had before the read.
    const bool addressesLocked = !module.started || controller->interfaces[n].dhcp != C::DhcpOff;
    if (module.started) {
        std::vector<std::string> keys{C::KeyDhcp[n], C::KeyIpAddr[n], C::KeySubnet[n],
                                      C::KeyGateway[n], C::KeyHwAddr[n]};
        if (module.merging && module.twoInterfaces)
            keys.push_back(C::KeyVlanId[n]);
        QPointer<QSelvaneMenuItems> guard = items;
        controller->readParams(keys);
        if (!guard)
            return;
    }
    const C::NetInterface& net = controller->interfaces[n];
    if (QSelvaneMenuItem* row = items->findItem(RowDhcp)) {
        row->setChecked(net.dhcp != C::DhcpOff);
        row->setDisabled(!module.started);
    }
    for (const AddressRow& entry : kAddressRows) {
        if (QSelvaneMenuItem* row = items->findItem(entry.id)) {
            row->setValue(toQString(net.*entry.field));
            row->setDisabled(addressesLocked);
        }
    }
    if (QSelvaneMenuItem* row = items->findItem(RowHardwareAddress))
        row->setValue(toQString(net.hwAddr));
}

void Aes67Area::aes67InterfaceRowChanged(QSelvaneMenuItem* row)
{
    QSelvaneMenuItems* items = row->page;
    if (row->id == RowDhcp) {
        for (const AddressRow& entry : kAddressRows) {
            if (QSelvaneMenuItem* address = items->findItem(entry.id))
                address->setDisabled(SettingsRow::switchOn(row));
        }
        return;
    }
    const AddressRow* entry = addressRow(row->id);
    if (!entry || addressValid(*entry, row))
        return;
    // A text that is no address never becomes an edit.
    row->setValue(toQString(C::instance()->interfaces[interfaceOf(items)].*entry->field));
    page.refuseTypedValue(row);
}

bool Aes67Area::isAes67InterfaceModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    QSelvaneMenuItem* dhcp = items->findItem(RowDhcp);
    if (!dhcp || dhcp->disabled())
        return false;
    const C::NetInterface& net = C::instance()->interfaces[interfaceOf(items)];
    if (SettingsRow::switchOn(dhcp) != (net.dhcp != C::DhcpOff))
        return true;
    if (SettingsRow::switchOn(dhcp))
        return false;
    for (const AddressRow& entry : kAddressRows) {
        QSelvaneMenuItem* row = items->findItem(entry.id);
        if (row && !row->disabled() && toStdString(row->valueLabel->text()) != net.*entry.field)
            return true;
    }
    return false;
}

bool Aes67Area::applyAes67InterfaceSettings(QSelvaneMenuItems* items)
{
    QSelvaneMenuItem* dhcp = items ? items->findItem(RowDhcp) : nullptr;
    if (!dhcp || dhcp->disabled())
        return true;
    C* controller = C::instance();
    const int n = interfaceOf(items);
    const bool on = SettingsRow::switchOn(dhcp);
    // With DHCP off the module needs an address and a mask of its own,
    // whether or not they were edited.
    if (!on) {
        for (const AddressRow& entry : kAddressRows) {
            QSelvaneMenuItem* row = items->findItem(entry.id);
            if (row && !row->disabled() && !addressValid(entry, row)) {
                page.refuseTypedValue(row);
                return false;
            }
        }
    }

    const C::NetInterface saved = controller->interfaces[n];
    std::vector<std::string> keys;
    if (on != (saved.dhcp != C::DhcpOff)) {
        controller->setDhcp(n, on, false);
        keys.push_back(C::KeyDhcp[n]);
    }
    if (!on) {
        for (const AddressRow& entry : kAddressRows) {
            QSelvaneMenuItem* row = items->findItem(entry.id);
            const std::string text = row ? toStdString(row->valueLabel->text()) : std::string();
            if (!row || row->disabled() || text == saved.*entry.field)
                continue;
            (controller->*entry.set)(n, text, false);
            keys.push_back(entry.keys[n]);
        }
    }
    if (keys.empty())
        return true;

    page.showMessage(tr("Applying changes..."), MessageMs);
    if (!controller->writeParams(keys)) {
        // Other pages never see values the device refused: the module's
        // own values come back, as far as the device still tells them.
        controller->interfaces[n] = saved;
        controller->readParams(keys);
        page.showMessage(tr("Failed to apply changes!"), 0);
        return false;
    }
    page.showMessage(tr("Changes take effect after\nthe next power cycle"), 0);
    return true;
}
