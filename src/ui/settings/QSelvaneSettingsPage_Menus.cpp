// The menu areas of the settings page: each registers its menus in the
// page's table from its own source. An area's line is switched on when its
// source is there; keep one blank line between lines, so that areas arriving
// side by side do not touch each other's line.
#include "QSelvaneSettingsPage.h"

void QSelvaneSettingsPage::registerMenus()
{
    registerNetworkMenu();

    // registerSipMenus();

    // registerLanMenus();

    // registerIsdnMenu();

    // registerMobileMenus();

    // registerWifiMenus();

    // registerCodingMenus();

    // registerAudioMenu();

    // registerAes67Menus();

    // registerBookMenus();

    // registerStatusMenus();

    // registerToolsMenus();

    // registerMiscellaneousMenu();

    // registerMaintenanceMenus();
}
