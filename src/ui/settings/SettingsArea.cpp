/*
 * Gives every area the page's translation context and menu table, and turns a menu's apply into
 * one write of a controller's keys: SettingsRow::applyBindings checks typed values and stores the
 * edits, then the lambda here shows progress, runs write, and on failure restores, rereads and
 * reports.
 */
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
    const std::function<bool(const std::vector<std::string>&)>& write,
    const std::function<void(const std::vector<std::string>&)>& reread, const QString& doneText)
{
    return SettingsRow::applyBindings(
        items, bindings, [this](const QSelvaneMenuItem* row) { page.refuseTypedValue(row); },
        [&](const std::vector<std::string>& keys, const std::function<void()>& restore) {
            page.showMessage(tr("Applying changes..."), MessageMs);
            if (write(keys)) {
                if (!doneText.isEmpty())
                    page.showMessage(doneText, 0);
                return true;
            }
            // Restoring comes before reread, so a shared controller first gets back its old values
            // and only then is refreshed for the failed keys.
            restore();
            if (reread)
                reread(keys);
            page.showMessage(tr("Failed to apply changes!"), 0);
            return false;
        });
}
