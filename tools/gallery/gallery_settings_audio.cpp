// Gallery screens of the settings page's Audio menu and AES67 menus in the
// device window, against the demo device's two-interface module: the Audio
// menu, the module menu (top and bottom), both interface menus (one with an
// edit waiting and one after its write), the input stream list, a stream
// menu with two streams of one name and one asking for a refresh, the output
// stream on both interfaces, and the intercom menu.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComRavennaController.h"

#include <QScrollBar>

#include <string>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The window logged in as administrator with the models loaded as the
// start-up loads them (the device, the audio settings, the module), showing
// the settings page at the path. When the window goes, the models forget the
// device.
QSelvaneWindow* settingsAt(GalleryContext& context, const QList<int>& path)
{
    GallerySettingsSetup setup;
    setup.level = QSelvane::AdministratorLevel;
    setup.page = QSelvane::PageAudioSettings;
    setup.path = path;
    setup.load = [](QSelvaneWindow*) {
        TAudioSettings::instance()->readAll();
        TComRavennaController::instance()->start({"rav_manufacturer", "rav_hardware_name",
                                                  "rav_if_count", "rav_device_name",
                                                  "rav_hardware_rev"});
    };
    setup.forget = [] {
        TAudioSettings::instance()->reset();
        TComRavennaController::instance()->reset();
    };
    return gallerySettingsWindow(context, setup);
}

// Device values of the audio target changed for one screen only.
void setAudioParams(GalleryDeviceValues& values, const Params& changes)
{
    for (const auto& change : changes)
        values.set("audio", "", change.first, change.second);
}

// The row at the top of the shown menu, as far as the menu scrolls.
void scrollTo(QSelvaneWindow* window, int rowId)
{
    if (QSelvaneMenuItem* row = galleryShownRow(window, rowId)) {
        QSelvaneMenuItems* page = window->settingsPage->currentPage();
        page->verticalScrollBar()->setValue(row->pos().y());
        gallerySettle();
    }
}

} // namespace

GALLERY_SCREEN(settingsAudio, "settings-audio")
{
    return settingsAt(context, {3})->parentWidget();
}

GALLERY_SCREEN(settingsAudioNoModule, "settings-audio-module-held")
{
    GalleryDeviceValues values(context.device);
    setAudioParams(values, {{"aes67_reset", "on"}, {"drc_ratio_cmp", "4.0"}});
    QSelvaneWindow* window = settingsAt(context, {3});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67Module, "settings-aes67-module")
{
    return settingsAt(context, {3, 119})->parentWidget();
}

GALLERY_SCREEN(settingsAes67ModuleStreams, "settings-aes67-module-streams")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119});
    scrollTo(window, 133);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67ModuleStatus, "settings-aes67-module-status")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67Audinate, "settings-aes67-module-audinate")
{
    GalleryDeviceValues values(context.device);
    setAudioParams(values, {{"rav_manufacturer", "Audinate Pty Ltd"}, {"rav_if_count", "1"}});
    return settingsAt(context, {3, 119})->parentWidget();
}

// DHCP switched off, waiting for the check button.
GALLERY_SCREEN(settingsAes67Interface1, "settings-aes67-interface1-edited")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 125});
    if (QSelvaneMenuItem* row = galleryShownRow(window, 127)) {
        row->setChecked(false);
        window->settingsPage->itemChanged(row);
    }
    gallerySettle();
    return window->parentWidget();
}

// After its write: the notice; the device keeps what it was before.
GALLERY_SCREEN(settingsAes67Interface2, "settings-aes67-interface2-applied")
{
    GalleryDeviceValues kept(context.device);
    setAudioParams(kept, {{"rav_gateway1", ""}, {"rav_ip_addr1", "198.51.100.41"}});
    QSelvaneWindow* window = settingsAt(context, {3, 119, 126});
    galleryType(window, 130, QStringLiteral("198.51.100.1"));
    window->settingsPage->apply();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67InputStreams, "settings-aes67-input-streams")
{
    return settingsAt(context, {3, 119, 133})->parentWidget();
}

GALLERY_SCREEN(settingsAes67InputStreamsDelay, "settings-aes67-input-streams-delay")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 133});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

// Two streams of one name tell their ids apart.
GALLERY_SCREEN(settingsAes67InputStreamChoices, "settings-aes67-input-stream-choices")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 133, 136});
    if (QSelvaneMenuItem* row = galleryShownRow(window, 142))
        window->settingsPage->showSelection(QString(), row, true);
    gallerySettle();
    return window->parentWidget();
}

// A stream whose channels the list does not give yet, after its write.
GALLERY_SCREEN(settingsAes67InputStreamRefresh, "settings-aes67-input-stream-refresh")
{
    GalleryDeviceValues values(context.device);
    setAudioParams(values, {{"rav_stream_in", "101/2/Studio A,412/0/Remote"},
                            {"rav_stream_in7", "65535/0/None"},
                            {"rav_status_in7", "disabled"}});
    QSelvaneWindow* window = settingsAt(context, {3, 119, 133, 141});
    if (galleryChoose(window, 142, 412))
        gallerySettle();
    window->settingsPage->apply();
    gallerySettle();
    window->settingsPage->closePopup();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67OutputStream, "settings-aes67-output-stream")
{
    GalleryDeviceValues values(context.device);
    values.set("audio", "", "rav_netif_ou", "2");
    return settingsAt(context, {3, 119, 146})->parentWidget();
}

GALLERY_SCREEN(settingsAes67OutputStreamEnd, "settings-aes67-output-stream-end")
{
    GalleryDeviceValues values(context.device);
    values.set("audio", "", "rav_netif_ou", "2");
    QSelvaneWindow* window = settingsAt(context, {3, 119, 146});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsIntercom, "settings-intercom")
{
    QSelvaneWindow* window = settingsAt(context, {3});
    // The intercom menu has no row: it is built through the page's table.
    if (const SettingsMenuHandler* intercom = window->settingsPage->findMenu(111))
        intercom->build(nullptr);
    gallerySettle();
    return window->parentWidget();
}
