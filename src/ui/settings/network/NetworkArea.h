#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Network menu (1): the network for outgoing calls, the secondary IP
// network, the codec mode, and the links to every interface menu.
class NetworkArea : public SettingsArea
{
public:
    explicit NetworkArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildNetworkMenu();
    // Rows 7, 8 and 9 from TComDevice; nothing for another row or menu.
    void updateNetworkEntry(QSelvaneMenuItem* row);
    // The mobile link rows 16..19: the SIM state of each interface.
    void updateMobileEntries(QSelvaneMenuItems* items);

    void networkMenuNotified(QSelvaneMenuItems* items, SettingsMenuHandler::Notice notice);
    void outgoingNetworkChanged(QSelvaneMenuItem* row);
    void secondaryNetworkChanged(QSelvaneMenuItem* row);
    void codecModeChanged(QSelvaneMenuItem* row);
};
