#pragma once

#include "SettingsArea.h"
#include "SettingsBinding.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The AES67 module menu (119), its network interfaces (125, 126), its input
// streams (133, 134..141) and its output stream (146).
class Aes67Area : public SettingsArea
{
public:
    explicit Aes67Area(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

    static QString aes67StreamStateText(int value);
    static QString ptpStateText(int value);
    static QString lockStateText(int value);

private:
    bool buildAes67Menu();
    void updateAes67Menu(QSelvaneMenuItems* items);
    // The rows of menu 119 sent as soon as they change (120..124).
    SettingsBindings moduleBindings();
    bool buildAes67InterfaceMenu(int menuId);
    void updateAes67InterfaceMenu(QSelvaneMenuItems* items);
    // The rows an interface menu's apply writes: the DHCP switch, and the
    // address rows while it is off.
    SettingsBindings interfaceBindings(QSelvaneMenuItems* items);
    bool isAes67InterfaceModified(QSelvaneMenuItems* items);
    bool applyAes67InterfaceSettings(QSelvaneMenuItems* items);
    bool buildAes67InputStreamsMenu();
    void updateAes67InputStreamsMenu(QSelvaneMenuItems* items);
    bool buildAes67InputStreamMenu(int menuId);
    void updateAes67InputStreamMenu(QSelvaneMenuItems* items);
    bool isAes67InputStreamModified(QSelvaneMenuItems* items);
    bool applyAes67InputStreamSettings(QSelvaneMenuItems* items);
    bool buildAes67OutputStreamMenu();
    void updateAes67OutputStreamMenu(QSelvaneMenuItems* items);
    bool isAes67OutputStreamModified(QSelvaneMenuItems* items);
    bool applyAes67OutputStreamSettings(QSelvaneMenuItems* items);
    // The immediate rows 120..124 of menu 119.
    void aes67RowChanged(QSelvaneMenuItem* row);
    // Typed addresses of the interface menus: a refused one goes back to
    // the module's value and is named.
    void aes67InterfaceRowChanged(QSelvaneMenuItem* row);
    void aes67InputStreamRowChanged(QSelvaneMenuItem* row);
    // Row 145 (the receiver delay), sent at once.
    void aes67ReceiverDelayChanged(QSelvaneMenuItem* row);
    void aes67OutputStreamRowChanged(QSelvaneMenuItem* row);
};
