#pragma once

// What the tests of the interface menus (LAN, ISDN) share on top of the
// settings rig: device values given as "network/key=value", the menu opened
// from the Network menu as the operator opens it, its rows described as
// text (SettingsRig::rowTexts), and the header's check button. Writes are read with
// RequestText::writes.

#include "QSelvaneSwitch.h"
#include "RequestText.h"
#include "SettingsRig.h"

#include <QVBoxLayout>

namespace InterfaceMenus {

// "eth.0/mode=manual" sets a network value; "audio/5as=on" an audio value.
inline void setDeviceValues(FakeDevice& device, const QStringList& values)
{
    for (const QString& entry : values) {
        const int slash = entry.indexOf(QLatin1Char('/'));
        const int equals = entry.indexOf(QLatin1Char('='), slash);
        const std::string place = entry.left(slash).toStdString();
        const std::string key = entry.mid(slash + 1, equals - slash - 1).toStdString();
        const std::string value = entry.mid(equals + 1).toStdString();
        if (place == "audio")
            device.setParam("audio", "", key, value);
        else
            device.setParam("network", place, key, value);
    }
}

// Opens the menu through its link row of the Network menu; the requests of
// the way there are forgotten, those of the menu's own read kept.
inline bool openFromNetworkMenu(SettingsRig& rig, int menuId)
{
    if (!rig.page()->selectEntryById(QSelvaneSettingsPage::EntryNetwork, -1))
        return false;
    QSelvaneMenuItem* link = rig.row(menuId);
    if (!link)
        return false;
    rig.fake().clearRequests();
    rig.tapRow(link);
    return rig.shownMenu() == menuId;
}

// The header's check button, as the operator presses it; true when it was
// there to press.
inline bool pressCheckButton(SettingsRig& rig)
{
    QSelvaneMenuHeader* header = rig.page()->header;
    if (!header->applyButton->isVisibleTo(header))
        return false;
    SettingsRig::tap(header->applyButton);
    return true;
}

inline void toggleSwitch(QSelvaneMenuItem* row)
{
    QTest::mouseClick(row->switchButton, Qt::LeftButton);
}

} // namespace InterfaceMenus
