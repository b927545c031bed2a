// The menu areas of the settings page, one line each. Adding an area: its
// folder under src/ui/settings/ and one line here.
#include "SettingsAreaList.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsArea.h"
#include "aes67/Aes67Area.h"
#include "audio/AudioArea.h"
#include "book/BookArea.h"
#include "coding/CodingArea.h"
#include "isdn/IsdnArea.h"
#include "lan/LanArea.h"
#include "maintenance/MaintenanceArea.h"
#include "miscellaneous/MiscellaneousArea.h"
#include "mobile/MobileArea.h"
#include "network/NetworkArea.h"
#include "sip/SipArea.h"
#include "status/StatusArea.h"
#include "tools/ToolsArea.h"
#include "wifi/WifiArea.h"

// Each area keeps a reference to page, so the returned areas must not be used once the page is
// gone; the vector owns them.
std::vector<std::unique_ptr<SettingsArea>> makeSettingsAreas(QSelvaneSettingsPage& page)
{
    std::vector<std::unique_ptr<SettingsArea>> areas;
    // The push order is the registration order that makeSettingsAreas' callers follow, so moving a
    // line can change which record a menu ends up with.
    areas.push_back(std::make_unique<NetworkArea>(page));
    areas.push_back(std::make_unique<SipArea>(page));
    areas.push_back(std::make_unique<LanArea>(page));
    areas.push_back(std::make_unique<IsdnArea>(page));
    areas.push_back(std::make_unique<MobileArea>(page));
    areas.push_back(std::make_unique<WifiArea>(page));
    areas.push_back(std::make_unique<CodingArea>(page));
    areas.push_back(std::make_unique<AudioArea>(page));
    areas.push_back(std::make_unique<Aes67Area>(page));
    areas.push_back(std::make_unique<BookArea>(page));
    areas.push_back(std::make_unique<StatusArea>(page));
    areas.push_back(std::make_unique<ToolsArea>(page));
    areas.push_back(std::make_unique<MiscellaneousArea>(page));
    // MaintenanceArea is pushed last, so a record it registers for a menu that an earlier area
    // also registered replaces the earlier one.
    areas.push_back(std::make_unique<MaintenanceArea>(page));
    return areas;
}
