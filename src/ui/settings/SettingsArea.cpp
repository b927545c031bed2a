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

bool SettingsArea::applyToController(
    QSelvaneMenuItems* items, const SettingsBindings& bindings,
    const std::function<bool(const std::vector<std::string>&)>& write)
{
    return SettingsRow::applyBindings(
        items, bindings, [this](const QSelvaneMenuItem* row) { page.refuseTypedValue(row); },
        [this, &write](const std::vector<std::string>& keys, const std::function<void()>& restore) {
            page.showMessage(tr("Applying changes..."), MessageMs);
            if (write(keys))
                return true;
            restore();
            page.showMessage(tr("Failed to apply changes!"), 0);
            return false;
        });
}
