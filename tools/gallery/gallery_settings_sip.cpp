// Gallery screens of the settings page's AoIP/SIP, SIP account, Coding,
// codec and auto bit rate menus in the device window, against the demo
// device: each menu as it opens, the AoIP/SIP menu scrolled to its end and in
// single codec mode, a choice popup of the codec chain, and the refusal of a
// typed port.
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

namespace {

// The device window in its host, logged in as an expert with the model
// loaded, showing the page asked for; the device's values it was given come
// back when the window goes.
QSelvaneWindow* settingsAt(GalleryContext& context, QSelvane::Page target,
                           const QList<int>& path = {})
{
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
    QSelvane::accessLevel = QSelvane::ExpertLevel;
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->pageActivated(target);
    if (!path.isEmpty())
        window->settingsPage->openPath(path);
    gallerySettle();
    return window;
}

QSelvaneMenuItems* shownMenu(QSelvaneWindow* window)
{
    return window->settingsPage->currentPage();
}

void scrollToEnd(QSelvaneWindow* window)
{
    QScrollBar* bar = shownMenu(window)->verticalScrollBar();
    bar->setValue(bar->maximum());
    gallerySettle();
}

// Device values for one screen; the demo's own come back after it.
class ScreenValues
{
public:
    ScreenValues(FakeDevice& device, const std::string& target, const std::string& network)
        : m_device(device), m_target(target), m_network(network)
    {
    }
    ~ScreenValues()
    {
        for (const auto& pair : m_saved)
            m_device.setParam(m_target, m_network, pair.first, pair.second);
    }
    void set(const std::string& key, const std::string& value)
    {
        m_saved.emplace_back(key, m_device.param(m_target, m_network, key));
        m_device.setParam(m_target, m_network, key, value);
    }

private:
    FakeDevice& m_device;
    std::string m_target;
    std::string m_network;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

} // namespace

GALLERY_SCREEN(sipMenu, "settings-sip")
{
    return settingsAt(context, QSelvane::PageNetwork, {1, 10})->parentWidget();
}

GALLERY_SCREEN(sipMenuEnd, "settings-sip-end")
{
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    scrollToEnd(window);
    return window->parentWidget();
}

// One codec, one stream and a second account at its own registrar: every
// row can change.
GALLERY_SCREEN(sipMenuSingleCodec, "settings-sip-single-codec")
{
    ScreenValues aoip(context.device, "network", "aoip");
    aoip.set("double_codec", "off");
    aoip.set("sip_registrar2", "sip2.brindlemor.net");
    aoip.set("SIP_KA_INTERVAL", "7");
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    shownMenu(window)->verticalScrollBar()->setValue(650);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(sipMenuRefusedPort, "settings-sip-refused-port")
{
    QSelvaneWindow* window = settingsAt(context, QSelvane::PageNetwork, {1, 10});
    QSelvaneMenuItem* port = shownMenu(window)->findItem(90);
    port->setValue(QStringLiteral("70000"));
    window->settingsPage->itemChanged(port);
    scrollToEnd(window);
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
    ScreenValues audio(context.device, "audio", "");
    audio.set("dstream_mode", "disabled");
    audio.set("abr_profile", "punchy");
    return settingsAt(context, QSelvane::PageCoding, {2, 101})->parentWidget();
}
