#pragma once

// One menu area of the settings page (LAN, SIP, Book, ...): a class of its
// own, in its own folder, holding the area's rows, tables and edit state.
// The page routes the framework's operations through its menu table; an
// area fills that table with its SettingsMenuHandler records when the page
// asks it to, and reaches the page (messages, the page stack, the shared
// controllers and records) through `page`.

#include "SettingsIds.h"
#include "SettingsMenuHandler.h"

#include <QString>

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

    QSelvaneSettingsPage& page;
};
