// The Status menu (menu 6): the codec mode and codings, one line per network
// interface, the remote access service, the battery and the device's
// identity, all read-only; and the battery page (menu 286). The registration
// of every status menu is here too.
#include "StatusArea.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"

#include "QSelvaneLocalize.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>

#include <map>
#include <string>
#include <vector>

namespace {

using Row = StatusArea::StatusRow;
using ValueMap = TComRpcHelper::ValueMap;

// Each family (Ethernet, mobile, Wi-Fi) is checked for up to four network codes, from networkType
// + 0 to + 3, and their rows get ids firstRow + 0 to + 3. For example, the LAN rows are 269 to 272
// and the mobile rows 273 to 276. The ids in StatusRow leave exactly four numbers between one
// family's first row and the next id.
constexpr int InterfacesPerFamily = 4;

// Grey is used for hint texts and secondary values, not for live readings.
const QColor kGrey(127, 127, 127);

// These keys are read from the device's "general" target.
const std::string kSerialNumber = "serialno";
const std::string kVersion = "version";
const std::string kBuildDate = "builddate";
const std::string kRemoteAccess = "remote_access";
const std::string kRemoteAccessStatus = "remote_access_status";
const std::string kBatteryStatus = "battery_status";
// The battery_status answer that means the device has no battery fitted.
const std::string kBatteryNotDetected = "not_detected";

// The interface lines, family by family, as the network table names them.
struct InterfaceFamily
{
    // This is the family's base network code; interface n is networkType + n.
    int networkType;
    // This is the row id of interface 0; interface n gets firstRow + n.
    int firstRow;
    // This is the row kind. Only the mobile family uses Submenu, so only mobile rows can be
    // opened.
    int kind;
};

// The order of this table is the order in which the families' rows appear in the menu.
const InterfaceFamily kInterfaceFamilies[] = {
    {TComDevice::NetworkEthernet, Row::RowLanStatus0, QSelvaneMenuItem::Value},
    {TComDevice::NetworkMobile, Row::RowMobileStatus0, QSelvaneMenuItem::Submenu},
    {TComDevice::NetworkWifi, Row::RowWifiStatus0, QSelvaneMenuItem::Value},
};

// The battery page's rows: the device key and the unit put after its text.
struct BatteryRow
{
    // These are the row ids 287 to 294 on the battery page, one for each device key.
    int id;
    // This text is only marked for translation here; tr() translates it when the row is built.
    const char* title;
    const char* key;
    const char* unit; // UTF-8; null for none
};

// The texts are only marked for extraction; they stay untranslated in the tables until passed to
// tr().
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
// This order sets both the rows on the battery page and the keys asked for in its single read.
const BatteryRow kBatteryRows[] = {
    {287, TR("Manufacturer"), "battery_manufacturer", nullptr},
    {288, TR("Model"), "battery_model", nullptr},
    {289, TR("S/N"), "battery_serial", nullptr},
    {290, TR("Voltage"), "battery_voltage", "V"},
    {291, TR("Current"), "battery_current", "A"},
    {292, TR("Charge Cycles"), "battery_cycles", nullptr},
    {293, TR("Temperature"), "battery_temperature", "\u00b0C"},
    {294, TR("LPC824 Version"), "lpc824_version", nullptr},
};
#undef TR

// One read of "general" values; a failed or refused read leaves keys out,
// which the rows show as missing.
ValueMap readGeneral(TComRpcHelper& rpc, const std::vector<std::string>& keys)
{
    RpcParams request(RpcParams::ParamVerb);
    request.setValue(Rpc::KeyTarget, Rpc::TargetGeneral);
    for (const std::string& key : keys)
        request.addGet(key);
    ValueMap values;
    ValueMap refused;
    // The refused map is dropped. A caller therefore cannot tell a refused key from one that got
    // no answer, because both are simply absent.
    rpc.callMapProgress(request, values, refused, QSelvaneSettingsPage::RequestTimeoutMs);
    return values;
}

// Returns a pointer into the map, or null when the key was not answered. The pointer stays valid
// only while that map is alive and unchanged.
const std::string* answered(const ValueMap& values, const std::string& key)
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// The row is indented and disabled, so it shows a value that cannot be selected or edited.
QSelvaneMenuItem* addIndentedRow(QSelvaneMenuItems* items, int id, int kind, const QString& title)
{
    QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, id, kind, title);
    SettingsRow::setIndented(row);
    row->setDisabled(true);
    return row;
}

// This is the localised name of the device's default network, used in the codec row titles.
QString defaultNetworkName()
{
    return QSelvaneLocalize::networkName(
        TComDevice::networkCode(TComDevice::instance()->defaultNetwork));
}

} // namespace

