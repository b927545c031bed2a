// The AoIP/SIP settings menu (menu 10) and the two SIP account menus (77 and
// 78). They edit the device model's own AoIP controller: edits stay in the
// rows until the header's check button, which puts the changed values into
// the controller, writes them in one request and reinitialises "aoip".
//
// Each row is bound to one value of the controller (or of an account): the
// binding shows the value in the row, tells whether the row holds an edit,
// and stores an edit. A choice row whose value no choice holds shows the
// device's value and holds no edit, so an apply never rewrites it. Typed
// ports and DSCP values are checked before anything is sent.
#include "SipArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsBinding.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

using AoIP = TComAoIPController;
using Kind = QSelvaneMenuItem::Kind;

enum SipRow : int
{
    RowProtocol = 67,
    // RowDoubleStream through RowJitterBuffer must stay the contiguous ids 68..70: buildSipMenu
    // drops every row in that range when the device lacks OptDualStream, so a new id placed inside
    // it would be dropped too.
    RowDoubleStream = 68,
    RowStreamPattern = 69,
    RowJitterBuffer = 70,
    // Bound with Value::DefaultAccount and shown as a switch whose checked state is set from
    // sipDefAccount == 2, so choice 0 stands for account 1 and choice 1 for account 2.
    RowDefaultAccount = 76,
    RowKeepaliveInterval = 81,
    RowRegistrationPeriod = 83,
    // One of the three choice rows whose values are seconds; unheldChoiceText relies on that to
    // name a value no choice holds.
    RowReleaseTimeout = 91,
    // Rows 84..86 exist only in the account menus, bound to controller-wide keys rather than to an
    // account.
    RowAlternatePort = 84,
    RowSipPort = 85,
    RowRtpStartPort = 86,
};

using Binding = SettingsBinding;
using Value = SettingsBinding::Value;
using Check = SettingsBinding::Check;

// Menu 10's rows, in the order the apply visits them.
SettingsBindings sipBindings(AoIP& c)
{
    // Choice bindings store the id of the chosen entry; number bindings store the typed value,
    // which Check::Port or Check::Dscp validates before anything is written.
    const Value choice = Value::Choice;
    const Value number = Value::Number;
    // Positions in this list matter: the b[2] below must remain the stream pattern binding (row
    // 69), so inserting an entry ahead of it would move alwaysWritten onto another row.
    SettingsBindings b = {
        Binding::number(67, AoIP::KeyAudioMode, choice, Check::None, c, &AoIP::audioMode,
                        &AoIP::setAudioMode),
        Binding::flag(68, AoIP::KeyDoubleStream, c, &AoIP::doubleStream, &AoIP::setDoubleStream),
        Binding::number(69, AoIP::KeyStreamPattern, choice, Check::None, c, &AoIP::streamPattern,
                        &AoIP::setStreamPattern),
        Binding::flag(70, AoIP::KeyJitterab, c, &AoIP::jitterab, &AoIP::setJitterab),
        Binding::flag(71, AoIP::KeyStunMode, c, &AoIP::stunMode, &AoIP::setStunMode),
        Binding::text(72, AoIP::KeyStunServer, c, &AoIP::stunServer, &AoIP::setStunServer),
        Binding::flag(73, AoIP::KeySipMode, c, &AoIP::sipMode, &AoIP::setSipMode),
        Binding::flag(74, AoIP::KeySipAccCalls, c, &AoIP::sipAccCalls, &AoIP::setSipAccCalls),
        Binding::flag(75, AoIP::KeySipChkCalls, c, &AoIP::sipChkCalls, &AoIP::setSipChkCalls),
        Binding::number(76, AoIP::KeySipDefAccount, Value::DefaultAccount, Check::None, c,
                        &AoIP::sipDefAccount, &AoIP::setSipDefAccount),
        Binding::text(80, AoIP::KeySipProxy, c, &AoIP::sipProxy, &AoIP::setSipProxy),
        Binding::number(81, AoIP::KeySipKaInterval, choice, Check::None, c, &AoIP::sipKaInterval,
                        &AoIP::setSipKaInterval),
        Binding::number(82, AoIP::KeySipKaTarget, choice, Check::None, c, &AoIP::sipKaTarget,
                        &AoIP::setSipKaTarget),
        Binding::number(83, AoIP::KeySipReRegTo, choice, Check::None, c, &AoIP::sipReRegTo,
                        &AoIP::setSipReRegTo),
        Binding::flag(87, AoIP::KeySipSessTimers, c, &AoIP::sipSessTimers, &AoIP::setSipSessTimers),
        Binding::flag(88, AoIP::KeyDrtpAccCalls, c, &AoIP::drtpAccCalls, &AoIP::setDrtpAccCalls),
        Binding::flag(89, AoIP::KeyDrtpSendOnly, c, &AoIP::drtpSendOnly, &AoIP::setDrtpSendOnly),
        Binding::number(90, AoIP::KeyDrtpRtpPort, number, Check::Port, c, &AoIP::drtpRtpPort,
                        &AoIP::setDrtpRtpPort),
        Binding::number(91, AoIP::KeyDrtpRelTimeout, choice, Check::None, c, &AoIP::drtpRelTimeout,
                        &AoIP::setDrtpRelTimeout),
        Binding::number(92, AoIP::KeyRtpTos, number, Check::Dscp, c, &AoIP::rtpTos,
                        &AoIP::setRtpTos),
        Binding::number(93, AoIP::KeyMpEcmBfShift, choice, Check::None, c, &AoIP::mpEcmBfShift,
                        &AoIP::setMpEcmBfShift),
    };
    // The device takes the pattern together with the streaming settings.
    b[2].alwaysWritten = true;
    return b;
}

