// The Book menu (menu 4) and what the device keeps in its book: the four
// lists (call profiles 170, presets 171, SIP profiles 172, snapshots 173),
// creating an item from a list, loading one from a list row or its item menu
// (175 in the list's context), updating and deleting it. The call-profile
// list and editor live in the CallProfile sources.
#include "BookArea.h"

#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvane.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneVirtual.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>

#include <algorithm>
#include <climits>
#include <set>

// Marks texts for translation in the tables. It stays defined for the rest of this file.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

namespace {

using Page = BookArea;

// An item's row id is FirstItemRow plus its device id, and itemRequest subtracts it again. Device
// id 7 becomes row FirstItemRow+7.
constexpr int FirstItemRow = QSelvaneSettingsPage::FirstListRowId;

// A row of the Book menu. Its id is the id of the list menu it opens, which buildBookList receives
// as row->id.
struct BookRow
{
    int id;
    const char* title;
    const char* value;
};

const BookRow kBookRows[] = {
    {Page::MenuCallProfiles, TR("Call Profiles"), TR("Manage the call profiles")},
    {Page::MenuPresets, TR("Presets"), TR("Manage the presets")},
    {Page::MenuSipProfiles, TR("SIP Profiles"), TR("Manage the SIP profiles")},
    {Page::MenuSnapshots, TR("Snapshots"), TR("Manage the snapshots")},
};

// Everything in which the four kinds differ. A null text: the kind has no
// such thing (no update of SIP profiles, no progress text while a snapshot
// loads).
struct BookKind
{
    // The key by which kindOf finds the entry.
    int listMenuId;
    // The word sent as the request's type and as the list parameter in queries.
    const char* type;
    const char* newTitle;
    const char* newValue;
    // Call profiles use a Submenu here, which opens the editor; the other kinds use an Action,
    // which opens the keyboard.
    int newKind;
    const char* rowValue;         // item rows above the Operator level
    const char* rowValueOperator; // item rows at it
    const char* creating;
    const char* createFailed;
    const char* nameTitle; // item menu row 176
    const char* loadValue;
    const char* updateValue;
    const char* deleteValue;
    const char* loadQuestion;
    const char* updateQuestion;
    const char* deleteQuestion;
    const char* loading;
    const char* loadFailed;
    const char* loadRefused;
    const char* updateFailed;
    const char* deleteFailed;
};

// The call-profile entry leaves most texts null, because its rows go through the CallProfile
// sources.
const BookKind kKinds[] = {
    {Page::MenuCallProfiles,
     "remote_profile",
     TR("New Call Profile"),
     TR("Create a new call profile"),
     QSelvaneMenuItem::Submenu,
     nullptr,
     nullptr,
     nullptr,
     TR("Failed to create the call profile!"),
     nullptr,
     TR("Load the call profile"),
     nullptr,
     TR("Delete the call profile"),
     TR("Load the call profile?"),
     nullptr,
     TR("Delete the call profile?"),
     nullptr,
     TR("Failed to load the call profile!"),
     TR("Cannot load the profile\n(a connection is established)"),
     TR("Failed to update the call profile!"),
     TR("Failed to delete the call profile!")},
    {Page::MenuPresets,
     "local_profile",
     TR("New Preset"),
     TR("Create a new preset"),
     QSelvaneMenuItem::Action,
     TR("Load, update or delete the preset"),
     TR("Load the preset"),
     TR("Creating the preset..."),
     TR("Failed to create the preset!"),
     TR("Preset Name"),
     TR("Load the preset"),
     TR("Update the preset"),
     TR("Delete the preset"),
     TR("Load the preset?"),
     TR("Update the preset?"),
     TR("Delete the preset?"),
     TR("Loading the preset..."),
     TR("Failed to load the preset!"),
     TR("Cannot load the preset\n(a connection is established)"),
     TR("Failed to update the preset!"),
     TR("Failed to delete the preset!")},
    {Page::MenuSipProfiles,
     "sip_profile",
     TR("New SIP Profile"),
     TR("Create a new SIP profile"),
     QSelvaneMenuItem::Action,
     TR("Load or delete the SIP profile"),
     TR("Load the SIP profile"),
     TR("Creating the SIP profile..."),
     TR("Failed to create the SIP profile!"),
     TR("SIP Profile Name"),
     TR("Load the SIP profile"),
     nullptr,
     TR("Delete the SIP profile"),
     TR("Load the SIP profile?"),
     nullptr,
     TR("Delete the SIP profile?"),
     TR("Loading the SIP profile..."),
     TR("Failed to load the SIP profile!"),
     TR("Cannot load the SIP profile\n(a connection is established)"),
     nullptr,
     TR("Failed to delete the SIP profile!")},
    {Page::MenuSnapshots,
     "snapshot",
     TR("New Snapshot"),
     TR("Create a new snapshot"),
     QSelvaneMenuItem::Action,
     TR("Load, update or delete the snapshot"),
     TR("Load the snapshot"),
     TR("Creating the snapshot..."),
     TR("Failed to create the snapshot!"),
     TR("Snapshot Name"),
     TR("Load the snapshot"),
     TR("Update the snapshot"),
     TR("Delete the snapshot"),
     TR("Load the snapshot?"),
     TR("Update the snapshot?"),
     TR("Delete the snapshot?"),
     nullptr,
     TR("Failed to load the snapshot!"),
     TR("Cannot load the snapshot\n(a connection is established)"),
     TR("Failed to update the snapshot!"),
     TR("Failed to delete the snapshot!")},
};

// A linear search over the four kinds. It returns null for any other menu id, and every caller
// then does nothing.
const BookKind* kindOf(int listMenuId)
{
    for (const BookKind& kind : kKinds) {
        if (kind.listMenuId == listMenuId)
            return &kind;
    }
    return nullptr;
}

QString text(const char* source)
{
    // A null source gives an empty text; any other source is translated in the page's context.
    return source ? QSelvaneSettingsPage::tr(source) : QString();
}

// A plain non-negative decimal that still leaves room for the row offset;
// "+7", "-1", "7a", "" or an id too large for a row are not.
bool readItemId(const std::string& text, int& id)
{
    // At most ten digits fit in qint64 without overflow. The INT_MAX check keeps FirstItemRow plus
    // the id within int.
    if (text.empty() || text.size() > 10)
        return false;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > INT_MAX - FirstItemRow)
        return false;
    id = static_cast<int>(value);
    return true;
}

