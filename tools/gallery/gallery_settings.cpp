// Gallery screens of the settings page in the device window, against the
// demo device: the top menu and the Network menu at each access level, the
// Network menu with modems in every SIM state and a secondary network it does
// not offer, and the popups of a change refused during a call and of a
// failed codec-mode change.
#include "Gallery.h"

#include "CCom.h"
#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneWindow.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"

#include <QScrollBar>
#include <QTimer>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The window as the main window holds it, logged in at the level with the
// model loaded (as its start-up loads it), showing the Network menu. When the
// window goes, the link it closes comes back for the next screen.
QSelvaneWindow* networkMenu(GalleryContext& context, int level)
{
    auto* host = new QWidget;
    host->setFixedSize(QSelvaneWindow::WindowWidth, QSelvaneWindow::WindowHeight);
    QPalette pal = host->palette();
    pal.setBrush(QPalette::All, QPalette::Window, Qt::black);
    pal.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    host->setPalette(pal);
    host->setAutoFillBackground(true);
    host->setFont(QFont(QStringLiteral("Arial")));

    auto* window = new QSelvaneWindow(host);
    QSelvane::window = window;
    FakeDevice* device = &context.device;
    zel::CCom* com = &context.com;
    QObject::connect(window, &QObject::destroyed, device, [device, com] {
        QSelvane::window = nullptr;
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        TComDevice::instance()->reset(true);
        QTimer::singleShot(0, device, [device, com] {
            if (com->connectionState() != RpcConnection::ConnectedState)
                device->connectClient(*com);
        });
    });
    host->show();
    gallerySettle();

    TComDevice::instance()->initialize();
    QSelvane::accessLevel = level;
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->pageActivated(QSelvane::PageNetwork);
    gallerySettle();
    return window;
}

// Device values changed for one screen only.
QWidget* withParams(GalleryContext& context, const Params& changes,
                    const std::function<QWidget*()>& build)
{
    Params previous;
    for (const auto& change : changes) {
        const std::size_t slash = change.first.find('/');
        const std::string network = change.first.substr(0, slash);
        const std::string key = change.first.substr(slash + 1);
        previous.emplace_back(change.first, context.device.param("network", network, key));
        context.device.setParam("network", network, key, change.second);
    }
    QWidget* screen = build();
    for (const auto& change : previous) {
        const std::size_t slash = change.first.find('/');
        context.device.setParam("network", change.first.substr(0, slash),
                                change.first.substr(slash + 1), change.second);
    }
    return screen;
}

// The operator's choice in a choice row, as the row's popup reports it.
void choose(QSelvaneWindow* window, int rowId, int choiceId)
{
    QSelvaneMenuItem* row = window->settingsPage->currentPage()->findItem(rowId);
    if (!row || row->setCurrentChoice(choiceId) < 0)
        return;
    window->settingsPage->itemChanged(row);
    gallerySettle();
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
    const Params changes{{"/network", "aoip,eth.0,eth.1,isdn.0,mobile.1,mobile.2,wifi.0"},
                         {"/secondary_network", "isdn.0"}};
    // For this screen only; the demo's own answers come back after it.
    FakeDevice::Script& sims = context.device.on("PARAM", "", "pin");
    sims.compute([](const FakeDevice::Request& request) {
        return FakeDevice::Values{
            {"pin", request.network == "mobile.2" ? "010-sim missing" : "122-pin required"}};
    });
    return withParams(context, changes, [&context, &sims] {
        const std::string mode = context.device.param("audio", "", "codec_mode");
        context.device.setParam("audio", "", "codec_mode", "cmode_normal");
        QSelvaneWindow* window = networkMenu(context, QSelvane::AdministratorLevel);
        context.device.setParam("audio", "", "codec_mode", mode);
        sims.times(0);
        // Down to the modems' links.
        QSelvaneMenuItems* menu = window->settingsPage->currentPage();
        menu->verticalScrollBar()->setValue(menu->verticalScrollBar()->maximum());
        gallerySettle();
        return window->parentWidget();
    });
}

GALLERY_SCREEN(settingsRefusal, "settings-network-refusal")
{
    QSelvaneWindow* window = networkMenu(context, QSelvane::ExpertLevel);
    auto* call = new TComAudioConnection(&context.com, TComBaseConnection::AudioCodec1);
    call->id = 7;
    call->network = "eth.0";
    TComDevice::instance()->addConnection(call);
    choose(window, QSelvaneSettingsPage::RowOutgoingNetwork, 0x400);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsFailure, "settings-network-codec-mode-failed")
{
    // The steps before the refused one change the device; later screens
    // must find it as it was.
    FakeDevice& device = context.device;
    const std::string mode = device.param("audio", "", "codec_mode");
    const std::string ipMode = device.param("audio", "", "ip-codec_mode");
    const std::string doubleCodec = device.param("network", "aoip", "double_codec");
    QSelvaneWindow* window = networkMenu(context, QSelvane::ExpertLevel);
    device.on("DO", "reinit").fail("115-resource busy").times(1);
    choose(window, QSelvaneSettingsPage::RowCodecMode, 0);
    device.setParam("audio", "", "codec_mode", mode);
    device.setParam("audio", "", "ip-codec_mode", ipMode);
    device.setParam("network", "aoip", "double_codec", doubleCodec);
    return window->parentWidget();
}
