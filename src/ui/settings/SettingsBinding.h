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
    };

    // A value as a row or the controller holds it; the field that counts
    // follows the binding's Value.
    struct Held
    {
        bool on = false;
        int number = 0;
        std::string text;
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

    // What the row holds against the model, and the value it holds; with
    // whole, an unchanged value counts as an edit too (and is checked).
    Edit editOf(const QSelvaneMenuItem* row, Held& held, bool whole = false) const;
    // The model's value in the row; a choice row whose value no choice holds
    // shows unheldText.
    void show(QSelvaneMenuItem* row, const QString& unheldText = QString()) const;

    template <typename Object>
    static SettingsBinding flag(int rowId, const std::string& key, Object& object,
                                bool Object::*field, bool (Object::*setter)(bool, bool))
    {
        return {rowId,
                key,
                Value::Flag,
                Check::None,
                [&object, field] {
                    return Held{object.*field, 0, {}};
                },
                [&object, setter](const Held& held) { (object.*setter)(held.on, false); }};
    }

    template <typename Object>
    static SettingsBinding number(int rowId, const std::string& key, Value value, Check check,
                                  Object& object, int Object::*field,
                                  bool (Object::*setter)(int, bool))
    {
        return {rowId,
                key,
                value,
                check,
                [&object, field] {
                    return Held{false, object.*field, {}};
                },
                [&object, setter](const Held& held) { (object.*setter)(held.number, false); }};
    }

    template <typename Object>
    static SettingsBinding
    text(int rowId, const std::string& key, Object& object, std::string Object::*field,
         bool (Object::*setter)(const std::string&, bool), Check check = Check::None)
    {
        return {rowId,
                key,
                Value::Text,
                check,
                [&object, field] {
                    return Held{false, 0, object.*field};
                },
                [&object, setter](const Held& held) { (object.*setter)(held.text, false); }};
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
