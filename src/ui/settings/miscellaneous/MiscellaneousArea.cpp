// The Miscellaneous menu (menu 206): the GPIO inputs and relays, automatic
// redialing, the NTP server, the time zone and the link to the FTP server
// menu. Every row acts at once: a change writes its key (or sets the zone);
// a change the device does not take puts the row back to what the device
// holds and says so.
#include "MiscellaneousArea.h"

#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "SettingsRows.h"
#include "TimezoneList.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using ValueMap = TComRpcHelper::ValueMap;

// The menu's id is the page's own row id for the Miscellaneous entry, so registerMenus opens the
// menu from that same number.
constexpr int MenuMiscellaneous = QSelvaneSettingsPage::RowMiscellaneous;
// The four GPIO ids 208..211 must stay consecutive and in the order of kGpioRows.
// miscellaneousItemChanged finds a row's entry as kGpioRows[row->id - RowInput1], so row 210 gives
// index 2, which is Relay 1.
constexpr int RowInput1 = 208;
constexpr int RowRelay2 = 211;
constexpr int RowRedial1 = 212;
constexpr int RowRedial2 = 213;
constexpr int RowAttempts = 214;
constexpr int RowRedialTime = 215;
constexpr int RowNtpServer = 216;
constexpr int RowNtpCustom = 217;
constexpr int RowRegion = 218;
constexpr int RowCity = 219;
constexpr int RowFtp = QSelvaneSettingsPage::MenuFtp;

// The attempts wheel offers 1..20 and then 0 as "Infinite".
constexpr int MaxAttempts = 20;
// The redial-time wheel offers 1..30 seconds.
constexpr int MaxRedialSeconds = 30;
// This is the choice id of "Custom" on the NTP row. The listed servers take ids 1..7 in the order
// of kNtpServers.
constexpr int CustomServer = 0;

// The redial keys are read and written under the network target. The GPIO and NTP keys go under
// the general target.
const std::string kRedialLink1 = "auto_redial_link1";
const std::string kRedialLink2 = "auto_redial_link2";
const std::string kRedialAttempts = "auto_redial_attempts";
const std::string kRedialTime = "auto_redial_time";
const std::string kNtpAddress = "ntp_addr";
const std::string kNtpCustom = "ntp_addr_custom";
const std::string kOn = "on";
const std::string kOff = "off";

// This marks the table texts for translation in the QSelvaneSettingsPage context without
// translating them. They are translated later through QSelvaneSettingsPage::tr, in the same
// context.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

// A device key paired with its untranslated label. A value's id is its index in its table.
struct GpioValue
{
    const char* key;
    const char* text;
};

// Entry 0 is the fallback in both directions: an unknown key reads as id 0, and an out-of-range id
// writes "input_event_none". Reordering the table changes every id.
const GpioValue kInputEvents[] = {
    {"input_event_none", TR("Disabled")},
    {"input_event_r1", TR("Contact 1")},
    {"input_event_r2", TR("Contact 2")},
    {"input_event_redial", TR("Redial Codec 1")},
    {"input_event_release", TR("Release Codec 1")},
    {"input_event_redrel", TR("Redial/Release Codec 1")},
    {"input_event_redial2", TR("Redial Codec 2")},
    {"input_event_release2", TR("Release Codec 2")},
    {"input_event_redrel2", TR("Redial/Release Codec 2")},
    {"input_event_progsoff", TR("All PGM Buttons Off")},
    {"input_event_coord1on", TR("Coord 1")},
    {"input_event_coord2on", TR("Coord 2")},
    {"input_event_coord3on", TR("Coord 3")},
    {"input_event_coord4on", TR("Coord 4")},
};

// This table uses the same index-as-id rule as kInputEvents, with entry 0 as the fallback.
const GpioValue kRelayStates[] = {
    {"relay_state_none", TR("Disabled")},
    {"relay_state_r1", TR("Info 1")},
    {"relay_state_r2", TR("Info 2")},
    {"relay_state_line", TR("Line Status Codec 1")},
    {"relay_state_sync", TR("Sync Status Codec 1")},
    {"relay_state_line2", TR("Line Status Codec 2")},
    {"relay_state_sync2", TR("Sync Status Codec 2")},
    {"relay_state_onair", TR("On Air Status")},
};

