/*
 * Implements the binding rules: typedValueAllowed and allows decide whether typed text may be
 * sent, editOf compares a row with the controller's current value, and show copies the model back
 * into a row. The SettingsRow functions build on editOf: refusedRow checks first, storeEdits
 * writes changed values into the model without sending and gathers their keys, restore undoes
 * those writes, and applyBindings chains them before handing the keys to the caller's writer;
 * sendRow is the one-row path for rows sent at once.
 */
#include "SettingsBinding.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "SettingsRows.h"
#include "TComRpcHelper.h"

#include <QLabel>
#include <QPointer>

namespace {

// Check::None falls through to the final true, so it accepts any text, empty included.
bool typedValueAllowed(SettingsBinding::Check check, const QString& text)
{
    using Check = SettingsBinding::Check;
    switch (check) {
    case Check::Port:
        return SettingsRow::isPortNumber(text);
    case Check::Dscp:
        return SettingsRow::isDscpValue(text);
    case Check::Address:
        return SettingsRow::isIpv4Address(text, false);
    case Check::OptionalAddress:
        return SettingsRow::isIpv4Address(text, true);
    case Check::Digits: {
        int number = 0;
        // The parsed number is thrown away; only whether readNumber succeeds matters.
        return SettingsRow::readNumber(text, 9, number);
    }
    case Check::Required:
        return !text.isEmpty();
    case Check::None:
        break;
    }
    return true;
}

} // namespace

bool SettingsBinding::allows(const QString& text, const QSelvaneMenuItem* row) const
{
    // Both must pass; a binding without accepts relies on check alone.
    return typedValueAllowed(check, text) && (!accepts || accepts(row, text));
}

SettingsBinding::Edit SettingsBinding::editOf(const QSelvaneMenuItem* row, Held& held,
                                              bool whole) const
{
    // read runs on every call, so the comparison is against the controller's value at this moment.
    const Held model = read();
    switch (value) {
    case Value::Flag:
        held.on = SettingsRow::switchOn(row);
        return whole || held.on != model.on ? Edit::Changed : Edit::None;
    case Value::DefaultAccount:
        // On gives 2, off gives 1; with the model at 2 and the switch off, held 1 differs and the
        // row is Changed.
        held.number = SettingsRow::switchOn(row) ? 2 : 1;
        return whole || held.number != model.number ? Edit::Changed : Edit::None;
    case Value::Choice:
        // With whole, a choice row counts only when it has a current choice, whose id goes into
        // held.number; with none it is no edit.
        if (whole)
            return SettingsRow::choiceId(row, held.number) ? Edit::Changed : Edit::None;
        held.number = SettingsRow::choiceId(row);
        return SettingsRow::choiceDiffers(row, model.number) ? Edit::Changed : Edit::None;
    case Value::Number: {
        const QString text = SettingsRow::text(row);
        bool parsed = false;
        // toInt fails on empty or non-decimal text such as "12a", leaving parsed false, so that
        // text is Invalid rather than None even without whole.
        held.number = text.toInt(&parsed, 10);
        // An unchanged number returns None before allows, so a model value the check would reject
        // is not reported while the row is untouched.
        if (!whole && parsed && held.number == model.number)
            return Edit::None;
        return parsed && allows(text, row) ? Edit::Changed : Edit::Invalid;
    }
    case Value::Text: {
        const QString text = SettingsRow::text(row);
        // held.text takes textOf's device word when given, while allows still checks the shown
        // text.
        held.text = textOf ? textOf(row) : toStdString(text);
        if (!whole && held.text == model.text)
            return Edit::None;
        return allows(text, row) ? Edit::Changed : Edit::Invalid;
    }
    }
    return Edit::None;
}

void SettingsBinding::show(QSelvaneMenuItem* row, const QString& unheldText) const
{
    // A showValue replaces the whole switch, including the unheldText fallback for choices.
    if (showValue) {
        showValue(row);
        return;
    }
    const Held model = read();
    switch (value) {
    case Value::Flag:
        row->setChecked(model.on);
        break;
    case Value::DefaultAccount:
        row->setChecked(model.number == 2);
        break;
    case Value::Choice:
        SettingsRow::showDeviceChoice(row, model.number, unheldText);
        break;
    case Value::Number:
        row->setValue(QString::number(model.number));
        break;
    case Value::Text:
        row->setValue(toQString(model.text));
        break;
    }
}