bool isItemRow(const QSelvaneMenuItem* row)
{
    // Item rows carry their list's menu id as index. The New row and spacers carry -1, so they
    // fail this test.
    return row->id >= FirstItemRow && row->index == row->page->menuId;
}

bool callRunning()
{
    return TComDevice::instance()->hasAudioConnection();
}

// A DoVerb request on the general target. An unknown list gives an empty type word.
RpcParams bookRequest(const std::string& action, int listMenuId)
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyAction, action);
    request.setValue(Rpc::KeyType, BookArea::bookTypeWord(listMenuId));
    return request;
}

RpcParams itemRequest(const std::string& action, int listMenuId, int listRowId)
{
    RpcParams request = bookRequest(action, listMenuId);
    // Turns the row id back into the device id.
    request.setValue(Rpc::KeyId, toString(listRowId - FirstItemRow));
    return request;
}

} // namespace

// ---- Registration ----

void BookArea::registerMenus()
{
    SettingsMenuHandler book(MenuBook);
    book.build = [this](QSelvaneMenuItem*) { return buildBookMenu(); };
    registerMenu(book);

    // One handler covers the range from MenuCallProfiles to MenuSnapshots in any context, opened
    // by the four Book rows.
    SettingsMenuHandler lists(MenuCallProfiles, MenuSnapshots, SettingsMenuHandler::AnyContext);
    lists.openedBy = {MenuCallProfiles, MenuPresets, MenuSipProfiles, MenuSnapshots};
    lists.build = [this](QSelvaneMenuItem* row) { return buildBookList(row->id); };
    lists.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems* left) {
        // Only a stored profile changes the list below the editor.
        if (items->menuId != MenuCallProfiles || !left || left->menuId != MenuBookItem ||
            left->contextId != MenuCallProfiles || !page.callProfilesChanged)
            return;
        // Cleared before the rebuild, so one stored profile causes only one rebuild.
        page.callProfilesChanged = false;
        replaceBookList(items);
    };
    lists.itemActivated = [this](QSelvaneMenuItem* row) { return bookListActivated(row); };
    lists.itemChanged = [this](QSelvaneMenuItem* row) { bookListConfirmed(row); };
    lists.choiceMade = [this](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        bookListChoiceMade(row, popup->current()->id);
    };
    lists.prepareKeyboard = [](QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) {
        // A new name starts from an empty line.
        if (row->id == RowNewBookItem)
            keyboard->lineEdit.clear();
    };
    lists.textEntered = [this](QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) {
        if (row->id != RowNewBookItem)
            return;
        const QString name = keyboard->lineEdit.text();
        // An empty name keeps the keyboard open and creates nothing.
        if (name.isEmpty())
            return;
        keyboard->hide();
        bookListTextEntered(row, name);
    };
    registerMenu(lists);

    // The item menus of presets, SIP profiles and snapshots.
    SettingsMenuHandler items(MenuBookItem);
    // Load, update and delete rows carry the list row id in their index. For SIP profiles, the
    // account choice from askForAccount comes back through choiceMade.
    items.itemActivated = [this](QSelvaneMenuItem* row) { return bookItemActivated(row); };
    items.itemChanged = [this](QSelvaneMenuItem* row) { bookItemConfirmed(row); };
    items.choiceMade = [this](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        if (row->id == RowBookItemLoad && row->index >= FirstItemRow)
            loadSipProfile(row->index, popup->current()->id);
    };
    registerMenu(items);

    // The call-profile editor: a deferred menu whose model is savedProfile.
    SettingsMenuHandler editor(MenuBookItem, MenuBookItem, MenuCallProfiles);
    editor.isModified = [this](QSelvaneMenuItems*) { return isCallProfileModified(); };
    editor.apply = [this](QSelvaneMenuItems* items) { return applyCallProfileMenu(items); };
    editor.itemActivated = [this](QSelvaneMenuItem* row) { return callProfileActivated(row); };
    editor.itemChanged = [this](QSelvaneMenuItem* row) { callProfileChanged(row); };
    editor.choiceMade = [this](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        if (row->id == RowBookItemLoad && row->index >= FirstItemRow)
            loadCallProfile(row, popup->current()->id);
    };
    registerMenu(editor);
}

