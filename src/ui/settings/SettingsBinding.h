#pragma once

// How a settings row is tied to one value of a controller: the row shows the
// value, tells whether it holds an edit, and stores an edit into the
// controller without sending it. Every menu that applies its rows in one
// request goes through the same few functions below, so "modified", "apply",
// "put back after a refusal" and "show the device's value" mean the same in
// every menu.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QSelvaneMenuItem;
class QSelvaneMenuItems;

struct SettingsBinding
{
    // How the row's value is read and compared.
    enum class Value
    {
        Flag,           // a switch, on or off
        DefaultAccount, // a switch, on for account 2
        Choice,         // the current choice's id
        Number,         // decimal text
        Text,           // Latin-1 text
    };

    // What a typed value must be before the device is sent it.
    enum class Check
    {
        None,
        Port,
        Dscp,
        Address,         // a dotted quad
        OptionalAddress, // a dotted quad or nothing
        Digits,          // one to nine decimal digits, no sign
        Required,        // any text but none
    };

    // A value as a row or the controller holds it; the field that counts
    // follows the binding's Value.
    struct Held
    {
        bool on = false;
        int number = 0;
        std::string text;
        // A second number a write changes with the first (a security's
        // custom kind), kept to put back.
        int second = 0;
    };

    enum class Edit
    {
        None,
        Changed,
        Invalid, // a typed value the device must not be sent
    };

    int rowId;
    std::string key;
    Value value;
    Check check;
    std::function<Held()> read;
    // Stores without sending.
    std::function<void(const Held&)> write;
    // Puts back a value that write replaced, exactly as it was held, where
    // the controller's setter would change it on the way (an empty
    // operator becoming "auto"); empty: write.
    std::function<void(const Held&)> putBack = {};
    // For a Text row whose shown text stands for another device word (a
    // translated "Auto"); empty: the text itself.
    std::function<std::string(const QSelvaneMenuItem*)> textOf = {};
    // Written whenever the row can be changed and holds a value (a choice
    // row: a current choice), changed or not.
    bool alwaysWritten = false;
    // Checked before an apply whenever the row can be changed, changed or
    // not, but written only when changed.
    bool alwaysChecked = false;
    // For a row sent as soon as it changes: stores and sends, false when
    // the device refused it. The makers below send through the setter.
    std::function<bool(const Held&)> send = {};
    // Shows the model's value where show's own way does not fit (a choice
    // row that falls back to its first choice, a value shown in its unit).
    std::function<void(QSelvaneMenuItem*)> showValue = {};
    // A check of a typed value beyond check, against the row's menu (a
    // passphrase against the security chosen with it); empty: none.
    std::function<bool(const QSelvaneMenuItem* row, const QString& text)> accepts = {};
    // Whether a locked row still goes in an apply as it stands (a switch
    // kept on by another one); empty: never. Locked rows are no edit.
    std::function<bool(const QSelvaneMenuItem* row)> lockedWritten = {};
    // The keys a write of that value changes where key alone does not say
    // (a choice that also sets a second key); empty: key.
    std::function<std::vector<std::string>(const Held&)> keysOf = {};

    // What the row holds against the model, and the value it holds; with
    // whole, an unchanged value counts as an edit too (and is checked).
    Edit editOf(const QSelvaneMenuItem* row, Held& held, bool whole = false) const;
    // The model's value in the row; a choice row whose value no choice holds
    // shows unheldText.
    void show(QSelvaneMenuItem* row, const QString& unheldText = QString()) const;
    // Whether a typed text may be sent from that row.
    bool allows(const QString& text, const QSelvaneMenuItem* row) const;

    template <typename Object>
    static SettingsBinding flag(int rowId, const std::string& key, Object& object,
                                bool Object::*field, bool (Object::*setter)(bool, bool))
    {
        SettingsBinding binding{
            rowId,
            key,
            Value::Flag,
            Check::None,
            [&object, field] {
                return Held{object.*field, 0, {}};
            },
            [&object, setter](const Held& held) { (object.*setter)(held.on, false); }};
        binding.send = [&object, setter](const Held& held) {
            return (object.*setter)(held.on, true);
        };
        return binding;
    }

    template <typename Object>
    static SettingsBinding number(int rowId, const std::string& key, Value value, Check check,
                                  Object& object, int Object::*field,
                                  bool (Object::*setter)(int, bool))
    {
        SettingsBinding binding{
            rowId,
            key,
            value,
            check,
            [&object, field] {
                return Held{false, object.*field, {}};
            },
            [&object, setter](const Held& held) { (object.*setter)(held.number, false); }};
        binding.send = [&object, setter](const Held& held) {
            return (object.*setter)(held.number, true);
        };
        return binding;
    }

    template <typename Object>
    static SettingsBinding
    text(int rowId, const std::string& key, Object& object, std::string Object::*field,
         bool (Object::*setter)(const std::string&, bool), Check check = Check::None)
    {
        SettingsBinding binding{
            rowId,
            key,
            Value::Text,
            check,
            [&object, field] {
                return Held{false, 0, object.*field};
            },
            [&object, setter](const Held& held) { (object.*setter)(held.text, false); }};
        binding.send = [&object, setter](const Held& held) {
            return (object.*setter)(held.text, true);
        };
        return binding;
    }
};

using SettingsBindings = std::vector<SettingsBinding>;

namespace SettingsRow {

// A binding's value as it was before an edit was stored.
struct Stored
{
    const SettingsBinding* binding;
    SettingsBinding::Held previous;
};

// The row of a binding that the operator can change; null otherwise.
QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, const SettingsBinding& binding);
const SettingsBinding* bindingOf(const SettingsBindings& bindings, int rowId);

// Whether any changeable row holds an edit (a value the device would refuse
// counts: the operator typed it).
bool anyEdit(QSelvaneMenuItems* items, const SettingsBindings& bindings);
// The first row whose typed value cannot be sent; null when none.
QSelvaneMenuItem* refusedRow(QSelvaneMenuItems* items, const SettingsBindings& bindings);
// Puts the rows' edits into the model without sending; the keys to write
// come back in the bindings' order, with the values they replaced.
std::vector<Stored> storeEdits(QSelvaneMenuItems* items, const SettingsBindings& bindings,
                               std::vector<std::string>& keys);
// Puts back what storeEdits replaced, in the same order.
void restore(const std::vector<Stored>& stored);

// A row sent as soon as it is changed, whatever it holds (a setter skips a
// value the model already has): a value the device must not be sent, or
// one it refuses, goes back to the model's in the row; false then.
bool sendRow(const SettingsBinding& binding, QSelvaneMenuItem* row);

// Writes the keys; on failure it has called restore and shown the failure.
using KeyWriter =
    std::function<bool(const std::vector<std::string>& keys, const std::function<void()>& restore)>;

// A menu's apply: a typed value the device would refuse is named through
// refuse before anything changes; otherwise the edits are stored and handed
// to write. Nothing changed: true, and nothing is sent.
bool applyBindings(QSelvaneMenuItems* items, const SettingsBindings& bindings,
                   const std::function<void(const QSelvaneMenuItem*)>& refuse,
                   const KeyWriter& write);

} // namespace SettingsRow
