#pragma once

#include "CallProfileRecord.h"
#include "CodecDescriptor.h"
#include "QSelvaneMenuWidget.h"
#include "SettingsMenuHandler.h"
#include "TAudioSettings.h"
#include "TComAudioConnection.h"
#include "TComEthernetController.h"
#include "TComIsdnController.h"
#include "TComMobileController.h"
#include "TComRavennaController.h"
#include "TComRpcHelper.h"
#include "TComWifiController.h"

#include <QString>
#include <QTimer>

#include <array>
#include <deque>
#include <vector>
#include <memory>
#include <string>

class QShowEvent;
class RpcParams;
class TComController;
class SettingsArea;
class TimezoneList;

// The settings page of the device UI (page 16 of the device window): a menu
// screen whose seven top entries (Exit, Network, Coding, Audio, Book, Tools,
// Status) lead to menus built in code each time they open. The device window
// opens it at a menu with selectEntryById or openPath, routes the device's
// notifications and the model's call signals to its hooks, and, after a
// login, has it read the access-level passwords that the login page checks.
//
// One id space. Top entries are 0..6 and each top menu page carries its
// entry's id; a row that opens a sub-menu carries the id of that menu; other
// rows have ids of their own; rows built from device lists start at 299.
//
// How the page is organised. The class is one, its sources are many:
//   QSelvaneSettingsPage.cpp            construction, top menu, access locks,
//                                       the menu table
//   QSelvaneSettingsPage_Dispatch.cpp   the framework's thirteen operations,
//                                       routed through the menu table
//   QSelvaneSettingsPage_Hooks.cpp      the device window's hooks, notices,
//                                       the call statistics
//   QSelvaneSettingsPage_Checks.cpp     shared row helpers and typed-value checks
//   QSelvaneSettingsPage_Passwords.cpp  the access-level passwords
//   QSelvaneSettingsPage_Menus.cpp      the list of menu areas (registerMenus)
//   QSelvaneSettingsPage_<Area>.cpp     one per menu area (Network, Lan, ...)
//
// The page itself decides what is common to every menu: the order of the
// routing, the refusal "Cannot apply changes\n(a connection is established)"
// before an apply while a call uses what the menu configures (menus 10, 77,
// 78: an IP call; 11..23: a call on that interface; 99, 100: a call on that
// codec), the apply mark of deferred menus (always the menu's isModified
// after a change and after back), "Refreshing...", the refresh button on
// menus 6, 119 and 243 after back, the targets 21, 22 and 26..28 of
// openEntry, which notices reach which shown menu, and the statistics.
// Everything a menu does itself goes through its SettingsMenuHandler record.
//
// Adding a menu area (one developer, one area, no one else's file):
//   1. Create QSelvaneSettingsPage_<Area>.cpp. Define there the functions of
//      your block below (their declarations are ready; add the private
//      helpers and members your menus need to your own block only) and your
//      registration function, which fills one SettingsMenuHandler per menu (or run
//      of menus) and hands it to registerMenu:
//
//        void QSelvaneSettingsPage::registerLanMenus()
//        {
//            SettingsMenuHandler lan(MenuLan0, MenuLan3, SettingsMenuHandler::AnyContext);
//            lan.openedBy = {MenuLan0, MenuLan0 + 1, MenuLan0 + 2, MenuLan3};
//            lan.build = [this](QSelvaneMenuItem* row) { return buildEthernetMenu(row->id); };
//            lan.isModified = [this](QSelvaneMenuItems* page) { return isEthernetModified(page); };
//            lan.apply = [this](QSelvaneMenuItems* page) { return applyEthernetSettings(page); };
//            lan.notified = [this](QSelvaneMenuItems* page, SettingsMenuHandler::Notice,
//            TComAudioConnection*) {
//                updateEthernetMenu(page);
//            };
//            registerMenu(lan);
//        }
//
//      SettingsMenuHandler.h says when each function is called and with what.
//      Build rows with addMenuRow / addSpacerRow; show messages with
//      showMessage(text, 0) for failures; immediate rows that a call refuses
//      use refusalText(). Typed addresses, ports and DSCP values are checked
//      with isIpv4Address / isPortNumber / isDscpValue and refused with
//      refuseTypedValue before anything is sent; a device value that no
//      choice holds is shown with showDeviceChoice and compared with
//      choiceDiffers, so it never counts as an edit.
//   2. Make your registration function run: uncomment its one line in
//      QSelvaneSettingsPage_Menus.cpp (or add one line there, after a blank
//      line, for an area not listed).
//   3. Test it the way tests/ui/tst_settingsnetwork.cpp tests the Network
//      menu: a page against the fake device over loopback, the menu opened
//      with selectEntryById / openPath, rows changed through their popups
//      (PopupHelper), the requests read from the fake device's log. A test
//      may register a probe SettingsMenuHandler of its own: a later registration of
//      the same ids wins.
class QSelvaneSettingsPage : public QSelvaneMenuWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSettingsPage)