// ---- The Book menu and the lists ----

bool BookArea::buildBookMenu()
{
    auto* items = new QSelvaneMenuItems(MenuBook, &page);
    // Each row is a Submenu whose id opens the matching list.
    for (const BookRow& row : kBookRows)
        SettingsRow::addListRow(items, row.id, -1, QSelvaneMenuItem::Submenu, tr(row.title),
                                tr(row.value));
    page.pushPage(items);
    return true;
}

std::string BookArea::bookTypeWord(int listMenuId)
{
    const BookKind* kind = kindOf(listMenuId);
    // Empty for a menu that is not one of the four lists.
    return kind ? std::string(kind->type) : std::string();
}

QList<BookArea::BookItem> BookArea::bookItemsOf(const std::vector<std::string>& texts)
{
    QList<BookItem> items;
    std::set<int> listed;
    for (const std::string& itemText : texts) {
        // Each text is "id/name". A missing slash or a bad id skips the text, and a repeated id
        // keeps its first name. Example: "3/B", "x/C", "3/D", "1/A" give (1, A) and (3, B) once
        // sorted by name.
        const std::size_t slash = itemText.find('/');
        int id = 0;
        if (slash == std::string::npos || !readItemId(itemText.substr(0, slash), id) ||
            !listed.insert(id).second)
            continue;
        items.append({id, fromDeviceText(itemText.substr(slash + 1))});
    }
    // A stable sort, so items with equal names keep the device's order.
    std::stable_sort(items.begin(), items.end(), [](const BookItem& a, const BookItem& b) {
        return profileNameLess(a.name, b.name);
    });
    return items;
}

