// Gallery screens of the folder page on the demo device: takes and playlist
// with a take selected, a take playing, the playlist playing, the editor
// mode with a long take name, an empty drive, and the notice while the
// device records.
#include "Gallery.h"

#include "FakeDevice.h"
#include "QSelvaneButton.h"
#include "QSelvaneFolderPage.h"

#include <QComboBox>
#include <QListWidget>
#include <QObject>
#include <QPalette>
#include <QTest>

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
// whose font is Arial.
QWidget* showPage(GalleryContext& context, const std::vector<Setting>& database = {})
{
    auto* window = new QWidget;
    window->resize(1280, 720);
    window->setFont(QFont(QStringLiteral("Arial")));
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
