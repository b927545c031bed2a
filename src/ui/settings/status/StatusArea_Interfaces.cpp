// What the status menus show of the network interfaces: the one-line
// summaries of each LAN, mobile and Wi-Fi interface in the Status menu, the
// AoIP controller's status (menu 263), each modem's status (menus 273..276),
// and the display texts of interface values. The summaries read through the
// page's own controller copies, which each opens on its interface first.
#include "StatusArea.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsRows.h"

#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "TComDevice.h"

#include <QLabel>

#include <string>
#include <vector>

namespace {

using Row = StatusArea::StatusRow;

// Mid-grey used for every value written to a mobile line of the Status menu, so those lines look
// like read-only information.
const QColor kGrey(127, 127, 127);
// Each family (LAN, mobile, Wi-Fi) has four consecutive ids starting at its first id, and the
// offset 0..3 from that first id picks the interface.
constexpr int InterfacesPerFamily = 4;

// The interface a row or menu of a family stands for ("eth.2" for row 271);
// empty when the id is not one of the family's four.
std::string interfaceOf(int id, int firstId, int networkType)
{
    // Ids outside the family's four give an empty name, and every caller treats that as "not mine"
    // and returns. For example, id = firstId + 2 maps to networkType + 2, while firstId + 4 is
    // rejected.
    if (id < firstId || id >= firstId + InterfacesPerFamily)
        return std::string();
    // The network type values of a family are taken to be consecutive, so adding the offset to the
    // base type names the n-th interface.
    return TComDevice::networkName(networkType + (id - firstId));
}

// A text of a table by value; the last entry is the default.
struct ValueText
{
    int value;
    const char* text;
};

// Searches every entry except the last, which acts as the text for any value not matched earlier.
// For example, a LAN mode that is not listed falls through to "Unknown". A table with a single
// entry always returns that entry.
template <std::size_t N> QString textOf(const ValueText (&table)[N], int value)
{
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (table[i].value == value)
            return QSelvaneSettingsPage::tr(table[i].text);
    }
    // In tables with no separate default row, such as protocols and connection states, the last
    // real entry is also what unmatched values show.
    return QSelvaneSettingsPage::tr(table[N - 1].text);
}

// Only marks the strings for translation extraction, under the same context that textOf and
// addMenuRow titles pass to tr, so the stored pointers are translated when they are looked up.
#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)
const ValueText kLanModes[] = {
    {TComEthernetController::ModeDhcp, TR("DHCP")},
    {TComEthernetController::ModeManual, TR("Manual")},
    {TComEthernetController::ModePppoe, TR("PPPoE")},
    {TComEthernetController::ModeBgan, TR("BGAN")},
    {-1, TR("Unknown")},
};
const ValueText kLinkModes[] = {
    {TComEthernetController::LinkAutonegotiation, TR("Auto Negotiation")},
    {TComEthernetController::Link10000baseTFD, TR("10000BaseT-FD")},
    {TComEthernetController::Link2500baseTFD, TR("2500BaseT-FD")},
    {TComEthernetController::Link1000baseTFD, TR("1000BaseT-FD")},
    {TComEthernetController::Link1000baseTHD, TR("1000BaseT-HD")},
    {TComEthernetController::Link100baseTFD, TR("100BaseT-FD")},
    {TComEthernetController::Link100baseTHD, TR("100BaseT-HD")},
    {TComEthernetController::Link10baseTFD, TR("10BaseT-FD")},
    {TComEthernetController::Link10baseTHD, TR("10BaseT-HD")},
    {-1, TR("Unknown")},
};
const ValueText kAoIPProtocols[] = {
    {TComAoIPController::AudioModeRtp, TR("Direct RTP")},
    {TComAoIPController::AudioModeMulticast, TR("Multicast")},
    {TComAoIPController::AudioModeSip, TR("SIP")},
};
const ValueText kNatTypes[] = {
    {TComAoIPController::NatFailure, TR("Failure")},
    {TComAoIPController::NatOpen, TR("Open Access")},
    {TComAoIPController::NatBlocked, TR("Blocked")},
    {TComAoIPController::NatSymmetricUdp, TR("Symmetric UDP")},
    {TComAoIPController::NatFullCone, TR("Full Cone")},
    {TComAoIPController::NatSymmetric, TR("Symmetric")},
    {TComAoIPController::NatRestricted, TR("Restricted Cone")},
    {TComAoIPController::NatPortRestricted, TR("Port Restricted Cone")},
    {TComAoIPController::NatUnknown, TR("Unknown")},
};
const ValueText kRadioTechnologies[] = {
    {TComMobileController::Technology2g, TR("2G")},
    {TComMobileController::Technology3g, TR("3G")},
    {TComMobileController::TechnologyLte, TR("4G/LTE")},
    {TComMobileController::Technology5g, TR("5G")},
    {TComMobileController::TechnologyUnknown, TR("Unknown")},
};
const ValueText kMobileConnectionStates[] = {
    {TComNetworkController::DataFailure, TR("Not Connected or Failure")},
    {TComNetworkController::DataProcessing, TR("Connection in Progress")},
    {TComNetworkController::DataActive, TR("Connection Established")},
    {TComNetworkController::DataInactive, TR("Disabled")},
};
const ValueText kWifiConnectionStates[] = {
    {TComNetworkController::DataFailure, TR("Not Connected or Failure")},
    {TComNetworkController::DataProcessing, TR("Connection in Progress")},
    {TComNetworkController::DataActive, TR("Connection Established")},
    {TComNetworkController::DataInactive, TR("Not active")},
};

