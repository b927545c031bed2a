// The mobile menus (16..19): one cellular modem each, shaped by the state of
// its SIM when the menu opens: only the modem's identity while the SIM is
// missing or locked, the PIN form while it waits for its PIN, the whole
// setting otherwise. Everything is deferred to the check button except the
// operator scan, which asks the modem at once.
#include "MobileArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneSwitch.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsBinding.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

enum MobileRow : int
{
    // Only the PIN shape holds this row, so its presence in a menu's items is how apply tells the
    // PIN form from the other forms.
    RowPinCode = 41,
    RowPinSave = 42,
    RowRat = 43,
    // An Action row: activating it opens the scan question instead of an editor, and its choices
    // come only from a finished scan.
    RowOperator = 44,
    RowMode = 45,
    RowDataService = 46,
    RowApn = 47,
    RowAuthMode = 48,
    RowAuthUser = 49,
    RowAuthPassword = 50,
    // Neither this row nor row 52 is in kMobileRows: addJitterBufferRow builds exactly one of the
    // two, depending on the device's jitter buffer.
    RowNetworkQuality = 51,
    RowAjbPolicy = 52,
    RowManufacturer = 53,
    RowModel = 54,
    RowRevision = 55,
    RowImei = 56,
    RowImsi = 57,
    RowSubscriber = 58
};

// A modem takes its time to list the networks it hears.
constexpr int OperatorScanTimeoutMs = 180000;
// The time enterPin may take before the SIM's answer counts as a failure, in milliseconds.
constexpr int SimPinTimeoutMs = 15000;
// A SIM PIN has four to eight digits.
constexpr int PinMinimumDigits = 4;
// Passed to readNumber as its digit limit, while the length check in isPinCode gives the lower
// bound.
constexpr int PinMaximumDigits = 8;

// Marks the table titles for translation in the page's context without translating them; trPage
// translates them when a row is built, and the macro is undefined after the tables.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

// One row of the table: its id, the QSelvaneMenuItem kind it is built as, its untranslated title,
// and whether it is indented under a title.
struct MobileRowDef
{
    int id;
    int kind;
    const char* title;
    bool indented;
};

// Every row the menus may hold (the jitter-buffer rows apart).
const MobileRowDef kMobileRows[] = {
    {RowPinCode, QSelvaneMenuItem::MaskedNumberEdit, TR("PIN Code"), false},
    {RowPinSave, QSelvaneMenuItem::Switch, TR("PIN Save"), false},
    {RowRat, QSelvaneMenuItem::Choice, TR("Preferred Radio Access Technology"), false},
    {RowOperator, QSelvaneMenuItem::Action, TR("Preferred Network Operator"), false},
    {RowMode, QSelvaneMenuItem::Choice, TR("Mode"), false},
    {RowDataService, QSelvaneMenuItem::Switch, TR("Data Service"), true},
    {RowApn, QSelvaneMenuItem::TextEdit, TR("Access Point Name"), true},
    {RowAuthMode, QSelvaneMenuItem::Choice, TR("Authentication Mode"), true},
    {RowAuthUser, QSelvaneMenuItem::TextEdit, TR("Authentication User Name"), true},
    // Shown as stars and typed in password echo.
    {RowAuthPassword, QSelvaneMenuItem::PasswordEdit, TR("Authentication Password"), true},
    {RowManufacturer, QSelvaneMenuItem::TextEdit, TR("Manufacturer"), true},
    {RowModel, QSelvaneMenuItem::TextEdit, TR("Model"), true},
    {RowRevision, QSelvaneMenuItem::TextEdit, TR("Revision"), true},
    {RowImei, QSelvaneMenuItem::TextEdit, TR("IMEI"), true},
    {RowImsi, QSelvaneMenuItem::TextEdit, TR("IMSI"), true},
    {RowSubscriber, QSelvaneMenuItem::TextEdit, TR("Subscriber Number"), true},
};

// Places in a shape that are no row of the table.
constexpr int TitleAudioOverIp = -10;
// Negative, so these places can never match a row id in the shapes.
constexpr int TitleInformation = -11;
constexpr int JitterRow = -12; // "AJB Policy" or "Network Quality"