// Rows 208..211 in the order built.
struct GpioRow
{
    int id;
    const char* title;
    const std::string& key;
    bool relay;
};

// This table gives both the build order and the index-by-id lookup for rows 208..211. The relay
// flag chooses kRelayStates over kInputEvents.
const GpioRow kGpioRows[] = {
    {RowInput1, TR("Input 1"), Rpc::KeyExtInput1, false},
    {RowInput1 + 1, TR("Input 2"), Rpc::KeyExtInput2, false},
    {RowInput1 + 2, TR("Relay 1"), Rpc::KeyExtRelay1, true},
    {RowRelay2, TR("Relay 2"), Rpc::KeyExtRelay2, true},
};

#undef TR

// A public server pool first, then six public servers; sent as they stand.
const char* const kNtpServers[] = {
    "pool.ntp.org",   "time.google.com", "time.cloudflare.com", "time.windows.com",
    "time.apple.com", "time.nist.gov",   "ntp.ubuntu.com",
};

// This is a linear search by key. For example, "input_event_redial" gives 3. Any key not in the
// table, including an empty one, gives 0.
template <std::size_t N> int idOfKey(const GpioValue (&table)[N], const std::string& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value == table[i].key)
            return int(i);
    }
    return 0;
}

// An id of 0 or less, or one past the end, falls back to entry 0. For example, relay id 9 in the
// eight-entry table gives "relay_state_none".
template <std::size_t N> std::string keyOfId(const GpioValue (&table)[N], int id)
{
    return table[id > 0 && std::size_t(id) < N ? id : 0].key;
}

// Translates the entry's label in the same context the TR marks used, so the marked texts are
// found.
template <std::size_t N> QString textOfId(const GpioValue (&table)[N], int id)
{
    return QSelvaneSettingsPage::tr(table[id > 0 && std::size_t(id) < N ? id : 0].text);
}

// Adds an id -1 title row. The first group passes 0 as its gap, and each later group passes
// SpacerTop.
QSelvaneMenuItem* addGroupTitle(QSelvaneMenuItems* items, const QString& title, int gap)
{
    QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title, title);
    SettingsRow::setSideMargins(row, gap);
    return row;
}

// Each setting row of this menu is indented under its group title.
QSelvaneMenuItem* addRow(QSelvaneMenuItems* items, int id, int kind, const QString& title,
                         const QString& value = QString())
{
    QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, id, kind, title, value);
    SettingsRow::setIndented(row);
    return row;
}

// Returns a pointer into the map, or null when the device gave no value. The pointer lives only as
// long as the map does.
const std::string* found(const ValueMap& values, const std::string& key)
{
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// The row's current choice as {id, text}; false when it has none.
bool currentChoiceOf(const QSelvaneMenuItem* row, int& id, QString& text)
{
    // currentChoice is an index, and the choice's id is returned, not its position. For example,
    // on the attempts wheel index 20 holds id 0, "Infinite".
    const int current = row->currentChoice();
    if (current < 0)
        return false;
    id = row->choices().at(current).id;
    text = row->choices().at(current).text;
    return true;
}

// Sends two reads, one per target, and both answers fill the same map. The call results are not
// checked. Any key that did not come back stays absent, and the build then shows its row disabled.
void readValues(TComRpcHelper& rpc, ValueMap& values)
{
    ValueMap refused;
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetNetwork);
    for (const std::string* key : {&kRedialLink1, &kRedialLink2, &kRedialAttempts, &kRedialTime})
        request.addGet(*key);
    rpc.callMapProgress(request, values, refused, QSelvaneSettingsPage::RequestTimeoutMs);

    // The request is reused for the general target, and the target is set again after the clear.
    request.clear(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    for (const GpioRow& gpio : kGpioRows)
        request.addGet(gpio.key);
    request.addGet(kNtpAddress);
    request.addGet(kNtpCustom);
    rpc.callMapProgress(request, values, refused, QSelvaneSettingsPage::RequestTimeoutMs);
}

// The values the device accepts for an input or relay; none when the list
// could not be read.
std::vector<std::string> readGpioList(TComRpcHelper& rpc, const std::string& key)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    request.addList(key);
    std::vector<std::string> items;
    if (!rpc.callList(request, items, QSelvaneSettingsPage::RequestTimeoutMs))
        items.clear();
    return items;
}

