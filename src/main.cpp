#include "Brindlemor.h"
#include "ConfigurationFolders.h"
#include "MessageHandler.h"
#include "ProcessObjects.h"
#include "QuitOnSignals.h"

#include <QApplication>
#include <QIcon>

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
