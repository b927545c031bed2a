// What every menu area asks of the settings page before it changes anything:
// the refusal of a typed value, whether a call uses a network or a codec (and
// so forbids the change), and the network an interface menu edits.
#include "QSelvaneSettingsPage.h"

#include "Conversions.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "SettingsRows.h"
#include "TComDevice.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringList>

void QSelvaneSettingsPage::refuseTypedValue(const QSelvaneMenuItem* row)
{
    const QString title = row ? row->titleLabel->text() : QString();
    showMessage(tr("Invalid value\n(%1)").arg(title), 0);
}

QString QSelvaneSettingsPage::refusalText()
{
    return tr("Cannot apply changes\n(a connection is established)");
}

bool QSelvaneSettingsPage::callOnNetwork(const std::string& network)
{
    return !network.empty() &&
           TComDevice::instance()->findAudioConnectionByNetwork(network) != nullptr;
}

bool QSelvaneSettingsPage::callOnIpNetwork()
{
    return TComDevice::instance()->findAudioConnectionByFamily(TComDevice::IpFamily) != nullptr;
}

bool QSelvaneSettingsPage::callOnCodec(int codec)
{
    return TComDevice::instance()->audioConnectionForCodec(codec) != nullptr;
}

std::string QSelvaneSettingsPage::interfaceNetworkOfMenu(int menuId)
{
    if (menuId == MenuIsdn)
        return "isdn.0";
    if (menuId >= MenuLan0 && menuId <= MenuLan3)
        return "eth." + toString(menuId - MenuLan0);
    if (menuId >= MenuMobile0 && menuId <= MenuMobile3)
        return "mobile." + toString(menuId - MenuMobile0);
    if (menuId >= MenuWifi0 && menuId <= MenuWifi3)
        return "wifi." + toString(menuId - MenuWifi0);
    return std::string();
}
