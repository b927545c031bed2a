// The Tools menu (menu 5): the restart of the device after a question, the
// access level of this UI copy (with the password of the new level when the
// device keeps one) and the links to the tools' sub-menus; and the
// programmable-key menus (192, one menu per key 193..202), which present the
// soft-key model's records and change them through its setters.
#include "ToolsArea.h"

#include "QSelvaneSettingsPage.h"

#include "CCom.h"
#include "QSelvane.h"
#include "QSelvaneImages.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneVirtual.h"
#include "RpcConnection.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

namespace {

constexpr int RowReboot = 188;
constexpr int RowAccessLevel = 191;
constexpr int MenuSoftkeys = QSelvaneSettingsPage::RowSoftkeys;
constexpr int FirstKeyMenu = 193;
constexpr int LastKeyMenu = 202;
constexpr int FirstDockedKeyRow = 197;
constexpr int RowCategory = 203;
constexpr int RowFunction = 204;
constexpr int RowMode = 205;
// The full text keyboard, as text rows have it.
constexpr int TextKeyboard = 1;

const char* const kLevelProperty = "vkb_accessLevel";

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

// The links of the Tools menu after the two rows that act at once; the
// remote-access link is named by the device's option.
struct ToolsLink
{
    int id;
    const char* title;
    const char* value;
};

const ToolsLink kLinksBeforeRemote[] = {
    {QSelvaneSettingsPage::RowSoftkeys, TR("Softkeys"), TR("Configure the programmable keys")},
    {QSelvaneSettingsPage::RowMiscellaneous, TR("Miscellaneous"),
     TR("GPIO, Auto redialing, NTP server and Timezone")},
    {QSelvaneSettingsPage::RowTroubleshooting, TR("Troubleshooting"),
     TR("Reset settings, configure event log")},
};
const ToolsLink kRemoteAccess = {QSelvaneSettingsPage::MenuRemoteAccess, TR("Remote Access"),
                                 TR("Configure the remote access service")};
const ToolsLink kRemoteAssistance = {QSelvaneSettingsPage::MenuRemoteAccess,
                                     TR("Remote Assistance"),
                                     TR("Configure the remote assistance service")};
const ToolsLink kPasswords = {QSelvaneSettingsPage::RowPasswords, TR("Passwords"),
                              TR("Configure the passwords")};

const char* const kLevelNames[] = {TR("Operator"), TR("Expert"), TR("Administrator")};

#undef TR

QSelvaneMenuItem* addLink(QSelvaneMenuItems* items, const ToolsLink& link)
{
    return SettingsRow::addMenuRow(items, link.id, QSelvaneMenuItem::Submenu,
                                   QSelvaneSettingsPage::tr(link.title),
                                   QSelvaneSettingsPage::tr(link.value));
}

void showAccessLevel(QSelvaneMenuItem* row)
{
    row->setCurrentChoice(QSelvane::accessLevel, true, false);
}

QString softkeySummary(const QSelvaneSoftkey* key)
{
    if (key->category == QSelvaneSoftkey::CategoryNone)
        return QSelvaneSoftkeys::categoryName(QSelvaneSoftkey::CategoryNone);
    return QStringLiteral("%1 [ %2 ]")
        .arg(QSelvaneSoftkeys::categoryName(key->category),
             QSelvaneSoftkeys::functionName(key->category, key->function));
}

void fillChoices(QSelvaneMenuItem* row, const QMap<int, QString>& choices, int current)
{
    row->clearChoices();
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        row->addChoice(it.key(), it.value());
    row->setCurrentChoice(current, true, false);
    row->setDisabled(choices.size() < 2);
}

} // namespace