QList<BookArea::BookItem> BookArea::queryBookItems(int listMenuId)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.addList(bookTypeWord(listMenuId));
    // What came before a failure is listed all the same.
    std::vector<std::string> texts;
    // The call's result is not checked, so a failed query gives a list that may be short or empty.
    page.rpcHelper.callList(request, texts, RequestTimeoutMs);
    return bookItemsOf(texts);
}

bool BookArea::buildBookList(int listMenuId)
{
    switch (listMenuId) {
    case MenuCallProfiles:
        return buildCallProfilesMenu();
    case MenuPresets:
        return buildPresetsMenu();
    case MenuSipProfiles:
        return buildSipProfilesMenu();
    case MenuSnapshots:
        return buildSnapshotsMenu();
    default:
        // Any other menu id builds nothing.
        return false;
    }
}

bool BookArea::buildPresetsMenu()
{
    return buildBookItemList(MenuPresets);
}

bool BookArea::buildSipProfilesMenu()
{
    return buildBookItemList(MenuSipProfiles);
}

bool BookArea::buildSnapshotsMenu()
{
    return buildBookItemList(MenuSnapshots);
}

bool BookArea::buildBookItemList(int listMenuId)
{
    const BookKind* kind = kindOf(listMenuId);
    if (!kind)
        return false;
    auto* items = new QSelvaneMenuItems(listMenuId, &page);
    // At Operator level there is no New row. Item rows become Actions that load after a question,
    // instead of Submenus that open an item menu.
    const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
    if (!operatorLevel) {
        SettingsRow::addListRow(items, RowNewBookItem, -1, kind->newKind, text(kind->newTitle),
                                text(kind->newValue));
        SettingsRow::addSpacer(items, SettingsRow::ListSpacerTop);
    }
    const int rowKind = operatorLevel ? QSelvaneMenuItem::Action : QSelvaneMenuItem::Submenu;
    // Call profiles get an empty value text, because both of their row texts are null.
    const QString value = text(operatorLevel ? kind->rowValueOperator : kind->rowValue);
    // The device is queried again each time the list is built.
    for (const BookItem& item : queryBookItems(listMenuId))
        SettingsRow::addListRow(items, FirstItemRow + item.deviceId, listMenuId, rowKind, item.name,
                                value);
    page.pushPage(items);
    return true;
}

void BookArea::replaceBookList(QSelvaneMenuItems* old)
{
    // The new list is built and pushed first. If building fails, the old list stays in place.
    if (!old || !buildBookList(old->menuId))
        return;
    // The old page is deleted only if it is still on the stack, and deleteLater removes it once
    // control returns to the event loop.
    if (page.pageStack->indexOf(old) >= 0) {
        page.pageStack->removeWidget(old);
        old->deleteLater();
    }
}

// ---- A list's rows ----

bool BookArea::bookListActivated(QSelvaneMenuItem* row)
{
    const int listMenuId = row->page->menuId;
    const BookKind* kind = kindOf(listMenuId);
    if (!kind)
        return false;
    if (row->id == RowNewBookItem) {
        // A new call profile opens the editor with no row id (-1) and a placeholder name. The
        // other kinds ask for a name.
        if (listMenuId == MenuCallProfiles)
            buildCallProfileMenu(-1, tr("noname"));
        else
            page.showKeyboard(1, row, true);
        return true;
    }
    // Spacers and other rows do nothing.
    if (!isItemRow(row))
        return false;
    const QString name = row->titleLabel->text();
    // Submenu rows open the item's menu; Action rows, at Operator level, load.
    if (row->kind == QSelvaneMenuItem::Submenu) {
        switch (listMenuId) {
        case MenuCallProfiles:
            buildCallProfileMenu(row->id, name);
            break;
        case MenuPresets:
            buildPresetMenu(row->id, name);
            break;
        case MenuSipProfiles:
            buildSipProfileMenu(row->id, name);
            break;
        default:
            buildSnapshotMenu(row->id, name);
            break;
        }
        return true;
    }
    if (listMenuId == MenuCallProfiles) {
        // A profile that cannot be read, or could not be called, is not loaded.
        if (readCallProfile(row->id, name) && page.editedProfile.isValid())
            startCallProfileLoad(row);
        return true;
    }
    // The answer to the question comes back through bookListConfirmed.
    page.showAction(text(kind->loadQuestion), row);
    return true;
}

