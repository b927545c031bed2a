// Gallery screens of the main window: without a connection, connected to the
// demo device (the device window on its login page), and after a login with
// the bottom bar and the device's name.
#include "Gallery.h"

#include "Brindlemor.h"
#include "CCom.h"
#include "FakeDevice.h"
#include "QSelvaneWindow.h"

#include <QTemporaryDir>

namespace {

// The window keeps its configuration and logs in a folder of the gallery's
// own, never beside the gallery program.
Brindlemor* startedWindow()
{
    static QTemporaryDir folder;
    auto* window = new Brindlemor(folder.path());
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
    emit window->findChild<QSelvaneWindow*>()->loginClicked(QStringLiteral("brindlemor"));
    return window;
}
