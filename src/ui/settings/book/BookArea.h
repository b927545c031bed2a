#pragma once

#include "SettingsArea.h"

#include <QList>
#include <QString>

#include <string>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Book menu (4), its lists (170..173: call profiles, presets, SIP
// profiles, snapshots), the item menus (175) and the call-profile editor
// (175 in context 170).
class BookArea : public SettingsArea
{
public:
    explicit BookArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

    enum BookId : int
    {
        MenuPresets = 171,
        MenuSipProfiles = 172,
        MenuSnapshots = 173,
        RowNewBookItem = 174,
        MenuBookItem = 175,
        RowBookItemName = 176,
        RowProfileNetwork = 177,
        RowProfileAlgorithm = 178,
        RowProfileChannelMode = 179,
        RowProfileSampleRate = 180,
        RowProfileBitRate = 181,
        RowProfileRemote = 182,
        RowProfileRemote2 = 183,
        RowBookItemLoad = 184,
        RowBookItemUpdate = 185,
        RowBookItemDelete = 186
    };
    // One item of a book list as the device lists it.
    struct BookItem
    {
        int deviceId;
        QString name;
    };
    // "AoIP", "ISDN", "Voice" for the families 0, 1, 2; "Unknown" otherwise.
    static QString networkKindText(int family);
    // The items of a device list reply ("id/name"), in name order. Items
    // whose id is not a plain non-negative decimal, or repeats one listed
    // before, are left out: no action may reach another item than the one
    // shown.
    static QList<BookItem> bookItemsOf(const std::vector<std::string>& texts);
    // The list menu's device type word ("remote_profile", ...); empty for
    // any other id.
    static std::string bookTypeWord(int listMenuId);
    // A remote address as the profile stores and the call page takes it: no
    // list separator, no control character, nothing beyond Latin-1.
    static bool isRemoteAddress(const QString& text);
    // A book name as the device takes it: device text, with characters
    // typed beyond Latin-1 sent as themselves rather than lost.
    static std::string bookNameText(const QString& name);

private:
    bool buildBookMenu();
    bool buildCallProfilesMenu();
    bool buildPresetsMenu();
    bool buildSipProfilesMenu();
    bool buildSnapshotsMenu();
    bool buildPresetMenu(int listRowId, const QString& name);
    bool buildSipProfileMenu(int listRowId, const QString& name);
    bool buildSnapshotMenu(int listRowId, const QString& name);
    bool buildCallProfileMenu(int listRowId, const QString& name);
    bool applyCallProfile(QSelvaneMenuItems* items);
    // Fills editedProfile for the list row (a new profile for a row id of
    // 298 or less) from the device; false when the device did not answer.
    bool readCallProfile(int rowId, const QString& name);
    // The editor's codec rows from editedProfile and the device's tables.
    void updateCallProfileChoices(QSelvaneMenuItems* items);
    // The editor's Load and Delete rows.
    void updateCallProfileActions(QSelvaneMenuItems* items);
    // Whether the call-profile editor holds a valid profile it has not stored.
    bool isCallProfileModified() const;
    // Book helpers (the Book sources).
    QList<BookItem> queryBookItems(int listMenuId);
    bool buildBookList(int listMenuId);
    bool buildBookItemList(int listMenuId);
    // The list page built anew in place of the shown one (after a create or
    // after the editor stored a profile).
    void replaceBookList(QSelvaneMenuItems* old);
    bool bookListActivated(QSelvaneMenuItem* row);
    void bookListConfirmed(QSelvaneMenuItem* row);
    void bookListChoiceMade(QSelvaneMenuItem* row, int choiceId);
    void bookListTextEntered(QSelvaneMenuItem* row, const QString& text);
    void createBookItem(int listMenuId, const QString& name, int account);
    bool buildBookItemMenu(int context, int listRowId, const QString& name);
    bool bookItemActivated(QSelvaneMenuItem* row);
    void bookItemConfirmed(QSelvaneMenuItem* row);
    void askForAccount(QSelvaneMenuItem* row, const QString& title);
    void loadPreset(int listRowId);
    void loadSnapshot(int listRowId);
    void loadSipProfile(int listRowId, int account);
    void updateBookItem(QSelvaneMenuItem* row);
    void deleteBookItem(int listMenuId, int listRowId);
    void startCallProfileLoad(QSelvaneMenuItem* row);
    void confirmCallProfileLoad(QSelvaneMenuItem* row);
    void loadCallProfile(QSelvaneMenuItem* row, int codec);
    bool callProfileActivated(QSelvaneMenuItem* row);
    void callProfileChanged(QSelvaneMenuItem* row);
    void callProfileRemoteTyped(QSelvaneMenuItem* row, QString& field);
    bool applyCallProfileMenu(QSelvaneMenuItems* items);
};