void ToolsArea::registerMenus()
{
    SettingsMenuHandler tools(MenuTools);
    tools.build = [this](QSelvaneMenuItem*) { return buildToolsMenu(); };
    tools.itemActivated = [this](QSelvaneMenuItem* row) {
        if (row->id != RowReboot)
            return false;
        page.showAction(tr("Are you sure you want to restart the system?"), row);
        return true;
    };
    tools.itemChanged = [this](QSelvaneMenuItem* row) {
        if (row->id == RowReboot) {
            // On success the device's "rebooting" event and the lost link
            // are the device window's to show.
            if (!rebootDevice())
                page.showMessage(tr("Failed to proceed!"), 0);
        } else if (row->id == RowAccessLevel) {
            accessLevelChanged(row);
        }
    };
    tools.prepareKeyboard = [this](QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) {
        if (row->id == RowAccessLevel)
            prepareAccessLevelKeyboard(row, keyboard);
    };
    tools.textEntered = [this](QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) {
        if (row->id == RowAccessLevel)
            accessLevelEntered(row, keyboard);
    };
    registerMenu(tools);

    SettingsMenuHandler softkeys(MenuSoftkeys);
    softkeys.openedBy = {MenuSoftkeys};
    softkeys.build = [this](QSelvaneMenuItem*) { return buildSoftkeysMenu(); };
    softkeys.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        updateSoftkeysMenu(items);
    };
    registerMenu(softkeys);

    SettingsMenuHandler key(FirstKeyMenu, LastKeyMenu, SettingsMenuHandler::AnyContext);
    for (int id = FirstKeyMenu; id <= LastKeyMenu; ++id)
        key.openedBy << id;
    key.build = [this](QSelvaneMenuItem* row) { return buildSoftkeyMenu(row->id); };
    key.itemChanged = [this](QSelvaneMenuItem* row) { softkeyChanged(row); };
    registerMenu(key);
}

// ---- Tools menu 5 ----

bool ToolsArea::buildToolsMenu()
{
    auto* items = new QSelvaneMenuItems(MenuTools, &page);
    QSelvaneMenuItem* reboot = SettingsRow::addMenuRow(items, RowReboot, QSelvaneMenuItem::Action,
                                                       tr("Reboot"), tr("Restart the system"));
    reboot->iconLabel->setPixmap(QSelvaneImages::pixmap(QStringLiteral(":/images/shutdown.png")));

    QSelvaneMenuItem* level = SettingsRow::addMenuRow(items, RowAccessLevel,
                                                      QSelvaneMenuItem::Choice, tr("Access Level"));
    for (int id = QSelvane::OperatorLevel; id <= QSelvane::AdministratorLevel; ++id)
        level->addChoice(id, tr(kLevelNames[id]));
    showAccessLevel(level);

    for (const ToolsLink& link : kLinksBeforeRemote)
        addLink(items, link);
    const bool remoteAccess = TComDevice::instance()->options & TComDevice::OptRemoteAccess;
    addLink(items, remoteAccess ? kRemoteAccess : kRemoteAssistance);
    addLink(items, kPasswords);

    page.updateToolsMenuAccess(items);
    page.pushPage(items);
    return true;
}

bool ToolsArea::rebootDevice()
{
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, Rpc::ActionReboot);
    RpcParams reply;
    const int result = zel::CCom::instance()->sendSyncMsg(request, reply, 0, RequestTimeoutMs);
    // The device may go down before it answers: a request that was sent and
    // then timed out or lost its link has done its work. A request that never
    // left (not connected) or that the device refused has not.
    if (result == RpcConnection::TimeoutError || result == RpcConnection::CanceledError)
        return true;
    return result == RpcConnection::NoError && *reply.value(Rpc::KeyReturn, true) == Rpc::ReturnOk;
}

// ---- Access level (row 191) ----

void ToolsArea::accessLevelChanged(QSelvaneMenuItem* row)
{
    const int level = SettingsRow::choiceId(row);
    if (level < 0)
        return;
    QPointer<QSelvaneMenuItem> guard(row);
    // Never grant a level on a password that is not known to be the device's.
    const bool read = page.readPasswords();
    if (!guard)
        return;
    if (!read || !page.passwordsKnown()) {
        showAccessLevel(row);
        page.showMessage(tr("Cannot read the passwords of the device!"), 0);
        return;
    }
    if (page.password(level).isEmpty()) {
        QSelvane::accessLevel = level;
        page.applyAccessLevel(row->page);
        return;
    }
    page.showKeyboard(TextKeyboard, row, true);
}

void ToolsArea::prepareAccessLevelKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)
{
    const int level = SettingsRow::choiceId(row);
    if (level < 0)
        return;
    keyboard->label.setText(tr("Enter Password"));
    keyboard->lineEdit.clear();
    keyboard->lineEdit.setEchoMode(QLineEdit::Password);
    keyboard->setProperty(kLevelProperty, level);
    // Until the password is right the level in force is the one shown.
    showAccessLevel(row);
}