// An account menu's rows, in the order the apply visits them.
SettingsBindings accountBindings(AoIP& c, TComSipAccount& a)
{
    using Account = TComSipAccount;
    // The first five keys come from a.key(), so each account writes its own keys, while rows
    // 84..86 write the same controller keys from either account menu.
    return {
        Binding::text(95, a.key(Account::FieldUser), a, &Account::user, &Account::setUser),
        Binding::text(96, a.key(Account::FieldDisplayName), a, &Account::displayName,
                      &Account::setDisplayName),
        Binding::text(97, a.key(Account::FieldAuthUser), a, &Account::authUser,
                      &Account::setAuthUser),
        Binding::text(98, a.key(Account::FieldPassword), a, &Account::password,
                      &Account::setPassword),
        Binding::text(94, a.key(Account::FieldRegistrar), a, &Account::registrar,
                      &Account::setRegistrar),
        Binding::flag(84, AoIP::KeySipUseUport2, c, &AoIP::sipUseUport2, &AoIP::setSipUseUport2),
        Binding::number(85, AoIP::KeySipUdpPort, Value::Number, Check::Port, c, &AoIP::sipUdpPort,
                        &AoIP::setSipUdpPort),
        Binding::number(86, AoIP::KeyRtpStartPort, Value::Number, Check::Port, c,
                        &AoIP::rtpStartPort, &AoIP::setRtpStartPort),
    };
}

// ---- Menu 10's rows ----

