#pragma once

#include "SettingsArea.h"

#include <QString>

#include <string>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Miscellaneous menu (206): GPIO events and relays, date, time and
// time zone, each change sent at once.
class MiscellaneousArea : public SettingsArea
{
public:
    explicit MiscellaneousArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

    // The GPIO values: an input event or relay state id (the choice id), the
    // device's value and the text shown. Unknown values give id 0, unknown
    // ids the "none" value and "Disabled".
    static std::string inputEventKey(int event);
    static int inputEventFromKey(const std::string& value);
    static QString inputEventText(int event);
    static std::string relayStateKey(int state);
    static int relayStateFromKey(const std::string& value);
    static QString relayStateText(int state);

private:
    bool buildMiscellaneousMenu();
    // Rows 208..219 changed by the operator.
    void miscellaneousItemChanged(QSelvaneMenuItem* row);
    // Row 218: the region's cities in row 219; the device's zone stays.
    void timezoneRegionChosen(QSelvaneMenuItems* items, const QString& region);
    // Row 219: the device's zone, then the UI's record; a zone the device
    // refuses is neither kept nor shown.
    void timezoneCityChosen(QSelvaneMenuItems* items, const QString& zone);
};