void BookArea::bookListConfirmed(QSelvaneMenuItem* row)
{
    if (!isItemRow(row))
        return;
    // Runs once the question is confirmed. A SIP profile first needs the account it goes into.
    switch (row->page->menuId) {
    case MenuCallProfiles:
        confirmCallProfileLoad(row);
        break;
    case MenuPresets:
        loadPreset(row->id);
        break;
    case MenuSipProfiles:
        askForAccount(row, tr("Load into which account?"));
        break;
    case MenuSnapshots:
        loadSnapshot(row->id);
        break;
    default:
        break;
    }
}

void BookArea::bookListChoiceMade(QSelvaneMenuItem* row, int choiceId)
{
    const int listMenuId = row->page->menuId;
    if (listMenuId == MenuCallProfiles && isItemRow(row)) {
        loadCallProfile(row, choiceId);
    } else if (listMenuId == MenuSipProfiles && row->id == RowNewBookItem) {
        // The name was stored by bookListTextEntered. Without it, nothing is created.
        if (!page.editedProfile.name.isEmpty())
            createBookItem(MenuSipProfiles, page.editedProfile.name, choiceId);
    } else if (listMenuId == MenuSipProfiles && isItemRow(row)) {
        loadSipProfile(row->id, choiceId);
    }
}

void BookArea::bookListTextEntered(QSelvaneMenuItem* row, const QString& name)
{
    const int listMenuId = row->page->menuId;
    if (listMenuId == MenuPresets || listMenuId == MenuSnapshots) {
        createBookItem(listMenuId, name, 0);
    } else if (listMenuId == MenuSipProfiles) {
        // The name waits for the account it is made from.
        page.editedProfile.name = name;
        askForAccount(row, tr("Create from which account?"));
    }
}

void BookArea::askForAccount(QSelvaneMenuItem* row, const QString& title)
{
    // Replaces the row's choices with the two accounts and preselects the primary one. The chosen
    // id comes back through choiceMade.
    row->clearChoices();
    row->addChoice(1, tr("Primary SIP Account"));
    row->addChoice(2, tr("Secondary SIP Account"));
    row->setCurrentChoice(1, false);
    page.showSelection(title, row, true);
}

void BookArea::createBookItem(int listMenuId, const QString& name, int account)
{
    const BookKind* kind = kindOf(listMenuId);
    if (!kind)
        return;
    const bool sipProfile = listMenuId == MenuSipProfiles;
    // Only SIP profiles check the account; other kinds ignore the 0 they pass in.
    if (sipProfile && account != 1 && account != 2)
        return;
    // The list is refreshed only if it still exists and is still a list of this kind.
    QPointer<QSelvaneMenuItems> list = page.currentPage();
    page.showMessage(text(kind->creating), 0);
    RpcParams request = bookRequest(Rpc::ActionCreate, listMenuId);
    request.setValue(Rpc::KeyName, bookNameText(name));
    if (sipProfile)
        request.setValue("account", toString(account));
    if (!page.rpcHelper.call(request, RequestTimeoutMs)) {
        QString failure = text(kind->createFailed);
        // A SIP failure adds the device's cause, localized, below the message.
        if (sipProfile && !page.rpcHelper.lastCause().empty())
            failure += QStringLiteral("\n(%1)").arg(
                QSelvaneLocalize::instance().text(page.rpcHelper.lastCause()));
        page.showMessage(failure, 0);
        return;
    }
    if (list && list->menuId == listMenuId)
        replaceBookList(list);
    page.closePopup();
}

