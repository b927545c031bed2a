// Gallery screens of the settings page in the device window, against the
// demo device: the top menu and the Network menu at each access level, the
// Network menu with modems in every SIM state and a secondary network it does
// not offer, and the popups of a change refused during a call and of a
// failed codec-mode change.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"

namespace {

// The window as the main window holds it, logged in at the level with the
// model loaded (as its start-up loads it), showing the Network menu.
QSelvaneWindow* networkMenu(GalleryContext& context, int level)
{
    return gallerySettingsWindow(context, level, QSelvane::PageNetwork);
}

} // namespace

GALLERY_SCREEN(settingsOperator, "settings-network-operator")
{
    return networkMenu(context, QSelvane::OperatorLevel)->parentWidget();
}

GALLERY_SCREEN(settingsExpert, "settings-network-expert")
{
    return networkMenu(context, QSelvane::ExpertLevel)->parentWidget();
}

GALLERY_SCREEN(settingsAdministrator, "settings-network-administrator")
{
    return networkMenu(context, QSelvane::AdministratorLevel)->parentWidget();
}

// Two more modems, one waiting for its PIN and one without a SIM, and a
// secondary network that is no IP network, shown in red in single codec mode.
GALLERY_SCREEN(settingsSimStates, "settings-network-sim-states")
{
    GalleryDeviceValues values(context.device);
    values.set("network", "", "network", "aoip,eth.0,eth.1,isdn.0,mobile.1,mobile.2,wifi.0");
    values.set("network", "", "secondary_network", "isdn.0");
    QSelvaneWindow* window = nullptr;
    {
        // While the menu reads the device only.
        GalleryDeviceValues reading(context.device);
        reading.set("audio", "", "codec_mode", "cmode_normal");
        FakeDevice::Script& sims = context.device.on("PARAM", "", "pin");
        sims.compute([](const FakeDevice::Request& request) {
            return FakeDevice::Values{
                {"pin", request.network == "mobile.2" ? "010-sim missing" : "122-pin required"}};
        });
        reading.hold(sims);
        window = networkMenu(context, QSelvane::AdministratorLevel);
    }
    // Down to the modems' links.
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsRefusal, "settings-network-refusal")
{
    QSelvaneWindow* window = networkMenu(context, QSelvane::ExpertLevel);
    auto* call = new TComAudioConnection(&context.com, TComBaseConnection::AudioCodec1);
    call->id = 7;
    call->network = "eth.0";
    TComDevice::instance()->addConnection(call);
    galleryChoose(window, QSelvaneSettingsPage::RowOutgoingNetwork, 0x400);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsFailure, "settings-network-codec-mode-failed")
{
    // The steps before the refused one change the device; later screens
    // must find it as it was.
    GalleryDeviceValues values(context.device);
    values.keep("audio", "", "codec_mode");
    values.keep("audio", "", "ip-codec_mode");
    values.keep("network", "aoip", "double_codec");
    QSelvaneWindow* window = networkMenu(context, QSelvane::ExpertLevel);
    context.device.on("DO", "reinit").fail("115-resource busy").times(1);
    galleryChoose(window, QSelvaneSettingsPage::RowCodecMode, 0);
    gallerySettle();
    return window->parentWidget();
}