// The rows of each SIM state, in the order built.
const std::vector<int> kSimShape = {TitleInformation, RowManufacturer, RowModel, RowRevision,
                                    RowImei};
// The PIN code row comes first, and the information rows follow as in the SIM shape.
const std::vector<int> kPinShape = {RowPinCode, RowPinSave,  TitleInformation, RowManufacturer,
                                    RowModel,   RowRevision, RowImei};
// Holds no PIN code row, so an apply on this form never leaves the menu through
// leaveMobilePinForm.
const std::vector<int> kFullShape = {
    RowPinSave,      RowRat,   RowOperator, RowMode,     TitleAudioOverIp, RowDataService,
    JitterRow,       RowApn,   RowAuthMode, RowAuthUser, RowAuthPassword,  TitleInformation,
    RowManufacturer, RowModel, RowRevision, RowImei,     RowImsi,          RowSubscriber};

// Finds a row by a linear search; an id missing from the table gets the first entry (PIN Code)
// rather than null, so callers never test for null. Jitter rows never come here because the shapes
// name them JitterRow.
const MobileRowDef* mobileRowDef(int id)
{
    for (const MobileRowDef& rowDef : kMobileRows) {
        if (rowDef.id == id)
            return &rowDef;
    }
    return &kMobileRows[0];
}

// One entry of a choice list; id is the controller's own value for the choice, and text is
// untranslated.
struct ChoiceDef
{
    quint32 option; // the supported-options bit that offers it; 0 always
    int id;
    const char* text;
};

// Filtered by the modem's supportedOptions bits, so a modem offers only the technologies it
// reports.
const ChoiceDef kRatChoices[] = {
    {TComMobileController::OptionRatAuto, TComMobileController::RatAuto, TR("Auto")},
    {TComMobileController::OptionRatOnlyGsm, TComMobileController::RatOnlyGsm, TR("2G")},
    {TComMobileController::OptionRatOnlyUmts, TComMobileController::RatOnlyUmts, TR("3G")},
    {TComMobileController::OptionRatOnlyLte, TComMobileController::RatOnlyLte, TR("4G/LTE")},
    {TComMobileController::OptionRatOnlyLte5g, TComMobileController::RatOnlyLte5g,
     TR("4G/LTE and 5G")},
    {TComMobileController::OptionRatOnly5g, TComMobileController::RatOnly5g, TR("5G")},
};

// Option 0 on every entry: both modes are always listed.
const ChoiceDef kModeChoices[] = {
    {0, TComMobileController::ModeGsmVoice, TR("Cellphone")},
    {0, TComMobileController::ModeData, TR("Audio over IP")},
};

const ChoiceDef kQualityChoices[] = {
    {0, TComNetworkController::QualityVeryHigh, TR("Very High")},
    {0, TComNetworkController::QualityHigh, TR("High")},
    {0, TComNetworkController::QualityMiddle, TR("Middle")},
    {0, TComNetworkController::QualityLow, TR("Low")},
    {0, TComNetworkController::QualityBad, TR("Bad")},
    {0, TComNetworkController::QualityVeryBad, TR("Very Bad")},
};

const ChoiceDef kAjbChoices[] = {
    {0, TComNetworkController::AjbSafe, TR("Safe")},
    {0, TComNetworkController::AjbStandard, TR("Standard")},
    {0, TComNetworkController::AjbPunchy, TR("Punchy")},
};

// These texts are not marked for translation, but trPage still looks them up; Qt returns the
// source text when no translation exists.
const ChoiceDef kAuthChoices[] = {
    {0, TComMobileController::AuthPap, "PAP"},
    {0, TComMobileController::AuthChap, "CHAP"},
};

#undef TR

// Translates in the same context that TR marks the strings in, so table texts find their
// translations.
QString trPage(const char* text)
{
    return QSelvaneSettingsPage::tr(text);
}