// The row's choices come from the device's list, each key mapped to an id through the table. The
// row is disabled when the device gave no current value.
void addGpioRow(QSelvaneMenuItems* items, TComRpcHelper& rpc, const GpioRow& gpio,
                const ValueMap& values)
{
    QSelvaneMenuItem* row =
        addRow(items, gpio.id, QSelvaneMenuItem::Choice, QSelvaneSettingsPage::tr(gpio.title));
    // Both static members of each pair share one signature, so the conditional yields a plain
    // function pointer for each role.
    const auto idOf =
        gpio.relay ? MiscellaneousArea::relayStateFromKey : MiscellaneousArea::inputEventFromKey;
    const auto textOf =
        gpio.relay ? MiscellaneousArea::relayStateText : MiscellaneousArea::inputEventText;
    for (const std::string& value : readGpioList(rpc, gpio.key)) {
        const int id = idOf(value);
        row->addChoice(id, textOf(id));
    }
    const std::string* stored = found(values, gpio.key);
    // A missing value shows id 0, the table's first entry.
    const int id = idOf(stored ? *stored : std::string());
    SettingsRow::showDeviceChoice(row, id, textOf(id));
    row->setDisabled(!stored);
    SettingsRow::keepApplied(row);
}

QString secondsText(int seconds)
{
    return seconds == 1 ? QSelvaneSettingsPage::tr("1 second")
                        : QSelvaneSettingsPage::tr("%1 seconds").arg(seconds);
}

// A wheel on the device's number; a value that no choice holds is shown as
// the device has it, and 1 stands for a missing one.
void showNumber(QSelvaneMenuItem* row, const std::string* stored, bool seconds)
{
    // 1 is the number shown when the device gave no value.
    qint64 number = 1;
    // A value that is not a decimal number is shown as raw text, with no choice (-1).
    if (stored && !readDecimal(*stored, number)) {
        SettingsRow::showDeviceChoice(row, -1, toQString(*stored));
        return;
    }
    // The choices say which numbers the row offers; -1 is none of them.
    const bool small = number >= 0 && number <= MaxRedialSeconds;
    SettingsRow::showDeviceChoice(row, small ? int(number) : -1,
                                  seconds ? QSelvaneSettingsPage::tr("%1 seconds").arg(number)
                                          : QString::number(number));
}

void addRedialRows(QSelvaneMenuItems* items, const ValueMap& values)
{
    const struct
    {
        int id;
        const char* title;
        const std::string& key;
    } switches[] = {
        {RowRedial1, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Auto Redial Codec 1"),
         kRedialLink1},
        {RowRedial2, QT_TRANSLATE_NOOP("QSelvaneSettingsPage", "Auto Redial Codec 2"),
         kRedialLink2},
    };
    for (const auto& entry : switches) {
        QSelvaneMenuItem* row = addRow(items, entry.id, QSelvaneMenuItem::Switch,
                                       QSelvaneSettingsPage::tr(entry.title));
        const std::string* stored = found(values, entry.key);
        // The switch is on only for exactly "on". Any other value, or none at all, leaves it off.
        row->setChecked(stored && *stored == kOn);
        row->setDisabled(!stored);
        SettingsRow::keepApplied(row);
    }

    QSelvaneMenuItem* attempts = addRow(items, RowAttempts, QSelvaneMenuItem::Wheel,
                                        QSelvaneSettingsPage::tr("Number of Attempts"));
    // "Infinite" (id 0) is added after 1..20, so it sits at the end of the wheel. A stored "0"
    // selects it.
    for (int n = 1; n <= MaxAttempts; ++n)
        attempts->addChoice(n, QString::number(n));
    attempts->addChoice(0, QSelvaneSettingsPage::tr("Infinite"));
    showNumber(attempts, found(values, kRedialAttempts), false);
    attempts->setDisabled(!found(values, kRedialAttempts));
    SettingsRow::keepApplied(attempts);

    QSelvaneMenuItem* time = addRow(items, RowRedialTime, QSelvaneMenuItem::Wheel,
                                    QSelvaneSettingsPage::tr("Time Before Redialing"));
    for (int n = 1; n <= MaxRedialSeconds; ++n)
        time->addChoice(n, secondsText(n));
    showNumber(time, found(values, kRedialTime), true);
    time->setDisabled(!found(values, kRedialTime));
    SettingsRow::keepApplied(time);
}

