// The record session's two messages: the recorder's limits of files in a
// project and of projects on a drive.
#include "TRecordSession.h"

#include "QSelvane.h"
#include "QSelvaneMessage.h"
#include "QSelvaneWindow.h"

#include <QApplication>
#include <QCoreApplication>

const char* const TRecordSession::FilesLimitText =
    "Limit of 100 recorded files in the project is reached. Delete some of them to be able to "
    "create new ones.";
const char* const TRecordSession::ProjectsLimitText =
    "Limit of 50 recorded projects is reached. Delete some of them to be able to create new ones.";

// The session is no widget: the message belongs to the device window, and the
// operation goes on without waiting for it to close. Without a device window
// (a page on its own) it centres over the active window, if any.
void TRecordSession::showLimitMessage(const char* text)
{
    QWidget* window = QSelvane::window;
    auto* message = new QSelvaneMessage(QCoreApplication::translate("QWidget", text),
                                        QSelvaneMessage::NoButton, window);
    message->showCentredOver(window ? window : QApplication::activeWindow());
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
