/*
 * Implements the SettingsRow helpers that every settings menu shares. The readers treat a null
 * row, or a row without a switch, text or choice, as empty. keepApplied stores a row's shown value
 * in the Qt property "appliedValue", and restoreApplied puts it back. writeApplied joins the two
 * around one request, so a refused write returns the row to its last kept value. Every builder
 * goes through addTitled, which sets the side margins, the title and any value, then appends the
 * row.
 */
#include "SettingsRows.h"

#include "Conversions.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneSwitch.h"
#include "TComRpcHelper.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace SettingsRow {

namespace {
const char* const kAppliedProperty = "appliedValue";
} // namespace

bool switchOn(const QSelvaneMenuItem* row)
{
    // False for a null row, for a row without a switch button, and for a switch that is off.
    return row && row->switchButton && row->switchButton->isChecked();
}

QString text(const QSelvaneMenuItem* row)
{
    return row && row->valueLabel ? row->valueLabel->text() : QString();
}

int choiceId(const QSelvaneMenuItem* row)
{
    // Wraps the bool form, so a choice whose own id is -1 reads the same as having no choice.
    int id = -1;
    return choiceId(row, id) ? id : -1;
}

bool choiceId(const QSelvaneMenuItem* row, int& id)
{
    // A null row and a row without a current choice both give -1, so this one check covers both.
    const int current = row ? row->currentChoice() : -1;
    if (current < 0)
        return false;
    // The current choice is an index into choices(); the caller gets that choice's id, not the
    // index.
    id = row->choices().at(current).id;
    return true;
}

bool textDiffers(const QSelvaneMenuItem* row, const std::string& value)
{
    // A null row never differs. The shown text is converted with toStdString before the
    // comparison.
    return row && toStdString(text(row)) != value;
}

bool readNumber(const QString& text, int maxDigits, int& value)
{
    // The length check comes first, and the header caps maxDigits at 9 digits, so read cannot
    // overflow an int.
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    int read = 0;
    for (const QChar c : text) {
        // A sign, a space or a non-ASCII digit stops the read; value is only written after the
        // loop, so it keeps its old content.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Builds the number digit by digit: "443" goes 4, 44, 443.
        read = read * 10 + (c.unicode() - '0');
    }
    value = read;
    return true;
}

void keepApplied(QSelvaneMenuItem* row)
{
    // Expects a switch row to have switchButton and any other row to have valueLabel; neither is
    // checked for null.
    if (row->kind == QSelvaneMenuItem::Switch)
        row->setProperty(kAppliedProperty, row->switchButton->isChecked());
    else
        row->setProperty(kAppliedProperty, row->valueLabel->text());
}

void restoreApplied(QSelvaneMenuItem* row)
{
    // If nothing was kept, the QVariant is invalid: a switch turns off and a text row gets an
    // empty text.
    const QVariant applied = row->property(kAppliedProperty);
    if (row->kind == QSelvaneMenuItem::Switch) {
        row->setChecked(applied.toBool());
        return;
    }
    const QString text = applied.toString();
    // The kept text is first sought among the choices; when no choice has it (a negative result),
    // it is shown as a plain value instead.
    if (row->setCurrentChoiceText(text, true, true) < 0)
        row->setValue(text, true);
}

void writeApplied(QSelvaneSettingsPage& page, QSelvaneMenuItem* row, const RpcParams& request)
{
    // The row may be deleted while the call waits; the QPointer turns null and nothing more is
    // touched.
    QPointer<QSelvaneMenuItem> guard(row);
    const int applied = page.rpcHelper.callCount(request, QSelvaneSettingsPage::RequestTimeoutMs);
    if (!guard)
        return;
    // Success only when every value of the request was applied: with two values and one applied,
    // the row is restored and the failure shown.
    if (applied == int(request.values.size())) {
        keepApplied(row);
        return;
    }
    restoreApplied(row);
    page.showMessage(QSelvaneSettingsPage::tr("Failed to apply changes!"), 0);
}

void setSideMargins(QSelvaneMenuItem* row, int topMargin)
{
    // Left and right at SideMargin (10), bottom 0.
    row->gridLayout->setContentsMargins(SideMargin, topMargin, SideMargin, 0);
}

void setIndented(QSelvaneMenuItem* row, int topMargin)
{
    // Left at IndentedMargin (60) and right at SideMargin, so the row's text starts under a group
    // title's text.
    row->gridLayout->setContentsMargins(IndentedMargin, topMargin, SideMargin, 0);
}

QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, int id)
{
    // A null page, a missing id and a disabled row all give null.
    QSelvaneMenuItem* row = items ? items->findItem(id) : nullptr;
    return row && !row->disabled() ? row : nullptr;
}

QSelvaneMenuItem* addMenuRow(QSelvaneMenuItems* items, int id, int kind, const QString& title,
                             const QString& value)
{
    return addTitled(items, new QSelvaneMenuItem(id, kind, items), title, value);
}

void showDeviceChoice(QSelvaneMenuItem* row, int id, const QString& deviceText)
{
    // A null row is ignored; a non-negative result means the id matched a choice.
    if (!row || row->setCurrentChoice(id, true, true) >= 0)
        return;
    row->setValue(deviceText, true);
}

bool choiceDiffers(const QSelvaneMenuItem* row, int modelId)
{
    int id = 0;
    // With no current choice, choiceId fails and the row counts as unchanged.
    return choiceId(row, id) && id != modelId;
}

bool isIpv4Address(const QString& text, bool emptyAllowed)
{
    if (text.isEmpty())
        return emptyAllowed;
    return isDottedQuad(text);
}

bool isPortNumber(const QString& text)
{
    int value = 0;
    // At most five digits, then 1..65535: "0" and "65536" are both refused.
    return readNumber(text, 5, value) && value >= 1 && value <= 65535;
}

bool isDscpValue(const QString& text)
{
    int value = 0;
    // At most two digits, 0..63: "64" and "063" are both refused.
    return readNumber(text, 2, value) && value <= 63;
}

QSelvaneMenuItem* addTitled(QSelvaneMenuItems* items, QSelvaneMenuItem* row, const QString& title,
                            const QString& value)
{
    setSideMargins(row);
    row->titleLabel->setText(title);
    // An empty value is not set, so the row keeps whatever its constructor showed.
    if (!value.isEmpty())
        row->setValue(value);
    items->addItem(row);
    return row;
}

QSelvaneMenuItem* addListRow(QSelvaneMenuItems* items, int id, int index, int kind,
                             const QString& title, const QString& value)
{
    return addTitled(items, new QSelvaneMenuItem(id, index, kind, items), title, value);
}

QSelvaneMenuItem* addSpacer(QSelvaneMenuItems* items, int topMargin)
{
    // A Title row with id -1 and no title: only its top margin shows.
    auto* row = new QSelvaneMenuItem(-1, QSelvaneMenuItem::Title, items);
    setSideMargins(row, topMargin);
    items->addItem(row);
    return row;
}

} // namespace SettingsRow
