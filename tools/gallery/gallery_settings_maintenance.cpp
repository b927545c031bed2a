// Gallery screens of the settings page's maintenance menus in the device
// window, against the demo device: Troubleshooting with its reset popup, the
// question before a reset and the wait of a full reset; the FTP server; the
// remote access menu for the administrator and the expert, with an edit
// waiting for the check button and a stored interface that is gone; and the
// Passwords menu with a refused write.
#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

namespace {

// The device window logged in at the level with the model loaded and the
// passwords read, showing the Tools menu; then the rows of the path are
// tapped in turn.
QSelvaneWindow* maintenanceScreen(GalleryContext& context, int level, const QList<int>& path)
{
    GallerySettingsSetup setup;
    setup.level = level;
    setup.page = QSelvane::PageTools;
    setup.taps = path;
    setup.load = [](QSelvaneWindow* window) { window->settingsPage->readPasswords(); };
    setup.forget = [] { TComDevice::instance()->options = 0; };
    return gallerySettingsWindow(context, setup);
}

} // namespace

GALLERY_SCREEN(maintenanceTroubleshooting, "settings-maintenance-troubleshooting")
{
    return maintenanceScreen(context, QSelvane::ExpertLevel, {225})->parentWidget();
}

GALLERY_SCREEN(maintenanceResetPopup, "settings-maintenance-reset-popup")
{
    return maintenanceScreen(context, QSelvane::ExpertLevel, {225, 228})->parentWidget();
}

// "Full Factory Reset" chosen: the question before anything is sent.
GALLERY_SCREEN(maintenanceResetQuestion, "settings-maintenance-reset-question")
{
    QSelvaneWindow* window = maintenanceScreen(context, QSelvane::ExpertLevel, {225});
    if (QSelvaneMenuItem* row = galleryShownRow(window, 228)) {
        QSelvaneMenuSelect* popup = window->settingsPage->showSelection(QString(), row, true);
        popup->setCurrent(popup->findSelectable(6));
        window->settingsPage->choiceMade(row, popup);
        popup->close();
    }
    gallerySettle();
    return window->parentWidget();
}

// The full reset running: its message while the device works.
GALLERY_SCREEN(maintenanceResetRunning, "settings-maintenance-reset-running")
{
    QSelvaneWindow* window = maintenanceScreen(context, QSelvane::ExpertLevel, {225});
    window->settingsPage->showMessage(QSelvaneSettingsPage::tr("Reset settings..."), 0);
    gallerySettle();
    return window->parentWidget();
}

// A log level that no choice holds, and a device that does not give the
// syslog server.
GALLERY_SCREEN(maintenanceTroubleshootingOdd, "settings-maintenance-troubleshooting-odd")
{
    GalleryDeviceValues values(context.device);
    values.set("general", "", "log_level", "7");
    context.device.refuseKey("general", "", "log_addr", "102-unknown parameter");
    QSelvaneWindow* window = maintenanceScreen(context, QSelvane::AdministratorLevel, {225});
    context.device.clearRefusals();
    return window->parentWidget();
}

GALLERY_SCREEN(maintenanceFtp, "settings-maintenance-ftp")
{
    return maintenanceScreen(context, QSelvane::ExpertLevel, {206, 221})->parentWidget();
}

GALLERY_SCREEN(maintenanceRemoteAdministrator, "settings-maintenance-remote-administrator")
{
    return maintenanceScreen(context, QSelvane::AdministratorLevel, {229})->parentWidget();
}

GALLERY_SCREEN(maintenanceRemoteExpert, "settings-maintenance-remote-expert")
{
    return maintenanceScreen(context, QSelvane::ExpertLevel, {229})->parentWidget();
}

// The service switched off: the edit waits for the header's check button.
GALLERY_SCREEN(maintenanceRemoteEdited, "settings-maintenance-remote-edited")
{
    QSelvaneWindow* window = maintenanceScreen(context, QSelvane::AdministratorLevel, {229});
    if (QSelvaneMenuItem* row = galleryShownRow(window, 230)) {
        row->switchButton->click();
        gallerySettle();
    }
    return window->parentWidget();
}

// The stored interface for control is no longer there.
GALLERY_SCREEN(maintenanceRemoteGone, "settings-maintenance-remote-interface-gone")
{
    GalleryDeviceValues values(context.device);
    values.set("general", "", "remote_access_network", "eth.3");
    return maintenanceScreen(context, QSelvane::AdministratorLevel, {229})->parentWidget();
}

GALLERY_SCREEN(maintenancePasswords, "settings-maintenance-passwords")
{
    return maintenanceScreen(context, QSelvane::AdministratorLevel, {236})->parentWidget();
}

// A new expert password the device refuses: the row keeps the one in force.
GALLERY_SCREEN(maintenancePasswordRefused, "settings-maintenance-password-refused")
{
    QSelvaneWindow* window = maintenanceScreen(context, QSelvane::AdministratorLevel, {236});
    context.device.refuseKey("db", "", "password_el");
    if (QSelvaneMenuItem* row = galleryShownRow(window, 238)) {
        row->setValue(QStringLiteral("other"));
        window->settingsPage->itemChanged(row);
    }
    context.device.clearRefusals();
    gallerySettle();
    return window->parentWidget();
}
