// Gallery screens of the device window: the login page at each level, with
// the keyboard open and with each message a login can end in, and the window
// on the home page after a login, against the demo device.
#include "Gallery.h"
#include "GallerySupport.h"

#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QApplication>
#include <QUdpSocket>

namespace {

// The device window inside a stand-in for the main window (black, white
// text, bold 14-pixel Arial), from which it takes its colours and font. What
// a login started belongs to this screen only: the models forget it when the
// window goes.
QSelvaneWindow* deviceWindow(GalleryContext& context, int level)
{
    QSelvane::accessLevel = level;
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(14);
    return galleryDeviceWindow(context, font, [] {
        QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
        TAudioSettings::instance()->reset();
        TMatrixSettings::instance()->reset();
        TComRavennaController::instance()->reset();
    });
}

QSelvaneVirtual* keyboardOf(QSelvaneWindow* window)
{
    return window->loginPage->findChild<QSelvaneVirtual*>();
}

} // namespace

GALLERY_SCREEN(loginOperator, "window-login-operator")
{
    return deviceWindow(context, QSelvane::OperatorLevel)->parentWidget();
}

GALLERY_SCREEN(loginExpert, "window-login-expert")
{
    return deviceWindow(context, QSelvane::ExpertLevel)->parentWidget();
}

GALLERY_SCREEN(loginAdministrator, "window-login-administrator")
{
    return deviceWindow(context, QSelvane::AdministratorLevel)->parentWidget();
}

GALLERY_SCREEN(loginKeyboard, "window-login-keyboard")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::ExpertLevel);
    if (QSelvaneVirtual* keyboard = keyboardOf(window))
        keyboard->lineEdit.setText(QStringLiteral("exp"));
    return window->parentWidget();
}

GALLERY_SCREEN(loginWrongPassword, "window-login-wrong-password")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::AdministratorLevel);
    galleryAnswerKeyboard(window, QStringLiteral("guess"));
    return window->parentWidget();
}

GALLERY_SCREEN(loginNotConnected, "window-login-not-connected")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    context.com.close();
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    return window->parentWidget();
}

GALLERY_SCREEN(loginNotABrindlemor, "window-login-not-a-brindlemor")
{
    GalleryDeviceValues values(context.device);
    values.set("general", "", "device", "vastrel");
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    return window->parentWidget();
}

GALLERY_SCREEN(loginUnreadablePasswords, "window-login-passwords-unreadable")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    context.device.refuseKey("db", "", "password_el", "102-unknown parameter");
    galleryPressLogIn(window, QSelvane::ExpertLevel);
    context.device.clearRefusals();
    return window->parentWidget();
}

// The notice stays over the login page when the keyboard is cancelled.
GALLERY_SCREEN(loginNewerFirmware, "window-login-newer-firmware")
{
    GalleryDeviceValues values(context.device);
    values.set("general", "", "version", "1.02.00");
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    galleryAnswerKeyboard(window, QString(), false);
    return window->parentWidget();
}

GALLERY_SCREEN(homeAfterLogin, "window-home-after-login")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::ExpertLevel);
    galleryAnswerKeyboard(window, QString::fromLatin1(DemoExpertPassword));
    return window->parentWidget();
}

// The home page once the device's model is loaded, as the start-up after a
// login brings it (the model is loaded here by hand).
GALLERY_SCREEN(homeInitialised, "window-home-initialised")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    TComDevice::instance()->initialize();
    QSelvaneSoftkeys::instance()->load();
    galleryPressLogIn(window, QSelvane::AdministratorLevel);
    galleryAnswerKeyboard(window, QString::fromLatin1(DemoAdministratorPassword));
    return window->parentWidget();
}

// The home page once the start-up after a login has run against the demo
// device: the relays, the battery and the networks it reported, and the
// levels it sends after the level subscription (to a UDP port of this
// connection, which closes with the screen).
GALLERY_SCREEN(homeStarted, "window-home-started")
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 levelPort = probe.localPort();
    probe.close();
    context.com.close();
    context.device.connectClient(context.com, levelPort);
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    zel::CCom* com = &context.com;
    QObject::connect(window, &QObject::destroyed, com, [com] { com->close(); });
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    galleryAnswerKeyboard(window, QString::fromLatin1(DemoOperatorPassword));
    gallerySettle(600);
    return window->parentWidget();
}

// A message the device displays, over the home page.
GALLERY_SCREEN(homeDeviceMessage, "window-home-device-message")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    galleryAnswerKeyboard(window, QString::fromLatin1(DemoOperatorPassword));
    context.device.sendEvent("display", {{"message", "Studio 2 on air in 5 minutes"}});
    gallerySettle(200);
    return window->parentWidget();
}

// The first AoIP call page after the start-up: the remote number the demo
// device keeps for it.
GALLERY_SCREEN(callPageStarted, "window-call1-started")
{
    QSelvaneWindow* window = deviceWindow(context, QSelvane::OperatorLevel);
    galleryPressLogIn(window, QSelvane::OperatorLevel);
    galleryAnswerKeyboard(window, QString::fromLatin1(DemoOperatorPassword));
    window->pageActivated(QSelvane::PageAoIPCall1);
    gallerySettle(100);
    return window->parentWidget();
}