// Each handler links one menu id, or a range of ids, to its build, refresh and notification
// callbacks. openedBy lists the rows that open the menu.
void StatusArea::registerMenus()
{
    using Notice = SettingsMenuHandler::Notice;

    SettingsMenuHandler status(MenuStatus);
    status.build = [this](QSelvaneMenuItem*) { return buildStatusMenu(); };
    status.refresh = [this](QSelvaneMenuItems* items) { updateStatusMenu(items); };
    // An EthernetConfig notice updates only the LAN row of the interface that the Ethernet
    // controller names. Any other notice refreshes the whole Status menu.
    status.notified = [this](QSelvaneMenuItems* items, Notice notice, TComAudioConnection*) {
        if (notice != Notice::EthernetConfig) {
            updateStatusMenu(items);
            return;
        }
        const int index = TComDevice::networkIndex(page.ethernetController.networkName);
        // A network index outside 0 to 3, including a negative one for an unknown name, leaves
        // every row as it is.
        if (index >= 0 && index < InterfacesPerFamily)
            updateLanStatusEntry(items, RowLanStatus0 + index);
    };
    registerMenu(status);

    SettingsMenuHandler connections(MenuAudioConnections);
    connections.openedBy = {RowAudioConnections};
    connections.build = [this](QSelvaneMenuItem*) { return buildAudioConnectionsMenu(); };
    // Refresh and shownAgain share this update of both connection groups; shownAgain ignores its
    // second argument.
    const auto bothGroups = [this](QSelvaneMenuItems* items) {
        updateAudioConnectionEntries(items, 1);
        updateAudioConnectionEntries(items, 2);
    };
    connections.refresh = bothGroups;
    connections.shownAgain = [bothGroups](QSelvaneMenuItems* items, const QSelvaneMenuItems*) {
        bothGroups(items);
    };
    // The notified connection goes straight to updateAudioConnectionStatus, which ignores null and
    // any connection that is not codec 1 or 2.
    connections.notified = [this](QSelvaneMenuItems* items, Notice,
                                  TComAudioConnection* connection) {
        updateAudioConnectionStatus(items, connection);
    };
    registerMenu(connections);

    // Menus 254 and 255 share one handler. build picks the menu from the clicked row's group
    // index, so a statistics row in connection 2's group opens MenuStatistics2. A row with any
    // other group opens nothing.
    SettingsMenuHandler statistics(MenuStatistics1, MenuStatistics2,
                                   SettingsMenuHandler::AnyContext);
    statistics.openedBy = {RowCallStatistics, RowLatestStatistics};
    statistics.build = [this](QSelvaneMenuItem* row) {
        if (row->index == Connection1Group)
            return buildStatisticsMenu(MenuStatistics1);
        if (row->index == Connection2Group)
            return buildStatisticsMenu(MenuStatistics2);
        return false;
    };
    // Notices redraw the open statistics menu from the reports the page stores; the device is not
    // asked.
    statistics.notified = [this](QSelvaneMenuItems* items, Notice, TComAudioConnection*) {
        updateStatisticsMenu(items);
    };
    registerMenu(statistics);

    SettingsMenuHandler aoip(MenuAoIPStatus);
    aoip.openedBy = {RowAoIPStatus};
    aoip.build = [this](QSelvaneMenuItem*) { return buildAoIPStatusMenu(); };
    aoip.refresh = [this](QSelvaneMenuItems* items) { updateAoIPStatusMenu(items); };
    registerMenu(aoip);

    // The mobile row ids 273 to 276 equal the menu ids, so build passes the clicked row's id on as
    // the menu id.
    SettingsMenuHandler mobile(MenuMobileStatus0, MenuMobileStatus3,
                               SettingsMenuHandler::AnyContext);
    for (int id = MenuMobileStatus0; id <= MenuMobileStatus3; ++id)
        mobile.openedBy << id;
    mobile.build = [this](QSelvaneMenuItem* row) { return buildMobileStatusMenu(row->id); };
    // Refresh passes the menu id; for these menus it is the same number as the row id used in the
    // Status menu.
    mobile.refresh = [this](QSelvaneMenuItems* items) {
        updateMobileStatusEntries(items, items->menuId);
    };
    registerMenu(mobile);

    // There is no refresh or notified callback here, so the battery values are read only once,
    // when the page is built.
    SettingsMenuHandler battery(MenuBattery);
    battery.openedBy = {RowBattery};
    battery.build = [this](QSelvaneMenuItem*) { return buildBatteryMenu(); };
    registerMenu(battery);
}

