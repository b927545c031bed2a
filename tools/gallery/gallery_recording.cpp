// Gallery screens of the recorder: the two limit messages of the record
// session, as they open over the device window, and the recording page ready,
// recording, with its stop armed, and without a usable drive.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneWindow.h"
#include "RecordLimitMessage.h"
#include "TRecordSession.h"

#include <QFont>
#include <QObject>
#include <QPalette>

namespace {

// A black device window in the device's font, registered as the one the
// messages belong to for as long as the screen lives.
QSelvaneWindow* deviceWindow()
{
    auto* window = new QSelvaneWindow;
    window->resize(1280, 720);
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setFont(galleryDeviceFont());
    window->show();
    // The pages of these screens stand where the window is logged in: its
    // login page would show through them.
    if (window->loginPage)
        window->loginPage->hide();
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
    session.setLimitNotice(&RecordLimitMessage::show);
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
    session.setLimitNotice(&RecordLimitMessage::show);
    session.setDrive(TRecordSession::DriveUsb, false);
    session.setProject(std::string("Night Show"), false);
    session.createProject();
    return window;
}

// ---- The recording page -------------------------------------------------------

namespace {

// The recording page in a device window, shown (and so refreshed) against the
// demo device.
QSelvaneRecordingPage* recordingPage(QSelvaneWindow* window)
{
    auto* page = new QSelvaneRecordingPage(window);
    page->setGeometry(0, 0, 1280, 720);
    page->show();
    return page;
}

// Starts a recording that the demo device accepts without keeping it, so that
// the screens after this one find its recorder idle.
void startRecording(GalleryContext& context, QSelvaneRecordingPage* page)
{
    context.device.on("DO", "record_start").times(1).reply({});
    page->recordButton->click();
}

} // namespace

GALLERY_SCREEN(recordingPageReady, "recording-page-ready")
{
    (void)context;
    QSelvaneWindow* window = deviceWindow();
    recordingPage(window);
    return window;
}

GALLERY_SCREEN(recordingPageRecording, "recording-page-recording")
{
    QSelvaneWindow* window = deviceWindow();
    QSelvaneRecordingPage* page = recordingPage(window);
    startRecording(context, page);
    gallerySettle(1100);
    return window;
}

GALLERY_SCREEN(recordingPageStopArmed, "recording-page-stop-armed")
{
    QSelvaneWindow* window = deviceWindow();
    QSelvaneRecordingPage* page = recordingPage(window);
    startRecording(context, page);
    page->stopButton->click();
    return window;
}

// No drive can take a recording: the internal drive nearly full, no USB
// stick, an SD card without space.
GALLERY_SCREEN(recordingPageNoDrive, "recording-page-no-drive")
{
    const std::pair<const char*, const char*> drives[] = {{"get_freespace_record", "4"},
                                                          {"get_freespace_p_record", "0"},
                                                          {"get_freespace_usb", "-1"},
                                                          {"get_freespace_sdcard", "0"}};
    for (const auto& drive : drives)
        context.device.on("DO", drive.first).times(1).reply({{drive.first, drive.second}});
    QSelvaneWindow* window = deviceWindow();
    recordingPage(window);
    return window;
}

// The device plays a take: the notice covers everything but the home button.
GALLERY_SCREEN(recordingPagePlayback, "recording-page-playback")
{
    FakeDevice& device = context.device;
    device.setParam("audio", "", "recorder_state", "play");
    QSelvaneWindow* window = deviceWindow();
    QObject::connect(window, &QObject::destroyed,
                     [&device] { device.setParam("audio", "", "recorder_state", "stopped"); });
    recordingPage(window);
    return window;
}
