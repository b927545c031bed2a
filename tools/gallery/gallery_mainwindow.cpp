// Gallery screens of the main window: without a connection, connected to the
// demo device (the device window on its login page), after the operator's
// login (the home page, the bottom bar and the device's name), and the recent
// devices' menu.
#include "Gallery.h"
#include "GallerySupport.h"

#include "Brindlemor.h"
#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "QSelvaneWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// The window keeps its configuration and logs in a folder of the gallery's
// own, never beside the gallery program.
QString windowFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

Brindlemor* startedWindow()
{
    auto* window = new Brindlemor(windowFolder());
    window->start();
    window->show();
    return window;
}

// Opens the link again so that the window sees every state up to connected.
bool reconnect(GalleryContext& context)
{
    context.com.close();
    gallerySettle(50);
    return context.device.connectClient(context.com, 1);
}

} // namespace

GALLERY_SCREEN(mainwindowDisconnected, "mainwindow-1-disconnected")
{
    return startedWindow();
}

GALLERY_SCREEN(mainwindowConnected, "mainwindow-2-connected")
{
    Brindlemor* window = startedWindow();
    if (!reconnect(context)) {
        delete window;
        return nullptr;
    }
    return window;
}

GALLERY_SCREEN(mainwindowLoggedIn, "mainwindow-3-logged-in")
{
    Brindlemor* window = startedWindow();
    if (!reconnect(context)) {
        delete window;
        return nullptr;
    }
    QSelvaneWindow* device = window->findChild<QSelvaneWindow*>();
    QObject::connect(device, &QObject::destroyed, [] { galleryForgetLogin(); });
    galleryPressLogIn(device, QSelvane::OperatorLevel);
    galleryAnswerKeyboard(device, QString::fromLatin1(DemoOperatorPassword));
    // The start-up after the login loads the device model.
    gallerySettle(600);
    return window;
}

GALLERY_SCREEN(mainwindowRecent, "mainwindow-4-recent-menu")
{
    Configuration file(windowFolder() + QStringLiteral("/MyBrindlemorLE.xml"));
    file.readConfiguration();
    const struct
    {
        const char* address;
        int datagramPort;
        const char* name;
    } devices[] = {{"192.168.1.10", 3000, "Studio 1 & Van"},
                   {"10.20.0.7", 1, ""},
                   {"127.0.0.1", 3001, "Brindlemor Demo"}};
    for (const auto& device : devices) {
        RecentDevice recent;
        recent.address = QHostAddress(QLatin1String(device.address));
        recent.datagramPort = device.datagramPort;
        file.recentDevices.append(recent);
        KnownDevice known;
        known.address = recent.address;
        known.name = QString::fromUtf8(device.name);
        file.knownDevices.insert(recent.address.toString(), known);
    }
    file.writeConfiguration();

    Brindlemor* window = startedWindow();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("recentMenu"));
    const QRect entry = window->menuBar()->actionGeometry(menu->menuAction());
    menu->popup(window->menuBar()->mapToGlobal(entry.bottomLeft()));
    return window;
}