bool StatusArea::buildStatusMenu()
{
    TComDevice* device = TComDevice::instance();
    auto* items = new QSelvaneMenuItems(MenuStatus, &page);
    page.header->setRefreshVisible(true);
    // A failed re-read keeps the table the device gave before.
    device->refreshNetworks();
    // Rows are created only for the network codes present in this copy of the table.
    const std::map<int, std::string> networks = device->networks;

    // Title rows use id -1, so no lookup by a row id ever finds them.
    SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title, tr("Current State"));
    QSelvaneMenuItem* mode =
        addIndentedRow(items, RowStatusMode, QSelvaneMenuItem::Choice, tr("Mode"));
    // The choice indexes 0 to 2 are the values that updateStatusMenu selects.
    mode->addChoice(0, tr("Single Codec"));
    mode->addChoice(1, tr("Double Codec"));
    mode->addChoice(2, tr("Single Codec and Mobile Voice Coordination"));
    // The codec rows get their titles and values in updateStatusMenu, because the titles include
    // the default network name.
    addIndentedRow(items, RowStatusCodec1, QSelvaneMenuItem::Value, QString());
    addIndentedRow(items, RowStatusCodec2, QSelvaneMenuItem::Value, QString());
    SettingsRow::addMenuRow(items, RowAudioConnections, QSelvaneMenuItem::Submenu,
                            tr("Audio Connections"))
        ->setValue(tr("Status of the audio connections"), kGrey);
    SettingsRow::addMenuRow(items, RowAoIPStatus, QSelvaneMenuItem::Submenu, tr("AoIP Controller"));

    for (const InterfaceFamily& family : kInterfaceFamilies) {
        for (int n = 0; n < InterfacesPerFamily; ++n) {
            // For example, if the code Ethernet + 1 is in the table, row 270 is added and titled
            // with that network's name.
            const int code = family.networkType + n;
            if (networks.count(code) == 0)
                continue;
            QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, family.firstRow + n, family.kind,
                                                            QSelvaneLocalize::networkName(code));
            // The mobile lines lead to their status page.
            if (family.kind != QSelvaneMenuItem::Submenu)
                row->setDisabled(true);
        }
    }

    // The OptRemoteAccess option bit chooses only the row's title; its value is filled in by
    // updateStatusMenu.
    const bool remoteAccess = (device->options & TComDevice::OptRemoteAccess) != 0;
    SettingsRow::addMenuRow(items, RowRemoteAccessStatus, QSelvaneMenuItem::Value,
                            remoteAccess ? tr("Remote Access Service")
                                         : tr("Remote Assistance Service"))
        ->setDisabled(true);
    SettingsRow::addMenuRow(items, RowBattery, QSelvaneMenuItem::Submenu, tr("Battery"));

    // A single read fetches all three About values; a key that got no answer shows "Not
    // Available".
    const ValueMap about = readGeneral(page.rpcHelper, {kSerialNumber, kVersion, kBuildDate});
    SettingsRow::addMenuRow(items, -1, QSelvaneMenuItem::Title, tr("About"));
    const auto aboutRow = [&](int id, const QString& title, const std::string* value) {
        addIndentedRow(items, id, QSelvaneMenuItem::Value, title)
            ->setValue(value ? toQString(*value) : tr("Not Available"));
    };
    aboutRow(RowSerialNumber, tr("Serial Number"), answered(about, kSerialNumber));
    aboutRow(RowStatusFirmwareVersion, tr("Firmware Version"), answered(about, kVersion));
    // The AoIP version comes from the controller's own stored value, not from this read; an empty
    // value counts as not available.
    const std::string& aoipVersion = device->aoip.aoipVersion;
    aboutRow(RowAoIPVersion, tr("AoIP Version"), aoipVersion.empty() ? nullptr : &aoipVersion);
    aboutRow(RowSoftwareBuild, tr("Software Build"), answered(about, kBuildDate));

    // The dynamic values are filled in before the page is pushed, so it never appears half empty.
    updateStatusMenu(items);
    page.pushPage(items);
    return true;
}

