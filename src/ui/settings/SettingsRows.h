#pragma once

// What the settings menus read from their rows and how they lay rows out
// that are not built through the page's own addMenuRow: the readers take a
// missing row as empty, so a menu may ask for a row that its current shape
// leaves out.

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

// A titled row at the menu's side margins, its value shown where there is one.
QSelvaneMenuItem* addTitled(QSelvaneMenuItems* items, QSelvaneMenuItem* row, const QString& title,
                            const QString& value);
// A row of a list menu (book, call profiles), which carries its list index.
QSelvaneMenuItem* addListRow(QSelvaneMenuItems* items, int id, int index, int kind,
                             const QString& title, const QString& value = QString());
// An empty row that sets groups apart by topMargin.
QSelvaneMenuItem* addSpacer(QSelvaneMenuItems* items, int topMargin);
// The gap list menus leave below their "new item" row.
constexpr int ListSpacerTop = 10;

} // namespace SettingsRow