// A row id paired with its untranslated title, so a page's rows can be built in a loop.
struct PageRow
{
    int id;
    const char* title;
};

// The order of these entries is the order the rows appear on each mobile status page.
const PageRow kMobileStatusRows[] = {
    {Row::RowRadioTechnology, TR("Radio Access Technology")},
    {Row::RowStatusOperator, TR("Operator")},
    {Row::RowSignalStrength, TR("Signal Strength")},
    {Row::RowStatusDataService, TR("Data Service")},
};
#undef TR

// Does nothing when the menu has no row with that id, so callers can update rows that a given page
// never added.
void setRowValue(QSelvaneMenuItems* items, int id, const QString& text)
{
    if (QSelvaneMenuItem* row = items->findItem(id))
        row->setValue(text);
}

} // namespace

// ---- Display texts ----

QString StatusArea::lanModeText(int mode)
{
    return textOf(kLanModes, mode);
}

QString StatusArea::linkModeText(int linkMode)
{
    return textOf(kLinkModes, linkMode);
}

QString StatusArea::aoipProtocolText(int audioMode)
{
    return textOf(kAoIPProtocols, audioMode);
}

QString StatusArea::natTypeText(int natType)
{
    return textOf(kNatTypes, natType);
}

QString StatusArea::radioTechnologyText(int technology)
{
    return textOf(kRadioTechnologies, technology);
}

QString StatusArea::mobileConnectionStateText(int state)
{
    // Mobile and Wi-Fi state texts differ only in the text for the inactive state, which is also
    // their fallback for unknown states.
    return textOf(kMobileConnectionStates, state);
}

QString StatusArea::wifiConnectionStateText(int state)
{
    return textOf(kWifiConnectionStates, state);
}

// ---- The Status menu's interface lines ----

void StatusArea::updateLanStatusEntry(QSelvaneMenuItems* items, int rowId)
{
    const std::string network = interfaceOf(rowId, RowLanStatus0, TComDevice::NetworkEthernet);
    // Looks up the row only when there is a menu and the id belongs to the LAN family, so every
    // early exit goes through the single null check below.
    QSelvaneMenuItem* row = items && !network.empty() ? items->findItem(rowId) : nullptr;
    if (!row)
        return;
    // A failed read shows what the open's reset left: no address, unknown modes.
    page.ethernetController.open(network, 0, false);
    // Only these three keys are read, so the controller's other fields keep whatever the open left
    // in them.
    page.ethernetController.readParams({TComEthernetController::KeyMode,
                                        TComEthernetController::KeyLocalAddr,
                                        TComEthernetController::KeyLinkModeNeg});
    // The line reads as "address [ mode, link ]", with the mode and link texts falling back to
    // "Unknown" when they are not in their tables.
    row->setValue(QStringLiteral("%1 [ %2, %3 ]")
                      .arg(toQString(page.ethernetController.localAddr),
                           lanModeText(page.ethernetController.mode),
                           linkModeText(page.ethernetController.linkModeNeg)));
}

