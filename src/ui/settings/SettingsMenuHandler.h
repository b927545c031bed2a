#pragma once

#include <QList>

#include <functional>

class QSelvaneMenuItem;
class QSelvaneMenuItems;
class QSelvaneMenuSelect;
class QSelvaneVirtual;
class TComAudioConnection;

// What one menu of the settings page does, as the page's dispatch table holds
// it: the functions through which the page's thirteen framework operations
// and its notification hooks reach that menu. The page decides *when* (which
// operation, which menu is shown, the refusal while a call is up, the apply
// mark); the menu's functions decide *what*.
//
// A record serves the menu ids firstId..lastId (the four LAN menus share
// one) in one context or in any. Every function may be left empty; an empty
// function means "nothing to do here". The functions are made in a menu
// area's registerMenus and capture that area, which reaches the page through
// its `page`; they are called with the page of rows concerned:
//
//   build         a row (in any menu) whose id is in openedBy was activated,
//                 or, for a top menu (ids 1..6), its entry was selected (row
//                 is null then). Build the rows and pushPage(); answer true
//                 when a page was pushed. The breadcrumb already holds the
//                 row's title; it is taken back when nothing was pushed.
//   shownAgain    the header's back arrow closed a sub-menu and this menu is
//                 shown again. `left` is the page just closed (deleted later:
//                 read its ids only).
//   isModified    a deferred menu's modified check: do the rows differ from
//                 the model? Its presence makes the menu deferred: the page
//                 sets the apply mark to its answer after every change the
//                 user makes in the menu and whenever the menu is shown again.
//   apply         the header's check button, after the page's own refusal
//                 while a call uses what the menu configures. Send the
//                 changes; on failure show the message and answer false (the
//                 mark stays). On true the page clears the mark.
//   refresh       the header's refresh button, after "Refreshing...".
//   itemActivated a tap on a row of this menu that opens no sub-menu of the
//                 table (a question, a choice popup, a keyboard, a list row).
//                 Answer true when the row was the menu's.
//   itemChanged, choiceMade, textEntered, prepareKeyboard
//                 the framework operations of the same names, for rows of
//                 this menu. choiceMade runs only when the popup has a choice.
//   notified      something the device reported concerns this menu while it
//                 is shown (see Notice); connection is the call concerned,
//                 or null.
struct SettingsMenuHandler
{
    // What the device window or the models report and which shown menus hear
    // of it.
    enum class Notice
    {
        DefaultNetwork,   // event "default_network": menus 1, 2, 6
        SecondaryNetwork, // event "secondary_network": menu 1
        DefaultCodec,     // event "default_codec": menus 1, 2, 6
        CodecChange,      // event "codec_change": menu 1
        // The page's ethernetController took a "config info" event for its
        // interface (ethernetController.networkName): menus 6 and 12..15.
        EthernetConfig,
        AudioChangeset, // info "audio_changeset" from "core": menu 3
        AudioParameter, // a limiter or compressor value of TAudioSettings: menu 3
        CallStatus,     // a call's status changed: menu 243
        CallStatistic,  // a quality report arrived: menus 243, 254, 255
    };

    static constexpr int AnyContext = -2;

    SettingsMenuHandler() = default;
    explicit SettingsMenuHandler(int menuId, int context = AnyContext)
        : firstId(menuId), lastId(menuId), contextId(context)
    {
    }
    SettingsMenuHandler(int first, int last, int context)
        : firstId(first), lastId(last), contextId(context)
    {
    }

    bool serves(int menuId) const { return menuId >= firstId && menuId <= lastId; }

    int firstId = -1;
    int lastId = -1;
    int contextId = AnyContext;
    // Ids of the rows whose activation builds this menu; a Submenu row
    // carries the id of the menu it opens.
    QList<int> openedBy;

    std::function<bool(QSelvaneMenuItem* row)> build;
    std::function<void(QSelvaneMenuItems* page, const QSelvaneMenuItems* left)> shownAgain;
    std::function<bool(QSelvaneMenuItems* page)> isModified;
    std::function<bool(QSelvaneMenuItems* page)> apply;
    std::function<void(QSelvaneMenuItems* page)> refresh;
    std::function<bool(QSelvaneMenuItem* row)> itemActivated;
    std::function<void(QSelvaneMenuItem* row)> itemChanged;
    std::function<void(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup)> choiceMade;
    std::function<void(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)> textEntered;
    std::function<void(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard)> prepareKeyboard;
    std::function<void(QSelvaneMenuItems* page, Notice notice, TComAudioConnection* connection)>
        notified;
};
