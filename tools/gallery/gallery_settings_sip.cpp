// Gallery screens of the settings page's AoIP/SIP, SIP account, Coding,
// codec and auto bit rate menus in the device window, against the demo
// device: each menu as it opens, the AoIP/SIP menu scrolled to its end and in
// single codec mode, a choice popup of the codec chain, and the refusal of a
// typed port.
#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

#include <QScrollBar>

namespace {

// The device window in its host, logged in as an expert with the model
// loaded, showing the page asked for.
QSelvaneWindow* settingsAt(GalleryContext& context, QSelvane::Page target,
                           const QList<int>& path = {})
{
    return gallerySettingsWindow(context, QSelvane::ExpertLevel, target, path);
}

QSelvaneMenuItems* shownMenu(QSelvaneWindow* window)
{
    return window->settingsPage->currentPage();
}

} // namespace

GALLERY_SCREEN(sipMenu, "settings-sip")
{
    return settingsAt(context, QSelvane::PageNetwork, {1, 10})->parentWidget();
}

GALLERY_SCREEN(sipMenuEnd, "settings-sip-end")
{
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    galleryScrollToEnd(window);
    return window->parentWidget();
}

// One codec, one stream and a second account at its own registrar: every
// row can change.
GALLERY_SCREEN(sipMenuSingleCodec, "settings-sip-single-codec")
{
    GalleryDeviceValues aoip(context.device);
    aoip.set("network", "aoip", "double_codec", "off");
    aoip.set("network", "aoip", "sip_registrar2", "sip2.brindlemor.net");
    aoip.set("network", "aoip", "SIP_KA_INTERVAL", "7");
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    shownMenu(window)->verticalScrollBar()->setValue(650);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(sipMenuRefusedPort, "settings-sip-refused-port")
{
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    galleryType(window, 90, QStringLiteral("70000"));
    galleryScrollToEnd(window);
    window->settingsPage->apply();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(sipAccount1, "settings-sip-account1")
{
    return settingsAt(context, QSelvane::PageSipAccount1)->parentWidget();
}

GALLERY_SCREEN(sipAccount2, "settings-sip-account2")
{
    return settingsAt(context, QSelvane::PageSipAccount2)->parentWidget();
}

GALLERY_SCREEN(codingMenu, "settings-coding")
{
    return settingsAt(context, QSelvane::PageCoding)->parentWidget();
}

GALLERY_SCREEN(codec1Menu, "settings-codec1")
{
    return settingsAt(context, QSelvane::PageCodec1)->parentWidget();
}

GALLERY_SCREEN(codec2Menu, "settings-codec2")
{
    return settingsAt(context, QSelvane::PageCodec2)->parentWidget();
}

// Opus chosen for codec 1, the bit rates it offers open.
GALLERY_SCREEN(codec1Chain, "settings-codec1-bit-rates")
{
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageCodec1);
    QSelvaneMenuItems* menu = shownMenu(window);
    QSelvaneMenuItem* algorithm = menu->findItem(102);
    algorithm->setCurrentChoice(CodecOPUS);
    window->settingsPage->itemChanged(algorithm);
    window->settingsPage->showSelection(QString(), menu->findItem(105), true);
    gallerySettle();
    return window->parentWidget();
}

// Without double streaming, so that the rows can change.
GALLERY_SCREEN(autoBitRateMenu, "settings-auto-bit-rate")
{
    GalleryDeviceValues audio(context.device);
    audio.set("audio", "", "dstream_mode", "disabled");
    audio.set("audio", "", "abr_profile", "punchy");
    return settingsAt(context, QSelvane::PageCoding, {2, 101})->parentWidget();
}
