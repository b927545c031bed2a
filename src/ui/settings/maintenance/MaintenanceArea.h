#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The maintenance menus: FTP server (221), troubleshooting (225), remote
// access (229) and the access-level passwords (236).
class MaintenanceArea : public SettingsArea
{
public:
    explicit MaintenanceArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildTroubleshootingMenu();
    // Rows 226 and 227 from the device; a value it does not give locks its row.
    void updateTroubleshootingMenu(QSelvaneMenuItems* items);
    bool buildFtpMenu();
    bool buildRemoteAccessMenu();
    // Compares the rows with what the device holds now (one read).
    bool isRemoteAccessModified(QSelvaneMenuItems* items);
    bool applyRemoteAccessSettings(QSelvaneMenuItems* items);
    // Reads the passwords first; a read that fails opens nothing: the rows
    // would show passwords that may not be the device's.
    bool buildPasswordsMenu();
    // Rows 226, 227 (written at once) and 228 (the reset the operator
    // confirmed).
    void troubleshootingItemChanged(QSelvaneMenuItem* row);
    // A reset category chosen in row 228's popup: asks before anything goes.
    void resetCategoryChosen(QSelvaneMenuItem* row, int category);
    void runReset(QSelvaneMenuItems* items, int category);
    void ftpItemChanged(QSelvaneMenuItem* row);
    void passwordItemChanged(QSelvaneMenuItem* row);
    void remoteAccessItemChanged(QSelvaneMenuItem* row);
    void registerRemoteAccessMenu();
};
