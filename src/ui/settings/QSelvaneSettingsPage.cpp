// The settings page's construction, its top menu, the access-level locks and
// the table of its menus.
#include "QSelvaneSettingsPage.h"

#include "CCom.h"
#include "QSelvane.h"
#include "QSelvaneImages.h"
#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "SettingsArea.h"
#include "SettingsAreaList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace {

// One top-menu entry: its id, a title marked for translation but not yet translated, and its
// icon's resource path.
struct TopEntryRow
{
    int id;
    const char* title;
    const char* image;
};

// The entries are added to the top menu in this order.
const TopEntryRow kTopEntries[] = {
    {QSelvaneSettingsPage::EntryExit, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Exit"),
     ":/images/exit-menu.png"},
    {QSelvaneSettingsPage::EntryNetwork, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Network"),
     ":/images/network.png"},
    {QSelvaneSettingsPage::EntryCoding, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Coding"),
     ":/images/coding.png"},
    {QSelvaneSettingsPage::EntryAudio, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Audio"),
     ":/images/audio.png"},
    {QSelvaneSettingsPage::EntryBook, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Book"),
     ":/images/book.png"},
    {QSelvaneSettingsPage::EntryTools, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Tools"),
     ":/images/tools.png"},
    {QSelvaneSettingsPage::EntryStatus, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Status"),
     ":/images/status.png"},
};

constexpr int EntryMargin = 10;

} // namespace

QSelvaneSettingsPage::QSelvaneSettingsPage(QWidget* parent)
    : QSelvaneMenuWidget(parent), rpcHelper(zel::CCom::instance()),
      ethernetController(zel::CCom::instance()), mobileController(zel::CCom::instance()),
      wifiController(zel::CCom::instance()), isdnController(zel::CCom::instance())
{
    // Each slot starts zeroed with field 0 at -1, the mark that no report has arrived for it yet.
    for (TComAudioConnection::RxReport& record : rxStatistics) {
        record.fill(0);
        record[0] = -1;
    }
    for (TComAudioConnection::TxReport& record : txStatistics) {
        record.fill(0);
        record[0] = -1;
    }

    // The top entries exist before the connections are made and before registerMenus, which runs
    // last.
    buildTopMenu();

    connect(&screenSaverTimer, &QTimer::timeout, this, &QSelvaneSettingsPage::screenSaverEvent);
    connect(TAudioSettings::instance(), &TAudioSettings::controllerParamChanged, this,
            &QSelvaneSettingsPage::audioControllerParamChanged);
    connect(&ethernetController, &TComNetworkController::controllerParamChanged, this,
            &QSelvaneSettingsPage::ethernetParamChanged);
    // Any connection state change drops the cached passwords.
    connect(zel::CCom::instance(), &zel::CCom::stateChanged, this,
            &QSelvaneSettingsPage::forgetPasswords);

    // Last: an area may need the rest of the page.
    registerMenus();
}

QSelvaneSettingsPage::~QSelvaneSettingsPage()
{
    // Drops every connection from the timer, so no timeout reaches screenSaverEvent while the page
    // is torn down.
    screenSaverTimer.disconnect();
}

void QSelvaneSettingsPage::buildTopMenu()
{
    for (const TopEntryRow& top : kTopEntries) {
        auto* entry = new QSelvaneMenuEntry(top.id, entries);
        entry->gridLayout->setContentsMargins(EntryMargin, 0, EntryMargin, 0);
        // tr runs at build time, so a title follows the language active when the page is
        // constructed.
        entry->titleLabel->setText(tr(top.title));
        entry->iconLabel->setPixmap(QSelvaneImages::pixmap(QString::fromLatin1(top.image)));
        addEntry(entry);
    }
}

void QSelvaneSettingsPage::showEvent(QShowEvent* event)
{
    // The locks are refreshed on each show, before the base class shows the page.
    updateTopMenuAccess();
    QSelvaneMenuWidget::showEvent(event);
}

// ---- Access-level locks ----

