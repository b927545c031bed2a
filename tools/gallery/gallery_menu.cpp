// The menu framework: a settings-like menu at 1280 x 720 with a row of every
// kind (top and bottom of one page), the choice popup, a submenu with its
// breadcrumb and the header's apply mark and refresh button, the keyboard of
// a password row and the passing message.

#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuWidget.h"
#include "QSelvaneWheel.h"

#include <QGridLayout>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Describes one left-hand entry of the menu: the id that findEntry and selectEntry look up, its
// title, and the resource path of its icon.
struct EntryDef
{
    int id;
    const char* title;
    const char* icon;
};

// The screens rely on these ids: openEveryKind selects id 1 and menuScreen disables id 4, so these
// two must stay in the table.
const EntryDef Entries[] = {
    {1, "Network", ":/images/network.png"}, {2, "Coding", ":/images/coding.png"},
    {3, "Audio", ":/images/audio.png"},     {4, "Book", ":/images/book.png"},
    {5, "Tools", ":/images/tools.png"},     {6, "Status", ":/images/status.png"},
    {7, "Exit", ":/images/exit-menu.png"},
};

// Describes one page row; kind is a QSelvaneMenuItem kind, value is the text given to setValue,
// and choices are added with ids 0, 1, 2 and so on in their listed order.
struct RowDef
{
    int kind;
    const char* title;
    const char* value;
    QStringList choices;
};

// One row of every kind, in the order of the kinds.
const RowDef EveryKind[] = {
    {QSelvaneMenuItem::Title, "AoIP settings", "", {}},
    {QSelvaneMenuItem::Value, "IP address", "192.168.1.20", {}},
    {QSelvaneMenuItem::Switch, "DHCP", "", {"Off", "On"}},
    {QSelvaneMenuItem::TextEdit, "Device name", "brindlemor", {}},
    {QSelvaneMenuItem::PasswordEdit, "SIP password", "secret", {}},
    {QSelvaneMenuItem::NumberEdit, "SIP port", "5060", {}},
    {QSelvaneMenuItem::MaskedNumberEdit, "SIM PIN", "1234", {}},
    {QSelvaneMenuItem::Choice,
     "Channel mode",
     "Stereo",
     {"Mono", "Dual Mono", "Stereo", "J-Stereo"}},
    {QSelvaneMenuItem::Submenu, "Interfaces", "Ethernet 1, Ethernet 2, Wi-Fi", {}},
    {QSelvaneMenuItem::Wheel, "Input gain", "+6 dB", {"0 dB", "+6 dB", "+12 dB", "+18 dB"}},
    {QSelvaneMenuItem::LiveWheel, "Headphone level", "-10 dB", {"-20 dB", "-10 dB", "0 dB"}},
    {QSelvaneMenuItem::Action, "Reboot", "Restart the device now", {}},
};

// Builds the bare menu that every screen below starts from: a frameless 1280 x 720 widget in the
// device look, with all the entries and Book disabled, already shown but with no page pushed yet.
QSelvaneMenuWidget* menuScreen()
{
    auto* menu = new QSelvaneMenuWidget;
    menu->setWindowFlags(Qt::FramelessWindowHint);
    menu->setFixedSize(1280, 720);
    galleryDeviceLook(menu);
    for (const EntryDef& rowDef : Entries) {
        auto* entry = new QSelvaneMenuEntry(rowDef.id, menu->entries);
        entry->titleLabel->setText(QString::fromLatin1(rowDef.title));
        entry->iconLabel->setPixmap(QPixmap(QString::fromLatin1(rowDef.icon)));
        // Margins are the owner's choice; a settings page keeps texts off the lines.
        entry->gridLayout->setContentsMargins(10, 0, 10, 0);
        menu->addEntry(entry);
    }
    // findEntry(4) is used without a null check, so Entries must keep an entry with id 4.
    menu->entries->findEntry(4)->setState(QSelvaneMenuEntry::Disabled);
    menu->show();
    return menu;
}

// Creates a row on the page, adds its choices before setting its value, and appends it; the caller
// picks the id.
QSelvaneMenuItem* addRow(QSelvaneMenuItems* page, int id, const RowDef& rowDef)
{
    auto* row = new QSelvaneMenuItem(id, rowDef.kind, page);
    row->titleLabel->setText(QString::fromLatin1(rowDef.title));
    row->gridLayout->setContentsMargins(10, 0, 10, 0);
    for (int i = 0; i < rowDef.choices.size(); ++i)
        row->addChoice(i, rowDef.choices.at(i));
    row->setValue(QString::fromLatin1(rowDef.value));
    // A switch row gets an empty value, so it is forced on here whatever its choices say.
    if (rowDef.kind == QSelvaneMenuItem::Switch)
        row->setChecked(true);
    page->addItem(row);
    return row;
}