// Serves two callers. On the Status menu it writes the one-line summary of the modem whose row id
// is given. On a modem's own status page, where the id is that page's menu id, it fills the four
// detail rows.
void StatusArea::updateMobileStatusEntries(QSelvaneMenuItems* items, int id)
{
    const std::string network = interfaceOf(id, RowMobileStatus0, TComDevice::NetworkMobile);
    if (!items || network.empty())
        return;
    TComMobileController& modem = page.mobileController;

    // The early return of the Status branch keeps it from ever reaching the page branch below.
    if (items->menuId == MenuStatus) {
        QSelvaneMenuItem* row = items->findItem(id);
        if (!row)
            return;
        modem.open(network, 0, false);
        // The modem's state is checked right after the open and before any parameter read. A SIM
        // problem is shown instead of network details, and nothing further is read.
        switch (modem.state()) {
        case TComMobileController::MobileSimMissing:
            row->setValue(tr("SIM Missing"), kGrey);
            return;
        case TComMobileController::MobileSimLocked:
            row->setValue(tr("SIM Locked"), kGrey);
            return;
        case TComMobileController::MobilePinRequired:
            row->setValue(tr("PIN Required"), kGrey);
            return;
        default:
            break;
        }
        modem.readParams(
            {TComMobileController::keyOperatorLong, TComMobileController::keyTechnology});
        // An unknown radio technology is taken to mean the modem is not registered, so the
        // operator name is not shown.
        if (modem.technology == TComMobileController::TechnologyUnknown)
            row->setValue(tr("Not Registered on the network"), kGrey);
        else
            row->setValue(
                tr("Current network is %1 [ %2 ]")
                    .arg(radioTechnologyText(modem.technology), toQString(modem.operatorLong)),
                kGrey);
        return;
    }

    // Rejects pages of other modems. This branch runs only when the page's menu id equals the id
    // passed in, as buildMobileStatusMenu passes it.
    if (items->menuId != id)
        return;
    modem.open(network, 0, false);
    // Unlike the Status line, the page branch skips the SIM-state check and reads all four values
    // it shows.
    modem.readParams({TComMobileController::keyOperatorLong, TComMobileController::keyTechnology,
                      TComMobileController::keySignalQualityDbm,
                      TComMobileController::keyDataConnectionState});
    setRowValue(items, RowRadioTechnology, radioTechnologyText(modem.technology));
    setRowValue(items, RowStatusOperator, toQString(modem.operatorLong));
    // The signal quality is printed as a plain number followed by "dBm", for example -71 becomes
    // "-71 dBm".
    setRowValue(items, RowSignalStrength, QStringLiteral("%1 dBm").arg(modem.signalQuality));
    setRowValue(items, RowStatusDataService, mobileConnectionStateText(modem.dataConnectionState));
}

void StatusArea::updateWifiStatusEntry(QSelvaneMenuItems* items, int rowId)
{
    const std::string network = interfaceOf(rowId, RowWifiStatus0, TComDevice::NetworkWifi);
    QSelvaneMenuItem* row = items && !network.empty() ? items->findItem(rowId) : nullptr;
    if (!row)
        return;
    TComWifiController& wifi = page.wifiController;
    // The shared Wi-Fi controller copy is re-opened on this interface before each read, because
    // the same copy serves all four Wi-Fi rows.
    wifi.open(network, 0, false);
    wifi.readParams({TComWifiController::keySsid, TComWifiController::keySignalQualityDbm,
                     TComWifiController::keyLocalAddr, TComWifiController::keyDataConnection,
                     TComWifiController::keyDataConnectionState});
    const QString ssid = toQString(wifi.ssid);
    const QString signal = QString::number(wifi.signalQuality);
    const QString state = wifiConnectionStateText(wifi.dataConnectionState);
    // Chooses the line in this order. Without an SSID it shows a fixed text. With a data
    // connection and an address it shows the SSID, address and signal. With a data connection but
    // no address, the state text takes the address's place. Without a data connection it shows
    // only the SSID and state.
    if (ssid.isEmpty())
        row->setValue(tr("No network configured"));
    else if (wifi.dataConnection && !wifi.localAddr.empty())
        row->setValue(
            QStringLiteral("%1 [ %2, %3 dBm ]").arg(ssid, toQString(wifi.localAddr), signal));
    else if (wifi.dataConnection)
        row->setValue(QStringLiteral("%1 [ %2, %3 dBm ]").arg(ssid, state, signal));
    else
        row->setValue(QStringLiteral("%1 [ %2 ]").arg(ssid, state));
}

