// The AES67 module's network interfaces (menus 125 and 126): DHCP, address,
// subnet mask and gateway of one interface, written together by the check
// button; the module takes them at its next power cycle.
#include "Aes67Area.h"

#include "QSelvaneSettingsPage.h"

#include "Aes67MenuSupport.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsBinding.h"
#include "SettingsRows.h"

#include <QLabel>
#include <QPointer>

#include <functional>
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

SettingsBinding addressBinding(C& controller, int n, const AddressRow& entry)
{
    SettingsBinding binding{
        entry.id,
        entry.keys[n],
        SettingsBinding::Value::Text,
        entry.emptyAllowed ? SettingsBinding::Check::OptionalAddress
                           : SettingsBinding::Check::Address,
        [&controller, n, &entry] {
            return SettingsBinding::Held{false, 0, controller.interfaces[n].*entry.field};
        },
        [&controller, n, &entry](const SettingsBinding::Held& held) {
            (controller.*entry.set)(n, held.text, false);
        }};
    binding.alwaysChecked = true;
    return binding;
}

// The switch stands for DHCP on or off; the value read also carries the
// module's own mode (it may report zeroconf), so that putting a refused
// edit back restores that mode rather than plain "on".
SettingsBinding dhcpBinding(C& controller, int n)
{
    return {RowDhcp,
            C::KeyDhcp[n],
            SettingsBinding::Value::Flag,
            SettingsBinding::Check::None,
            [&controller, n] {
                const int mode = controller.interfaces[n].dhcp;
                return SettingsBinding::Held{mode != C::DhcpOff, mode, {}};
            },
            [&controller, n](const SettingsBinding::Held& held) {
                if (held.on == (held.number != C::DhcpOff))
                    controller.interfaces[n].dhcp = held.number;
                else
                    controller.setDhcp(n, held.on, false);
            }};
}

} // namespace

bool Aes67Area::buildAes67InterfaceMenu(int menuId)
{
    auto* items = new QSelvaneMenuItems(menuId, &page);
    SettingsRow::addMenuRow(items, RowDhcp, QSelvaneMenuItem::Switch, tr("DHCP"));
    SettingsRow::addMenuRow(items, RowAddress, QSelvaneMenuItem::NumberEdit, tr("IP Address"));
    SettingsRow::addMenuRow(items, RowSubnet, QSelvaneMenuItem::NumberEdit, tr("Subnet Mask"));
    SettingsRow::addMenuRow(items, RowGateway, QSelvaneMenuItem::NumberEdit, tr("Default Gateway"));
    SettingsRow::addMenuRow(items, RowHardwareAddress, QSelvaneMenuItem::NumberEdit,
                            tr("MAC Address"))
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

SettingsBindings Aes67Area::interfaceBindings(QSelvaneMenuItems* items)
{
    SettingsBindings bindings;
    QSelvaneMenuItem* dhcp = SettingsRow::editableRow(items, RowDhcp);
    if (!dhcp)
        return bindings;
    C* controller = C::instance();
    const int n = interfaceOf(items);
    bindings.push_back(dhcpBinding(*controller, n));
    // With DHCP off the module needs an address and a mask of its own,
    // whether or not they were edited.
    if (!SettingsRow::switchOn(dhcp)) {
        for (const AddressRow& entry : kAddressRows)
            bindings.push_back(addressBinding(*controller, n, entry));
    }
    return bindings;
}

bool Aes67Area::isAes67InterfaceModified(QSelvaneMenuItems* items)
{
    return items && SettingsRow::anyEdit(items, interfaceBindings(items));
}

bool Aes67Area::applyAes67InterfaceSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return true;
    C* controller = C::instance();
    // Other pages never see values the device refused: the module's own
    // values come back, as far as the device still tells them.
    return applyToController(
        items, interfaceBindings(items),
        [controller](const std::vector<std::string>& keys) {
            return controller->writeParams(keys);
        },
        [controller](const std::vector<std::string>& keys) { controller->readParams(keys); },
        tr("Changes take effect after\nthe next power cycle"));
}