// Adds the entries in table order, skipping any whose option bit is not set in offered; option 0
// is always kept, and the default offers all. For example, offered = OptionRatAuto |
// OptionRatOnlyLte lists only "Auto" and "4G/LTE".
template <std::size_t N>
void addChoices(QSelvaneMenuItem* row, const ChoiceDef (&choices)[N], quint32 offered = ~0u)
{
    for (const ChoiceDef& choice : choices) {
        if (choice.option == 0 || (offered & choice.option) != 0)
            row->addChoice(choice.id, trPage(choice.text));
    }
}

// A value the device does not know yet has a single choice of its own.
void addUnknownChoice(QSelvaneMenuItem* row)
{
    // Id -1 matches the -1 the controller holds for a value it does not know, so the row shows the
    // device's state.
    row->addChoice(-1, trPage("Unknown"));
    row->setCurrentChoice(-1, true, false);
}

// Accepts text of at least four characters that readNumber takes within eight digits; the count it
// writes into digits is not used here.
bool isPinCode(const QString& text)
{
    int digits = 0;
    return text.size() >= PinMinimumDigits &&
           SettingsRow::readNumber(text, PinMaximumDigits, digits);
}

// Row 44 as the controller's word: the translated "Auto" is "auto".
std::string operatorOf(const QSelvaneMenuItem* row)
{
    // Reverses what fillMobileRow shows: the translated "Auto" goes out as "auto", and any
    // operator name goes out unchanged.
    const QString text = SettingsRow::text(row);
    return text == trPage("Auto") ? std::string("auto") : toStdString(text);
}

using Modem = TComMobileController;

// A refused write puts the copy's fields back as they were, around the
// setters, which would turn an empty operator into "auto".
template <typename Value>
std::function<void(const SettingsBinding::Held&)> putBackField(Modem& modem, Value Modem::*field)
{
    // Captures the modem by reference, so the controller must outlive the bindings. if constexpr
    // compiles a single assignment per field type: the held flag for bool, the number for int, the
    // text for std::string.
    return [&modem, field](const SettingsBinding::Held& held) {
        if constexpr (std::is_same_v<Value, bool>)
            modem.*field = held.on;
        else if constexpr (std::is_same_v<Value, int>)
            modem.*field = held.number;
        else
            modem.*field = held.text;
    };
}

// The rows the mobile menus write in one request, in the order of its keys.
SettingsBindings mobileBindings(Modem& modem)
{
    using Binding = SettingsBinding;
    // A choice row's binding: a numeric value read as the current choice, with no range check,
    // plus the put-back that restores the copy's field.
    const auto choice = [&modem](int rowId, const std::string& key, int Modem::*field,
                                 bool (Modem::*setter)(int, bool)) {
        Binding binding = Binding::number(rowId, key, Binding::Value::Choice, Binding::Check::None,
                                          modem, field, setter);
        binding.putBack = putBackField(modem, field);
        return binding;
    };
    // A switch row's binding, restoring the bool field on a refused write.
    const auto flag = [&modem](int rowId, const std::string& key, bool Modem::*field,
                               bool (Modem::*setter)(bool, bool)) {
        Binding binding = Binding::flag(rowId, key, modem, field, setter);
        binding.putBack = putBackField(modem, field);
        return binding;
    };
    // A text row's binding, restoring the string field directly rather than through the setter.
    const auto text = [&modem](int rowId, const std::string& key, std::string Modem::*field,
                               bool (Modem::*setter)(const std::string&, bool)) {
        Binding binding = Binding::text(rowId, key, modem, field, setter);
        binding.putBack = putBackField(modem, field);
        return binding;
    };
    SettingsBindings bindings = {
        flag(RowPinSave, Modem::keyPinPersistent, &Modem::pinPersistent, &Modem::setPinPersistent),
        choice(RowRat, Modem::keyRat, &Modem::rat, &Modem::setRat),
        text(RowOperator, Modem::keyPlmn, &Modem::plmn, &Modem::setPlmn),
        choice(RowMode, Modem::keyMode, &Modem::mode, &Modem::setMode),
        flag(RowDataService, Modem::keyDataConnection, &Modem::dataConnection,
             &Modem::setDataConnection),
        choice(RowNetworkQuality, TComNetworkController::KeyNetworkQuality, &Modem::networkQuality,
               &Modem::setNetworkQuality),
        choice(RowAjbPolicy, TComNetworkController::KeyAjbProfile, &Modem::ajbProfile,
               &Modem::setAjbProfile),
        text(RowApn, Modem::keyApn, &Modem::apn, &Modem::setApn),
        choice(RowAuthMode, Modem::keyAuthentication, &Modem::authentication,
               &Modem::setAuthentication),
        text(RowAuthUser, Modem::keyUsername, &Modem::username, &Modem::setUsername),
        text(RowAuthPassword, Modem::keyPassword, &Modem::password, &Modem::setPassword),
    };
    // Index 2 is the operator binding; its row text goes through operatorOf so that "Auto" is
    // written as "auto". Reordering the list above breaks this.
    bindings[2].textOf = operatorOf;
    return bindings;
}

} // namespace

