#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItems;

// The ISDN interface menu (11), edited on the page's own copy of the
// interface and written when the operator presses the check button.
class IsdnArea : public SettingsArea
{
public:
    explicit IsdnArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildIsdnMenu();
    bool isIsdnModified(QSelvaneMenuItems* items);
    bool applyIsdnSettings(QSelvaneMenuItems* items);
};
