#pragma once

#include <memory>
#include <vector>

class QSelvaneSettingsPage;
class SettingsArea;

// Every menu area of the settings page, in the order they register: a later
// record for the same menu wins, so the order is part of the page.
std::vector<std::unique_ptr<SettingsArea>> makeSettingsAreas(QSelvaneSettingsPage& page);
