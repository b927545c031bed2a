#pragma once

#include "SettingsArea.h"
#include "SettingsBinding.h"

class QSelvaneMenuItems;
class TComEthernetController;

// The LAN menus (12..15): addressing, link mode and jitter-buffer tuning of
// one Ethernet interface, edited on the page's own copy of the interface
// and written in one request when the operator presses the header's check
// button.
class LanArea : public SettingsArea
{
public:
    explicit LanArea(QSelvaneSettingsPage& page);

    void registerMenus() override;

private:
    bool buildEthernetMenu(int menuId);
    // The rows from the copy, after the device reported a new configuration.
    void updateEthernetMenu(QSelvaneMenuItems* items);
    bool isEthernetModified(QSelvaneMenuItems* items);
    bool applyEthernetSettings(QSelvaneMenuItems* items);
    // The rows the page's current shape lets the operator edit, in the
    // order they are written: the mode, the address while the switch says
    // manual (all of it when the mode changes to manual), the choices.
    SettingsBindings editedBindings(QSelvaneMenuItems* items);

    TComEthernetController& ethernetController;
};