void ToolsArea::accessLevelEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)
{
    keyboard->setVisible(false);
    if (row->currentChoice() < 0)
        return;
    const QVariant requested = keyboard->property(kLevelProperty);
    if (!requested.isValid())
        return;
    const int level = requested.toInt();
    // The cache is forgotten when the connection changes while the keyboard
    // is open; an empty cache must not match an empty entry.
    if (!page.passwordsKnown()) {
        page.showMessage(tr("Cannot read the passwords of the device!"), 0);
        return;
    }
    if (keyboard->lineEdit.text() != page.password(level)) {
        page.showMessage(tr("Wrong password!"), 0);
        return;
    }
    QSelvane::accessLevel = level;
    row->setCurrentChoice(level, true, false);
    page.applyAccessLevel(row->page);
}

// ---- Softkeys menu 192 and key menus 193..202 ----

bool ToolsArea::buildSoftkeysMenu()
{
    auto* items = new QSelvaneMenuItems(MenuSoftkeys, &page);
    const QString title = tr("Programmable Key %1");
    if (TComDevice::instance()->docked) {
        for (int n = 1; n <= 4; ++n)
            SettingsRow::addMenuRow(items, FirstDockedKeyRow + n - 1, QSelvaneMenuItem::Submenu,
                                    title.arg(n));
        SettingsRow::addMenuRow(items, LastKeyMenu - 1, QSelvaneMenuItem::Submenu,
                                title.arg(QStringLiteral("TBA")));
        SettingsRow::addMenuRow(items, LastKeyMenu, QSelvaneMenuItem::Submenu,
                                title.arg(QStringLiteral("TBB")));
    } else {
        for (int n = 1; n <= 4; ++n)
            SettingsRow::addMenuRow(items, FirstKeyMenu + n - 1, QSelvaneMenuItem::Submenu,
                                    title.arg(n));
    }
    updateSoftkeysMenu(items);
    page.pushPage(items);
    return true;
}

void ToolsArea::updateSoftkeysMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    const bool docked = TComDevice::instance()->docked;
    const int first = docked ? FirstDockedKeyRow : FirstKeyMenu;
    const int last = docked ? LastKeyMenu : FirstDockedKeyRow - 1;
    for (int id = first; id <= last; ++id) {
        if (QSelvaneMenuItem* row = items->findItem(id))
            row->setValue(softkeySummary(QSelvaneSoftkeys::softkey(id - FirstKeyMenu)));
    }
}

bool ToolsArea::buildSoftkeyMenu(int menuId)
{
    if (menuId < FirstKeyMenu || menuId > LastKeyMenu)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    SettingsRow::addMenuRow(items, RowCategory, QSelvaneMenuItem::Choice, tr("Category"));
    SettingsRow::addMenuRow(items, RowFunction, QSelvaneMenuItem::Choice, tr("Function"));
    SettingsRow::addMenuRow(items, RowMode, QSelvaneMenuItem::Choice, tr("Mode"));
    updateSoftkeyMenu(items);
    page.pushPage(items);
    return true;
}

void ToolsArea::updateSoftkeyMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    QSelvaneSoftkey* key = QSelvaneSoftkeys::softkey(items->menuId - FirstKeyMenu);
    const int category = key->category;
    if (QSelvaneMenuItem* row = items->findItem(RowCategory))
        fillChoices(row, QSelvaneSoftkeys::categoryMap(key), category);
    if (QSelvaneMenuItem* row = items->findItem(RowFunction))
        fillChoices(row, QSelvaneSoftkeys::functionMap(key, category, true),
                    QSelvaneSoftkeys::functionCode(category, key->function));
    if (QSelvaneMenuItem* row = items->findItem(RowMode))
        fillChoices(row, QSelvaneSoftkeys::behaviorMap(key, category), key->behavior);
}

void ToolsArea::softkeyChanged(QSelvaneMenuItem* row)
{
    // Category -1 ("None") is a choice like the others.
    int chosen = 0;
    if (!SettingsRow::choiceId(row, chosen))
        return;
    QSelvaneSoftkey* key = QSelvaneSoftkeys::softkey(row->page->menuId - FirstKeyMenu);
    QPointer<QSelvaneMenuItems> guard = row->page;
    bool taken = true;
    switch (row->id) {
    case RowCategory:
        taken = key->setCategory(chosen);
        break;
    case RowFunction:
        taken = key->setFunction(chosen);
        break;
    case RowMode:
        taken = key->setBehavior(chosen);
        break;
    default:
        return;
    }
    // The rows show what the key holds: a new category's functions and mode,
    // or, when the device refused, the assignment the model put back.
    updateSoftkeyMenu(guard.data());
    if (!taken)
        page.showMessage(tr("Failed to apply changes!"), 0);
}
