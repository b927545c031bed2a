// The menu areas of the settings page. Each area registers its menus in the
// page's table from its own source; its line here is switched on when that
// source is there. Lines stay apart, so that areas arriving side by side
// never touch the same line.
//
// What each area registers (one SettingsMenuHandler per menu or run of
// menus; "row N" = a row that the area's build is asked for through
// openedBy, "page" = the page of rows handed to the function). The page
// itself already does the refusal during a call, the apply mark, the refresh
// button after back on 6, 119 and 243, the targets 21, 22, 26..28 and the
// routing of notices; the functions only do their menu's part.
#include "QSelvaneSettingsPage.h"

void QSelvaneSettingsPage::registerMenus()
{
    registerNetworkMenu();

    // 10 (row 10): build buildSipMenu; shownAgain and, after a successful
    // applySipSettings, updateDefaultSipAccountEntry; isModified isSipModified;
    // itemChanged (row 67 first updateDoubleStreamingEntries).
    // 77..78 (rows 77, 78): buildSipAccountMenu(row->id), isSipAccountModified,
    // applySipAccountSettings, itemChanged (row 84 first updates row 85).
    registerSipMenus();

    // 12..15 (rows 12..15): buildEthernetMenu(row->id), isEthernetModified,
    // applyEthernetSettings, itemChanged (row 24 first updates the locks),
    // notified (EthernetConfig) updateEthernetMenu.
    registerLanMenus();

    // 11 (row 11): buildIsdnMenu, isIsdnModified, applyIsdnSettings,
    // itemChanged (row 35 first locks rows 36..40).
    registerIsdnMenu();

    // 16..19 (rows 16..19): buildMobileMenu(row->id), isMobileModified,
    // applyMobileSettings (the PIN form also sets the Network page's link and
    // calls back()), itemActivated row 44 (refusal or the scan question),
    // itemChanged (row 44 confirmed: the scan), choiceMade row 44.
    registerMobileMenus();

    // 20..23 (rows 20..23): buildWifiMenu(row->id), isWifiModified,
    // applyWifiSettings, itemActivated row 61 (choice popup, no title),
    // choiceMade row 61.
    registerWifiMenus();

    // 2 (top): buildCodingMenu; shownAgain and notified (DefaultNetwork,
    // DefaultCodec) updateCodingMenu. 99..100 (rows 99, 100):
    // buildCodecMenu(row->id), isCodecModified, applyCodecSettings,
    // itemChanged rows 102..105. 101 (row 101): buildAutoBitRateMenu,
    // itemChanged rows 107..110.
    registerCodingMenus();

    // 3 (top): buildAudioMenu, itemChanged rows 113..118, notified
    // (AudioChangeset, AudioParameter) updateAudioMenu.
    registerAudioMenu();

    // 119 (row 119): buildAes67Menu; shownAgain and refresh updateAes67Menu;
    // itemChanged rows 120..124. 125..126 (rows 125, 126):
    // buildAes67InterfaceMenu(row->id), isAes67InterfaceModified,
    // applyAes67InterfaceSettings. 133 (row 133): buildAes67InputStreamsMenu,
    // shownAgain updateAes67InputStreamsMenu, itemChanged row 145. 134..141
    // (rows 134..141): buildAes67InputStreamMenu(row->id), refresh
    // updateAes67InputStreamMenu, isAes67InputStreamModified, apply
    // applyAes67InputStreamSettings then the channel row. 146 (row 146):
    // buildAes67OutputStreamMenu, isAes67OutputStreamModified, apply
    // applyAes67OutputStreamSettings then updateAes67OutputStreamMenu.
    registerAes67Menus();

    // 4 (top): buildBookMenu. 170..173 (rows 170..173): the four lists;
    // itemActivated row 174 and the list rows (299 and up), itemChanged
    // (a confirmed load), choiceMade (streamer or account), textEntered and
    // prepareKeyboard row 174 (171..173); 170's shownAgain rebuilds the list
    // after the editor applied (left is menu 175, context 170). 175 context
    // 170 (the editor): isModified (editedProfile valid and unlike
    // savedProfile), apply applyCallProfile then callProfilesChanged,
    // savedProfile and back(), itemActivated rows 184..186 (questions),
    // itemChanged, choiceMade row 184. 175 in any context (items of 171..173):
    // itemActivated rows 184..186, itemChanged, choiceMade row 184.
    registerBookMenus();

    // 6 (top): buildStatusMenu; refresh and notified (DefaultNetwork,
    // DefaultCodec) updateStatusMenu; notified (EthernetConfig)
    // updateLanStatusEntry(page, 269 + the copy's interface number).
    // 243 (row 243): buildAudioConnectionsMenu; shownAgain and refresh
    // updateAudioConnectionEntries for codec 1 then 2; notified (CallStatus,
    // CallStatistic) updateAudioConnectionStatus. 254..255 (rows 252, 253:
    // row->index 244 codec 1, 245 codec 2): buildStatisticsMenu, notified
    // (CallStatistic) updateStatisticsMenu. 263 (row 263): buildAoIPStatusMenu,
    // refresh updateAoIPStatusMenu. 273..276 (rows 273..276):
    // buildMobileStatusMenu(row->id), refresh updateMobileStatusEntries.
    // 286 (row 286): buildBatteryMenu.
    registerStatusMenus();

    // 5 (top): buildToolsMenu (ends with updateToolsMenuAccess); itemActivated
    // row 188 (the restart question); itemChanged rows 188 and 191 (then
    // applyAccessLevel); textEntered and prepareKeyboard row 191. 192 (row
    // 192): buildSoftkeysMenu, shownAgain updateSoftkeysMenu. 193..202 (rows
    // 193..202): buildSoftkeyMenu(row->id), itemChanged rows 203..205.
    registerToolsMenus();

    // 206 (row 206): buildMiscellaneousMenu, itemChanged rows 208..219; makes
    // timezoneList (a child of the page), which reads the device's zone when
    // the menu is built.
    registerMiscellaneousMenu();

    // 221 (row 221): buildFtpMenu, itemChanged rows 222..224. 225 (row 225):
    // buildTroubleshootingMenu, itemActivated row 228 (choice popup, no
    // title), itemChanged rows 226, 227, choiceMade row 228. 229 (row 229):
    // buildRemoteAccessMenu, isRemoteAccessModified, applyRemoteAccessSettings,
    // itemChanged (row 231 first updates its lock). 236 (row 236):
    // buildPasswordsMenu, itemChanged rows 237..239.
    registerMaintenanceMenus();
}