void addNtpRows(QSelvaneMenuItems* items, const ValueMap& values)
{
    QSelvaneMenuItem* server = addRow(items, RowNtpServer, QSelvaneMenuItem::Choice,
                                      QSelvaneSettingsPage::tr("NTP Server"));
    server->addChoice(CustomServer, QSelvaneSettingsPage::tr("Custom"));
    // Each host gets the next id, 1..7, matching CustomServer + position.
    int id = CustomServer;
    for (const char* host : kNtpServers)
        server->addChoice(++id, QString::fromLatin1(host));
    const std::string* address = found(values, kNtpAddress);
    // Any address that is not one of the listed servers is a custom one.
    server->setCurrentChoiceText(address ? toQString(*address) : QString(), true, false);
    server->setDisabled(!address);
    SettingsRow::keepApplied(server);

    // The custom address is kept and shown whichever server is selected.
    const std::string* custom = found(values, kNtpCustom);
    QSelvaneMenuItem* customRow =
        addRow(items, RowNtpCustom, QSelvaneMenuItem::TextEdit,
               QSelvaneSettingsPage::tr("Custom Server"), custom ? toQString(*custom) : QString());
    customRow->setDisabled(!custom);
    SettingsRow::keepApplied(customRow);
}

// Each city choice has id 0. The handlers go by the choice's text, which is the zone name.
void fillCities(QSelvaneMenuItem* city, const QStringList& cities)
{
    for (const QString& name : cities)
        city->addChoice(0, name);
}

} // namespace

// ---- Conversions of the GPIO values ----

std::string MiscellaneousArea::inputEventKey(int event)
{
    return keyOfId(kInputEvents, event);
}

int MiscellaneousArea::inputEventFromKey(const std::string& value)
{
    return idOfKey(kInputEvents, value);
}

QString MiscellaneousArea::inputEventText(int event)
{
    return textOfId(kInputEvents, event);
}

std::string MiscellaneousArea::relayStateKey(int state)
{
    return keyOfId(kRelayStates, state);
}

int MiscellaneousArea::relayStateFromKey(const std::string& value)
{
    return idOfKey(kRelayStates, value);
}

QString MiscellaneousArea::relayStateText(int state)
{
    return textOfId(kRelayStates, state);
}

// ---- The menu ----

void MiscellaneousArea::registerMenus()
{
    // The zone is read when the menu is built, which is the only place that
    // shows it. Until then the model holds what a page made before any
    // connection holds: no request while the page is being made (the window
    // makes it at start-up, and a device that does not answer would hold the
    // page up for the record store's ten seconds).
    page.timezoneList = new TimezoneList(&page);
    page.timezoneList->setCurrentZone(QStringLiteral("UTC/UTC"));
    page.timezoneList->setCurrentRegion(QStringLiteral("UTC"));

    // There is no isModified or apply handler. Each row writes when it changes, through
    // miscellaneousItemChanged.
    SettingsMenuHandler misc(MenuMiscellaneous);
    misc.openedBy = {MenuMiscellaneous};
    misc.build = [this](QSelvaneMenuItem*) { return buildMiscellaneousMenu(); };
    misc.itemChanged = [this](QSelvaneMenuItem* row) { miscellaneousItemChanged(row); };
    registerMenu(misc);
}

