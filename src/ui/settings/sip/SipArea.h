#pragma once

#include "SettingsArea.h"
#include "SettingsBinding.h"

#include <functional>
#include <string>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The AoIP/SIP settings menu (10) and the two SIP account menus (77, 78).
// They edit the device model's own AoIP controller, not a copy: an apply
// that fails puts it back to what the device holds.
class SipArea : public SettingsArea
{
public:
    explicit SipArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    // These menus edit the device model's own AoIP controller, not a copy:
    // an apply that fails puts it back to what the device holds.
    bool buildSipMenu();
    bool isSipModified(QSelvaneMenuItems* items);
    bool applySipSettings(QSelvaneMenuItems* items);
    void updateDefaultSipAccountEntry(QSelvaneMenuItems* items);
    // After row 67 changed: rows 68 and 69 follow the protocol chosen.
    void updateDoubleStreamingEntries(QSelvaneMenuItem* row);
    bool buildSipAccountMenu(int menuId);
    bool isSipAccountModified(QSelvaneMenuItems* items);
    bool applySipAccountSettings(QSelvaneMenuItems* items);
    // The keys written, then the reinit of "aoip", under "Applying
    // changes..."; on failure the controller gets the device's values back
    // (restore, then read again) and the failure is shown.
    // Sends a menu's edits: a typed value the device would refuse stops it
    // before anything is sent; a failed write puts the controller's values
    // back.
    bool applyBindings(QSelvaneMenuItems* items, const SettingsBindings& bindings);
    bool writeAoIPKeys(const std::vector<std::string>& keys, const std::function<void()>& restore);
};
