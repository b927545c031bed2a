// The framework's thirteen operations on the settings page: each lets the
// framework do its part, then hands the work to the menu concerned through
// the menu table. What is common to every menu (the refusal while a call is
// up, the apply mark of deferred menus, "Refreshing...", the refresh button
// after back, the open targets) is decided here.
#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneWheel.h"

#include <QPointer>

namespace {

// The sub-menu a top menu opens at once for the target the device window
// gave: the codec menus for pages 21 and 22, the call profiles for 26..28.
struct OpenTarget
{
    int menu;
    int target;
    int row;
};

const OpenTarget kOpenTargets[] = {
    {QSelvaneSettingsPage::MenuCoding, QSelvane::PageCodec1, QSelvaneSettingsPage::MenuCodec1},
    {QSelvaneSettingsPage::MenuCoding, QSelvane::PageCodec2, QSelvaneSettingsPage::MenuCodec2},
    {QSelvaneSettingsPage::MenuBook, QSelvane::PageCallProfiles1,
     QSelvaneSettingsPage::MenuCallProfiles},
    {QSelvaneSettingsPage::MenuBook, QSelvane::PageCallProfiles2,
     QSelvaneSettingsPage::MenuCallProfiles},
    {QSelvaneSettingsPage::MenuBook, QSelvane::PageCallProfilesVoice,
     QSelvaneSettingsPage::MenuCallProfiles},
};

// Menus whose values change while shown: back shows their refresh button.
const int kRefreshedMenus[] = {QSelvaneSettingsPage::MenuStatus, QSelvaneSettingsPage::MenuAes67,
                               QSelvaneSettingsPage::MenuAudioConnections};

bool isRefreshedMenu(int menuId)
{
    for (int id : kRefreshedMenus) {
        if (id == menuId)
            return true;
    }
    return false;
}

// What the framework's breadcrumb step changes in the header, kept to take
// it back when the row opened nothing (a menu that is not there, or whose
// build failed).
struct HeaderState
{
    QStringList breadcrumb;
    QString title;
    bool modified;
    bool refresh;
};

} // namespace

bool QSelvaneSettingsPage::selectEntry(QSelvaneMenuEntry* entry)
{
    if (!QSelvaneMenuWidget::selectEntry(entry))
        return false;
    if (entry->id == EntryExit) {
        emit pageActivated(returnPage);
        return true;
    }
    // Top menu pages have no context.
    if (const SettingsMenuHandler* menu = findMenu(entry->id, -1)) {
        if (menu->build)
            menu->build(nullptr);
    }
    if (entry->id >= EntryNetwork && entry->id <= EntryStatus)
        lastTopEntry = entry->id;
    return true;
}

void QSelvaneSettingsPage::openEntry(QSelvaneMenuEntry* entry)
{
    QSelvaneMenuWidget::openEntry(entry);
    QSelvaneMenuItems* page = currentPage();
    if (!page)
        return;
    for (const OpenTarget& target : kOpenTargets) {
        if (target.menu != page->menuId || target.target != openTarget)
            continue;
        if (QSelvaneMenuItem* row = page->findItem(target.row))
            itemActivated(row);
        return;
    }
}

void QSelvaneSettingsPage::back()
{
    // The page left goes later; its menu may still want its ids.
    QPointer<QSelvaneMenuItems> left = currentPage();
    QSelvaneMenuWidget::back();
    QSelvaneMenuItems* page = currentPage();
    if (!page)
        return;
    if (isRefreshedMenu(page->menuId))
        header->setRefreshVisible(true);
    const SettingsMenuHandler* menu = menuOf(page);
    if (!menu)
        return;
    if (menu->shownAgain)
        menu->shownAgain(page, left.data());
    followModifiedCheck(page);
}

bool QSelvaneSettingsPage::applyRefused(const QSelvaneMenuItems* page) const
{
    const int id = page->menuId;
    if (id == MenuSip || id == MenuSipAccount1 || id == MenuSipAccount2)
        return callOnIpNetwork();
    if (id >= MenuIsdn && id <= MenuWifi3)
        return callOnNetwork(interfaceNetworkOfMenu(id));
    if (id == MenuCodec1 || id == MenuCodec2)
        return callOnCodec(id - MenuCodec1 + 1);
    return false;
}

