#include "Brindlemor.h"
#include "ConfigurationFolders.h"
#include "MessageHandler.h"
#include "ProcessObjects.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int quitSockets[2] = {-1, -1};

void onQuitSignal(int)
{
    // Only what a signal handler may do: the event loop reads the byte.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSockets[1], &byte, 1);
}

// A desktop session ends its programs with SIGTERM, a terminal with SIGINT or
// SIGHUP. The event loop then ends as when the window is closed, so the link
// says goodbye to the device and the log is closed, without the exit question
// that nobody is there to answer.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(quitSockets[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    // First, so that Qt's own messages reach it too.
    qInstallMessageHandler(messageHandler);
    // The user's folders are named after the program, whatever its file is
    // called; the desktop entry of an install carries the same name.
    QCoreApplication::setApplicationName(QLatin1String(ConfigurationFolders::kDesktopName));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QLatin1String(ConfigurationFolders::kDesktopName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/MyBrindlemorLE.png")));
    quitOnSignals(app);
    int result = 0;
    {
        Brindlemor window;
        window.start();
        // The window has the device's fixed size; on a smaller screen its
        // content scrolls instead of running off the screen's edge.
        window.keepWithinScreen();
        window.show();
        result = app.exec();
    }
    tearDownProcessObjects();
    return result;
}