public:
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

    // Menu ids that the page itself routes by.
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
        MenuAes67 = 119,
        MenuCallProfiles = 170,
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

    explicit QSelvaneSettingsPage(QWidget* parent = nullptr);
    ~QSelvaneSettingsPage() override;

    // ---- The menu table ----
    // Adds a menu's record; a later record for the same ids and context
    // replaces the earlier one in every lookup.
    void registerMenu(const SettingsMenuHandler& menu);
    // The record of a page's menu: one registered for its exact context
    // before one for any context; null when none.
    const SettingsMenuHandler* menuOf(const QSelvaneMenuItems* page) const;
    const SettingsMenuHandler* findMenu(int menuId,
                                        int contextId = SettingsMenuHandler::AnyContext) const;
    // The record whose openedBy holds the row id; null when none.
    const SettingsMenuHandler* menuOpenedBy(int rowId) const;

    // ---- The framework's operations ----
    void back() override;
    void apply() override;
    void refresh() override;
    void openEntry(QSelvaneMenuEntry* entry) override;
    // Exit asks for returnPage; entries 1..6 build their menu and become
    // lastTopEntry.
    bool selectEntry(QSelvaneMenuEntry* entry) override;
    void itemActivated(QSelvaneMenuItem* row) override;
    void prepareKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) override;
    void prepareSelection(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) override;
    void itemChanged(QSelvaneMenuItem* row) override;
    void textEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) override;
    void choiceMade(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) override;
    // Both bring the top menu's locks in line with the current access level
    // first, so a level changed elsewhere (a login) holds at once.
    bool selectEntryById(int entryId, int target) override;
    bool openPath(QList<int> path) override;

    // After a change in a deferred menu (by the user, or by the device while
    // the menu is shown): the apply mark is the menu's modified check.
    void followModifiedCheck(QSelvaneMenuItems* page);

    // ---- Access-level locks ----
    // The Audio entry is locked at the Operator level.
    void updateTopMenuAccess();
    // Rows 192, 206 and 225 of the Tools page are locked at the Operator
    // level, row 236 below the Administrator level; then the top menu.
    void updateToolsMenuAccess(QSelvaneMenuItems* tools);
    // After the access level changed; nothing for a null page.
    void applyAccessLevel(QSelvaneMenuItems* tools);

    // ---- Access-level passwords (QSelvaneSettingsPage_Passwords.cpp) ----
    // Reads the three password records of the UI's store on the device into
    // the cache; false, with the cache as it was, when the read fails.
    bool readPasswords();
    // The cached password of level 2 (administrator), 1 (expert) or any other
    // value (operator); empty when the level needs none.
    const QString& password(int level) const;
    // True from a successful read until the connection state next changes:
    // only then does the cache say what the connected device keeps.
    bool passwordsKnown() const { return m_passwordsKnown; }
    // Change one level's password; with write the device's record is written
    // first and the cache changes only when the device took it. An unchanged
    // value sends nothing.
    bool setAdministratorPassword(const QString& password, bool write);
    bool setExpertPassword(const QString& password, bool write);
    bool setOperatorPassword(const QString& password, bool write);

    // ---- Hooks the device window calls (QSelvaneSettingsPage_Hooks.cpp) ----
    void processInfoMessage(const RpcParams& info);
    void processEventMessage(const RpcParams& event);
    void audioCallStatusChanged(TComAudioConnection* connection);
    // Keeps the connection's quality reports (codec 1 and 2 only), then
    // refreshes the shown connection or statistics menu.
    void audioCallStatisticChanged(TComAudioConnection* connection);
    // The device's own activities; nothing to do here.
    void activityStarted();
    void activityEnded();
    void audioConnectionStateChanged(TComAudioConnection* connection);

    // ---- Shared helpers for the menus (QSelvaneSettingsPage_Checks.cpp) ----
    // The refusal of a typed value, naming the row (no time limit).
    void refuseTypedValue(const QSelvaneMenuItem* row);
    // Whether an audio call of codec 1, codec 2 or the voice line runs on the
    // network, on an IP network, or on the codec.
    static bool callOnNetwork(const std::string& network);
    static bool callOnIpNetwork();
    static bool callOnCodec(int codec);
    // The network an interface menu edits: "isdn.0" for 11, "eth.N" for
    // 12..15, "mobile.N" for 16..19, "wifi.N" for 20..23; empty otherwise.
    static std::string interfaceNetworkOfMenu(int menuId);
    static QString refusalText();

    // ---- Members ----
    // The top entry (1..6) last opened; -1 before any.
    int lastTopEntry = -1;
    bool screenSaverPending = true;
    CodecDescriptor editedCodec;
    CodecDescriptor openedCodec;
    bool relayTransmission = false;
    // Set by the call-profile editor's apply, consumed by back.
    bool callProfilesChanged = false;
    QTimer screenSaverTimer{this};
    TComRpcHelper rpcHelper;
    // The page's own copies of the interface controllers: menus edit these,
    // never the model's, so unapplied edits reach no other page.
    TComEthernetController ethernetController;
    TComMobileController mobileController;
    TComWifiController wifiController;
    TComIsdnController isdnController;
    int intercomOptions = 0;
    TComRavennaController::StreamIn editedStreamIn;
    // The last quality reports of codec 1 and 2, by record index
    // stream * 2 + (codec - 1); slot 0 is -1 until a report came.
    std::array<TComAudioConnection::RxReport, 4> rxStatistics;
    std::array<TComAudioConnection::TxReport, 4> txStatistics;
    // The time-zone model of the Miscellaneous menu; made by that area's
    // registration as a child of the page.
    TimezoneList* timezoneList = nullptr;

    // ==== The menu areas ====
    // One block per area; an area's developer edits only their block.

    // -- Network menu 1 (QSelvaneSettingsPage_Network.cpp) --
    bool buildNetworkMenu();
    // Rows 7, 8 and 9 from TComDevice; nothing for another row or menu.
    void updateNetworkEntry(QSelvaneMenuItem* row);
    // The mobile link rows 16..19: the SIM state of each interface.
    void updateMobileEntries(QSelvaneMenuItems* items);

    // -- AoIP/SIP settings 10, SIP accounts 77 and 78 (QSelvaneSettingsPage_Sip.cpp) --
    // These menus edit the device model's own AoIP controller, not a copy:
    // an apply that fails puts it back to what the device holds.
    bool buildSipMenu();
    bool isSipModified(QSelvaneMenuItems* items);
    bool applySipSettings(QSelvaneMenuItems* items);
    void updateDefaultSipAccountEntry(QSelvaneMenuItems* items);
    // After row 67 changed: rows 68 and 69 follow the protocol chosen.
    void updateDoubleStreamingEntries(QSelvaneMenuItem* row);
    bool buildSipAccountMenu(int menuId);
    bool isSipAccountModified(QSelvaneMenuItems* items);
    bool applySipAccountSettings(QSelvaneMenuItems* items);
    // The keys written, then the reinit of "aoip", under "Applying
    // changes..."; on failure the controller gets the device's values back
    // (restore, then read again) and the failure is shown.
    bool writeAoIPKeys(const std::vector<std::string>& keys, const std::function<void()>& restore);

    // -- ISDN 11 (QSelvaneSettingsPage_Isdn.cpp) --
    bool buildIsdnMenu();
    bool isIsdnModified(QSelvaneMenuItems* items);
    bool applyIsdnSettings(QSelvaneMenuItems* items);

    // -- Mobile 16..19 (QSelvaneSettingsPage_Mobile.cpp) --
    bool buildMobileMenu(int menuId);
    bool isMobileModified(QSelvaneMenuItems* items);
    // The PIN first (a refused PIN stops everything), then one write of the
    // changed keys; a refused write puts the copy back as it was.
    bool applyMobileSettings(QSelvaneMenuItems* items);
    void addMobileJitterRow(QSelvaneMenuItems* items);
    void fillMobileRow(QSelvaneMenuItem* row);
    void fillMobileInformationRow(QSelvaneMenuItem* row);
    // Row 44: the refusal while the interface is in use, else the question;
    // once confirmed, the scan and the choice of operators.
    void askMobileOperatorScan(QSelvaneMenuItem* row);
    void scanMobileOperators(QSelvaneMenuItem* row);
    bool applyMobilePin(QSelvaneMenuItems* items);
    // Sets the copy from the changed rows; the keys to write, in order.
    std::vector<std::string> collectMobileChanges(QSelvaneMenuItems* items);
    // After the PIN form applied: its Network menu link, then back.
    void leaveMobilePinForm(QSelvaneMenuItems* items);
    // Shared with the Wi-Fi menus: the row if the page has it unlocked; the
    // jitter-buffer row ("AJB Policy" while the AoIP controller's adaptive
    // buffer is on, else "Network Quality"), locked as asked or unknown.
    static QSelvaneMenuItem* enabledRow(QSelvaneMenuItems* items, int id);
    static QSelvaneMenuItem* addJitterBufferRow(QSelvaneMenuItems* items, int qualityRowId,
                                                int ajbRowId, int quality, int ajbProfile,
                                                bool locked);

    // -- Wi-Fi 20..23 (QSelvaneSettingsPage_Wifi.cpp) --
    bool buildWifiMenu(int menuId);
    // Also re-locks the two switches as they stand.
    bool isWifiModified(QSelvaneMenuItems* items);
    // One write of the changed keys; a refused write puts the copy back.
    bool applyWifiSettings(QSelvaneMenuItems* items);
    // Row 61's choice: another network fills rows 62..64.
    void wifiNetworkChosen(QSelvaneMenuItem* row, int choice);
    // The typed SSID and passphrase, refused with the row's name.
    bool checkWifiTypedValues(QSelvaneMenuItems* items);
    std::vector<std::string> collectWifiChanges(QSelvaneMenuItems* items);

    // -- Coding 2, codecs 99 and 100 (QSelvaneSettingsPage_Codec.cpp), auto bit
    //    rate 101 (QSelvaneSettingsPage_AutoBitRate.cpp) --
    bool buildCodingMenu();
    void updateCodingMenu(QSelvaneMenuItems* items);
    bool buildCodecMenu(int menuId);
    // Refills rows 102..106 from the device's lists, each narrowed by the
    // choices above it, and fits editedCodec to what is offered.
    void updateCodecChoices(QSelvaneMenuItems* items);
    bool isCodecModified(QSelvaneMenuItems* items);
    bool applyCodecSettings(QSelvaneMenuItems* items);
    bool buildAutoBitRateMenu();
    // Sends the changed row of menu 101 at once; a refusal puts it back.
    void autoBitRateChanged(QSelvaneMenuItem* row);

    // -- Audio 3, intercom 111 (QSelvaneSettingsPage_Audio.cpp) --
    bool buildAudioMenu();
    void updateAudioMenu(QSelvaneMenuItems* items);
    // The immediate rows 113..118: each change goes to the device at once; a
    // refusal puts the row back to the model and says so.
    void audioRowChanged(QSelvaneMenuItem* row);
    // Menu 111 holds the intercom option of the routing matrix; no row of
    // any menu leads to it.
    bool buildIntercomMenu();
    void updateIntercomMenu(QSelvaneMenuItems* items);
    bool isIntercomModified(QSelvaneMenuItems* items);
    bool applyIntercomSettings(QSelvaneMenuItems* items);

    // -- AES67 119, 125, 126, 133, 134..141, 146 (QSelvaneSettingsPage_Aes67*.cpp) --
    bool buildAes67Menu();
    void updateAes67Menu(QSelvaneMenuItems* items);
    bool buildAes67InterfaceMenu(int menuId);
    void updateAes67InterfaceMenu(QSelvaneMenuItems* items);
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
    static QString aes67StreamStateText(int value);
    static QString ptpStateText(int value);
    static QString lockStateText(int value);
    // The immediate rows 120..124 of menu 119.
    void aes67RowChanged(QSelvaneMenuItem* row);
    // Typed addresses of the interface menus: a refused one goes back to
    // the module's value and is named.
    void aes67InterfaceRowChanged(QSelvaneMenuItem* row);
    void aes67InputStreamRowChanged(QSelvaneMenuItem* row);
    // Row 145 (the receiver delay), sent at once.
    void aes67ReceiverDelayChanged(QSelvaneMenuItem* row);
    void aes67OutputStreamRowChanged(QSelvaneMenuItem* row);

    // -- Book 4, lists 170..173, items and the call-profile editor 175
    //    (QSelvaneSettingsPage_Book.cpp: the book, its lists, the items of 171..173;
    //    _CallProfiles.cpp: list 170, reading and loading a call profile;
    //    _CallProfileEditor.cpp: the editor) --
    //    The lists 170..173 (call profiles, presets, SIP profiles,
    //    snapshots) are also the context of the item menus 175 that they
    //    open; context 170 is the call-profile editor.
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
    // "AoIP", "ISDN", "Voice" for the families 0, 1, 2; "Unknown" otherwise.
    static QString networkKindText(int family);
    // Fills editedProfile for the list row (a new profile for a row id of
    // 298 or less) from the device; false when the device did not answer.
    bool readCallProfile(int rowId, const QString& name);
    // The editor's codec rows from editedProfile and the device's tables.
    void updateCallProfileChoices(QSelvaneMenuItems* items);
    // The editor's Load and Delete rows.
    void updateCallProfileActions(QSelvaneMenuItems* items);

    // The items of a device list reply ("id/name"), in name order. Items
    // whose id is not a plain non-negative decimal, or repeats one listed
    // before, are left out: no action may reach another item than the one
    // shown.
    static QList<BookItem> bookItemsOf(const std::vector<std::string>& texts);
    // The list menu's device type word ("remote_profile", ...); empty for
    // any other id.
    static std::string bookTypeWord(int listMenuId);
    // Whether the call-profile editor holds a valid profile it has not stored.
    bool isCallProfileModified() const;
    // A remote address as the profile stores and the call page takes it: no
    // list separator, no control character, nothing beyond Latin-1.
    static bool isRemoteAddress(const QString& text);
    // A book name as the device takes it: device text, with characters
    // typed beyond Latin-1 sent as themselves rather than lost.
    static std::string bookNameText(const QString& name);

    // The profile the editor shows, and the state last read or stored.
    CallProfileRecord editedProfile;
    CallProfileRecord savedProfile;
    // The remote addresses of the call profile last loaded for a call page,
    // set before menuItemChanges tells the device window.
    QString profileAddress;
    QString profileAddress2;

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

    // -- Status 6, 243, 254, 255, 263, 273..276, 286 (QSelvaneSettingsPage_Status.cpp:
    //    the Status menu and the battery; _StatusCalls.cpp: audio connections and
    //    statistics; _StatusInterfaces.cpp: interface lines, AoIP and mobile
    //    status, the texts of interface values) --
    // Rows of the status menus.
    // Named apart from the row ids that other areas keep in their own sources:
    // inside the page's members a class-scope name would hide a file's own.
    enum StatusRow : int
    {
        RowStatusMode = 240,
        RowStatusCodec1 = 241,
        RowStatusCodec2 = 242,
        RowAudioConnections = 243,
        RowCallState = 246,
        RowCallNetwork = 247,
        RowCallRemote = 248,
        RowCallQuality = 249,
        RowCallTransmission = 250,
        RowCallReception = 251,
        RowCallStatistics = 252,
        RowLatestStatistics = 253,
        RowTxDuration = 256,
        RowTxPackets = 257,
        RowTxJitter = 258,
        RowRxDuration = 259,
        RowRxPackets = 260,
        RowRxJitter = 261,
        RowRxBuffer = 262,
        RowAoIPStatus = 263,
        RowDefaultProtocol = 264,
        RowSipUser1 = 265,
        RowSipUser2 = 266,
        RowPublicAddress = 267,
        RowNatType = 268,
        RowLanStatus0 = 269,
        RowMobileStatus0 = 273,
        RowStatusOperator = 277,
        RowRadioTechnology = 278,
        RowSignalStrength = 279,
        RowStatusDataService = 280,
        RowWifiStatus0 = 281,
        RowRemoteAccessStatus = 285,
        RowBattery = 286,
        RowSerialNumber = 295,
        RowStatusFirmwareVersion = 296,
        RowAoIPVersion = 297,
        RowSoftwareBuild = 298
    };
    // The group index (second key) of connection 1's and 2's rows in menu 243.
    static constexpr int Connection1Group = 244;
    static constexpr int Connection2Group = 245;
    static constexpr int MenuAoIPStatus = 263;
    static constexpr int MenuMobileStatus0 = 273;
    static constexpr int MenuMobileStatus3 = 276;
    static constexpr int MenuBattery = 286;

    bool buildStatusMenu();
    void updateStatusMenu(QSelvaneMenuItems* items);
    void updateLanStatusEntry(QSelvaneMenuItems* items, int rowId);
    void updateWifiStatusEntry(QSelvaneMenuItems* items, int rowId);
    bool buildAudioConnectionsMenu();
    void updateAudioConnectionEntries(QSelvaneMenuItems* items, int codec);
    void updateAudioConnectionStatus(QSelvaneMenuItems* items, TComAudioConnection* connection);
    bool buildStatisticsMenu(int menuId);
    void updateStatisticsMenu(QSelvaneMenuItems* items);
    bool buildAoIPStatusMenu();
    void updateAoIPStatusMenu(QSelvaneMenuItems* items);
    bool buildMobileStatusMenu(int menuId);
    void updateMobileStatusEntries(QSelvaneMenuItems* items, int id);
    bool buildBatteryMenu();
    // Display texts of interface values; "Unknown" (or the listed default)
    // for a value of no known meaning.
    static QString lanModeText(int mode);
    static QString linkModeText(int linkMode);
    static QString aoipProtocolText(int audioMode);
    static QString natTypeText(int natType);
    static QString radioTechnologyText(int technology);
    static QString mobileConnectionStateText(int state);
    static QString wifiConnectionStateText(int state);

    // -- Tools 5, soft keys 192..202 (QSelvaneSettingsPage_Tools.cpp) --
    bool buildToolsMenu();
    bool buildSoftkeysMenu();
    void updateSoftkeysMenu(QSelvaneMenuItems* items);
    bool buildSoftkeyMenu(int menuId);
    // Rows 203..205 of a key menu from the key of the page's menu id.
    void updateSoftkeyMenu(QSelvaneMenuItems* items);
    // Row 188 confirmed: true when the device answered "OK", or when the
    // call ended by time-out or cancellation after the request went out (the
    // device went down); false when it was not sent or the device refused.
    bool rebootDevice();
    // Row 191: the level chosen, the password keyboard, the password typed.
    void accessLevelChanged(QSelvaneMenuItem* row);
    void prepareAccessLevelKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    void accessLevelEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    // Rows 203..205: the key's category, function or mode.
    void softkeyChanged(QSelvaneMenuItem* row);

    // -- Miscellaneous 206 (QSelvaneSettingsPage_Miscellaneous.cpp) --
    bool buildMiscellaneousMenu();
    // The GPIO values: an input event or relay state id (the choice id), the
    // device's value and the text shown. Unknown values give id 0, unknown
    // ids the "none" value and "Disabled".
    static std::string inputEventKey(int event);
    static int inputEventFromKey(const std::string& value);
    static QString inputEventText(int event);
    static std::string relayStateKey(int state);
    static int relayStateFromKey(const std::string& value);
    static QString relayStateText(int state);
    // Rows 208..219 changed by the operator.
    void miscellaneousItemChanged(QSelvaneMenuItem* row);
    // Row 218: the region's cities in row 219; the device's zone stays.
    void timezoneRegionChosen(QSelvaneMenuItems* items, const QString& region);
    // Row 219: the device's zone, then the UI's record; a zone the device
    // refuses is neither kept nor shown.
    void timezoneCityChosen(QSelvaneMenuItems* items, const QString& zone);

    // -- Troubleshooting 225, FTP 221, passwords 236 (QSelvaneSettingsPage_Maintenance.cpp),
    //    remote access 229 (QSelvaneSettingsPage_RemoteAccess.cpp) --
    bool buildTroubleshootingMenu();
    // Rows 226 and 227 from the device; a value it does not give locks its row.
    void updateTroubleshootingMenu(QSelvaneMenuItems* items);
    bool buildFtpMenu();
    bool buildRemoteAccessMenu();
    // Compares the rows with what the device holds now (one read).
    bool isRemoteAccessModified(QSelvaneMenuItems* items);
    bool applyRemoteAccessSettings(QSelvaneMenuItems* items);
    // Reads the passwords first; a read that fails opens nothing: the rows
    // would show passwords that may not be the device's.
    bool buildPasswordsMenu();
    // Rows 226, 227 (written at once) and 228 (the reset the operator
    // confirmed).
    void troubleshootingItemChanged(QSelvaneMenuItem* row);
    // A reset category chosen in row 228's popup: asks before anything goes.
    void resetCategoryChosen(QSelvaneMenuItem* row, int category);
    void runReset(QSelvaneMenuItems* items, int category);
    void ftpItemChanged(QSelvaneMenuItem* row);
    void passwordItemChanged(QSelvaneMenuItem* row);
    void remoteAccessItemChanged(QSelvaneMenuItem* row);
    void registerRemoteAccessMenu();

