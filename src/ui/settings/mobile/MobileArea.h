#pragma once

#include "SettingsArea.h"

#include <string>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The mobile interface menus (16..19), edited on the page's own copy of
// the interface: the PIN form, the operator scan and the link settings.
class MobileArea : public SettingsArea
{
public:
    explicit MobileArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

    // Shared with the Wi-Fi menus: the jitter-buffer row ("AJB Policy" while
    // the AoIP controller's adaptive buffer is on, else "Network Quality"),
    // locked as asked or unknown.
    static QSelvaneMenuItem* addJitterBufferRow(QSelvaneMenuItems* items, int qualityRowId,
                                                int ajbRowId, int quality, int ajbProfile,
                                                bool locked);

private:
    bool buildMobileMenu(int menuId);
    bool isMobileModified(QSelvaneMenuItems* items);
    // The PIN first (a refused PIN stops everything), then one write of the
    // changed keys; a refused write puts the copy back as it was.
    bool applyMobileSettings(QSelvaneMenuItems* items);
    void addMobileJitterRow(QSelvaneMenuItems* items);
    void fillMobileRow(QSelvaneMenuItem* row);
    void fillMobileInformationRow(QSelvaneMenuItem* row);
    // Row 44: the refusal while the interface is in use, else the question;
    // once confirmed, the scan and the choice of operators.
    void askMobileOperatorScan(QSelvaneMenuItem* row);
    void scanMobileOperators(QSelvaneMenuItem* row);
    bool applyMobilePin(QSelvaneMenuItems* items);
    // After the PIN form applied: its Network menu link, then back.
    void leaveMobilePinForm(QSelvaneMenuItems* items);
};
