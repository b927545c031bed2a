// Gallery screens of the recorder: the two limit messages of the record
// session, as they open over the device window.
#include "Gallery.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneWindow.h"
#include "TRecordSession.h"

#include <QObject>
#include <QPalette>

namespace {

// A black device window, registered as the one the messages belong to for as
// long as the screen lives.
QSelvaneWindow* deviceWindow()
{
    auto* window = new QSelvaneWindow;
    window->resize(1280, 720);
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->show();
    QSelvane::window = window;
    QObject::connect(window, &QObject::destroyed, [] { QSelvane::window = nullptr; });
    return window;
}

} // namespace

GALLERY_SCREEN(recordingFilesLimit, "recording-limit-files")
{
    QSelvaneWindow* window = deviceWindow();
    context.device.on("DO", "get_record_index").times(1).reply({{"get_record_index", "0"}});
    TRecordSession session;
    session.setDrive(TRecordSession::DriveInternal, false);
    session.setProject(std::string("Morning Show"), false);
    session.runCommand(TRecordSession::RecordStart);
    return window;
}

GALLERY_SCREEN(recordingProjectsLimit, "recording-limit-projects")
{
    QSelvaneWindow* window = deviceWindow();
    context.device.on("DO", "get_record_folder").times(1).fail("118-resource unavailable");
    TRecordSession session;
    session.setDrive(TRecordSession::DriveUsb, false);
    session.setProject(std::string("Night Show"), false);
    session.createProject();
    return window;
}