namespace SettingsRow {

QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, const SettingsBinding& binding)
{
    QSelvaneMenuItem* row = items->findItem(binding.rowId);
    // A disabled row counts as absent, so anyEdit and refusedRow skip locked rows.
    return row && !row->disabled() ? row : nullptr;
}

const SettingsBinding* bindingOf(const SettingsBindings& bindings, int rowId)
{
    for (const SettingsBinding& binding : bindings) {
        // The first binding with that row id is returned when several share one.
        if (binding.rowId == rowId)
            return &binding;
    }
    return nullptr;
}

bool anyEdit(QSelvaneMenuItems* items, const SettingsBindings& bindings)
{
    for (const SettingsBinding& binding : bindings) {
        SettingsBinding::Held held;
        QSelvaneMenuItem* row = editableRow(items, binding);
        // Any result but None, Invalid included, stops the scan with true.
        if (row && binding.editOf(row, held) != SettingsBinding::Edit::None)
            return true;
    }
    return false;
}

QSelvaneMenuItem* refusedRow(QSelvaneMenuItems* items, const SettingsBindings& bindings)
{
    for (const SettingsBinding& binding : bindings) {
        SettingsBinding::Held held;
        QSelvaneMenuItem* row = editableRow(items, binding);
        // whole makes untouched alwaysWritten and alwaysChecked rows get checked too, so a model
        // value that no longer passes blocks the apply.
        const bool whole = binding.alwaysWritten || binding.alwaysChecked;
        if (row && binding.editOf(row, held, whole) == SettingsBinding::Edit::Invalid)
            return row;
    }
    return nullptr;
}

std::vector<Stored> storeEdits(QSelvaneMenuItems* items, const SettingsBindings& bindings,
                               std::vector<std::string>& keys)
{
    std::vector<Stored> stored;
    for (const SettingsBinding& binding : bindings) {
        QSelvaneMenuItem* row = items->findItem(binding.rowId);
        // Unlike editableRow, a locked row still goes in when lockedWritten says so; refusedRow
        // skipped it, so its value was never checked.
        if (!row || (row->disabled() && !(binding.lockedWritten && binding.lockedWritten(row))))
            continue;
        SettingsBinding::Held held;
        // Only alwaysWritten forces an unchanged row in; alwaysChecked rows are written only when
        // Changed.
        if (binding.editOf(row, held, binding.alwaysWritten) != SettingsBinding::Edit::Changed)
            continue;
        // The old value is read before write replaces it, so restore can put it back.
        stored.push_back({&binding, binding.read()});
        binding.write(held);
        if (binding.keysOf) {
            for (const std::string& key : binding.keysOf(held))
                keys.push_back(key);
        } else {
            // A key shared by two bindings is pushed twice.
            keys.push_back(binding.key);
        }
    }
    return stored;
}

void restore(const std::vector<Stored>& stored)
{
    for (const Stored& entry : stored) {
        const SettingsBinding& binding = *entry.binding;
        (binding.putBack ? binding.putBack : binding.write)(entry.previous);
    }
}

bool sendRow(const SettingsBinding& binding, QSelvaneMenuItem* row)
{
    // The guard notices if the row is deleted while send runs, so show only touches a live row.
    QPointer<QSelvaneMenuItem> guard = row;
    SettingsBinding::Held held;
    // With whole, editOf returns None only for a choice row with no current choice; every other
    // row is sent, leaving it to the setter to skip a value the model already holds.
    switch (binding.editOf(row, held, true)) {
    case SettingsBinding::Edit::None:
        return true;
    case SettingsBinding::Edit::Changed:
        if (binding.send(held))
            return true;
        break;
    case SettingsBinding::Edit::Invalid:
        break;
    }
    // The row is shown the model's value again, so it never keeps a value the device does not
    // hold.
    if (guard)
        binding.show(guard);
    return false;
}

bool applyBindings(QSelvaneMenuItems* items, const SettingsBindings& bindings,
                   const std::function<void(const QSelvaneMenuItem*)>& refuse,
                   const KeyWriter& write)
{
    // The refusal is found before storeEdits, so a refused apply leaves the model untouched.
    if (QSelvaneMenuItem* refused = refusedRow(items, bindings)) {
        refuse(refused);
        return false;
    }
    std::vector<std::string> keys;
    const std::vector<Stored> stored = storeEdits(items, bindings, keys);
    if (keys.empty())
        return true;
    // stored lives only for this call, so write must call restore before it returns.
    return write(keys, [&stored] { restore(stored); });
}

} // namespace SettingsRow
