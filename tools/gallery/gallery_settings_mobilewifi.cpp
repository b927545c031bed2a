// Gallery screens of the settings page's mobile and Wi-Fi menus in the device
// window, against the demo device: the modem's whole setting (top and
// bottom), its PIN form and the SIM states that leave only its identity, the
// operator scan's choice and its refusal while the data service runs, and the
// Wi-Fi menu connected and not, with its network list.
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

// The device values one screen changes, put back when it has been built.
class ScreenValues
{
public:
    explicit ScreenValues(FakeDevice& device) : m_device(device) {}
    ~ScreenValues()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            m_device.setParam("network", it->first.first, it->first.second, it->second);
        for (FakeDevice::Script* script : m_scripts)
            script->times(0);
    }
    void set(const std::string& network, const std::string& key, const std::string& value)
    {
        m_saved.push_back({{network, key}, m_device.param("network", network, key)});
        m_device.setParam("network", network, key, value);
    }
    // The SIM of every modem answers this state.
    void simState(const std::string& pin)
    {
        FakeDevice::Script& script = m_device.on("PARAM", "", "pin");
        script.reply({{"pin", pin}, {"registration_state", "registered"}});
        m_scripts.push_back(&script);
    }

private:
    FakeDevice& m_device;
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> m_saved;
    std::vector<FakeDevice::Script*> m_scripts;
};

// The window logged in at the level, the model loaded as the start-up loads
// it, showing the settings page at the interface's menu.
QSelvaneWindow* interfaceMenu(GalleryContext& context, int menuId,
                              int level = QSelvane::AdministratorLevel)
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
    window->settingsPage->openPath({QSelvaneSettingsPage::MenuNetwork, menuId});
    gallerySettle();
    return window;
}

QSelvaneMenuItem* shownRow(QSelvaneWindow* window, int id)
{
    QSelvaneMenuItems* page = window->settingsPage->currentPage();
    return page ? page->findItem(id) : nullptr;
}

void scrollToEnd(QSelvaneWindow* window)
{
    QScrollBar* bar = window->settingsPage->currentPage()->verticalScrollBar();
    bar->setValue(bar->maximum());
    gallerySettle();
}

} // namespace

GALLERY_SCREEN(settingsMobile, "settings-mobile")
{
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

GALLERY_SCREEN(settingsMobileEnd, "settings-mobile-information")
{
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    scrollToEnd(window);
    return window->parentWidget();
}

// The PIN form with a PIN typed: the apply mark is up.
GALLERY_SCREEN(settingsMobilePin, "settings-mobile-sim-pin-required")
{
    ScreenValues values(context.device);
    values.simState("122-pin required");
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    if (QSelvaneMenuItem* pin = shownRow(window, 41)) {
        pin->setValue(QStringLiteral("1234"));
        window->settingsPage->itemChanged(pin);
    }
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsMobileSimMissing, "settings-mobile-sim-missing")
{
    ScreenValues values(context.device);
    values.simState("010-sim missing");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

GALLERY_SCREEN(settingsMobileSimLocked, "settings-mobile-sim-locked")
{
    ScreenValues values(context.device);
    values.simState("011-sim locked");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0)->parentWidget();
}

// Cellphone mode, a preference the RAT list lacks, no authentication, the
// operator level: the rows the level and the values lock.
GALLERY_SCREEN(settingsMobileOperator, "settings-mobile-operator-level")
{
    ScreenValues values(context.device);
    values.set("mobile.0", "mode", "gsm_voice");
    values.set("mobile.0", "rat", "UMTS first");
    values.set("mobile.0", "plmn", "Vastel Mobile");
    values.set("mobile.0", "authentication", "");
    return interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0, QSelvane::OperatorLevel)
        ->parentWidget();
}

// The data link that the demo modem carries forbids a scan.
GALLERY_SCREEN(settingsMobileScanRefused, "settings-mobile-scan-refused")
{
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuMobile0);
    window->settingsPage->itemActivated(shownRow(window, 44));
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
    window->settingsPage->itemChanged(shownRow(window, 44));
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
    ScreenValues values(context.device);
    values.set("wifi.0", "data_connection", "off");
    values.set("aoip", "jitterab", "off");
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuWifi0);
    window->settingsPage->itemActivated(shownRow(window, 61));
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsWifiNoNetwork, "settings-wifi-no-network")
{
    ScreenValues values(context.device);
    values.set("wifi.0", "data_connection", "off");
    values.set("wifi.0", "scan", "off");
    const std::string listed = context.device.param("list", "wifi.0", "ssid");
    context.device.setParam("list", "wifi.0", "ssid", "");
    QSelvaneWindow* window = interfaceMenu(context, QSelvaneSettingsPage::MenuWifi0);
    context.device.setParam("list", "wifi.0", "ssid", listed);
    return window->parentWidget();
}