// ---- Helpers shared with the Wi-Fi menus ----

QSelvaneMenuItem* MobileArea::addJitterBufferRow(QSelvaneMenuItems* items, int qualityRowId,
                                                 int ajbRowId, int quality, int ajbProfile,
                                                 bool locked)
{
    // The device tunes its adaptive jitter buffer by profile, its fixed one
    // by the network's quality.
    const bool adaptive = TComDevice::instance()->aoip.jitterab;
    const int value = adaptive ? ajbProfile : quality;
    QSelvaneMenuItem* row =
        SettingsRow::addMenuRow(items, adaptive ? ajbRowId : qualityRowId, QSelvaneMenuItem::Choice,
                                adaptive ? tr("AJB Policy") : tr("Network Quality"));
    if (value == -1) {
        addUnknownChoice(row);
    } else {
        if (adaptive)
            addChoices(row, kAjbChoices);
        else
            addChoices(row, kQualityChoices);
        SettingsRow::showDeviceChoice(row, value, QString::number(value));
    }
    row->setDisabled(locked || value == -1);
    return row;
}

// ---- Registration ----

void MobileArea::registerMenus()
{
    // One handler serves all mobile menus, from MenuMobile0 to MenuMobile3, in any context.
    SettingsMenuHandler mobile(MenuMobile0, MenuMobile3, SettingsMenuHandler::AnyContext);
    // Assumes the four mobile menu ids are consecutive.
    mobile.openedBy = {MenuMobile0, MenuMobile0 + 1, MenuMobile0 + 2, MenuMobile3};
    // A null row builds nothing; otherwise the row's id is taken as the menu to build.
    mobile.build = [this](QSelvaneMenuItem* row) { return row && buildMobileMenu(row->id); };
    mobile.isModified = [this](QSelvaneMenuItems* items) { return isMobileModified(items); };
    mobile.apply = [this](QSelvaneMenuItems* items) {
        // Read before applying: only the PIN form holds row 41, and a successful apply on it
        // leaves the menu, while the other forms stay open.
        const bool pinForm = items->findItem(RowPinCode) != nullptr;
        if (!applyMobileSettings(items))
            return false;
        if (pinForm)
            leaveMobilePinForm(items);
        return true;
    };
    // Only row 44 is handled here (by asking before a scan); other rows return false and are left
    // to the page.
    mobile.itemActivated = [this](QSelvaneMenuItem* row) {
        if (row->id != RowOperator)
            return false;
        askMobileOperatorScan(row);
        return true;
    };
    mobile.itemChanged = [this](QSelvaneMenuItem* row) {
        // Row 44 changes only through its question, once confirmed.
        if (row->id == RowOperator)
            scanMobileOperators(row);
    };
    // Once a scanned operator is picked, the row takes that choice; the row's text is then what
    // operatorOf sends on apply.
    mobile.choiceMade = [](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        if (row->id == RowOperator)
            row->setCurrentChoice(popup->current()->id, true, false);
    };
    registerMenu(mobile);
}

// ---- Build ----

