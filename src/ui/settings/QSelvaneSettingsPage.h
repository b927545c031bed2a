#pragma once

#include "CallProfileRecord.h"
#include "CodecDescriptor.h"
#include "QSelvaneMenuWidget.h"
#include "SettingsIds.h"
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
#include <memory>
#include <string>
#include <vector>

class QShowEvent;
class RpcParams;
class SettingsArea;
class TComController;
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
// How the page is organised. The page holds what every menu shares and the
// routing; each menu area is a class of its own in a folder of its own:
//   QSelvaneSettingsPage.cpp            construction, top menu, access locks,
//                                       the menu table
//   QSelvaneSettingsPage_Dispatch.cpp   the framework's thirteen operations,
//                                       routed through the menu table
//   QSelvaneSettingsPage_Hooks.cpp      the device window's hooks, notices,
//                                       the call statistics
//   QSelvaneSettingsPage_Checks.cpp     what a call forbids, typed-value refusal
//   QSelvaneSettingsPage_Passwords.cpp  the access-level passwords
//   SettingsAreaList.cpp                the list of menu areas, one line each
//   <area>/<Area>Area.{h,cpp}           one folder per menu area (lan/, sip/, ...)
//   SettingsRows.h, SettingsBinding.h   row helpers and the row-to-value binding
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
// Adding a menu area (one developer, one folder, one line elsewhere):
//   1. Create src/ui/settings/<area>/ with a SettingsArea subclass. Its
//      registerMenus fills one SettingsMenuHandler per menu (or run of menus)
//      and hands it to registerMenu; SettingsMenuHandler.h says when each
//      function is called and with what. The area reaches the page (messages,
//      the page stack, the shared controllers and records) through `page`.
//   2. Build rows with SettingsRow::addMenuRow / addSpacer. Rows written in
//      one apply are tied to their values with SettingsBinding, whose
//      functions give the modified check, the checked apply with its
//      restore on failure, and the device's value shown again.
//   3. Add its one line to SettingsAreaList.cpp.
//   4. Test it the way tests/ui/tst_settingsnetwork.cpp tests the Network
//      menu: a page against the fake device over loopback, the menu opened
//      with selectEntryById / openPath, rows changed through their popups
//      (PopupHelper), the requests read from the fake device's log. A test
//      may register a probe SettingsMenuHandler of its own: a later
//      registration of the same ids wins.
class QSelvaneSettingsPage : public QSelvaneMenuWidget, public SettingsIds
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneSettingsPage)

public:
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
    // Every record, in the order registered.
    const std::deque<SettingsMenuHandler>& menuRecords() const { return m_menus; }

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

    // ---- What every menu area asks of the page (QSelvaneSettingsPage_Checks.cpp) ----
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

    // The profile the editor shows, and the state last read or stored.
    CallProfileRecord editedProfile;
    CallProfileRecord savedProfile;
    // The remote addresses of the call profile last loaded for a call page,
    // set before menuItemChanges tells the device window.
    QString profileAddress;
    QString profileAddress2;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void screenSaverEvent();
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void ethernetParamChanged(TComController* sender, int parameter);

private:
    void buildTopMenu();
    // Makes the areas (SettingsAreaList.cpp) and lets each fill the table.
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

    // The menu areas; they live as long as the page.
    std::vector<std::unique_ptr<SettingsArea>> m_areas;
    // A deque: records stay where they are while others are added.
    std::deque<SettingsMenuHandler> m_menus;
    QString m_administratorPassword;
    QString m_expertPassword;
    QString m_operatorPassword;
    bool m_passwordsKnown = false;
};