public:
    // -- Registration of the areas not yet in their own class --
    void registerNetworkMenu();
    void registerSipMenus();
    void registerIsdnMenu();
    void registerMobileMenus();
    void registerWifiMenus();
    void registerCodingMenus();
    void registerAudioMenu();
    void registerAes67Menus();
    void registerBookMenus();
    void registerStatusMenus();
    void registerToolsMenus();
    void registerMiscellaneousMenu();
    void registerMaintenanceMenus();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void screenSaverEvent();
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void ethernetParamChanged(TComController* sender, int parameter);

private:
    void buildTopMenu();
    // The list of menu areas (QSelvaneSettingsPage_Menus.cpp).
    void registerMenus();

    // Dispatch (QSelvaneSettingsPage_Dispatch.cpp).
    // Whether a call forbids applying the menu shown.
    bool applyRefused(const QSelvaneMenuItems* page) const;
    bool routeActivation(QSelvaneMenuItem* row);

    // Hooks (QSelvaneSettingsPage_Hooks.cpp).
    // Tells the shown menu, when the notice concerns it.
    void notifyShownMenu(SettingsMenuHandler::Notice notice, TComAudioConnection* connection);
    void takeConfigInfo(const RpcParams& event);

    // Passwords (QSelvaneSettingsPage_Passwords.cpp).
    bool setPassword(QString& cached, const std::string& key, const QString& password, bool write);
    // A connection state change: the cache may describe another device.
    void forgetPasswords();

    // -- Network menu 1 --
    void networkMenuNotified(QSelvaneMenuItems* page, SettingsMenuHandler::Notice notice);
    void outgoingNetworkChanged(QSelvaneMenuItem* row);
    void secondaryNetworkChanged(QSelvaneMenuItem* row);
    void codecModeChanged(QSelvaneMenuItem* row);


    // The menu areas; they live as long as the page.
    std::vector<std::unique_ptr<SettingsArea>> m_areas;
    // A deque: records stay where they are while others are added.
    std::deque<SettingsMenuHandler> m_menus;
    QString m_administratorPassword;
    QString m_expertPassword;
    QString m_operatorPassword;
    bool m_passwordsKnown = false;
};
