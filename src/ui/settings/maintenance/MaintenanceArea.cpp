// The maintenance menus of the Tools area: Troubleshooting (menu 225: the
// device's event-log level and syslog server, and its reset actions), the FTP
// server (menu 221) and the access-level passwords (menu 236). Every row acts
// at once. A write the device does not take puts the row back to what the
// device holds and says so; a reset runs only after the operator confirmed
// the category. Passwords are never logged.
#include "MaintenanceArea.h"

#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <string>

namespace {

using ValueMap = TComRpcHelper::ValueMap;

// Row ids carry the area's prefix: inside the page's members a class-scope
// name would hide a same-named constant of this file.
constexpr int kMaintMenuTroubleshooting = QSelvaneSettingsPage::RowTroubleshooting;
constexpr int kMaintMenuFtp = QSelvaneSettingsPage::MenuFtp;
constexpr int kMaintMenuPasswords = QSelvaneSettingsPage::RowPasswords;
constexpr int kMaintRowLogLevel = 226;
constexpr int kMaintRowSyslog = 227;
constexpr int kMaintRowReset = 228;
constexpr int kFtpRowAddress = 222;
constexpr int kFtpRowUser = 223;
constexpr int kFtpRowPassword = 224;
constexpr int kMaintPasswordRowAdministrator = 237;
constexpr int kMaintPasswordRowExpert = 238;
constexpr int kMaintPasswordRowOperator = 239;

constexpr int kMaintDefaultLogLevel = 5;
// Besides being the wait for a long reset, this value marks the settings and full resets in
// runReset: any category given this timeout would also reread the Troubleshooting rows afterwards.
constexpr int kMaintLongResetMs = 20000;

// The two log keys are read with a parameter get and written as values of the change_syslog
// action.
const std::string kMaintLogLevelKey = "log_level";
const std::string kMaintLogAddressKey = "log_addr";
const std::string kMaintChangeSyslog = "change_syslog";
// Carries the chosen category's level string, such as "settings" or "full", in the reset request.
const std::string kMaintResetLevelKey = "level";

// The reset category waiting for the operator's answer.
const char* const kMaintResetProperty = "maintenanceReset";

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

struct MaintLogLevel
{
    int id;
    const char* text;
};

// Each choice id is the level value itself and is written unchanged as log_level. The default
// level 5 is the "Coarse" entry, so an unset level shows as "Coarse".
const MaintLogLevel kMaintLogLevels[] = {{5, TR("Coarse")}, {6, TR("Normal")}, {8, TR("Debug")}};

// The reset categories in the order of the popup; the index is the choice id.
struct MaintResetCategory
{
    const char* text;
    const char* level;
    // Also decides what follows a successful reset: without a waiting text, runReset returns at
    // once; with one, it closes the popup.
    const char* waiting; // null: nothing is shown while it runs
    const char* failure;
    int timeoutMs;
};

// A category's index here is its choice id on the Reset row and the value stored while the
// question is open. Index 0 is the one the popup opens on.
const MaintResetCategory kMaintResets[] = {
    {TR("Call History"), "addrhistory", nullptr, TR("Failed to perform reset action!"),
     QSelvaneSettingsPage::RequestTimeoutMs},
    {TR("Call Profiles"), "remote_profile", nullptr, TR("Failed to perform reset action!"),
     QSelvaneSettingsPage::RequestTimeoutMs},
    {TR("Presets"), "local_profile", nullptr, TR("Failed to perform reset action!"),
     QSelvaneSettingsPage::RequestTimeoutMs},
    {TR("SIP Profiles"), "sip_profile", nullptr, TR("Failed to perform reset action!"),
     QSelvaneSettingsPage::RequestTimeoutMs},
    {TR("Snapshots"), "snapshot", nullptr, TR("Failed to perform reset action!"),
     QSelvaneSettingsPage::RequestTimeoutMs},
    {TR("Restore Default Settings"), "settings", TR("Reset settings..."),
     TR("Failed to perform reset action!"), kMaintLongResetMs},
    {TR("Full Factory Reset"), "full", TR("Reset settings..."),
     TR("Failed to perform reset action!"), kMaintLongResetMs},
    {TR("Reload the Factory SIP Accounts"), "sipaccount", TR("Reloading SIP Accounts..."),
     TR("Failed to reload the SIP Accounts!"), QSelvaneSettingsPage::RequestTimeoutMs},
};
// Derived from the table, so the choice loop and both range checks follow any category added.
constexpr int kMaintResetCount = int(sizeof(kMaintResets) / sizeof(kMaintResets[0]));

struct MaintFtpRow
{
    int id;
    const char* title;
    // The row kind given to addMenuRow; the password row is masked with PasswordEdit.
    int kind;
    // The same key is used to read the value and to write it back.
    const char* key;
};

// buildFtpMenu reads these keys by index 0..2, so a fourth row also needs its key added there.
const MaintFtpRow kFtpRows[] = {
    {kFtpRowAddress, TR("Address"), QSelvaneMenuItem::TextEdit, "ftp_address"},
    {kFtpRowUser, TR("User Name"), QSelvaneMenuItem::TextEdit, "ftp_username"},
    {kFtpRowPassword, TR("Password"), QSelvaneMenuItem::PasswordEdit, "ftp_password"},
};

struct MaintPasswordRow
{
    int id;
    const char* title;
    // Selects both the cached password shown on the row and the setter in passwordItemChanged. Any
    // level other than administrator or expert goes to the operator setter.
    int level;
};

const MaintPasswordRow kMaintPasswordRows[] = {
    {kMaintPasswordRowAdministrator, TR("Administrator Password"), QSelvane::AdministratorLevel},
    {kMaintPasswordRowExpert, TR("Expert Password"), QSelvane::ExpertLevel},
    {kMaintPasswordRowOperator, TR("Operator Password"), QSelvane::OperatorLevel},
};

#undef TR

// Returns a pointer into values, valid only while that map lives. Null means the key was not
// answered, which callers keep apart from an empty value.
const std::string* maintFound(const ValueMap& values, const std::string& key)
{
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Sends one get for all keys to the general target. Keys that land in refused are dropped here, so
// callers see them as absent, just like unanswered ones.
ValueMap maintRead(TComRpcHelper& rpc, std::initializer_list<const char*> keys)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    for (const char* key : keys)
        request.addGet(key);
    ValueMap values;
    ValueMap refused;
    rpc.callMapProgress(request, values, refused, QSelvaneSettingsPage::RequestTimeoutMs);
    return values;
}

// Texts pass to the device as Latin-1: one with characters beyond it would
// reach the device as another text than the one typed.
bool maintIsLatin1(const QString& text)
{
    // Tests each UTF-16 unit: "é" (0xE9) passes, while "€" (0x20AC) fails.
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// A host as a syslog server is named: a dotted quad or a host name, with an
// optional port; empty turns the remote log off.
bool maintIsHostAddress(const QString& text)
{
    if (text.isEmpty())
        return true;
    QString host = text;
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        if (!SettingsRow::isPortNumber(text.mid(colon + 1)))
            return false;
        host = text.left(colon);
    }
    // A host made only of digits and dots is judged solely as an IPv4 address, so "1.2.3" can
    // never pass as a host name.
    bool numeric = true;
    for (const QChar c : host)
        numeric = numeric && (c.isDigit() || c == QLatin1Char('.'));
    if (numeric)
        return SettingsRow::isIpv4Address(host, false);
    // A name may have at most 253 characters and at most 63 per label. An empty label rejects
    // "a..b" and a trailing dot such as "host.".
    if (host.size() > 253)
        return false;
    for (const QString& label : host.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) ||
            label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            const ushort u = c.unicode();
            // Only ASCII letters, digits and hyphens are allowed, so "my_host" is refused.
            const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                            (u >= '0' && u <= '9') || u == '-';
            if (!ok)
                return false;
        }
    }
    return true;
}

} // namespace

