#pragma once

// The row helpers every settings menu shares: reading a row's value (the
// readers take a missing row as empty, so a menu may ask for a row that its
// current shape leaves out), building rows at the menus' margins, writing one
// row at once with its restore on refusal, and checking typed values.

#include <QString>

#include <string>

class QSelvaneMenuItem;
class QSelvaneMenuItems;
class QSelvaneSettingsPage;
class RpcParams;

namespace SettingsRow {

bool switchOn(const QSelvaneMenuItem* row);
QString text(const QSelvaneMenuItem* row);
// The id of the current choice; -1 without one.
int choiceId(const QSelvaneMenuItem* row);
// The id of the current choice; false without one (where -1 is itself an id).
bool choiceId(const QSelvaneMenuItem* row, int& id);
// Whether a text row holds another text than the device's (Latin-1 bytes).
bool textDiffers(const QSelvaneMenuItem* row, const std::string& value);
// A typed whole number: one to maxDigits (at most 9) decimal digits and
// nothing else, no sign, no space; value is left as it was otherwise.
bool readNumber(const QString& text, int maxDigits, int& value);

// What a row shows as the device's value (a switch's state, else its text),
// kept to put back when the device refuses a change; restoreApplied shows a
// value that no choice holds as it was shown.
void keepApplied(QSelvaneMenuItem* row);
void restoreApplied(QSelvaneMenuItem* row);

// One immediate write of the row's value: the row keeps what the device took
// or goes back to what it had, with the failure shown.
void writeApplied(QSelvaneSettingsPage& page, QSelvaneMenuItem* row, const RpcParams& request);

// The row if the page has it and it is not locked; null otherwise (also for
// a null page).
QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, int id);
// A row made for a settings menu, titled, with its value, at the menus'
// side margins, appended.
QSelvaneMenuItem* addMenuRow(QSelvaneMenuItems* items, int id, int kind, const QString& title,
                             const QString& value = QString());
// Selects the choice with that id, showing its text; when no choice has
// it, the row shows the device's own value instead and has no current
// choice, so that it is neither taken for a choice nor counted as an edit.
void showDeviceChoice(QSelvaneMenuItem* row, int id, const QString& deviceText);
// Whether the row holds a choice other than the model's; a row without
// a current choice (see showDeviceChoice) holds no edit.
bool choiceDiffers(const QSelvaneMenuItem* row, int modelId);
// A dotted quad of four numbers 0..255; the empty text only when allowed.
bool isIpv4Address(const QString& text, bool emptyAllowed);
bool isPortNumber(const QString& text);
bool isDscpValue(const QString& text);

// A titled row at the menu's side margins, its value shown where there is one.
QSelvaneMenuItem* addTitled(QSelvaneMenuItems* items, QSelvaneMenuItem* row, const QString& title,
                            const QString& value);
// A row of a list menu (book, call profiles), which carries its list index.
QSelvaneMenuItem* addListRow(QSelvaneMenuItems* items, int id, int index, int kind,
                             const QString& title, const QString& value = QString());
// The menus' side margins; rows under a group title are indented.
constexpr int SideMargin = 10;
constexpr int IndentedMargin = 60;
// A row at the side margins, topMargin below the row above it.
void setSideMargins(QSelvaneMenuItem* row, int topMargin = 0);
// A row under a group title: indented, at the right side margin.
void setIndented(QSelvaneMenuItem* row, int topMargin = 0);
// The gap between groups of rows in a menu.
constexpr int SpacerTop = 20;
// An empty row that sets groups apart by topMargin.
QSelvaneMenuItem* addSpacer(QSelvaneMenuItems* items, int topMargin = SpacerTop);
// The gap list menus leave below their "new item" row.
constexpr int ListSpacerTop = 10;

} // namespace SettingsRow
