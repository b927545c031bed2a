#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Coding menu (2), the two codec menus (99, 100) and the auto bit rate
// menu (101).
class CodingArea : public SettingsArea
{
public:
    explicit CodingArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildCodingMenu();
    void updateCodingMenu(QSelvaneMenuItems* items);
    bool buildCodecMenu(int menuId);
    // Refills rows 102..106 from the device's lists, each narrowed by the
    // choices above it, and fits editedCodec to what is offered.
    void updateCodecChoices(QSelvaneMenuItems* items);
    bool isCodecModified(QSelvaneMenuItems* items);
    bool applyCodecSettings(QSelvaneMenuItems* items);
    bool buildAutoBitRateMenu();
    // Sends the changed row of menu 101 at once; a refusal puts it back.
    void autoBitRateChanged(QSelvaneMenuItem* row);
};