struct RowEntry
{
    // A negative id makes addTableRow build a titled spacer, and buildSipMenu then skips choices,
    // bindings and locking for it.
    int id; // -1: a section title
    // Holds a QSelvaneMenuItem::Kind value; addTableRow passes it straight to addMenuRow.
    int kind;
    const char* title;
    // Submenu rows: the value text. Switch rows: the texts shown off and on
    // (both null: the framework's own).
    const char* offText;
    // Used only for switch rows, and only when offText is set too.
    const char* onText;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; the QSelvaneSettingsPage::tr calls at use
// do the translating, so the context named here must match that class.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// Display order of menu 10; switch entries with texts get choices 0 and 1, and the submenu entries
// open the account menus through their menu ids.
const RowEntry kSipRows[] = {
    {67, Kind::Choice, TR("Default Protocol for Outgoing Calls"), nullptr, nullptr},
    {68, Kind::Switch, TR("Double Streaming for SIP Calls"), nullptr, nullptr},
    {69, Kind::Choice, TR("Double Streaming Pattern"), nullptr, nullptr},
    {70, Kind::Switch, TR("Jitter Buffer Mode"), "Fixed latency", "Adaptive"},
    {-1, Kind::Title, TR("STUN"), nullptr, nullptr},
    {71, Kind::Switch, TR("State"), nullptr, nullptr},
    {72, Kind::TextEdit, TR("Server"), nullptr, nullptr},
    {-1, Kind::Title, TR("SIP"), nullptr, nullptr},
    {73, Kind::Switch, TR("Registration"), nullptr, nullptr},
    {74, Kind::Switch, TR("Incoming Calls"), TR("Disabled"), TR("Accept")},
    {75, Kind::Switch, TR("Incoming Calls Origin"), TR("Any"), TR("Only from SIP Server")},
    {76, Kind::Switch, TR("Default SIP Account"), TR("Account 1"), TR("Account 2")},
    {QSelvaneSettingsPage::MenuSipAccount1, Kind::Submenu, TR("Account 1"),
     TR("Configure the primary SIP Account"), nullptr},
    {QSelvaneSettingsPage::MenuSipAccount2, Kind::Submenu, TR("Account 2"),
     TR("Configure the secondary SIP Account"), nullptr},
    {80, Kind::TextEdit, TR("Outbound Proxy"), nullptr, nullptr},
    {81, Kind::Choice, TR("Keepalive Interval"), nullptr, nullptr},
    {82, Kind::Choice, TR("Keepalive Target"), nullptr, nullptr},
    {83, Kind::Choice, TR("Minimum Registration Period"), nullptr, nullptr},
    {87, Kind::Switch, TR("Periodically Refresh Sessions"), TR("Disabled"),
     TR("Use Session Timers")},
    {-1, Kind::Title, TR("Direct RTP"), nullptr, nullptr},
    {88, Kind::Switch, TR("Incoming Calls"), TR("Disabled"), TR("Accept")},
    {89, Kind::Switch, TR("Send Only"), nullptr, nullptr},
    {90, Kind::NumberEdit, TR("RTP Port"), nullptr, nullptr},
    {91, Kind::Choice, TR("Release Timeout"), nullptr, nullptr},
    {-1, Kind::Title, TR("Quality of Service"), nullptr, nullptr},
    {92, Kind::NumberEdit, TR("RTP DSCP"), nullptr, nullptr},
    {93, Kind::Choice, TR("Packet Replication"), nullptr, nullptr},
};

// Choices of menu 10; %1 in a text is the number given.
struct ChoiceEntry
{
    // The id of the row this choice is added to.
    int row;
    // The value the binding stores when this choice is picked, and what the device value is
    // matched against.
    int id;
    const char* text;
    // Argument for %1, or -1 when the text has none; for example {83, 120, "%1 minutes", 2} shows
    // "2 minutes" for a stored 120 seconds.
    int number;
};

// addSipChoices scans the whole table for each row, so a row's choices are listed in the order
// they appear here.
const ChoiceEntry kSipChoices[] = {
    {67, 0, TR("SIP"), -1},
    {67, 1, TR("Direct RTP"), -1},
    {69, 0, TR("True Diversity"), -1},
    {69, 1, TR("Bonding 50/50"), -1},
    {69, 2, TR("Bonding 66/33"), -1},
    {69, 3, TR("Bonding 33/66"), -1},
    {81, 5, TR("%1 seconds"), 5},
    {81, 10, TR("%1 seconds"), 10},
    {81, 15, TR("%1 seconds"), 15},
    {81, 20, TR("%1 seconds"), 20},
    {81, 25, TR("%1 seconds"), 25},
    {81, 30, TR("%1 seconds"), 30},
    {81, 45, TR("%1 seconds"), 45},
    {81, 60, TR("%1 seconds"), 60},
    {81, 90, TR("%1 seconds"), 90},
    {81, 120, TR("%1 seconds"), 120},
    {81, 180, TR("%1 seconds"), 180},
    {82, 0, TR("User Agent"), -1},
    {82, 1, TR("SIP Server"), -1},
    {83, 30, TR("%1 seconds"), 30},
    {83, 60, TR("%1 seconds"), 60},
    {83, 90, TR("%1 seconds"), 90},
    {83, 120, TR("%1 minutes"), 2},
    {83, 180, TR("%1 minutes"), 3},
    {83, 300, TR("%1 minutes"), 5},
    {83, 600, TR("%1 minutes"), 10},
    {83, 900, TR("%1 minutes"), 15},
    {83, 1800, TR("%1 minutes"), 30},
    {83, 3600, TR("%1 minutes"), 60},
    {91, 1, TR("%1 second"), 1},
    {91, 2, TR("%1 seconds"), 2},
    {91, 5, TR("%1 seconds"), 5},
    {91, 10, TR("%1 seconds"), 10},
    {91, 20, TR("%1 seconds"), 20},
    {91, 30, TR("%1 seconds"), 30},
    {93, 0, TR("None"), -1},
    {93, 1, TR("Short Delay"), -1},
    {93, 2, TR("Interleaved (recommended)"), -1},
};

// Account menus' rows; row 84 only in menu 78.
const RowEntry kAccountRows[] = {
    {95, Kind::TextEdit, TR("User Name"), nullptr, nullptr},
    {96, Kind::TextEdit, TR("Display Name"), nullptr, nullptr},
    {97, Kind::TextEdit, TR("User Authentication"), nullptr, nullptr},
    {98, Kind::PasswordEdit, TR("Authentication Password"), nullptr, nullptr},
    {94, Kind::TextEdit, TR("Registrar"), nullptr, nullptr},
    {84, Kind::Switch, TR("Use Alternate SIP Port"), nullptr, nullptr},
    {85, Kind::NumberEdit, TR("SIP Port"), nullptr, nullptr},
    {86, Kind::NumberEdit, TR("RTP Port"), nullptr, nullptr},
};
#undef TR

// The test is on the id, not on position: every row after the STUN title has an id of 71 or more,
// including the account links 77 and 78, while 67..70 stay flush.
constexpr int FirstIndentedRow = 71;
// The account 2 ports sit this far above account 1's.
constexpr int SecondAccountPortOffset = 2;

// Read in one readParams call before menu 10's rows are filled, so the rows show the controller's
// values as they stand after this read.
const char* const kSipReadKeys[] = {
    "audio_mode",     "stun_mode",     "stun_server",      "sip_mode",        "sip_acc_calls",
    "sip_registrar",  "sip_proxy",     "SIP_KA_INTERVAL",  "SIP_RE_REG_TO",   "drtp_acc_calls",
    "drtp_send_only", "drtp_rtp_port", "drtp_rel_timeout", "rtp_tos",         "MP_ECM_BF_SHIFT",
    "double_codec",   "double_stream", "sip_chk_calls",    "sip_def_account", "sip_registrar2",
    "stream_pattern", "jitterab",      "sip_sess_timers",  "SIP_KA_TARGET",
};

// What a choice row shows for a device value that none of its choices holds.
QString unheldChoiceText(int rowId, int value)
{
    // The protocol row names an unknown audio mode with the controller's own string for it.
    if (rowId == RowProtocol)
        return toQString(AoIP::audioModeToString(value));
    // These rows store seconds, so for example 45 on row 83 shows as "45 seconds", although that
    // row's own choices from 120 up are labelled in minutes.
    if (rowId == RowKeepaliveInterval || rowId == RowRegistrationPeriod ||
        rowId == RowReleaseTimeout)
        return QSelvaneSettingsPage::tr("%1 seconds").arg(value);
    // Any other row shows the bare number.
    return QString::number(value);
}

// Builds one table entry into items and returns the row or title, so the caller can tell the two
// apart by the entry's id.
QSelvaneMenuItem* addTableRow(QSelvaneMenuItems* items, const RowEntry& entry)
{
    if (entry.id < 0) {
        QSelvaneMenuItem* title = SettingsRow::addSpacer(items);
        title->titleLabel->setText(QSelvaneSettingsPage::tr(entry.title));
        return title;
    }
    QString value;
    // For a submenu, offText is the value text and onText is ignored.
    if (entry.kind == Kind::Submenu && entry.offText)
        value = QSelvaneSettingsPage::tr(entry.offText);
    QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, entry.id, entry.kind,
                                                    QSelvaneSettingsPage::tr(entry.title), value);
    // A switch without texts gets no choices here, leaving the framework's own off/on texts.
    if (entry.kind == Kind::Switch && entry.offText) {
        // The jitter-buffer texts are the device's own words.
        const bool translated = entry.id != RowJitterBuffer;
        // The jitter-buffer texts are not wrapped in TR, so they are taken as Latin-1 rather than
        // looked up.
        row->addChoice(0, translated ? QSelvaneSettingsPage::tr(entry.offText)
                                     : QString::fromLatin1(entry.offText));
        row->addChoice(1, translated ? QSelvaneSettingsPage::tr(entry.onText)
                                     : QString::fromLatin1(entry.onText));
    }
    return row;
}