// The values are read once. Each GPIO row then reads its own list, which makes four more requests,
// before the page is pushed.
bool MiscellaneousArea::buildMiscellaneousMenu()
{
    auto* items = new QSelvaneMenuItems(MenuMiscellaneous, &page);
    ValueMap values;
    readValues(page.rpcHelper, values);

    addGroupTitle(items, tr("GPIO"), 0);
    for (const GpioRow& gpio : kGpioRows)
        addGpioRow(items, page.rpcHelper, gpio, values);
    addGroupTitle(items, tr("Auto Redialing"), SettingsRow::SpacerTop);
    addRedialRows(items, values);
    addGroupTitle(items, tr("NTP"), SettingsRow::SpacerTop);
    addNtpRows(items, values);

    addGroupTitle(items, tr("Timezone"), SettingsRow::SpacerTop);
    // Refreshes the model from the device so that the Region and City rows show what it holds now.
    page.timezoneList->loadCurrentZone();
    // The values go in before the choices: no choice is current until the
    // operator picks one.
    QSelvaneMenuItem* region = addRow(items, RowRegion, QSelvaneMenuItem::Choice, tr("Region"),
                                      page.timezoneList->currentRegion());
    // Like the cities, the regions all take id 0, and the handler uses their text.
    for (const QString& name : page.timezoneList->loadRegions())
        region->addChoice(0, name);
    QSelvaneMenuItem* city = addRow(items, RowCity, QSelvaneMenuItem::Choice, tr("City"),
                                    page.timezoneList->currentZone());
    fillCities(city, page.timezoneList->loadCities(page.timezoneList->currentRegion()));

    addGroupTitle(items, tr("FTP"), SettingsRow::SpacerTop);
    addRow(items, RowFtp, QSelvaneMenuItem::Submenu, tr("FTP server"),
           tr("Configure the FTP server"));
    page.pushPage(items);
    return true;
}

// ---- Changes ----

namespace {

// One immediate write; the row keeps what the device took, or goes back to
// what it had with the failure shown.
void writeRow(QSelvaneSettingsPage& page, QSelvaneMenuItem* row, const std::string& target,
              const std::vector<std::pair<std::string, std::string>>& values)
{
    // A single request carries the target and every pair, so the keys of one row go out together.
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, target);
    for (const auto& pair : values)
        request.setValue(pair.first, pair.second);
    SettingsRow::writeApplied(page, row, request);
}

} // namespace

