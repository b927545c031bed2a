#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;
class QSelvaneVirtual;

// The Tools menu (5): restart, access level, and the soft keys (192..202).
class ToolsArea : public SettingsArea
{
public:
    explicit ToolsArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildToolsMenu();
    bool buildSoftkeysMenu();
    void updateSoftkeysMenu(QSelvaneMenuItems* items);
    bool buildSoftkeyMenu(int menuId);
    // Rows 203..205 of a key menu from the key of the page's menu id.
    void updateSoftkeyMenu(QSelvaneMenuItems* items);
    // Row 188 confirmed: true when the device answered "OK", or when the
    // call ended by time-out or cancellation after the request went out (the
    // device went down); false when it was not sent or the device refused.
    bool rebootDevice();
    // Row 191: the level chosen, the password keyboard, the password typed.
    void accessLevelChanged(QSelvaneMenuItem* row);
    void prepareAccessLevelKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    void accessLevelEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    // Rows 203..205: the key's category, function or mode.
    void softkeyChanged(QSelvaneMenuItem* row);
};