bool MobileArea::buildMobileMenu(int menuId)
{
    // Ids outside the mobile range are refused, so the caller can try other handlers.
    if (menuId < MenuMobile0 || menuId > MenuMobile3)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    // Must come before state(): opening reads every parameter and the choice lists of the menu's
    // interface, and the shape and all rows are built from those values.
    page.mobileController.open(
        QSelvaneSettingsPage::interfaceNetworkOfMenu(menuId),
        TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices, false);
    const int state = page.mobileController.state();
    const std::vector<int>* shape = &kFullShape;
    // A missing or locked SIM shows only the modem's identity, a SIM waiting for its PIN gets the
    // PIN form, and any other state the full setting.
    if (state == TComMobileController::MobileSimMissing ||
        state == TComMobileController::MobileSimLocked)
        shape = &kSimShape;
    else if (state == TComMobileController::MobilePinRequired)
        shape = &kPinShape;

    for (int id : *shape) {
        // Both title places become spacer rows whose label carries the section name.
        if (id == TitleAudioOverIp || id == TitleInformation) {
            QSelvaneMenuItem* title = SettingsRow::addSpacer(items);
            title->titleLabel->setText(id == TitleAudioOverIp ? tr("Audio over IP")
                                                              : tr("Information"));
        } else if (id == JitterRow) {
            addMobileJitterRow(items);
        } else {
            // Titles are translated here, in the page's context, from the untranslated table text.
            const MobileRowDef* rowDef = mobileRowDef(id);
            QSelvaneMenuItem* row =
                SettingsRow::addMenuRow(items, id, rowDef->kind, tr(rowDef->title));
            if (rowDef->indented)
                SettingsRow::setIndented(row);
            fillMobileRow(row);
        }
    }
    // The page takes the built menu; it is parented to the page from creation.
    page.pushPage(items);
    return true;
}

// Locked while the controller is closed or the operator access level is in use; the row is also
// indented under the Audio over IP title.
void MobileArea::addMobileJitterRow(QSelvaneMenuItems* items)
{
    const TComMobileController& modem = page.mobileController;
    const bool locked = modem.state() == TComController::StateClosed ||
                        QSelvane::accessLevel == QSelvane::OperatorLevel;
    QSelvaneMenuItem* row = addJitterBufferRow(items, RowNetworkQuality, RowAjbPolicy,
                                               modem.networkQuality, modem.ajbProfile, locked);
    SettingsRow::setIndented(row);
}

void MobileArea::fillMobileRow(QSelvaneMenuItem* row)
{
    const TComMobileController& modem = page.mobileController;
    // A closed controller disables every editable row; the operator access level locks only the
    // operator and authentication rows.
    const bool closed = modem.state() == TComController::StateClosed;
    const bool operatorLevel = QSelvane::accessLevel == QSelvane::OperatorLevel;
    switch (row->id) {
    case RowPinSave:
        row->setChecked(modem.pinPersistent);
        break;
    case RowRat:
        // -1 means the modem did not report its preference: a single "Unknown" choice, disabled.
        if (modem.rat == -1) {
            addUnknownChoice(row);
        } else {
            addChoices(row, kRatChoices, modem.supportedOptions);
            // A preference the list lacks ("UMTS first") is the device's.
            SettingsRow::showDeviceChoice(row, modem.rat,
                                          toQString(TComMobileController::ratToString(modem.rat)));
        }
        row->setDisabled(modem.rat == -1 || closed);
        break;
    case RowOperator:
        // The controller's "auto" is shown translated; operatorOf turns it back on apply.
        row->setValue(modem.plmn == "auto" ? tr("Auto") : toQString(modem.plmn));
        row->setDisabled(closed || operatorLevel);
        break;
    case RowMode:
        if (modem.mode == -1) {
            addUnknownChoice(row);
        } else {
            addChoices(row, kModeChoices);
            SettingsRow::showDeviceChoice(row, modem.mode, QString::number(modem.mode));
        }
        // Mode is editable only while the modem is in voice mode; in any other mode, or when
        // unknown, it stays read-only.
        row->setDisabled(modem.mode != TComMobileController::ModeGsmVoice || closed);
        break;
    case RowDataService:
        row->setChecked(modem.dataConnection);
        row->setDisabled(closed);
        break;
    case RowApn:
        row->setValue(toQString(modem.apn));
        row->setDisabled(closed);
        break;
    case RowAuthMode:
        // Without authentication the row holds a single "Not Applicable" choice and is disabled,
        // so PAP or CHAP cannot be picked.
        if (modem.authentication == TComMobileController::AuthNone) {
            row->addChoice(TComMobileController::AuthNone, tr("Not Applicable"));
            row->setCurrentChoice(TComMobileController::AuthNone, true, false);
        } else {
            addChoices(row, kAuthChoices);
            SettingsRow::showDeviceChoice(row, modem.authentication,
                                          QString::number(modem.authentication));
        }
        row->setDisabled(modem.authentication == TComMobileController::AuthNone || closed ||
                         operatorLevel);
        break;
    case RowAuthUser:
        row->setValue(toQString(modem.username));
        row->setDisabled(closed || operatorLevel);
        break;
    case RowAuthPassword:
        row->setValue(toQString(modem.password));
        row->setDisabled(closed || operatorLevel);
        break;
    // Every id not handled above goes to the information rows.
    default:
        fillMobileInformationRow(row);
        break;
    }
}