// Adds every choice listed for this row's id; rows with no entries, such as switches and edits,
// are left unchanged.
void addSipChoices(QSelvaneMenuItem* row, const AoIP& aoip)
{
    for (const ChoiceEntry& choice : kSipChoices) {
        if (choice.row != row->id)
            continue;
        // Direct RTP goes with a single codec, unless the device already uses it.
        if (choice.row == RowProtocol && choice.id == AoIP::AudioModeRtp && aoip.doubleCodec &&
            aoip.audioMode != AoIP::AudioModeRtp)
            continue;
        // Translated before %1 is filled, so the translation keeps the placeholder.
        QString text = QSelvaneSettingsPage::tr(choice.text);
        if (choice.number >= 0)
            text = text.arg(choice.number);
        row->addChoice(choice.id, text);
    }
}

// Any id other than MenuSipAccount1 selects account 2; callers either check the id first or pass
// the menuId of an account menu.
TComSipAccount& accountOfMenu(AoIP& aoip, int menuId)
{
    return menuId == QSelvaneSettingsPage::MenuSipAccount1 ? aoip.account1 : aoip.account2;
}

} // namespace

void SipArea::registerMenus()
{
    SettingsMenuHandler sip(MenuSip);
    // Menu 10 is opened by the row whose id is MenuSip, the AoIP link in the Network menu.
    sip.openedBy = {MenuSip};
    sip.build = [this](QSelvaneMenuItem*) { return buildSipMenu(); };
    sip.shownAgain = [this](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        updateDefaultSipAccountEntry(items);
    };
    sip.isModified = [this](QSelvaneMenuItems* items) { return isSipModified(items); };
    sip.apply = [this](QSelvaneMenuItems* items) {
        // The requests run a nested event loop, in which the items may go.
        QPointer<QSelvaneMenuItems> shown(items);
        if (!applySipSettings(items))
            return false;
        // shown.data() is null if the items went away during the requests, and
        // updateDefaultSipAccountEntry then returns at once.
        updateDefaultSipAccountEntry(shown.data());
        return true;
    };
    // Only the protocol row reacts at once; every other edit waits for the apply.
    sip.itemChanged = [this](QSelvaneMenuItem* row) {
        if (row->id == RowProtocol)
            updateDoubleStreamingEntries(row);
    };
    registerMenu(sip);

    // One handler serves both account menus; build passes the opening row's id, which is the menu
    // id of kSipRows' submenu entry.
    SettingsMenuHandler accounts(MenuSipAccount1, MenuSipAccount2, SettingsMenuHandler::AnyContext);
    accounts.openedBy = {MenuSipAccount1, MenuSipAccount2};
    accounts.build = [this](QSelvaneMenuItem* row) { return buildSipAccountMenu(row->id); };
    accounts.isModified = [this](QSelvaneMenuItems* items) { return isSipAccountModified(items); };
    accounts.apply = [this](QSelvaneMenuItems* items) { return applySipAccountSettings(items); };
    // Flipping the alternate-port switch only redraws the derived SIP port; for example a base
    // port of 5060 shows 5062 when on and 5060 when off, and nothing is written until the apply.
    accounts.itemChanged = [](QSelvaneMenuItem* row) {
        if (row->id != RowAlternatePort)
            return;
        if (QSelvaneMenuItem* port = row->page->findItem(RowSipPort)) {
            // The base comes from the controller, not from the port row, which this menu shows
            // disabled.
            const int base = TComDevice::instance()->aoip.sipUdpPort;
            port->setValue(
                QString::number(base + (SettingsRow::switchOn(row) ? SecondAccountPortOffset : 0)));
        }
    };
    registerMenu(accounts);
}