void MaintenanceArea::registerMenus()
{
    SettingsMenuHandler troubleshooting(kMaintMenuTroubleshooting);
    troubleshooting.openedBy = {kMaintMenuTroubleshooting};
    troubleshooting.build = [this](QSelvaneMenuItem*) { return buildTroubleshootingMenu(); };
    // Only the Reset row is taken over here; returning false leaves every other row to the page's
    // own handling.
    troubleshooting.itemActivated = [this](QSelvaneMenuItem* row) {
        if (row->id != kMaintRowReset)
            return false;
        // Opens the popup of the Reset row's categories; the answer arrives in choiceMade.
        page.showSelection(QString(), row, true);
        return true;
    };
    troubleshooting.choiceMade = [this](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        // The popup's current id is the index into kMaintResets, checked again in
        // resetCategoryChosen.
        if (row->id == kMaintRowReset)
            resetCategoryChosen(row, popup->current()->id);
    };
    troubleshooting.itemChanged = [this](QSelvaneMenuItem* row) {
        troubleshootingItemChanged(row);
    };
    registerMenu(troubleshooting);

    SettingsMenuHandler ftp(kMaintMenuFtp);
    ftp.openedBy = {kMaintMenuFtp};
    ftp.build = [this](QSelvaneMenuItem*) { return buildFtpMenu(); };
    ftp.itemChanged = [this](QSelvaneMenuItem* row) { ftpItemChanged(row); };
    registerMenu(ftp);

    SettingsMenuHandler passwords(kMaintMenuPasswords);
    passwords.openedBy = {kMaintMenuPasswords};
    passwords.build = [this](QSelvaneMenuItem*) { return buildPasswordsMenu(); };
    passwords.itemChanged = [this](QSelvaneMenuItem* row) { passwordItemChanged(row); };
    registerMenu(passwords);

    registerRemoteAccessMenu();
}