// Information rows are always read-only; an id that is no information row returns early and stays
// enabled.
void MobileArea::fillMobileInformationRow(QSelvaneMenuItem* row)
{
    const TComMobileController& modem = page.mobileController;
    switch (row->id) {
    case RowManufacturer:
        row->setValue(toQString(modem.manufacturer));
        break;
    case RowModel:
        row->setValue(toQString(modem.model));
        break;
    case RowRevision:
        row->setValue(toQString(modem.revision));
        break;
    case RowImei:
        row->setValue(toQString(modem.imei));
        break;
    case RowImsi:
        row->setValue(toQString(modem.imsi));
        break;
    case RowSubscriber:
        // An empty subscriber number is shown as "Not Available", not as an empty row.
        row->setValue(modem.msisdn.empty() ? tr("Not Available") : toQString(modem.msisdn));
        break;
    default:
        return;
    }
    row->setDisabled(true);
}

// ---- The operator scan ----

void MobileArea::askMobileOperatorScan(QSelvaneMenuItem* row)
{
    // The interface is taken from the menu that holds the row, so each mobile menu scans its own
    // modem.
    const std::string network = QSelvaneSettingsPage::interfaceNetworkOfMenu(row->page->menuId);
    // A scan is refused while a call runs on this network, and likewise while its data link is up.
    if (QSelvaneSettingsPage::callOnNetwork(network)) {
        page.showMessage(tr("Cannot change setting\n(a connection is established)"), 0);
        return;
    }
    if (TComDevice::instance()->findConnection(TComBaseConnection::DataLink, network)) {
        page.showMessage(tr("Cannot change setting\n(the data service is active)"), 0);
        return;
    }
    // A confirmed question changes the row, which itemChanged routes to scanMobileOperators.
    page.showAction(tr("This may take a while\n\nAre you sure to proceed?"), row);
}

void MobileArea::scanMobileOperators(QSelvaneMenuItem* row)
{
    const std::string network = QSelvaneSettingsPage::interfaceNetworkOfMenu(row->page->menuId);
    // callList blocks for up to three minutes, so the row is watched through a QPointer in case it
    // is deleted meanwhile.
    QPointer<QSelvaneMenuItem> guard(row);
    page.showMessage(tr("Scanning available networks..."), 0);
    // The request asks the network target, on this interface, for the list under the operator key.
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetNetwork, 0, ',');
    request.setValue(Rpc::KeyNetwork, network, 0, ',');
    request.addList(TComMobileController::keyPlmn);
    std::vector<std::string> operators;
    const bool listed = page.rpcHelper.callList(request, operators, OperatorScanTimeoutMs);
    // The page may have gone while the modem searched.
    if (!guard)
        return;
    if (!listed) {
        page.showMessage(tr("Failed to scan networks!"), 0);
        return;
    }
    // Closes the "Scanning" message before the selection opens.
    page.closePopup();
    // Read before clearChoices so the current operator can be marked in the new list.
    const QString shown = SettingsRow::text(row);
    row->clearChoices();
    // "Auto" takes id 0 and the operators take ids 1 to n in the modem's order; two operators give
    // ids 0, 1 and 2.
    row->addChoice(0, tr("Auto"));
    for (std::size_t i = 0; i < operators.size(); ++i)
        row->addChoice(int(i) + 1, toQString(operators[i]));
    // The popup marks the operator the row holds, when the modem still hears it.
    row->setCurrentChoiceText(shown, false, true);
    // The pick then comes back through choiceMade, which sets the row's current choice.
    page.showSelection(tr("Select Network"), row, true);
}

