// Gallery screens of the settings page's Tools area in the device window,
// against the demo device: the Tools menu at the Operator and Administrator
// levels, the restart question and the password keyboard of a new level; the
// programmable-key list undocked and docked and one key's menu; and the
// Miscellaneous menu from its top and its bottom, with a refused write.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

namespace {

// The device window logged in at the level, with the device model and the
// soft keys loaded, showing the Tools menu; then the rows of the path are
// tapped in turn. What the screen changed on the device model is undone
// when the window goes.
QSelvaneWindow* toolsScreen(GalleryContext& context, int level, const QList<int>& path,
                            bool docked = false, int options = 0)
{
    GallerySettingsSetup setup;
    setup.level = level;
    setup.page = QSelvane::PageTools;
    setup.taps = path;
    setup.load = [docked, options](QSelvaneWindow*) {
        TComDevice* model = TComDevice::instance();
        model->docked = docked;
        model->options |= options;
        QSelvaneSoftkeys::instance()->load();
    };
    setup.forget = [] { TComDevice::instance()->options = 0; };
    return gallerySettingsWindow(context, setup);
}

} // namespace

GALLERY_SCREEN(toolsOperator, "settings-tools-operator")
{
    return toolsScreen(context, QSelvane::OperatorLevel, {})->parentWidget();
}

GALLERY_SCREEN(toolsAdministrator, "settings-tools-administrator")
{
    return toolsScreen(context, QSelvane::AdministratorLevel, {}, false,
                       TComDevice::OptRemoteAccess)
        ->parentWidget();
}

GALLERY_SCREEN(toolsReboot, "settings-tools-reboot-question")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {188})->parentWidget();
}

// The Expert level chosen: its password is asked in the keyboard, the row
// still showing the level in force.
GALLERY_SCREEN(toolsPassword, "settings-tools-access-level-password")
{
    QSelvaneWindow* window = toolsScreen(context, QSelvane::OperatorLevel, {});
    galleryChoose(window, 191, QSelvane::ExpertLevel);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(toolsSoftkeys, "settings-tools-softkeys")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {192})->parentWidget();
}

GALLERY_SCREEN(toolsSoftkeysDocked, "settings-tools-softkeys-docked")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {192}, true)->parentWidget();
}

GALLERY_SCREEN(toolsSoftkey, "settings-tools-softkey-talk")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {192, 197}, true)->parentWidget();
}

GALLERY_SCREEN(toolsSoftkeyNone, "settings-tools-softkey-none")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {192, 200}, true)->parentWidget();
}

GALLERY_SCREEN(toolsMiscellaneous, "settings-tools-miscellaneous")
{
    return toolsScreen(context, QSelvane::ExpertLevel, {206})->parentWidget();
}

GALLERY_SCREEN(toolsMiscellaneousBottom, "settings-tools-miscellaneous-bottom")
{
    QSelvaneWindow* window = toolsScreen(context, QSelvane::ExpertLevel, {206});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

// A relay the device refuses: the row is back on its value under the message.
GALLERY_SCREEN(toolsMiscellaneousRefused, "settings-tools-miscellaneous-refused")
{
    QSelvaneWindow* window = toolsScreen(context, QSelvane::ExpertLevel, {206});
    FakeDevice::Script& refusal = context.device.on("PARAM", "", "ext_relay1");
    refusal.reply({{"ext_relay1", "103-parameter set error"}}, "ERROR").times(1);
    galleryChoose(window, 210, 1);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(toolsMiscellaneousRedial, "settings-tools-miscellaneous-redial")
{
    QSelvaneWindow* window = toolsScreen(context, QSelvane::ExpertLevel, {206});
    QSelvaneMenuItems* menu = window->settingsPage->currentPage();
    if (QSelvaneMenuItem* row = galleryShownRow(window, 215))
        menu->ensureWidgetVisible(row, 0, 0);
    gallerySettle();
    return window->parentWidget();
}

// Another region chosen: the city row waits for a city, whose list is open.
GALLERY_SCREEN(toolsTimezoneCities, "settings-tools-miscellaneous-cities")
{
    QSelvaneWindow* window = toolsScreen(context, QSelvane::ExpertLevel, {206});
    QSelvaneMenuItems* menu = window->settingsPage->currentPage();
    QSelvaneMenuItem* region = galleryShownRow(window, 218);
    QSelvaneMenuItem* city = galleryShownRow(window, 219);
    if (!region || !city || region->setCurrentChoiceText(QStringLiteral("America")) < 0)
        return window->parentWidget();
    window->settingsPage->itemChanged(region);
    menu->ensureWidgetVisible(city, 0, 0);
    gallerySettle();
    window->settingsPage->showSelection(QString(), city, true);
    gallerySettle();
    return window->parentWidget();
}