// ---- Troubleshooting 225 ----

bool MaintenanceArea::buildTroubleshootingMenu()
{
    auto* items = new QSelvaneMenuItems(kMaintMenuTroubleshooting, &page);
    QSelvaneMenuItem* level = SettingsRow::addMenuRow(items, kMaintRowLogLevel,
                                                      QSelvaneMenuItem::Choice, tr("Log Level"));
    for (const MaintLogLevel& entry : kMaintLogLevels)
        level->addChoice(entry.id, tr(entry.text));
    SettingsRow::addMenuRow(items, kMaintRowSyslog, QSelvaneMenuItem::TextEdit,
                            tr("Syslog Server"));
    QSelvaneMenuItem* reset =
        SettingsRow::addMenuRow(items, kMaintRowReset, QSelvaneMenuItem::Action, tr("Reset"),
                                tr("Select the category of settings to reset"));
    for (int id = 0; id < kMaintResetCount; ++id)
        reset->addChoice(id, tr(kMaintResets[id].text));
    // Puts the popup on the first category without making it an edit.
    reset->setCurrentChoice(0, false);

    // The device read below may outlive items, and QPointer clears when items is destroyed. In
    // that case the page is not pushed and the build reports failure.
    QPointer<QSelvaneMenuItems> guard(items);
    updateTroubleshootingMenu(items);
    if (!guard)
        return false;
    page.pushPage(items);
    return true;
}