std::string BookArea::bookNameText(const QString& name)
{
    // Latin-1 runs go the device's way (which also keeps the raw bytes of
    // characters it listed beyond Latin-1); characters typed beyond Latin-1
    // go as themselves instead of as '?'.
    std::string out;
    int start = 0;
    // Splits the name into runs by whether each character is within Latin-1. "AB", then a CJK
    // character, then "C" gives three runs.
    while (start < name.size()) {
        const bool latin1 = name.at(start).unicode() <= 0xFF;
        int end = start;
        while (end < name.size() && (name.at(end).unicode() <= 0xFF) == latin1)
            ++end;
        const QString run = name.mid(start, end - start);
        if (latin1) {
            out += toDeviceText(run);
        } else {
            const QByteArray utf8 = run.toUtf8();
            out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        }
        start = end;
    }
    return out;
}

// ---- Loading, updating and deleting ----

void BookArea::loadPreset(int listRowId)
{
    // Rows below FirstItemRow are not items.
    if (listRowId < FirstItemRow)
        return;
    const BookKind* kind = kindOf(MenuPresets);
    // Refused while an audio connection exists, and nothing is sent.
    if (callRunning()) {
        page.showMessage(text(kind->loadRefused), 0);
        return;
    }
    page.showMessage(text(kind->loading), 0);
    if (!page.rpcHelper.call(itemRequest(Rpc::ActionLoad, MenuPresets, listRowId),
                             RequestTimeoutMs)) {
        page.showMessage(text(kind->loadFailed), 0);
        return;
    }
    // On success the popup is closed and the page goes back one level.
    page.closePopup();
    page.back();
}

void BookArea::loadSnapshot(int listRowId)
{
    if (listRowId < FirstItemRow)
        return;
    const BookKind* kind = kindOf(MenuSnapshots);
    if (callRunning()) {
        page.showMessage(text(kind->loadRefused), 0);
        return;
    }
    // No progress message is shown, because the snapshot kind has none; there is no closePopup
    // either.
    if (!page.rpcHelper.call(itemRequest(Rpc::ActionLoad, MenuSnapshots, listRowId),
                             RequestTimeoutMs)) {
        page.showMessage(text(kind->loadFailed), 0);
        return;
    }
    page.back();
}

void BookArea::loadSipProfile(int listRowId, int account)
{
    // Only accounts 1 and 2 exist.
    if (listRowId < FirstItemRow || (account != 1 && account != 2))
        return;
    const BookKind* kind = kindOf(MenuSipProfiles);
    if (callRunning()) {
        page.showMessage(text(kind->loadRefused), 0);
        return;
    }
    page.showMessage(text(kind->loading), 0);
    RpcParams request = itemRequest(Rpc::ActionLoad, MenuSipProfiles, listRowId);
    request.setValue("account", toString(account));
    if (page.rpcHelper.call(request, RequestTimeoutMs)) {
        page.closePopup();
        page.back();
        return;
    }
    const std::string& cause = page.rpcHelper.lastCause();
    // The code is read from the device's cause text.
    const int code = deviceErrorCode(cause);
    // The device loaded it, but one account's settings clash with the other's.
    QString failure = code >= 139 && code <= 141 ? tr("SIP profile loaded with a warning!")
                                                 : text(kind->loadFailed);
    if (!cause.empty())
        failure += QStringLiteral("\n(%1)").arg(QSelvaneLocalize::instance().text(cause));
    page.showMessage(failure, 0);
}

void BookArea::updateBookItem(QSelvaneMenuItem* row)
{
    const int listMenuId = row->page->contextId;
    const BookKind* kind = kindOf(listMenuId);
    // Skips kinds that cannot be updated (SIP profiles), call profiles, and rows without a list
    // row id in their index.
    if (!kind || !kind->updateFailed || listMenuId == MenuCallProfiles || row->index < FirstItemRow)
        return;
    RpcParams request = itemRequest(Rpc::ActionUpdate, listMenuId, row->index);
    // The name sent is the one the item menu's name row shows.
    if (QSelvaneMenuItem* name = row->page->findItem(RowBookItemName))
        request.setValue(Rpc::KeyName, bookNameText(name->valueLabel->text()));
    if (!page.rpcHelper.call(request, RequestTimeoutMs)) {
        page.showMessage(text(kind->updateFailed), 0);
        return;
    }
    page.back();
}

