#include "SettingsArea.h"

#include "QSelvaneSettingsPage.h"

QString SettingsArea::tr(const char* text, const char* disambiguation, int n)
{
    return QSelvaneSettingsPage::tr(text, disambiguation, n);
}

void SettingsArea::registerMenu(const SettingsMenuHandler& menu)
{
    page.registerMenu(menu);
}
