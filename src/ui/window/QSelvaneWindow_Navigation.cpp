// Navigation: which page a request shows. The login page is always allowed;
// every other page needs a connected device; page values beyond the stack
// open the settings page at a menu, which it may decline.
#include "QSelvaneWindow.h"

#include "CCom.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"

#include <QApplication>
#include <QStackedLayout>

namespace {

using QSelvane::Page;

// How a page value 17..30 opens the settings page: by a top entry and a
// target, or by a path of menu ids. A codec named here refuses the page while
// it has an audio connection.
struct SettingsMenu
{
    Page page;
    int entry;
    int target;
    QList<int> path;
    int busyCodec;
};

const SettingsMenu* settingsMenuOf(int page)
{
    // A path is a top entry, then the row to open on each menu.
    using Id = QSelvaneSettingsPage;
    static const SettingsMenu menus[] = {
        {QSelvane::PageNetwork, Id::EntryNetwork, -1, {}, 0},
        {QSelvane::PageSipAccount1, 0, 0, {Id::EntryNetwork, Id::MenuSip, Id::MenuSipAccount1}, 0},
        {QSelvane::PageSipAccount2, 0, 0, {Id::EntryNetwork, Id::MenuSip, Id::MenuSipAccount2}, 0},
        {QSelvane::PageCoding, Id::EntryCoding, QSelvane::PageCoding, {}, 0},
        {QSelvane::PageCodec1, Id::EntryCoding, QSelvane::PageCodec1, {}, 1},
        {QSelvane::PageCodec2, Id::EntryCoding, QSelvane::PageCodec2, {}, 2},
        {QSelvane::PageAudioSettings, Id::EntryAudio, -1, {}, 0},
        {QSelvane::PageTools, Id::EntryTools, -1, {}, 0},
        {QSelvane::PageBook, Id::EntryBook, QSelvane::PageBook, {}, 0},
        {QSelvane::PageCallProfiles1, Id::EntryBook, QSelvane::PageCallProfiles1, {}, 1},
        {QSelvane::PageCallProfiles2, Id::EntryBook, QSelvane::PageCallProfiles2, {}, 2},
        {QSelvane::PageCallProfilesVoice, Id::EntryBook, QSelvane::PageCallProfilesVoice, {}, 3},
        {QSelvane::PageStatus, Id::EntryStatus, -1, {}, 0},
        {QSelvane::PageFtpServer, 0, 0, {Id::EntryTools, Id::RowMiscellaneous, Id::MenuFtp}, 0},
    };
    for (const SettingsMenu& menu : menus)
        if (menu.page == page)
            return &menu;
    return nullptr;
}

} // namespace

void QSelvaneWindow::pageActivated(QSelvane::Page page)
{
    if (page == currentPage || page < QSelvane::PageLogin || page > QSelvane::PageFtpServer)
        return;
    if (page == QSelvane::PageLogin) {
        statusBar->hide();
        switchToPage(page);
        return;
    }
    if (zel::CCom::instance()->connectionState() != RpcConnection::ConnectedState)
        return;
    if (page >= QSelvane::PageSettings) {
        if (!openSettingsAt(page))
            return;
        page = QSelvane::PageSettings;
    }
    switchToPage(page);
}

bool QSelvaneWindow::openSettingsAt(int page)
{
    bool opened = false;
    if (page == QSelvane::PageSettings) {
        opened = settingsPage->selectEntryById(settingsPage->lastTopEntry, -1);
    } else if (const SettingsMenu* menu = settingsMenuOf(page)) {
        if (menu->busyCodec != 0 &&
            TComDevice::instance()->audioConnectionForCodec(menu->busyCodec) != nullptr)
            return false;
        opened = menu->path.isEmpty() ? settingsPage->selectEntryById(menu->entry, menu->target)
                                      : settingsPage->openPath(menu->path);
    }
    if (opened && currentPage != QSelvane::PageSettings)
        settingsPage->returnPage = QSelvane::Page(currentPage);
    return opened;
}

void QSelvaneWindow::switchToPage(int page)
{
    currentPage = page;
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->releaseKeyboard();
        focus->clearFocus();
    }
    pageStack->setCurrentIndex(currentPage);
    pushAudioLevels(true);
    refreshStatus();
}
