// Gallery screens of the folder page on the demo device: takes and playlist
// with a take selected, a take playing, the playlist playing, the editor
// mode with a long take name, an empty drive, and the notice while the
// device records; then the management popups the page opens (project and
// disk managers, project deletion, export, confirmations, messages) and the
// page while the device formats a drive.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "QSelvaneButton.h"
#include "QSelvaneEditProjectRename.h"
#include "QSelvaneFolderPage.h"
#include "QSelvanePopup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

using Setting = std::pair<std::string, std::string>;

// The demo device as the other screens expect it once this one is gone: the
// page stores its drive and project, and playback changes the recorder state.
void restoreOnDestroy(QWidget* page, FakeDevice& device, const std::vector<Setting>& database)
{
    std::vector<Setting> saved;
    for (const Setting& setting : database)
        saved.emplace_back(setting.first, device.param("db", "", setting.first));
    for (const char* key : {"media_dest", "project"})
        saved.emplace_back(key, device.param("db", "", key));
    for (const Setting& setting : database)
        device.setParam("db", "", setting.first, setting.second);
    QObject::connect(page, &QObject::destroyed, &device, [&device, saved] {
        for (const Setting& setting : saved)
            device.setParam("db", "", setting.first, setting.second);
        device.setParam("audio", "", "recorder_state", "stopped");
    });
}

// The page as the device window shows it: in a 1280 x 720 black window
// with the window's font.
QWidget* showPage(GalleryContext& context, const std::vector<Setting>& database = {})
{
    auto* window = new QWidget;
    window->resize(1280, 720);
    window->setFont(galleryDeviceFont());
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    auto* page = new QSelvaneFolderPage(window);
    restoreOnDestroy(page, context.device, database);
    page->resize(window->size());
    window->show();
    gallerySettle();
    return window;
}

void clickRow(QWidget* page, const char* list, int row)
{
    auto* widget = page->findChild<QListWidget*>(QLatin1String(list));
    if (!widget || row >= widget->count())
        return;
    const QRect rect = widget->visualItemRect(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
}

void clickButton(QWidget* page, const char* name)
{
    if (auto* button = page->findChild<QSelvaneButton*>(QLatin1String(name)))
        button->click();
}

} // namespace

GALLERY_SCREEN(folderTakes, "folder-takes-playlist")
{
    QWidget* page = showPage(context);
    clickRow(page, "takesList", 1);
    return page;
}

GALLERY_SCREEN(folderTakePlaying, "folder-playing-take")
{
    QWidget* page = showPage(context);
    clickRow(page, "takesList", 0);
    clickButton(page, "takePlayButton");
    return page;
}

GALLERY_SCREEN(folderPlaylistPlaying, "folder-playing-playlist")
{
    QWidget* page = showPage(context);
    clickRow(page, "playlistList", 1);
    clickButton(page, "playlistPlayButton");
    return page;
}

GALLERY_SCREEN(folderEditorMode, "folder-editor-mode")
{
    QWidget* page = showPage(context, {{"is_editor_mode", "on"}, {"project", "Interviews"}});
    clickRow(page, "takesList", 2);
    return page;
}

GALLERY_SCREEN(folderEmptyDrive, "folder-empty-drive")
{
    return showPage(context, {{"media_dest", "sdram"}, {"project", "Default"}});
}

GALLERY_SCREEN(folderRecording, "folder-while-recording")
{
    context.device.setParam("audio", "", "recorder_state", "rec");
    return showPage(context);
}

// ---- Management popups ----------------------------------------------------------------

namespace {

QWidget* openPopup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

// Presses the button of the open popup with that object name or text.
void pressInPopup(const QString& nameOrText)
{
    QWidget* popup = openPopup();
    if (!popup)
        return;
    for (QAbstractButton* button : popup->findChildren<QAbstractButton*>()) {
        if (button->objectName() == nameOrText || button->text() == nameOrText) {
            button->click();
            gallerySettle();
            return;
        }
    }
}

// The window with the popups over it, as the gallery paints a screen.
QPixmap composeNow(QWidget* window)
{
    QPixmap canvas = window->grab();
    QPainter painter(&canvas);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && qobject_cast<QSelvanePopup*>(top))
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    return canvas;
}

} // namespace

GALLERY_SCREEN(folderMgmtProject, "folder-mgmt-project-manager")
{
    QWidget* page = showPage(context);
    clickButton(page, "projectToolsButton");
    return page;
}

GALLERY_SCREEN(folderMgmtProjectUsb, "folder-mgmt-project-manager-usb")
{
    QWidget* page = showPage(context, {{"media_dest", "usb"}, {"project", "Field Tapes"}});
    clickButton(page, "projectToolsButton");
    return page;
}

GALLERY_SCREEN(folderMgmtDelete, "folder-mgmt-project-delete")
{
    QWidget* page = showPage(context, {{"project", "Interviews"}});
    clickButton(page, "projectToolsButton");
    pressInPopup(QStringLiteral("deleteButton"));
    return page;
}

