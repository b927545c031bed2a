// Gallery screens of the LAN and ISDN menus of the settings page in the
// device window, against the demo device: each Ethernet port as the demo
// has it, a port on PPPoE with a link mode the menu does not offer, edits
// waiting for the check button, a typed address refused and a write the
// device refused, and the ISDN line on Euro ISDN and switched to NI-1 / NI-2.
#include "Gallery.h"

#include "CCom.h"
#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

#include <QScrollBar>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

// "eth.0/mode" = "pppoe": a network value of the demo device.
using DeviceValues = std::vector<std::pair<std::string, std::string>>;

void splitPlace(const std::string& where, std::string& network, std::string& key)
{
    const std::size_t slash = where.find('/');
    network = where.substr(0, slash);
    key = where.substr(slash + 1);
}

// The device window at the administrator level with the settings page open
// at the menu of the path, the device holding the values while the menu
// reads them and its own values again afterwards. Closing the window hands
// the link back for the next screen.
QSelvaneWindow* openMenu(GalleryContext& context, const QList<int>& path,
                         const DeviceValues& values = {})
{
    FakeDevice* device = &context.device;
    zel::CCom* com = &context.com;
    DeviceValues kept;
    for (const auto& value : values) {
        std::string network;
        std::string key;
        splitPlace(value.first, network, key);
        kept.emplace_back(value.first, device->param("network", network, key));
        device->setParam("network", network, key, value.second);
    }

    auto* host = new QWidget;
    host->setFixedSize(QSelvaneWindow::WindowWidth, QSelvaneWindow::WindowHeight);
    QPalette colours = host->palette();
    colours.setBrush(QPalette::All, QPalette::Window, Qt::black);
    colours.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    host->setPalette(colours);
    host->setAutoFillBackground(true);
    host->setFont(QFont(QStringLiteral("Arial")));
    auto* window = new QSelvaneWindow(host);
    QSelvane::window = window;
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
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->pageActivated(QSelvane::PageNetwork);
    window->settingsPage->openPath(path);
    gallerySettle();

    for (const auto& value : kept) {
        std::string network;
        std::string key;
        splitPlace(value.first, network, key);
        device->setParam("network", network, key, value.second);
    }
    return window;
}

QSelvaneMenuItem* shownRow(QSelvaneWindow* window, int id)
{
    QSelvaneMenuItems* page = window->settingsPage->currentPage();
    return page ? page->findItem(id) : nullptr;
}

// What the operator's keyboard or choice popup reports for a row.
void typeInto(QSelvaneWindow* window, int rowId, const QString& text)
{
    if (QSelvaneMenuItem* row = shownRow(window, rowId)) {
        row->setValue(text);
        window->settingsPage->itemChanged(row);
    }
}

void chooseIn(QSelvaneWindow* window, int rowId, int choiceId)
{
    QSelvaneMenuItem* row = shownRow(window, rowId);
    if (row && row->setCurrentChoice(choiceId) >= 0)
        window->settingsPage->itemChanged(row);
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
    typeInto(window, 27, QStringLiteral("10.20.0.254"));
    chooseIn(window, 31, 5);
    // Down to the quality and the hardware address.
    QSelvaneMenuItems* menu = window->settingsPage->currentPage();
    menu->verticalScrollBar()->setValue(menu->verticalScrollBar()->maximum());
    gallerySettle();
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
    typeInto(window, 25, QStringLiteral("10.20.0.300"));
    window->settingsPage->apply();
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsLanFailed, "settings-lan2-write-refused")
{
    QSelvaneWindow* window = openMenu(context, kLan2);
    typeInto(window, 28, QStringLiteral("10.20.0.2"));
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
    chooseIn(window, 35, TComIsdnController::ProtocolNi2);
    typeInto(window, 40, QStringLiteral("01234567890123"));
    gallerySettle();
    return window->parentWidget();
}