void StatusArea::updateStatusMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    TComDevice* device = TComDevice::instance();
    // A codecMode of 1 is double codec; any other value is treated as single codec.
    const bool doubleCodec = device->codecMode == 1;

    if (QSelvaneMenuItem* mode = items->findItem(RowStatusMode)) {
        // The coordination line runs beside a single codec only.
        const int shown = doubleCodec ? 1 : device->coordMode == 1 ? 2 : 0;
        mode->setCurrentChoice(shown, true, false);
    }
    if (QSelvaneMenuItem* codec1 = items->findItem(RowStatusCodec1)) {
        codec1->titleLabel->setText(tr("Codec 1 [ %1 ]").arg(defaultNetworkName()));
        codec1->setValue(QSelvaneLocalize::codingText(device->codecInfo(1)));
    }
    if (QSelvaneMenuItem* codec2 = items->findItem(RowStatusCodec2)) {
        if (doubleCodec) {
            codec2->titleLabel->setText(tr("Codec 2 [ %1 ]").arg(defaultNetworkName()));
            codec2->setValue(QSelvaneLocalize::codingText(device->codecInfo(2)));
        } else {
            codec2->titleLabel->setText(tr("Codec 2"));
            codec2->setValue(tr("Not applicable in single codec mode"));
        }
    }
    if (QSelvaneMenuItem* aoip = items->findItem(RowAoIPStatus)) {
        // audioMode is read only after readParams has been called for KeyAudioMode, so every
        // refresh asks for it again.
        device->aoip.readParams({TComAoIPController::KeyAudioMode});
        aoip->setValue(tr("Default Protocol is %1").arg(aoipProtocolText(device->aoip.audioMode)),
                       kGrey);
    }

    // All four possible ids of each family are passed, including those that got no row when the
    // menu was built.
    for (int n = 0; n < InterfacesPerFamily; ++n)
        updateLanStatusEntry(items, RowLanStatus0 + n);
    // Here the row ids 273 to 276 are passed; they are the same numbers the mobile handler passes
    // as menu ids.
    for (int n = 0; n < InterfacesPerFamily; ++n)
        updateMobileStatusEntries(items, RowMobileStatus0 + n);
    for (int n = 0; n < InterfacesPerFamily; ++n)
        updateWifiStatusEntry(items, RowWifiStatus0 + n);

    if (QSelvaneMenuItem* remote = items->findItem(RowRemoteAccessStatus)) {
        // The checks run in order. "off" shows Disabled whatever the status is. A missing answer
        // shows Not Available. Any status other than "connected" or "processing", such as
        // "failed", shows Not Connected or Failure.
        const ValueMap values = readGeneral(page.rpcHelper, {kRemoteAccess, kRemoteAccessStatus});
        const std::string* access = answered(values, kRemoteAccess);
        const std::string* state = answered(values, kRemoteAccessStatus);
        QString text;
        if (!access)
            text = tr("Not Available");
        else if (*access == "off")
            text = tr("Disabled");
        else if (!state)
            text = tr("Not Available");
        else if (*state == "connected")
            text = tr("Connection Established");
        else if (*state == "processing")
            text = tr("Connection in Progress");
        else
            text = tr("Not Connected or Failure");
        remote->setValue(text);
    }

    if (QSelvaneMenuItem* battery = items->findItem(RowBattery)) {
        const ValueMap values = readGeneral(page.rpcHelper, {kBatteryStatus});
        const std::string* state = answered(values, kBatteryStatus);
        // A device with no battery state to give has no battery to show.
        const bool detected = state && !state->empty() && *state != kBatteryNotDetected;
        // A missing, empty or "not_detected" state disables the Battery row, so the battery page
        // cannot be opened.
        battery->setDisabled(!detected);
        battery->setValue(detected ? tr("Display battery information") : tr("Battery not detected"),
                          kGrey);
    }
}

bool StatusArea::buildBatteryMenu()
{
    auto* items = new QSelvaneMenuItems(MenuBattery, &page);
    // The refresh button is hidden because the battery page has no refresh callback.
    page.header->setRefreshVisible(false);
    std::vector<std::string> keys;
    for (const BatteryRow& battery : kBatteryRows)
        keys.emplace_back(battery.key);
    // All eight battery keys are asked for in a single read.
    const ValueMap values = readGeneral(page.rpcHelper, keys);

    for (const BatteryRow& battery : kBatteryRows) {
        QSelvaneMenuItem* row =
            SettingsRow::addMenuRow(items, battery.id, QSelvaneMenuItem::Value, tr(battery.title));
        const std::string* value = answered(values, battery.key);
        // What the device answered is final, even an empty answer; a key it
        // did not answer stays open.
        row->setDisabled(value != nullptr);
        // Both a missing answer and an empty one show "Not available".
        QString text = tr("Not available");
        if (value && !value->empty()) {
            // The unit is added only to a non-empty answer. For example, "12.4" for
            // battery_voltage becomes "12.4V".
            text = toQString(*value);
            if (battery.unit)
                text += QString::fromUtf8(battery.unit);
        }
        row->setValue(text, kGrey);
    }
    page.pushPage(items);
    return true;
}