GALLERY_SCREEN(folderMgmtDeleteConfirmed, "folder-mgmt-project-delete-confirmed")
{
    QWidget* page = showPage(context, {{"project", "Interviews"}});
    clickButton(page, "projectToolsButton");
    pressInPopup(QStringLiteral("deleteButton"));
    pressInPopup(QStringLiteral("recordsProjectSwitch"));
    pressInPopup(QStringLiteral("confirmSwitch"));
    return page;
}

// No page opens it; it is shown over the folder page as it would stand.
GALLERY_SCREEN(folderMgmtRename, "folder-mgmt-project-rename")
{
    QWidget* window = showPage(context);
    auto* page = window->findChild<QSelvaneFolderPage*>();
    auto* rename = new QSelvaneEditProjectRename(page);
    rename->setNamePrefix(QStringLiteral("20240311_"));
    rename->setProjectName(QStringLiteral("Morning_Show"));
    rename->setupUi();
    rename->showCentredOver(page);
    return window;
}

GALLERY_SCREEN(folderMgmtCreate, "folder-mgmt-project-create")
{
    QWidget* page = showPage(context);
    clickButton(page, "projectToolsButton");
    pressInPopup(QStringLiteral("createButton"));
    return page;
}

GALLERY_SCREEN(folderMgmtExportProject, "folder-mgmt-project-export")
{
    QWidget* page = showPage(context, {{"project", "Interviews"}});
    clickButton(page, "projectToolsButton");
    pressInPopup(QStringLiteral("copyToButton"));
    pressInPopup(QStringLiteral("usbSwitch"));
    return page;
}

GALLERY_SCREEN(folderMgmtDriveUsb, "folder-mgmt-drive-manager-usb")
{
    QWidget* page = showPage(context, {{"media_dest", "usb"}, {"project", "Field Tapes"}});
    clickButton(page, "driveToolsButton");
    return page;
}

GALLERY_SCREEN(folderMgmtDriveInternal, "folder-mgmt-drive-manager-internal")
{
    QWidget* page = showPage(context);
    clickButton(page, "driveToolsButton");
    return page;
}

GALLERY_SCREEN(folderMgmtDriveConfirm, "folder-mgmt-drive-confirm")
{
    QWidget* page = showPage(context, {{"media_dest", "usb"}, {"project", "Field Tapes"}});
    clickButton(page, "driveToolsButton");
    pressInPopup(QStringLiteral("formatButton"));
    return page;
}

// The demo device formats the SD card for four seconds; the picture is taken
// while it works, then the request ends and the page is given back as shot.
GALLERY_SCREEN(folderMgmtFormatting, "folder-mgmt-formatting")
{
    QWidget* window = showPage(context, {{"media_dest", "sdram"}, {"project", "Default"}});
    clickButton(window, "driveToolsButton");
    pressInPopup(QStringLiteral("formatButton"));
    QPixmap shot;
    QTimer::singleShot(2300, window, [&shot, window] { shot = composeNow(window); });
    pressInPopup(QStringLiteral("OK"));
    if (QWidget* popup = openPopup())
        popup->close();
    delete window;
    gallerySettle();
    auto* picture = new QLabel;
    picture->setPixmap(shot);
    picture->resize(shot.size());
    return shot.isNull() ? nullptr : picture;
}

GALLERY_SCREEN(folderMgmtRepairFailed, "folder-mgmt-repair-failed")
{
    context.device.on("DO", "repair_usb").times(1).fail("118-resource unavailable");
    QWidget* page = showPage(context, {{"media_dest", "usb"}, {"project", "Field Tapes"}});
    clickButton(page, "driveToolsButton");
    pressInPopup(QStringLiteral("repairButton"));
    pressInPopup(QStringLiteral("OK"));
    return page;
}

GALLERY_SCREEN(folderMgmtTakeDelete, "folder-mgmt-take-delete")
{
    QWidget* page = showPage(context, {{"editor_next_wav", ""}});
    clickRow(page, "takesList", 1);
    clickButton(page, "trashButton");
    return page;
}

GALLERY_SCREEN(folderMgmtTakeExport, "folder-mgmt-take-export")
{
    QWidget* page = showPage(context, {{"editor_next_wav", ""}});
    clickRow(page, "takesList", 1);
    clickButton(page, "shareButton");
    pressInPopup(QStringLiteral("sdSwitch"));
    return page;
}

GALLERY_SCREEN(folderMgmtFtpBusy, "folder-mgmt-ftp-busy")
{
    context.device.on("DO", "send").times(1).fail("115-resource busy");
    QWidget* page = showPage(context, {{"editor_next_wav", ""}});
    clickRow(page, "takesList", 1);
    clickButton(page, "shareButton");
    pressInPopup(QStringLiteral("ftpSwitch"));
    pressInPopup(QStringLiteral("OK"));
    return page;
}

GALLERY_SCREEN(folderMgmtHandOver, "folder-mgmt-handover")
{
    QWidget* page = showPage(context, {{"is_editor_mode", "on"}, {"editor_next_wav", ""}});
    clickRow(page, "takesList", 0);
    clickButton(page, "editWavButton");
    return page;
}