// ---- AoIP controller status (263) ----

bool StatusArea::buildAoIPStatusMenu()
{
    auto* items = new QSelvaneMenuItems(MenuAoIPStatus, &page);
    // The header's refresh control is shown on this page, which is filled entirely by
    // updateAoIPStatusMenu.
    page.header->setRefreshVisible(true);
    QSelvaneMenuItem* protocol = SettingsRow::addMenuRow(
        items, RowDefaultProtocol, QSelvaneMenuItem::Choice, tr("Default Protocol"));
    // Multicast is offered too, so that a device in that mode is not shown
    // as using SIP (the Status menu's line names it "Multicast" as well).
    for (int mode : {TComAoIPController::AudioModeSip, TComAoIPController::AudioModeRtp,
                     TComAoIPController::AudioModeMulticast})
        protocol->addChoice(mode, aoipProtocolText(mode));
    // All rows on this page are disabled, so they display values but cannot be edited.
    protocol->setDisabled(true);
    SettingsRow::addMenuRow(items, RowSipUser1, QSelvaneMenuItem::Value, tr("SIP User 1"))
        ->setDisabled(true);
    SettingsRow::addMenuRow(items, RowSipUser2, QSelvaneMenuItem::Value, tr("SIP User 2"))
        ->setDisabled(true);
    SettingsRow::addMenuRow(items, RowPublicAddress, QSelvaneMenuItem::Value, tr("Public IP"))
        ->setDisabled(true);
    QSelvaneMenuItem* nat =
        SettingsRow::addMenuRow(items, RowNatType, QSelvaneMenuItem::Choice, tr("NAT Type"));
    // Adds a choice for every integer from NatUnknown through NatPortRestricted, so it relies on
    // those enumerators forming one unbroken range.
    for (int type = TComAoIPController::NatUnknown; type <= TComAoIPController::NatPortRestricted;
         ++type)
        nat->addChoice(type, natTypeText(type));
    nat->setDisabled(true);
    // The rows are filled before the page is pushed, so the page is complete when it first
    // appears.
    updateAoIPStatusMenu(items);
    page.pushPage(items);
    return true;
}

void StatusArea::updateAoIPStatusMenu(QSelvaneMenuItems* items)
{
    if (!items)
        return;
    // Reads the device's shared AoIP controller directly, with no open step, unlike the interface
    // summaries, which use the page's own controller copies.
    TComAoIPController& aoip = TComDevice::instance()->aoip;
    aoip.readParams({TComAoIPController::KeyAudioMode, TComAoIPController::KeyStunNatType,
                     TComAoIPController::KeyPublicAddr, TComAoIPController::KeySipUser,
                     TComAoIPController::KeySipUser2});
    if (QSelvaneMenuItem* protocol = items->findItem(RowDefaultProtocol))
        protocol->setCurrentChoice(aoip.audioMode, true, false);
    if (QSelvaneMenuItem* nat = items->findItem(RowNatType))
        nat->setCurrentChoice(aoip.stunNatType, true, false);
    setRowValue(items, RowSipUser1, toQString(aoip.account1.user));
    setRowValue(items, RowSipUser2, toQString(aoip.account2.user));
    setRowValue(items, RowPublicAddress, toQString(aoip.publicAddr));
}

// ---- Mobile status (273..276) ----

bool StatusArea::buildMobileStatusMenu(int menuId)
{
    // Only the four modem menu ids build a page. Any other id returns false and nothing is pushed.
    if (menuId < MenuMobileStatus0 || menuId > MenuMobileStatus3)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    page.header->setRefreshVisible(true);
    for (const PageRow& rowDef : kMobileStatusRows)
        SettingsRow::addMenuRow(items, rowDef.id, QSelvaneMenuItem::Value, tr(rowDef.title))
            ->setDisabled(true);
    // Passing the page's own menu id as the id makes updateMobileStatusEntries take its page
    // branch, which fills the four rows just added.
    updateMobileStatusEntries(items, menuId);
    page.pushPage(items);
    return true;
}