void QSelvaneSettingsPage::apply()
{
    QSelvaneMenuItems* page = currentPage();
    if (!page)
        return;
    // The edits and the mark stay, for when the call has ended.
    if (applyRefused(page)) {
        showMessage(refusalText(), 0);
        return;
    }
    const SettingsMenuHandler* menu = menuOf(page);
    if (menu && menu->apply && !menu->apply(page))
        return;
    QSelvaneMenuWidget::apply();
}

void QSelvaneSettingsPage::refresh()
{
    QSelvaneMenuWidget::refresh();
    QSelvaneMenuItems* page = currentPage();
    if (!page)
        return;
    showMessage(tr("Refreshing..."), MessageMs);
    const SettingsMenuHandler* menu = menuOf(page);
    if (menu && menu->refresh)
        menu->refresh(page);
}

void QSelvaneSettingsPage::itemActivated(QSelvaneMenuItem* row)
{
    if (!row)
        return;
    const HeaderState saved{breadcrumb, header->titleLabel->text(), header->modified(),
                            header->refreshVisible()};
    const bool opensMenu = row->kind == QSelvaneMenuItem::Submenu;
    QSelvaneMenuItems* before = currentPage();
    QSelvaneMenuWidget::itemActivated(row);
    if (!row->page)
        return;
    routeActivation(row);
    if (opensMenu && currentPage() == before) {
        breadcrumb = saved.breadcrumb;
        header->titleLabel->setText(saved.title);
        header->setBackVisible(breadcrumb.size() > 1);
        header->setModified(saved.modified);
        header->setRefreshVisible(saved.refresh);
    }
}

bool QSelvaneSettingsPage::routeActivation(QSelvaneMenuItem* row)
{
    if (const SettingsMenuHandler* target = menuOpenedBy(row->id)) {
        if (target->build) {
            target->build(row);
            return true;
        }
    }
    const SettingsMenuHandler* menu = menuOf(row->page);
    if (menu && menu->itemActivated && menu->itemActivated(row))
        return true;
    // A tap on a wheel being turned closes it on the value it had.
    if (row->kind == QSelvaneMenuItem::Wheel && row->wheel && row->wheel->isChecked()) {
        const int current = row->currentChoice();
        if (current >= 0)
            row->setCurrentChoice(row->choices().at(current).id, true);
        row->wheel->setChecked(false);
        return true;
    }
    return false;
}

void QSelvaneSettingsPage::prepareKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)
{
    QSelvaneMenuWidget::prepareKeyboard(row, keyboard);
    if (!row || !row->page || !keyboard)
        return;
    const SettingsMenuHandler* menu = menuOf(row->page);
    if (menu && menu->prepareKeyboard)
        menu->prepareKeyboard(row, keyboard);
}

void QSelvaneSettingsPage::prepareSelection(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup)
{
    // Choice popups show the row's choices as they stand.
    QSelvaneMenuWidget::prepareSelection(row, popup);
}

void QSelvaneSettingsPage::followModifiedCheck(QSelvaneMenuItems* page)
{
    // The header belongs to the shown page only.
    if (!page || page != currentPage())
        return;
    const SettingsMenuHandler* menu = menuOf(page);
    if (menu && menu->isModified)
        header->setModified(menu->isModified(page));
}

void QSelvaneSettingsPage::itemChanged(QSelvaneMenuItem* row)
{
    QSelvaneMenuWidget::itemChanged(row);
    if (!row || !row->page)
        return;
    QPointer<QSelvaneMenuItems> page = row->page;
    const SettingsMenuHandler* menu = menuOf(page);
    if (!menu)
        return;
    if (menu->itemChanged)
        menu->itemChanged(row);
    followModifiedCheck(page.data());
}

void QSelvaneSettingsPage::choiceMade(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup)
{
    QSelvaneMenuWidget::choiceMade(row, popup);
    if (!row || !row->page || !popup || !popup->current())
        return;
    QPointer<QSelvaneMenuItems> page = row->page;
    const SettingsMenuHandler* menu = menuOf(page);
    if (!menu)
        return;
    if (menu->choiceMade)
        menu->choiceMade(row, popup);
    followModifiedCheck(page.data());
}

void QSelvaneSettingsPage::textEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)
{
    QSelvaneMenuWidget::textEntered(row, keyboard);
    if (!row || !row->page || !keyboard)
        return;
    QPointer<QSelvaneMenuItems> page = row->page;
    const SettingsMenuHandler* menu = menuOf(page);
    if (!menu)
        return;
    if (menu->textEntered)
        menu->textEntered(row, keyboard);
    followModifiedCheck(page.data());
}
