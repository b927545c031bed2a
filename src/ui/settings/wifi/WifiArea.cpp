// The Wi-Fi menus (20..23): one Wi-Fi client interface each: whether it
// scans and connects, the network it joins (picked from the networks the
// device hears, or typed), its security and passphrase, and the jitter
// buffer. Everything waits for the check button.
#include "WifiArea.h"

#include "QSelvaneSettingsPage.h"
#include "mobile/MobileArea.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "SettingsRows.h"

#include <vector>

namespace {

enum WifiRow : int
{
    RowScan = 59,
    RowConnection = 60,
    RowNetworkList = 61,
    RowSsid = 62,
    RowSecurity = 63,
    RowPassphrase = 64,
    RowNetworkQuality = 65,
    RowAjbPolicy = 66
};

// The limits of the radio standard: an SSID has at most 32 bytes; a WPA
// passphrase 8..63 characters or a 64-digit hexadecimal key; a WEP key 5 or
// 13 characters or 10 or 26 hexadecimal digits.
constexpr int SsidMaximumBytes = 32;
constexpr int WpaMinimumLength = 8;
constexpr int WpaMaximumLength = 63;
constexpr int WpaHexLength = 64;

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

struct SecurityChoice
{
    int id;
    const char* text;
    bool translated;
};

const SecurityChoice kSecurityChoices[] = {
    {TComWifiController::WifiAuthNone, TR("None"), true},
    {TComWifiController::WifiAuthAuto, TR("Auto"), true},
    {TComWifiController::WifiAuthWep, "WEP", false},
    {TComWifiController::WifiAuthWpaPsk, "WPA-PSK", false},
    {TComWifiController::WifiAuthWpa2Psk, "WPA2-PSK", false},
};

#undef TR

bool isHexKey(const QString& text, int length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

bool isWepKey(const QString& text)
{
    return text.size() == 5 || text.size() == 13 || isHexKey(text, 10) || isHexKey(text, 26);
}

bool isWpaPassphrase(const QString& text)
{
    return (text.size() >= WpaMinimumLength && text.size() <= WpaMaximumLength) ||
           isHexKey(text, WpaHexLength);
}

// Whether the device can use the passphrase with that security. "Auto"
// leaves the kind to the network (an open one needs none).
bool passphraseFits(const QString& text, int security)
{
    switch (security) {
    case TComWifiController::WifiAuthNone:
        return true;
    case TComWifiController::WifiAuthAuto:
        return text.isEmpty() || isWepKey(text) || isWpaPassphrase(text);
    case TComWifiController::WifiAuthWep:
        return isWepKey(text);
    default:
        return isWpaPassphrase(text);
    }
}

} // namespace

void WifiArea::registerMenus()
{
    SettingsMenuHandler wifi(MenuWifi0, MenuWifi3, SettingsMenuHandler::AnyContext);
    wifi.openedBy = {MenuWifi0, MenuWifi0 + 1, MenuWifi0 + 2, MenuWifi3};
    wifi.build = [this](QSelvaneMenuItem* row) { return row && buildWifiMenu(row->id); };
    wifi.isModified = [this](QSelvaneMenuItems* items) { return isWifiModified(items); };
    wifi.apply = [this](QSelvaneMenuItems* items) { return applyWifiSettings(items); };
    wifi.itemActivated = [this](QSelvaneMenuItem* row) {
        if (row->id != RowNetworkList)
            return false;
        page.showSelection(QString(), row, true);
        return true;
    };
    wifi.choiceMade = [this](QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) {
        if (row->id == RowNetworkList)
            wifiNetworkChosen(row, popup->current()->id);
    };
    registerMenu(wifi);
}

bool WifiArea::buildWifiMenu(int menuId)
{
    if (menuId < MenuWifi0 || menuId > MenuWifi3)
        return false;
    auto* items = new QSelvaneMenuItems(menuId, &page);
    TComWifiController& wifi = page.wifiController;
    wifi.open(QSelvaneSettingsPage::interfaceNetworkOfMenu(menuId),
              TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices, false);
    const bool closed = wifi.state() == TComController::StateClosed;
    const bool networkLocked = closed || wifi.dataConnection;

    QSelvaneMenuItem* scan =
        SettingsRow::addMenuRow(items, RowScan, QSelvaneMenuItem::Switch, tr("Scan Active"));
    scan->setChecked(wifi.scan);
    scan->setDisabled(networkLocked);
    QSelvaneMenuItem* connection = SettingsRow::addMenuRow(
        items, RowConnection, QSelvaneMenuItem::Switch, tr("Connection Active"));
    connection->setChecked(wifi.dataConnection);
    connection->setDisabled(closed || !wifi.scan);

    wifi.fetchSsidList();
    QSelvaneMenuItem* list = SettingsRow::addMenuRow(items, RowNetworkList,
                                                     QSelvaneMenuItem::Action, tr("Network List"));
    // The device's names are UTF-8; the rows hold them as the copy does.
    for (std::size_t i = 0; i < wifi.ssidList.size(); ++i)
        list->addChoice(int(i), fromDeviceText(wifi.ssidList[i]));
    list->setValue(wifi.ssidList.empty() ? tr("No Wi-Fi network Found")
                                         : tr("Select a Wi-Fi network from list"));
    // The popup marks the configured network when it is in reach.
    list->setCurrentChoiceText(toQString(wifi.ssid), false, true);
    list->setDisabled(networkLocked || wifi.ssidList.empty());

    QSelvaneMenuItem* ssid = SettingsRow::addMenuRow(items, RowSsid, QSelvaneMenuItem::TextEdit,
                                                     tr("Name (SSID)"), toQString(wifi.ssid));
    ssid->setDisabled(networkLocked);
    QSelvaneMenuItem* security =
        SettingsRow::addMenuRow(items, RowSecurity, QSelvaneMenuItem::Choice, tr("Security"));
    for (const SecurityChoice& choice : kSecurityChoices)
        security->addChoice(choice.id,
                            choice.translated ? tr(choice.text) : QString::fromLatin1(choice.text));
    SettingsRow::showDeviceChoice(security, wifi.authentication,
                                  QString::number(wifi.authentication));
    security->setDisabled(networkLocked);
    // Shown as stars and typed in password echo.
    QSelvaneMenuItem* passphrase =
        SettingsRow::addMenuRow(items, RowPassphrase, QSelvaneMenuItem::PasswordEdit,
                                tr("Passphrase"), toQString(wifi.passphrase));
    passphrase->setDisabled(networkLocked);
    MobileArea::addJitterBufferRow(items, RowNetworkQuality, RowAjbPolicy, wifi.networkQuality,
                                   wifi.ajbProfile, closed);
    page.pushPage(items);
    return true;
}

void WifiArea::wifiNetworkChosen(QSelvaneMenuItem* row, int choice)
{
    QSelvaneMenuItems* items = row->page;
    const int found = row->setCurrentChoice(choice, false, true);
    if (found < 0)
        return;
    const QString name = row->choices().at(found).text;
    if (toStdString(name) == page.wifiController.ssid)
        return;
    // Another network: its security is for the device to find out, and the
    // old passphrase is not its.
    if (QSelvaneMenuItem* ssid = items->findItem(RowSsid))
        ssid->setValue(name);
    if (QSelvaneMenuItem* security = items->findItem(RowSecurity))
        security->setCurrentChoice(TComWifiController::WifiAuthAuto, true, false);
    if (QSelvaneMenuItem* passphrase = items->findItem(RowPassphrase))
        passphrase->setValue(QString());
}

SettingsBindings WifiArea::wifiBindings()
{
    using W = TComWifiController;
    using N = TComNetworkController;
    using B = SettingsBinding;
    W& wifi = page.wifiController;
    SettingsBindings bindings{
        B::flag(RowScan, W::keyScan, wifi, &W::scan, &W::setScan),
        B::flag(RowConnection, W::keyDataConnection, wifi, &W::dataConnection,
                &W::setDataConnection),
        B::text(RowSsid, W::keySsid, wifi, &W::ssid, &W::setSsid),
        B::number(RowSecurity, W::keyAuthentication, B::Value::Choice, B::Check::None, wifi,
                  &W::authentication, &W::setAuthentication),
        B::text(RowPassphrase, W::keyPassphrase, wifi, &W::passphrase, &W::setPassphrase),
        B::number(RowNetworkQuality, N::KeyNetworkQuality, B::Value::Choice, B::Check::None, wifi,
                  &W::networkQuality, &W::setNetworkQuality),
        B::number(RowAjbPolicy, N::KeyAjbProfile, B::Value::Choice, B::Check::None, wifi,
                  &W::ajbProfile, &W::setAjbProfile),
    };
    B& scan = bindings[0];
    B& connection = bindings[1];
    B& ssid = bindings[2];
    B& security = bindings[3];
    B& passphrase = bindings[4];

    // A locked switch still goes in as it was locked: the scan kept on
    // under a connection, the connection kept off without a scan.
    scan.lockedWritten = [](const QSelvaneMenuItem* row) { return SettingsRow::switchOn(row); };
    connection.lockedWritten = [](const QSelvaneMenuItem* row) {
        return !SettingsRow::switchOn(row);
    };

    // The name goes on the air as UTF-8.
    ssid.accepts = [](const QSelvaneMenuItem*, const QString& text) {
        const std::string bytes = toDeviceText(text);
        return !bytes.empty() && bytes.size() <= std::size_t(SsidMaximumBytes);
    };

    // "Auto" lets the device find the network's own security; any other
    // choice is the custom kind too.
    security.read = [&wifi] {
        return B::Held{false, wifi.authentication, {}, wifi.authenticationCustom};
    };
    security.write = [&wifi](const B::Held& held) {
        wifi.setAuthentication(held.number, false);
        if (held.number != W::WifiAuthAuto)
            wifi.setAuthenticationCustom(held.number, false);
    };
    security.putBack = [&wifi](const B::Held& held) {
        wifi.setAuthentication(held.number, false);
        wifi.setAuthenticationCustom(held.second, false);
    };
    security.keysOf = [](const B::Held& held) {
        std::vector<std::string> keys{W::keyAuthentication};
        if (held.number != W::WifiAuthAuto)
            keys.push_back(W::keyAuthenticationCustom);
        return keys;
    };

    // Checked whenever it or the security goes to the device, against the
    // security that goes with it.
    passphrase.alwaysChecked = true;
    passphrase.accepts = [&wifi](const QSelvaneMenuItem* row, const QString& text) {
        QSelvaneMenuItem* security = SettingsRow::editableRow(row->page, RowSecurity);
        const bool securityChanged = SettingsRow::choiceDiffers(security, wifi.authentication);
        if (!securityChanged && toStdString(text) == wifi.passphrase)
            return true;
        const int kind = security && security->currentChoice() >= 0
                             ? SettingsRow::choiceId(security)
                             : wifi.authentication;
        return passphraseFits(text, kind);
    };
    return bindings;
}

bool WifiArea::isWifiModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    QSelvaneMenuItem* scan = items->findItem(RowScan);
    QSelvaneMenuItem* connection = items->findItem(RowConnection);
    const bool scanOn = SettingsRow::switchOn(scan);
    const bool connectionOn = SettingsRow::switchOn(connection);
    // Scanning cannot stop while connected; connecting needs the scan.
    if (scan)
        scan->setDisabled(connection && scanOn && connectionOn);
    if (connection)
        connection->setDisabled(!scanOn);
    return SettingsRow::anyEdit(items, wifiBindings());
}

bool WifiArea::applyWifiSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    TComWifiController& wifi = page.wifiController;
    const bool wasConnected = wifi.dataConnection;
    if (!applyToController(items, wifiBindings(), [&wifi](const std::vector<std::string>& keys) {
            return wifi.writeParams(keys);
        }))
        return false;
    if (wasConnected != wifi.dataConnection) {
        // The network can change only while not connected.
        for (int id : {RowNetworkList, RowSsid, RowSecurity, RowPassphrase}) {
            QSelvaneMenuItem* row = items->findItem(id);
            if (!row)
                continue;
            const bool empty = id == RowNetworkList && row->choices().isEmpty();
            row->setDisabled(wifi.dataConnection || empty);
        }
    }
    return true;
}
