#pragma once

// The one id space of the settings page that the page itself routes by, and
// its time limits: the top entries, the menus the dispatch names, the menus
// that a row of another source opens, and the rows whose locks follow the
// access level. Top entries are 0..6 and each top menu page carries its
// entry's id; a row that opens a sub-menu carries the id of that menu; rows
// built from device lists start at 299. The page and every area see these
// names unqualified.
struct SettingsIds
{
    // Top entry ids; each top menu page has its entry's id.
    enum TopEntry : int
    {
        EntryExit = 0,
        EntryNetwork = 1,
        EntryCoding = 2,
        EntryAudio = 3,
        EntryBook = 4,
        EntryTools = 5,
        EntryStatus = 6
    };

    // Menu ids that the page itself routes by, and those of menus that a row
    // built in another source opens: the row carries the menu's id, so both
    // sides take it from here.
    enum MenuId : int
    {
        MenuNetwork = 1,
        MenuCoding = 2,
        MenuAudio = 3,
        MenuBook = 4,
        MenuTools = 5,
        MenuStatus = 6,
        MenuSip = 10,
        MenuIsdn = 11,
        MenuLan0 = 12,
        MenuLan3 = 15,
        MenuMobile0 = 16,
        MenuMobile3 = 19,
        MenuWifi0 = 20,
        MenuWifi3 = 23,
        MenuSipAccount1 = 77,
        MenuSipAccount2 = 78,
        MenuCodec1 = 99,
        MenuCodec2 = 100,
        MenuAutoBitRate = 101,
        MenuAes67 = 119,
        MenuCallProfiles = 170,
        MenuFtp = 221,
        MenuRemoteAccess = 229,
        MenuAudioConnections = 243,
        MenuStatistics1 = 254,
        MenuStatistics2 = 255,
        // The first id of rows built from device lists.
        FirstListRowId = 299
    };

    // Rows of the Tools menu whose lock follows the access level.
    enum ToolsRow : int
    {
        RowSoftkeys = 192,
        RowMiscellaneous = 206,
        RowTroubleshooting = 225,
        RowPasswords = 236
    };

    // Rows of the Network menu.
    enum NetworkRow : int
    {
        RowOutgoingNetwork = 7,
        RowSecondaryNetwork = 8,
        RowCodecMode = 9
    };

    static constexpr int RequestTimeoutMs = 5000;
    static constexpr int MessageMs = 1000;
};