void MiscellaneousArea::miscellaneousItemChanged(QSelvaneMenuItem* row)
{
    // The row's owning menu items, used to reach its sibling rows.
    QSelvaneMenuItems* items = row->page;
    int id = -1;
    QString text;
    // The current choice is read once for every row; the cases that need a choice return without
    // writing when there is none.
    const bool chosen = currentChoiceOf(row, id, text);
    switch (row->id) {
    case RowInput1:
    case RowInput1 + 1:
    case RowInput1 + 2:
    case RowRelay2: {
        if (!chosen)
            return;
        // For example, row 210 reaches kGpioRows[2], Relay 1, so the id is turned back into a
        // relay key.
        const GpioRow& gpio = kGpioRows[row->id - RowInput1];
        writeRow(page, row, Rpc::TargetGeneral,
                 {{gpio.key, gpio.relay ? relayStateKey(id) : inputEventKey(id)}});
        return;
    }
    case RowRedial1:
    case RowRedial2:
        writeRow(page, row, Rpc::TargetNetwork,
                 {{row->id == RowRedial1 ? kRedialLink1 : kRedialLink2,
                   row->switchButton->isChecked() ? kOn : kOff}});
        return;
    case RowAttempts:
    case RowRedialTime:
        // The chosen id is written as a decimal. "Infinite" sends "0", and "5 seconds" sends "5".
        if (chosen)
            writeRow(page, row, Rpc::TargetNetwork,
                     {{row->id == RowAttempts ? kRedialAttempts : kRedialTime, toString(id)}});
        return;
    case RowNtpServer: {
        QSelvaneMenuItem* custom = items->findItem(RowNtpCustom);
        if (!chosen || !custom)
            return;
        // Custom sends the text of the custom row. A listed server sends the host name exactly as
        // shown in the choice.
        const QString address = id == CustomServer ? custom->valueLabel->text() : text;
        writeRow(page, row, Rpc::TargetGeneral, {{kNtpAddress, toStdString(address)}});
        return;
    }
    case RowNtpCustom: {
        QSelvaneMenuItem* server = items->findItem(RowNtpServer);
        int serverId = -1;
        QString serverText;
        if (!server || !currentChoiceOf(server, serverId, serverText))
            return;
        const std::string address = toStdString(row->valueLabel->text());
        std::vector<std::pair<std::string, std::string>> values;
        // ntp_addr_custom is always written. ntp_addr is also written, in the same request, only
        // while the server row has Custom selected.
        if (serverId == CustomServer)
            values.emplace_back(kNtpAddress, address);
        values.emplace_back(kNtpCustom, address);
        writeRow(page, row, Rpc::TargetGeneral, values);
        return;
    }
    case RowRegion:
        if (chosen)
            timezoneRegionChosen(items, text);
        return;
    case RowCity:
        if (chosen)
            timezoneCityChosen(items, text);
        return;
    default:
        return;
    }
}

// Only the model and the city list change here. The old city choices are cleared, and the
// placeholder text stays until a city is picked.
void MiscellaneousArea::timezoneRegionChosen(QSelvaneMenuItems* items, const QString& region)
{
    // Nothing reaches the device until a city is chosen.
    page.timezoneList->setCurrentRegion(region);
    QSelvaneMenuItem* city = items->findItem(RowCity);
    if (!city)
        return;
    city->clearChoices();
    city->setValue(QStringLiteral(" Unselected! "));
    // The city row is guarded because it can be gone by the time loadCities returns.
    QPointer<QSelvaneMenuItem> guard(city);
    const QStringList& cities = page.timezoneList->loadCities(page.timezoneList->currentRegion());
    if (guard)
        fillCities(city, cities);
}

void MiscellaneousArea::timezoneCityChosen(QSelvaneMenuItems* items, const QString& zone)
{
    QPointer<QSelvaneMenuItems> guard(items);
    // The previous zone is kept before applying so that a refusal can put the rows and the model
    // back.
    const QString previous = page.timezoneList->currentZone();
    if (page.timezoneList->applyZone(zone)) {
        page.timezoneList->setCurrentZone(zone);
        // The device runs on the zone whether or not the UI's record keeps it.
        if (!page.timezoneList->writeZone(zone))
            qWarning("The time zone was set but the UI record did not keep it");
        return;
    }
    // The device keeps its zone: neither the record nor the rows take the
    // new one.
    const QString region = TimezoneList::regionOf(previous);
    // The model's region may already be the newly picked one, set by timezoneRegionChosen. The
    // city list is refilled only when the previous zone's region differs from it.
    const bool regionChanged = region != page.timezoneList->currentRegion();
    page.timezoneList->setCurrentRegion(region);
    // The menu can be destroyed while applyZone runs. In that case only the model is restored and
    // the message shown.
    if (guard) {
        QSelvaneMenuItem* regionRow = items->findItem(RowRegion);
        QSelvaneMenuItem* city = items->findItem(RowCity);
        if (regionRow)
            regionRow->setValue(region, true);
        if (city && regionChanged) {
            city->clearChoices();
            fillCities(city, page.timezoneList->loadCities(region));
        }
        if (city)
            city->setValue(previous, true);
    }
    page.showMessage(tr("Failed to apply changes!"), 0);
}
