#include "Brindlemor.h"
#include "MessageHandler.h"
#include "ProcessObjects.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // First, so that Qt's own messages reach it too.
    qInstallMessageHandler(messageHandler);
    QApplication app(argc, argv);
    int result = 0;
    {
        Brindlemor window;
        window.start();
        window.show();
        result = app.exec();
    }
    tearDownProcessObjects();
    return result;
}