void MaintenanceArea::updateTroubleshootingMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    QPointer<QSelvaneMenuItems> guard(items);
    // Also used after a long reset, so both keys are read again each time.
    const ValueMap values =
        maintRead(page.rpcHelper, {kMaintLogLevelKey.c_str(), kMaintLogAddressKey.c_str()});
    if (!guard)
        return;
    if (QSelvaneMenuItem* row = items->findItem(kMaintRowLogLevel)) {
        // An unset level reads as empty: no level to show or change.
        const std::string* stored = maintFound(values, kMaintLogLevelKey);
        qint64 level = kMaintDefaultLogLevel;
        // A missing key and an empty value both count as unknown. The row then shows the default
        // level and is locked.
        const bool known = stored && !stored->empty();
        if (!known) {
            row->setCurrentChoice(kMaintDefaultLogLevel, true);
        } else if (readDecimal(*stored, level) && level >= 0 && level <= 0xFFFF) {
            // A level no choice holds is shown as the device has it, so that
            // choosing "Coarse" still changes it.
            SettingsRow::showDeviceChoice(row, int(level), toQString(*stored));
        } else {
            // A value that is not such a number, such as "abc", is shown under id -1, which
            // troubleshootingItemChanged never sends.
            SettingsRow::showDeviceChoice(row, -1, toQString(*stored));
        }
        row->setDisabled(!known);
        // Records what is shown, so that a refused or failed write can put the row back to it.
        SettingsRow::keepApplied(row);
    }
    if (QSelvaneMenuItem* row = items->findItem(kMaintRowSyslog)) {
        const std::string* stored = maintFound(values, kMaintLogAddressKey);
        // A missing key leaves the row empty and locked; a present empty value leaves it open,
        // meaning the remote log is off.
        row->setValue(stored ? toQString(*stored) : QString());
        row->setDisabled(!stored);
        SettingsRow::keepApplied(row);
    }
}

void MaintenanceArea::troubleshootingItemChanged(QSelvaneMenuItem* row)
{
    // Both log rows send the change_syslog action with just their own key. The reset row does not
    // use this request.
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.setValue(Rpc::KeyAction, kMaintChangeSyslog);
    switch (row->id) {
    case kMaintRowLogLevel: {
        const int level = SettingsRow::choiceId(row);
        if (level < 0)
            return;
        request.setValue(kMaintLogLevelKey, toString(level));
        SettingsRow::writeApplied(page, row, request);
        return;
    }
    case kMaintRowSyslog: {
        const QString address = row->valueLabel->text();
        if (!maintIsHostAddress(address) || !maintIsLatin1(address)) {
            // The row goes back to the last applied address before the refusal is shown, so
            // nothing is sent.
            SettingsRow::restoreApplied(row);
            page.refuseTypedValue(row);
            return;
        }
        request.setValue(kMaintLogAddressKey, toStdString(address));
        SettingsRow::writeApplied(page, row, request);
        return;
    }
    case kMaintRowReset: {
        // Only the question's OK comes here; the category waits on the row.
        const QVariant pending = row->property(kMaintResetProperty);
        // Cleared before the reset runs, so a later change of the row cannot run it again. An
        // invalid value means no category is waiting.
        row->setProperty(kMaintResetProperty, QVariant());
        if (pending.isValid())
            runReset(row->page, pending.toInt());
        return;
    }
    default:
        return;
    }
}

void MaintenanceArea::resetCategoryChosen(QSelvaneMenuItem* row, int category)
{
    if (category < 0 || category >= kMaintResetCount)
        return;
    // Nothing of the device is reset before the operator says so once more:
    // the popup opens on "Call History", and one stray OK would wipe it.
    row->setProperty(kMaintResetProperty, category);
    // The category waits on the row as a property until the operator's OK arrives as itemChanged.
    page.showAction(tr("Are you sure?\n(%1)").arg(tr(kMaintResets[category].text)), row);
}

void MaintenanceArea::runReset(QSelvaneMenuItems* items, int category)
{
    if (category < 0 || category >= kMaintResetCount)
        return;
    const MaintResetCategory& reset = kMaintResets[category];
    RpcParams request(RpcParams::DoVerb);
    request.setValue(Rpc::KeyAction, Rpc::ActionReset);
    request.setValue(kMaintResetLevelKey, reset.level);
    // Only categories with a waiting text show a message during the call.
    if (reset.waiting)
        page.showMessage(tr(reset.waiting), 0);
    QPointer<QSelvaneMenuItems> guard(items);
    if (!page.rpcHelper.call(request, reset.timeoutMs)) {
        page.showMessage(tr(reset.failure), 0);
        return;
    }
    if (!reset.waiting)
        return;
    // The settings reset and the full reset change the log settings too.
    if (reset.timeoutMs == kMaintLongResetMs && guard)
        updateTroubleshootingMenu(guard.data());
    page.closePopup();
}