void BookArea::deleteBookItem(int listMenuId, int listRowId)
{
    const BookKind* kind = kindOf(listMenuId);
    if (!kind || listRowId < FirstItemRow)
        return;
    if (!page.rpcHelper.call(itemRequest(Rpc::ActionDelete, listMenuId, listRowId),
                             RequestTimeoutMs)) {
        page.showMessage(text(kind->deleteFailed), 0);
        return;
    }
    // On success the row leaves its list page at once, if that page exists. It is found by id and
    // by its list menu index, then hidden and deleted later.
    if (QSelvaneMenuItems* list = page.findPage(listMenuId)) {
        if (QSelvaneMenuItem* gone = list->findItem(listRowId, listMenuId)) {
            list->removeItem(gone);
            gone->hide();
            gone->deleteLater();
        }
    }
    page.back();
}

// ---- The item menus of presets, SIP profiles and snapshots ----

bool BookArea::buildPresetMenu(int listRowId, const QString& name)
{
    return buildBookItemMenu(MenuPresets, listRowId, name);
}

bool BookArea::buildSipProfileMenu(int listRowId, const QString& name)
{
    return buildBookItemMenu(MenuSipProfiles, listRowId, name);
}

bool BookArea::buildSnapshotMenu(int listRowId, const QString& name)
{
    return buildBookItemMenu(MenuSnapshots, listRowId, name);
}

bool BookArea::buildBookItemMenu(int context, int listRowId, const QString& name)
{
    const BookKind* kind = kindOf(context);
    if (!kind || context == MenuCallProfiles)
        return false;
    // The page's context is the list, which the handlers read to choose the kind.
    auto* items = new QSelvaneMenuItems(MenuBookItem, context, &page);
    QSelvaneMenuItem* nameRow = SettingsRow::addListRow(
        items, RowBookItemName, -1, QSelvaneMenuItem::Value, text(kind->nameTitle));
    nameRow->setValue(name);
    // The name is shown but cannot be edited.
    nameRow->setDisabled(true);
    SettingsRow::addSpacer(items, SettingsRow::ListSpacerTop);
    SettingsRow::addListRow(items, RowBookItemLoad, listRowId, QSelvaneMenuItem::Action, tr("Load"),
                            text(kind->loadValue));
    // Only kinds with an update text get an Update row; SIP profiles do not.
    if (kind->updateValue)
        SettingsRow::addListRow(items, RowBookItemUpdate, listRowId, QSelvaneMenuItem::Action,
                                tr("Update"), text(kind->updateValue));
    SettingsRow::addListRow(items, RowBookItemDelete, listRowId, QSelvaneMenuItem::Action,
                            tr("Delete"), text(kind->deleteValue));
    page.pushPage(items);
    return true;
}

bool BookArea::bookItemActivated(QSelvaneMenuItem* row)
{
    const BookKind* kind = kindOf(row->page->contextId);
    if (!kind || row->index < FirstItemRow)
        return false;
    const char* question = nullptr;
    if (row->id == RowBookItemLoad)
        question = kind->loadQuestion;
    else if (row->id == RowBookItemUpdate)
        question = kind->updateQuestion;
    else if (row->id == RowBookItemDelete)
        question = kind->deleteQuestion;
    // A row without a question is not handled here.
    if (!question)
        return false;
    page.showAction(text(question), row);
    return true;
}

void BookArea::bookItemConfirmed(QSelvaneMenuItem* row)
{
    const int context = row->page->contextId;
    if (!kindOf(context) || context == MenuCallProfiles || row->index < FirstItemRow)
        return;
    if (row->id == RowBookItemUpdate) {
        updateBookItem(row);
    } else if (row->id == RowBookItemDelete) {
        deleteBookItem(context, row->index);
    } else if (row->id == RowBookItemLoad) {
        // Presets and snapshots load at once. A SIP profile first asks for the account, and the
        // answer reaches loadSipProfile through choiceMade.
        if (context == MenuPresets)
            loadPreset(row->index);
        else if (context == MenuSnapshots)
            loadSnapshot(row->index);
        else
            askForAccount(row, tr("Load into which account?"));
    }
}