void QSelvaneSettingsPage::updateTopMenuAccess()
{
    QSelvaneMenuEntry* audio = entries->findEntry(EntryAudio);
    if (!audio)
        return;
    // Only the Operator level disables the Audio entry; every other level leaves it Normal.
    audio->setState(QSelvane::accessLevel == QSelvane::OperatorLevel ? QSelvaneMenuEntry::Disabled
                                                                     : QSelvaneMenuEntry::Normal);
}

void QSelvaneSettingsPage::updateToolsMenuAccess(QSelvaneMenuItems* tools)
{
    if (tools) {
        const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
        // These three rows lock only at the Operator level; the password row below needs the
        // Administrator level.
        for (int id : {RowSoftkeys, RowMiscellaneous, RowTroubleshooting}) {
            if (QSelvaneMenuItem* row = tools->findItem(id))
                row->setDisabled(operatorLevel);
        }
        if (QSelvaneMenuItem* row = tools->findItem(RowPasswords))
            row->setDisabled(QSelvane::accessLevel != QSelvane::AdministratorLevel);
    }
    // Runs even for a null tools page, so the top menu is updated either way.
    updateTopMenuAccess();
}

void QSelvaneSettingsPage::applyAccessLevel(QSelvaneMenuItems* tools)
{
    // Unlike updateToolsMenuAccess, a null page is skipped here, and the top menu is left as it
    // is.
    if (tools)
        updateToolsMenuAccess(tools);
}

bool QSelvaneSettingsPage::selectEntryById(int entryId, int target)
{
    updateTopMenuAccess();
    return QSelvaneMenuWidget::selectEntryById(entryId, target);
}

bool QSelvaneSettingsPage::openPath(QList<int> path)
{
    updateTopMenuAccess();
    if (!QSelvaneMenuWidget::openPath(path))
        return false;
    // A row whose menu is not there opens nothing: the path is open only
    // when the page shown is the menu its last id names.
    const QSelvaneMenuItems* shown = currentPage();
    // With path {1, 10}, the base may open entry 1 but not show menu 10 when no row leads there;
    // the shown menuId then differs from 10 and this returns false. A path of a single id only
    // needs the base to succeed.
    return path.size() < 2 || (shown && shown->menuId == path.last());
}

// ---- The menu table ----

void QSelvaneSettingsPage::registerMenus()
{
    // The areas stay in m_areas for the page's lifetime, and each adds its records through
    // registerMenu.
    m_areas = makeSettingsAreas(*this);
    for (const std::unique_ptr<SettingsArea>& area : m_areas)
        area->registerMenus();
}

void QSelvaneSettingsPage::registerMenu(const SettingsMenuHandler& menu)
{
    // A record with a negative first id or an empty range is dropped without notice.
    if (menu.firstId < 0 || menu.lastId < menu.firstId)
        return;
    // deque push_back keeps the addresses of earlier records valid, so pointers returned by
    // findMenu survive later registrations.
    m_menus.push_back(menu);
}

const SettingsMenuHandler* QSelvaneSettingsPage::findMenu(int menuId, int contextId) const
{
    // The newest record wins, and a record for the exact context wins over
    // one for any context.
    const SettingsMenuHandler* anyContext = nullptr;
    // Walks from the newest record: an exact-context match returns at once, and the first
    // AnyContext match seen is the newest and is kept as the fallback. A newer AnyContext record
    // therefore does not hide an older exact one.
    for (auto it = m_menus.rbegin(); it != m_menus.rend(); ++it) {
        if (!it->serves(menuId))
            continue;
        if (it->contextId == contextId)
            return &*it;
        if (it->contextId == SettingsMenuHandler::AnyContext && !anyContext)
            anyContext = &*it;
    }
    return anyContext;
}

const SettingsMenuHandler* QSelvaneSettingsPage::menuOf(const QSelvaneMenuItems* page) const
{
    // A null page has no record.
    return page ? findMenu(page->menuId, page->contextId) : nullptr;
}

const SettingsMenuHandler* QSelvaneSettingsPage::menuOpenedBy(int rowId) const
{
    // Newest first, matching findMenu's override rule; the context plays no part here.
    for (auto it = m_menus.rbegin(); it != m_menus.rend(); ++it) {
        if (it->openedBy.contains(rowId))
            return &*it;
    }
    return nullptr;
}