// ---- Menu 10 ----

bool SipArea::buildSipMenu()
{
    AoIP& aoip = TComDevice::instance()->aoip;
    auto* items = new QSelvaneMenuItems(MenuSip, &page);
    // A failed read leaves the cached values, which the rows then show.
    aoip.readParams(std::vector<std::string>(std::begin(kSipReadKeys), std::end(kSipReadKeys)));
    // A closed controller disables every row of the menu.
    const bool notOpen = aoip.state() == TComController::StateClosed;
    const bool dualStream = (TComDevice::instance()->options & TComDevice::OptDualStream) != 0;
    // Streaming is locked from the controller's values: double codec, or a protocol other than
    // SIP.
    const bool streamingLocked =
        notOpen || aoip.doubleCodec || aoip.audioMode != AoIP::AudioModeSip;
    const SettingsBindings bindings = sipBindings(aoip);

    for (const RowEntry& entry : kSipRows) {
        // Skips rows 68..70, as noted at the enum.
        if (!dualStream && entry.id >= RowDoubleStream && entry.id <= RowJitterBuffer)
            continue;
        QSelvaneMenuItem* row = addTableRow(items, entry);
        if (entry.id < 0)
            continue;
        // The rows of the sections stand in from their titles.
        if (entry.id >= FirstIndentedRow)
            SettingsRow::setIndented(row);
        // Called for every row; rows without table choices get none.
        addSipChoices(row, aoip);
        // The fallback text is used only when a choice row's value matches no choice.
        if (const Binding* binding = SettingsRow::bindingOf(bindings, entry.id))
            binding->show(row, unheldChoiceText(entry.id, binding->read().number));
        const bool streaming = entry.id == RowDoubleStream || entry.id == RowStreamPattern;
        row->setDisabled(notOpen || (streaming && streamingLocked));
    }
    // Run after all rows exist, since it looks up row 76 in items.
    updateDefaultSipAccountEntry(items);
    page.pushPage(items);
    return true;
}

