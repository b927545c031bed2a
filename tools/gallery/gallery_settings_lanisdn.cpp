// Gallery screens of the LAN and ISDN menus of the settings page in the
// device window, against the demo device: each Ethernet port as the demo
// has it, a port on PPPoE with a link mode the menu does not offer, edits
// waiting for the check button, a typed address refused and a write the
// device refused, and the ISDN line on Euro ISDN and switched to NI-1 / NI-2.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "TComIsdnController.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// "eth.0/mode" = "pppoe": a network value of the demo device.
using DeviceValues = std::vector<std::pair<std::string, std::string>>;

// The device window at the administrator level with the settings page open
// at the menu of the path, the device holding the values while the menu
// reads them and its own values again afterwards.
QSelvaneWindow* openMenu(GalleryContext& context, const QList<int>& path,
                         const DeviceValues& values = {})
{
    GalleryDeviceValues reading(context.device);
    for (const auto& value : values) {
        const std::size_t slash = value.first.find('/');
        reading.set("network", value.first.substr(0, slash), value.first.substr(slash + 1),
                    value.second);
    }
    return gallerySettingsWindow(context, QSelvane::AdministratorLevel, QSelvane::PageNetwork,
                                 path);
}

const QList<int> kLan1{QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuLan0};
const QList<int> kLan2{QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuLan0 + 1};
const QList<int> kIsdn{QSelvaneSettingsPage::MenuNetwork, QSelvaneSettingsPage::MenuIsdn};
// The demo lists no ISDN line; these screens give it one.
const DeviceValues kWithIsdn{{"/network", "aoip,eth.0,eth.1,isdn.0,mobile.0,wifi.0"}};

} // namespace

GALLERY_SCREEN(settingsLan1, "settings-lan1-dhcp")
{
    return openMenu(context, kLan1)->parentWidget();
}

// The fixed jitter buffer: Network Quality instead of the AJB policy; a
// gateway typed and waiting for the check button.
GALLERY_SCREEN(settingsLan2, "settings-lan2-manual-edited")
{
    QSelvaneWindow* window = openMenu(context, kLan2, {{"aoip/jitterab", "off"}});
    galleryType(window, 27, QStringLiteral("10.20.0.254"));
    galleryChoose(window, 31, 5);
    // Down to the quality and the hardware address.
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsLanPppoe, "settings-lan1-pppoe")
{
    return openMenu(context, kLan1, {{"eth.0/mode", "pppoe"}, {"eth.0/link_mode", "1000baseT-FD"}})
        ->parentWidget();
}

GALLERY_SCREEN(settingsLanInvalid, "settings-lan2-invalid-address")
{
    QSelvaneWindow* window = openMenu(context, kLan2);
    galleryType(window, 25, QStringLiteral("10.20.0.300"));
    window->settingsPage->apply();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsLanFailed, "settings-lan2-write-refused")
{
    QSelvaneWindow* window = openMenu(context, kLan2);
    galleryType(window, 28, QStringLiteral("10.20.0.2"));
    context.device.on("PARAM", "", "dns1").fail("105-invalid value").times(1);
    window->settingsPage->apply();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsIsdn, "settings-isdn-euro")
{
    return openMenu(context, kIsdn, kWithIsdn)->parentWidget();
}

// NI-1 / NI-2 chosen: the numbers lock, the SPID opens and is typed.
GALLERY_SCREEN(settingsIsdnNi, "settings-isdn-ni-edited")
{
    QSelvaneWindow* window = openMenu(context, kIsdn, kWithIsdn);
    galleryChoose(window, 35, TComIsdnController::ProtocolNi2);
    galleryType(window, 40, QStringLiteral("01234567890123"));
    gallerySettle();
    return window->parentWidget();
}
