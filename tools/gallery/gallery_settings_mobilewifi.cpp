// Gallery screens of the settings page's mobile and Wi-Fi menus in the device
// window, against the demo device: the modem's whole setting (top and
// bottom), its PIN form and the SIM states that leave only its identity, the
// operator scan's choice and its refusal while the data service runs, and the
// Wi-Fi menu connected and not, with its network list.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

#include <string>

namespace {

// The SIM of every modem answers this state, for this screen only.
void simState(GalleryDeviceValues& values, FakeDevice& device, const std::string& pin)
{
    FakeDevice::Script& script = device.on("PARAM", "", "pin");
    script.reply({{"pin", pin}, {"registration_state", "registered"}});
    values.hold(script);
}

// The window logged in at the level, the model loaded as the start-up loads
// it, showing the settings page at the interface's menu.
QSelvaneWindow* interfaceMenu(GalleryContext& context, int menuId,
                              int level = QSelvane::AdministratorLevel)
{
    return gallerySettingsWindow(context, level, QSelvane::PageNetwork,
                                 {QSelvaneSettingsPage::MenuNetwork, menuId});
}

} // namespace

GALLERY_SCREEN(settingsMobile, "settings-mobile")
{
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

GALLERY_SCREEN(settingsMobileEnd, "settings-mobile-information")
{
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    galleryScrollToEnd(window);
    return window->parentWidget();
}

// The PIN form with a PIN typed: the apply mark is up.
GALLERY_SCREEN(settingsMobilePin, "settings-mobile-sim-pin-required")
{
    GalleryDeviceValues values(context.device);
    simState(values, context.device, "122-pin required");
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    galleryType(window, 41, QStringLiteral("1234"));
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsMobileSimMissing, "settings-mobile-sim-missing")
{
    GalleryDeviceValues values(context.device);
    simState(values, context.device, "010-sim missing");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

GALLERY_SCREEN(settingsMobileSimLocked, "settings-mobile-sim-locked")
{
    GalleryDeviceValues values(context.device);
    simState(values, context.device, "011-sim locked");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

// Cellphone mode, a preference the RAT list lacks, no authentication, the
// operator level: the rows the level and the values lock.
GALLERY_SCREEN(settingsMobileOperator, "settings-mobile-operator-level")
{
    GalleryDeviceValues values(context.device);
    values.set("network", "mobile.0", "mode", "gsm_voice");
    values.set("network", "mobile.0", "rat", "UMTS first");
    values.set("network", "mobile.0", "plmn", "Vastel Mobile");
    values.set("network", "mobile.0", "authentication", "");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0, QSelvane::OperatorLevel)
        ->parentWidget();
}

// The data link that the demo modem carries forbids a scan.
GALLERY_SCREEN(settingsMobileScanRefused, "settings-mobile-scan-refused")
{
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    window->settingsPage->itemActivated(galleryShownRow(window, 44));
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsMobileScan, "settings-mobile-scan-choice")
{
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    TComDevice* device = TComDevice::instance();
    if (TComBaseConnection* link = device->findConnection(TComBaseConnection::DataLink, "mobile.0"))
        device->removeConnection(link->id);
    // The question answered: the scan runs and its choice opens.
    window->settingsPage->itemChanged(galleryShownRow(window, 44));
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsWifiConnected, "settings-wifi-connected")
{
    return interfaceMenu(context, QSelvaneSettingsPage::MenuWifi0)->parentWidget();
}

// Not connected, with the fixed jitter buffer: every network row open, the
// passphrase a row of stars; the network list open over it.
GALLERY_SCREEN(settingsWifiList, "settings-wifi-network-list")
{
    GalleryDeviceValues values(context.device);
    values.set("network", "wifi.0", "data_connection", "off");
    values.set("network", "aoip", "jitterab", "off");
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuWifi0);
    window->settingsPage->itemActivated(galleryShownRow(window, 61));
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsWifiNoNetwork, "settings-wifi-no-network")
{
    GalleryDeviceValues values(context.device);
    values.set("network", "wifi.0", "data_connection", "off");
    values.set("network", "wifi.0", "scan", "off");
    values.set("list", "wifi.0", "ssid", "");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuWifi0)->parentWidget();
}
