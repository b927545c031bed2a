#pragma once

#include "QSelvane.h"
#include "QSelvanePageWidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QStackedLayout;
class QSelvaneMenuEntries;
class QSelvaneMenuEntry;
class QSelvaneMenuHeader;
class QSelvaneMenuItem;
class QSelvaneMenuItems;
class QSelvaneMenuSelect;
class QSelvaneMessage;
class QSelvaneVirtual;

// A menu screen of the device UI: a fixed column of top-level entries at the
// left; at the right a header (back arrow, breadcrumb, apply mark, refresh
// button) over a stack of row pages, of which the top one is shown.
//
// The framework knows no menu contents. A subclass adds the entries, builds
// and pushes the pages, and implements the menus by overriding the virtual
// operations, through which every tap, confirmed popup and changed value is
// reported. The defaults keep the navigation state in step: selectEntry
// empties the stack and restarts the breadcrumb with the entry's title (the
// override then pushes the entry's first page); itemActivated on a Submenu
// row appends the row's title (the override then pushes the row's page with
// pushPage); back removes one page and one title.
//
// Pages are found by their exact class name "QSelvaneMenuItems": subclasses
// of the page or row classes must not declare Q_OBJECT.
class QSelvaneMenuWidget : public QSelvanePageWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMenuWidget)

public:
    explicit QSelvaneMenuWidget(QWidget* parent = nullptr);
    ~QSelvaneMenuWidget() override;

    // Appends the entry to the column (when its column is unset or is it).
    void addEntry(QSelvaneMenuEntry* entry);
    // Adds the page to the stack and shows it; header and breadcrumb stay.
    void pushPage(QSelvaneMenuItems* page);
    // The shown page; null when the stack is empty.
    QSelvaneMenuItems* currentPage() const;
    // The first stacked page with that menu id, from the bottom; null if none.
    QSelvaneMenuItems* findPage(int menuId) const;

    // The one passing message without buttons, modal and centred on the
    // shown page; 0 ms keeps it open. While it is open another call only
    // replaces its text and duration.
    void showMessage(const QString& text, int milliseconds);
    // Hides and closes that message; nothing when none is open.
    void closePopup();
    // A question with Cancel and OK; OK calls itemChanged(row).
    QSelvaneMessage* showAction(const QString& question, QSelvaneMenuItem* row);
    // The choice popup, titled when the title is not empty. With fill it
    // lists the row's choices (the current one checked), runs
    // prepareSelection and is shown; without, it comes back unshown and empty
    // for the caller to fill and show. OK with a current row calls
    // choiceMade(row, popup); the row itself is left alone.
    QSelvaneMenuSelect* showSelection(const QString& title, QSelvaneMenuItem* row,
                                      bool fill = true);
    // The keyboard (mode 0 numeric, else full) with the row's title and value
    // text. With show it runs prepareKeyboard and is shown; without, it comes
    // back unshown. OK calls textEntered(row, keyboard); the row is left
    // alone. No echo mode is set here.
    QSelvaneVirtual* showKeyboard(int mode, QSelvaneMenuItem* row, bool show = true);

    // The header's back arrow: clears the header state; with two or more
    // pages removes the shown one and the last breadcrumb title.
    virtual void back();
    // The header's apply mark: clears it.
    virtual void apply();
    // The header's refresh button: nothing.
    virtual void refresh();
    // From selectEntryById: selectEntry(entry).
    virtual void openEntry(QSelvaneMenuEntry* entry);
    // A tap on an entry, or openEntry: false for a disabled entry; otherwise
    // it becomes current, the stack is emptied (pages deleted later), the
    // breadcrumb restarts with its title, the back arrow is hidden and the
    // header state cleared. No page is pushed.
    virtual bool selectEntry(QSelvaneMenuEntry* entry);
    // A tap on a row that opens no popup, or a step of openPath: a Submenu
    // row's title is appended to the breadcrumb. No page is pushed.
    virtual void itemActivated(QSelvaneMenuItem* row);
    // Before a row's or showKeyboard's keyboard is shown: nothing.
    virtual void prepareKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    // Before a row's or showSelection's choice popup is shown: nothing.
    virtual void prepareSelection(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup);
    // The user changed the row's value (switch, wheel, keyboard, choice), or
    // confirmed a question of showAction: nothing.
    virtual void itemChanged(QSelvaneMenuItem* row);
    // A keyboard of showKeyboard was confirmed: nothing.
    virtual void textEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard);
    // A choice popup of showSelection was confirmed with a choice: nothing.
    virtual void choiceMade(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup);
    // False when the entry is absent or disabled (openTarget unchanged);
    // otherwise openTarget := target, openEntry, true. Opens the current
    // entry again, unlike a tap.
    virtual bool selectEntryById(int entryId, int target);
    // Opens the entry of the first id (target -1), then activates in turn
    // the row of each further id on the page shown at that moment, whatever
    // its lock. False when the path is empty, the entry cannot be opened, or
    // a step finds no page or row (the steps before it stay open).
    virtual bool openPath(QList<int> path);

    // The page to go back to when the menu is left; set by the device window.
    QSelvane::Page returnPage = QSelvane::PageMain;
    // Id of the selected entry; -1 before any.
    int currentEntryId = -1;
    // The target last given to selectEntryById, for openEntry overrides.
    int openTarget = 0;
    QSelvaneMenuHeader* header = nullptr;
    QSelvaneMenuEntries* entries = nullptr;
    QStackedLayout* pageStack = nullptr;
    // The message of showMessage while it is open.
    QPointer<QSelvaneMessage> messagePopup;
    // Titles from the selected entry down to the shown page.
    QStringList breadcrumb;

signals:
    // Emitted by subclasses (with returnPage to leave the menu).
    void pageActivated(QSelvane::Page page);
    // Emitted by subclasses when a value the device window cares about changed.
    void menuItemChanges(QSelvaneMenuItem* item, int contextId);

private slots:
    void messagePopupClosed();
    void actionPopupClosed();
    void keyboardPopupClosed();
    void selectionPopupClosed();

private:
    void showBreadcrumb();
    void clearHeaderState();
    void removeShownPage();
    // Modal, centred on the shown page across and on the menu down.
    void place(QWidget* popup);
    void showAndPaint(QWidget* popup);
    // The row a popup of this menu was opened for, while it still exists.
    QSelvaneMenuItem* liveRow(void* context) const;
};