// The Network entry opened on a page with a row of every kind.
QSelvaneMenuItems* openEveryKind(QSelvaneMenuWidget* menu)
{
    // The page is built with parent id 1 to match the selected Network entry, then pushed once all
    // its rows are in.
    menu->selectEntry(menu->entries->findEntry(1));
    auto* page = new QSelvaneMenuItems(1, menu);
    // Ids rise by one in EveryKind's order: 104 is the password row, 107 the choice, 108 the
    // submenu and 109 the gain wheel. The screens look rows up by these numbers, so reordering
    // EveryKind changes which rows they touch. The locked row after the loop gets 112.
    int id = 100;
    for (const RowDef& rowDef : EveryKind)
        addRow(page, id++, rowDef);
    // A locked row, as the access levels leave them.
    QSelvaneMenuItem* locked =
        addRow(page, id, {QSelvaneMenuItem::Value, "Serial number", "BM-0042", {}});
    locked->setDisabled(true);
    menu->pushPage(page);
    return page;
}

// A tap as the window system delivers it: on the widget, passed on to the
// parents that do not take it.
void tap(QWidget* widget)
{
    // The press and release both land at the widget's centre. The release reports no buttons held,
    // as a real release does after the left button comes up.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

GALLERY_SCREEN(menu_rows_top, "menu-rows-1-top")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    openEveryKind(menu);
    // Letting events run lays the pushed page out before the screen is returned.
    gallerySettle();
    return menu;
}

GALLERY_SCREEN(menu_rows_bottom, "menu-rows-2-bottom")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    QSelvaneMenuItems* page = openEveryKind(menu);
    gallerySettle();
    // This comes after gallerySettle because the scroll bar's maximum is only correct once the
    // page has its final layout.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    // The gain wheel being turned: its value in red until released.
    QSelvaneMenuItem* gain = page->findItem(109);
    // The wheel is tapped, then focused and sent a plus key, so it is caught in the middle of a
    // change.
    tap(gain->wheel);
    gain->wheel->setFocus();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(gain->wheel, &plus);
    return menu;
}

GALLERY_SCREEN(menu_choice, "menu-rows-3-choice")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    QSelvaneMenuItems* page = openEveryKind(menu);
    gallerySettle();
    // Tapping the choice row's title opens its popup of the four channel modes.
    tap(page->findItem(107)->titleLabel);
    return menu;
}

GALLERY_SCREEN(menu_choice_titled, "menu-rows-4-choice-titled")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    QSelvaneMenuItems* page = openEveryKind(menu);
    gallerySettle();
    // This opens the same choice popup directly, under a title of the caller's own.
    menu->showSelection(QStringLiteral("Channel mode of the stream"), page->findItem(107), true);
    return menu;
}

GALLERY_SCREEN(menu_keyboard, "menu-rows-5-keyboard")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    QSelvaneMenuItems* page = openEveryKind(menu);
    gallerySettle();
    // Tapping the password row opens its keyboard.
    tap(page->findItem(104)->titleLabel);
    return menu;
}

GALLERY_SCREEN(menu_submenu, "menu-submenu")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    QSelvaneMenuItems* page = openEveryKind(menu);
    // Two levels down, with unapplied changes on a page that can be read again.
    const RowDef interfaces[] = {
        {QSelvaneMenuItem::Submenu, "Ethernet 1", "192.168.1.20", {}},
        {QSelvaneMenuItem::Submenu, "Ethernet 2", "Not connected", {}},
        {QSelvaneMenuItem::Submenu, "Wi-Fi", "studio-net", {}},
    };
    const RowDef ethernet[] = {
        {QSelvaneMenuItem::Switch, "DHCP", "", {"Off", "On"}},
        {QSelvaneMenuItem::TextEdit, "IP address", "192.168.1.20", {}},
        {QSelvaneMenuItem::TextEdit, "Netmask", "255.255.255.0", {}},
        {QSelvaneMenuItem::TextEdit, "Gateway", "192.168.1.1", {}},
    };
    // id is not reset after the second page, so the ethernet rows get 203 to 206. That makes 204
    // the IP address row, which is then marked yellow as an unapplied change.
    QSelvaneMenuItem* row = page->findItem(108);
    menu->itemActivated(row);
    auto* second = new QSelvaneMenuItems(108, menu);
    int id = 200;
    for (const RowDef& rowDef : interfaces)
        addRow(second, id++, rowDef);
    menu->pushPage(second);
    menu->itemActivated(second->findItem(200));
    auto* third = new QSelvaneMenuItems(200, menu);
    for (const RowDef& rowDef : ethernet)
        addRow(third, id++, rowDef);
    third->findItem(204)->setValue(QStringLiteral("192.168.1.21"), Qt::yellow);
    menu->pushPage(third);
    // The apply mark and the refresh button are set by hand, because building the pages here does
    // not set them.
    menu->header->setModified(true);
    menu->header->setRefreshVisible(true);
    return menu;
}

GALLERY_SCREEN(menu_message, "menu-submenu-message")
{
    Q_UNUSED(context);
    QSelvaneMenuWidget* menu = menuScreen();
    openEveryKind(menu);
    // The page is laid out first so that the message appears over a finished page.
    gallerySettle();
    menu->showMessage(QStringLiteral("Applying changes..."), 0);
    return menu;
}
