// The menu areas of the settings page, one line each. Adding an area: its
// folder under src/ui/settings/ and one line here.
#include "SettingsAreaList.h"

#include "QSelvaneSettingsPage.h"
#include "SettingsArea.h"
#include "lan/LanArea.h"

namespace {

// An area whose menus the page still registers itself.
class PageArea : public SettingsArea
{
public:
    PageArea(QSelvaneSettingsPage& page, void (QSelvaneSettingsPage::*registration)())
        : SettingsArea(page), m_registration(registration)
    {
    }
    void registerMenus() override { (page.*m_registration)(); }

private:
    void (QSelvaneSettingsPage::*m_registration)();
};

} // namespace

std::vector<std::unique_ptr<SettingsArea>> makeSettingsAreas(QSelvaneSettingsPage& page)
{
    using Page = QSelvaneSettingsPage;
    std::vector<std::unique_ptr<SettingsArea>> areas;
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerNetworkMenu));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerSipMenus));
    areas.push_back(std::make_unique<LanArea>(page));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerIsdnMenu));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerMobileMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerWifiMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerCodingMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerAudioMenu));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerAes67Menus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerBookMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerStatusMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerToolsMenus));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerMiscellaneousMenu));
    areas.push_back(std::make_unique<PageArea>(page, &Page::registerMaintenanceMenus));
    return areas;
}