void SipArea::updateDefaultSipAccountEntry(QSelvaneMenuItems* items)
{
    QSelvaneMenuItem* row = items ? items->findItem(RowDefaultAccount) : nullptr;
    if (!row)
        return;
    const AoIP& aoip = TComDevice::instance()->aoip;
    // The switch shows account 2 when the controller's default account is 2; any other value shows
    // account 1.
    row->setChecked(aoip.sipDefAccount == 2);
    // A second account only makes sense beside SIP on one codec and one
    // stream, registered somewhere else than the first.
    const std::string& second = aoip.account2.registrar;
    // These conditions read the controller, not the rows, so an unapplied protocol edit changes
    // nothing here until the apply or until the menu is shown again.
    const bool usable = aoip.audioMode == AoIP::AudioModeSip && !aoip.doubleCodec &&
                        !aoip.doubleStream && !second.empty() &&
                        aoip.state() != TComController::StateClosed &&
                        second != aoip.account1.registrar;
    row->setDisabled(!usable);
}

void SipArea::updateDoubleStreamingEntries(QSelvaneMenuItem* row)
{
    // Runs only for menu 10's enabled protocol row with a choice picked; a value no choice holds
    // leaves the streaming rows as built.
    if (!row || !row->page || row->page->menuId != MenuSip || row->id != RowProtocol ||
        row->disabled() || row->currentChoice() < 0)
        return;
    const AoIP& aoip = TComDevice::instance()->aoip;
    // Unlike buildSipMenu, the lock follows the protocol just picked in the row, and double codec
    // is not considered here.
    const bool lock = SettingsRow::choiceId(row) != AoIP::AudioModeSip ||
                      aoip.state() == TComController::StateClosed;
    if (QSelvaneMenuItem* stream = row->page->findItem(RowDoubleStream)) {
        // When unlocked, the switch returns to the controller's value, so an earlier unapplied
        // edit of it is dropped.
        stream->setChecked(lock ? false : aoip.doubleStream);
        stream->setDisabled(lock);
    }
    if (QSelvaneMenuItem* pattern = row->page->findItem(RowStreamPattern))
        pattern->setDisabled(lock);
}

bool SipArea::isSipModified(QSelvaneMenuItems* items)
{
    // Bindings are rebuilt on each call, so they compare the rows against what the controller
    // holds now.
    return items && SettingsRow::anyEdit(items, sipBindings(TComDevice::instance()->aoip));
}

bool SipArea::applySipSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    return applyBindings(items, sipBindings(TComDevice::instance()->aoip));
}

