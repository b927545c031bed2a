#pragma once

#include "SettingsArea.h"
#include "SettingsBinding.h"

#include <string>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Wi-Fi interface menus (20..23), edited on the page's own copy of
// the interface and written in one request.
class WifiArea : public SettingsArea
{
public:
    explicit WifiArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildWifiMenu(int menuId);
    // Also re-locks the two switches as they stand.
    bool isWifiModified(QSelvaneMenuItems* items);
    // One write of the changed keys; a refused write puts the copy back.
    bool applyWifiSettings(QSelvaneMenuItems* items);
    // Row 61's choice: another network fills rows 62..64.
    void wifiNetworkChosen(QSelvaneMenuItem* row, int choice);
    // The rows the menu's apply writes, each from and to the page's copy.
    SettingsBindings wifiBindings();
};