// ---- Modified check and apply ----

bool MobileArea::isMobileModified(QSelvaneMenuItems* items)
{
    // No menu, nothing modified.
    if (!items)
        return false;
    // Any typed PIN counts as a change, even though no binding covers row 41.
    if (!SettingsRow::text(SettingsRow::editableRow(items, RowPinCode)).isEmpty())
        return true;
    // The bindings are rebuilt from the current controller copy, so rows are compared with the
    // values last read or written.
    return SettingsRow::anyEdit(items, mobileBindings(page.mobileController));
}

bool MobileArea::applyMobilePin(QSelvaneMenuItems* items)
{
    QSelvaneMenuItem* row = SettingsRow::editableRow(items, RowPinCode);
    const QString pin = SettingsRow::text(row);
    // No PIN typed: nothing to send, and the apply goes on.
    if (pin.isEmpty())
        return true;
    page.showMessage(tr("Applying PIN code..."), 0);
    // Result 0 means the SIM took the PIN, and -2 means it was wrong; any other value is shown as
    // a general failure.
    const int result = page.mobileController.enterPin(toStdString(pin), SimPinTimeoutMs);
    if (result == 0) {
        // Taken: a second apply (after a refused write) must not send it to
        // a SIM that no longer asks for it.
        row->setValue(QString());
        // Closes the "Applying PIN code" message.
        page.closePopup();
        return true;
    }
    // A wrong PIN costs the SIM one of its few tries: say so plainly.
    page.showMessage(result == -2 ? tr("Wrong PIN code!") : tr("Failed to apply PIN code!"), 0);
    return false;
}

bool MobileArea::applyMobileSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    // Typed values first: a PIN the SIM cannot take must not cost it a try.
    if (QSelvaneMenuItem* row = SettingsRow::editableRow(items, RowPinCode)) {
        // An empty PIN passes here; a typed one must look like a PIN before anything is sent.
        if (!SettingsRow::text(row).isEmpty() && !isPinCode(SettingsRow::text(row))) {
            page.refuseTypedValue(row);
            return false;
        }
    }
    // The PIN goes first; if it fails, no setting is written.
    if (!applyMobilePin(items))
        return false;

    // A refused write puts the copy back, so that the rows still differ from
    // it and the next apply sends them.
    TComMobileController& modem = page.mobileController;
    // Returns whatever the controller's write reports; the keys it receives follow the order of
    // mobileBindings.
    return applyToController(
        items, mobileBindings(modem),
        [&modem](const std::vector<std::string>& keys) { return modem.writeParams(keys); });
}

// Called only after a successful apply on the PIN form.
void MobileArea::leaveMobilePinForm(QSelvaneMenuItems* items)
{
    // The SIM now takes its PIN: the Network menu's link opens the whole
    // setting next time.
    if (QSelvaneMenuItems* network = page.findPage(MenuNetwork)) {
        // The Network menu's link row carries the id of this mobile menu.
        if (QSelvaneMenuItem* link = network->findItem(items->menuId)) {
            link->setValue(tr("Configure the Mobile controller"));
            // The link stays disabled while the device holds an audio connection.
            link->setDisabled(TComDevice::instance()->hasAudioConnection());
        }
    }
    // Leaves the PIN form, so the next opening builds the form for the SIM's new state.
    page.back();
}
