#pragma once

// One menu area of the settings page (LAN, SIP, Book, ...): a class of its
// own, in its own folder, holding the area's rows, tables and edit state.
// The page routes the framework's operations through its menu table; an
// area fills that table with its SettingsMenuHandler records when the page
// asks it to, and reaches the page (messages, the page stack, the shared
// controllers and records) through `page`.

#include "SettingsBinding.h"
#include "SettingsIds.h"
#include "SettingsMenuHandler.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QSelvaneMenuItems;
class QSelvaneSettingsPage;

class SettingsArea : public SettingsIds
{
public:
    explicit SettingsArea(QSelvaneSettingsPage& page) : page(page) {}
    virtual ~SettingsArea() = default;
    SettingsArea(const SettingsArea&) = delete;
    SettingsArea& operator=(const SettingsArea&) = delete;

    // Hands the area's records to the page's menu table.
    virtual void registerMenus() = 0;

    // The page's texts: one translation context for every area.
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);

protected:
    void registerMenu(const SettingsMenuHandler& menu);

    // The apply of rows bound to one controller's values, written in one
    // request under "Applying changes...": a typed value the device would
    // refuse is named before anything changes; a failed write puts the
    // controller back, so the rows still count as edits, then rereads the
    // keys where the controller is shared with other pages (reread), and
    // says so. A write taken shows doneText, when given.
    bool applyToController(QSelvaneMenuItems* items, const SettingsBindings& bindings,
                           const std::function<bool(const std::vector<std::string>&)>& write,
                           const std::function<void(const std::vector<std::string>&)>& reread = {},
                           const QString& doneText = QString());

    QSelvaneSettingsPage& page;
};
