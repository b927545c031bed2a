// The record session's two messages: the recorder's limits of files in a
// project and of projects on a drive.
#include "RecordLimitMessage.h"

#include "QSelvane.h"
#include "QSelvaneMessage.h"

#include <QApplication>
#include <QCoreApplication>

// The session is no widget: the message belongs to the device window, and the
// operation goes on without waiting for it to close. Without a device window
// (a page on its own) it centres over the active window, if any.
void RecordLimitMessage::show(const char* text)
{
    QWidget* window = QSelvane::window;
    auto* message = new QSelvaneMessage(QCoreApplication::translate("QWidget", text),
                                        QSelvaneMessage::NoButton, window);
    message->showCentredOver(window ? window : QApplication::activeWindow());
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