// ---- FTP server 221 ----

bool MaintenanceArea::buildFtpMenu()
{
    auto* items = new QSelvaneMenuItems(kMaintMenuFtp, &page);
    QPointer<QSelvaneMenuItems> guard(items);
    // The keys are listed by table index, matching kFtpRows.
    const ValueMap values =
        maintRead(page.rpcHelper, {kFtpRows[0].key, kFtpRows[1].key, kFtpRows[2].key});
    if (!guard)
        return false;
    for (const MaintFtpRow& ftp : kFtpRows) {
        const std::string* stored = maintFound(values, ftp.key);
        QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, ftp.id, ftp.kind, tr(ftp.title));
        // A key the device did not answer shows as empty, but unlike the syslog row it stays open
        // for editing.
        row->setValue(stored ? toQString(*stored) : QString());
        SettingsRow::keepApplied(row);
    }
    page.pushPage(items);
    return true;
}

void MaintenanceArea::ftpItemChanged(QSelvaneMenuItem* row)
{
    // Finds the table entry for the row; a row id not in kFtpRows is ignored.
    for (const MaintFtpRow& ftp : kFtpRows) {
        if (ftp.id != row->id)
            continue;
        const QString text = row->valueLabel->text();
        if (!maintIsLatin1(text)) {
            // A text outside Latin-1 puts back the last applied value and is never sent.
            SettingsRow::restoreApplied(row);
            page.refuseTypedValue(row);
            return;
        }
        RpcParams request(RpcParams::ParamVerb);
        request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
        request.setValue(ftp.key, toStdString(text));
        SettingsRow::writeApplied(page, row, request);
        return;
    }
}

// ---- Passwords 236 ----

bool MaintenanceArea::buildPasswordsMenu()
{
    // Both the read and the known-passwords state must hold; otherwise no menu is built and the
    // operator is told.
    const bool read = page.readPasswords();
    if (!read || !page.passwordsKnown()) {
        page.showMessage(tr("Cannot read the passwords of the device!"), 0);
        return false;
    }
    auto* items = new QSelvaneMenuItems(kMaintMenuPasswords, &page);
    for (const MaintPasswordRow& entry : kMaintPasswordRows)
        SettingsRow::addMenuRow(items, entry.id, QSelvaneMenuItem::PasswordEdit, tr(entry.title))
            ->setValue(page.password(entry.level));
    page.pushPage(items);
    return true;
}

void MaintenanceArea::passwordItemChanged(QSelvaneMenuItem* row)
{
    const MaintPasswordRow* entry = nullptr;
    for (const MaintPasswordRow& candidate : kMaintPasswordRows) {
        if (candidate.id == row->id)
            entry = &candidate;
    }
    if (!entry)
        return;
    const QString typed = row->valueLabel->text();
    // The cache keeps the password in force until the device took another.
    if (!maintIsLatin1(typed)) {
        // The row returns to the cached password, not to what was typed.
        row->setValue(page.password(entry->level));
        page.refuseTypedValue(row);
        return;
    }
    // The setter call may destroy the row; the guard keeps the revert below from touching it.
    QPointer<QSelvaneMenuItem> guard(row);
    bool written = false;
    switch (entry->level) {
    case QSelvane::AdministratorLevel:
        written = page.setAdministratorPassword(typed, true);
        break;
    case QSelvane::ExpertLevel:
        written = page.setExpertPassword(typed, true);
        break;
    default:
        written = page.setOperatorPassword(typed, true);
        break;
    }
    // On success the row keeps the typed text; on failure it returns to the cached password and a
    // message follows.
    if (written)
        return;
    if (guard)
        guard->setValue(page.password(entry->level));
    page.showMessage(tr("Failed to apply changes!"), 0);
}