// Shared by menu 10 and the account menus: a typed value that fails its check is refused through
// the page, and the changed keys go to writeAoIPKeys with a closure that puts the controller back.
bool SipArea::applyBindings(QSelvaneMenuItems* items, const SettingsBindings& bindings)
{
    return SettingsRow::applyBindings(
        items, bindings, [this](const QSelvaneMenuItem* row) { page.refuseTypedValue(row); },
        [this](const std::vector<std::string>& keys, const std::function<void()>& restore) {
            return writeAoIPKeys(keys, restore);
        });
}

bool SipArea::writeAoIPKeys(const std::vector<std::string>& keys,
                            const std::function<void()>& restore)
{
    AoIP& aoip = TComDevice::instance()->aoip;
    page.showMessage(tr("Applying changes..."), 0);
    // reinit runs only after the write succeeded; a failure of either one takes the restore path.
    if (aoip.writeParams(keys) && aoip.reinit(aoip.networkName, false)) {
        // Closes the "Applying changes..." message shown above.
        page.closePopup();
        return true;
    }
    // Other pages read this controller: it must not keep what the device
    // did not take. What the device holds now is read back.
    restore();
    // Reads back only the keys of this write, after the restore, so the controller ends up with
    // the device's values for them.
    aoip.readParams(keys);
    page.showMessage(tr("Failed to apply changes!"), 0);
    return false;
}

// ---- Menus 77 and 78 ----

bool SipArea::buildSipAccountMenu(int menuId)
{
    // Any other id builds nothing and reports failure.
    if (menuId != MenuSipAccount1 && menuId != MenuSipAccount2)
        return false;
    AoIP& aoip = TComDevice::instance()->aoip;
    TComSipAccount& account = accountOfMenu(aoip, menuId);
    const bool second = menuId == MenuSipAccount2;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    // Reads only this account's five keys and the three port keys shown in the menu.
    aoip.readParams(
        {account.key(TComSipAccount::FieldUser), account.key(TComSipAccount::FieldDisplayName),
         account.key(TComSipAccount::FieldAuthUser), account.key(TComSipAccount::FieldPassword),
         account.key(TComSipAccount::FieldRegistrar), AoIP::KeySipUseUport2, AoIP::KeySipUdpPort,
         AoIP::KeyRtpStartPort});
    const bool notOpen = aoip.state() == TComController::StateClosed;
    const SettingsBindings bindings = accountBindings(aoip, account);

    for (const RowEntry& entry : kAccountRows) {
        // The alternate-port switch appears only in menu 78.
        if (entry.id == RowAlternatePort && !second)
            continue;
        QSelvaneMenuItem* row = addTableRow(items, entry);
        if (const Binding* binding = SettingsRow::bindingOf(bindings, entry.id))
            binding->show(row, QString());
        // Account 2's ports follow account 1's; only menu 77 edits them.
        const bool port = entry.id == RowSipPort || entry.id == RowRtpStartPort;
        // In menu 78 the ports are disabled and show values derived from account 1's, set below.
        row->setDisabled(notOpen || (second && port));
    }
    if (second) {
        const int sipOffset = aoip.sipUseUport2 ? SecondAccountPortOffset : 0;
        // Rows 85 and 86 are always added above, so findItem finds them; for example sipUdpPort
        // 5060 with sipUseUport2 on shows 5062, and rtpStartPort always shows 2 higher.
        items->findItem(RowSipPort)->setValue(QString::number(aoip.sipUdpPort + sipOffset));
        items->findItem(RowRtpStartPort)
            ->setValue(QString::number(aoip.rtpStartPort + SecondAccountPortOffset));
    }
    page.pushPage(items);
    return true;
}

// The account is chosen by the items' own menuId, so one handler serves menus 77 and 78.
bool SipArea::isSipAccountModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    AoIP& aoip = TComDevice::instance()->aoip;
    return SettingsRow::anyEdit(items, accountBindings(aoip, accountOfMenu(aoip, items->menuId)));
}

bool SipArea::applySipAccountSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    AoIP& aoip = TComDevice::instance()->aoip;
    // Writes through the same path as menu 10, with the account's bindings in their listed order.
    return applyBindings(items, accountBindings(aoip, accountOfMenu(aoip, items->menuId)));
}
