#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The device keys of a controller in one table. A row names, once per key,
// the cached field, how its value becomes wire text and back, the signal id
// that announces a change and the guard that decides whether a change goes to
// the device. The controller's setters, parsers, one-key fetches, bulk reads
// and writes and its reset all work through the rows: a new key is one row
// (plus one-line forwarders where callers want a named setter or parser).
//
// The controller C gives the table two hooks (private ones with
// `friend class ParamTable<C>`):
//   bool sendParam(const std::string& key, const std::string& wire);
//   void announceParam(int signal);   // only when some row announces

// One key of controller C whose cached field has type T. Built with param()
// and refined with the chained calls below (each hands the row on by value);
// the table erases T.
template <typename C, typename T> struct ParamField
{
    using ToWire = std::function<std::string(const T&)>;
    using FromWire = std::function<T(const std::string&)>;
    using Parser = bool (C::*)(const std::string&);
    using Sender = bool (C::*)(const std::string& key, const std::string& wire);

    static constexpr int Silent = -1;

    const std::string* key = nullptr;
    T C::*field = nullptr;
    // Empty for a key the controller only reads: it is never written.
    ToWire toWire;
    FromWire fromWire;
    int signal = Silent;
    // Whether a change is sent when the caller asks to send; a change it
    // holds back is still stored. Empty: always sent.
    std::function<bool(const C&, const T&)> sendGuard;
    // Whether the parameter takes the value at all; a value it never takes
    // is ignored and the setter succeeds. Empty: every value.
    std::function<bool(const T&)> accepts;
    // A parser of the controller's own for keys whose text means more than
    // the field (it then stores through the setter itself).
    Parser customParser = nullptr;
    // A request of its own for a key the device keeps elsewhere.
    Sender customSender = nullptr;
    // The value of a closed controller; a field without one keeps its value.
    std::optional<T> closedValue;
    // Whether a full read asks for the key; a status the device reports on
    // its own, or that is read apart, is left out.
    bool inFullRead = true;

    ParamField announce(int id) &&
    {
        signal = id;
        return std::move(*this);
    }
    ParamField sendWhen(std::function<bool(const C&, const T&)> guard) &&
    {
        sendGuard = std::move(guard);
        return std::move(*this);
    }
    ParamField takes(std::function<bool(const T&)> test) &&
    {
        accepts = std::move(test);
        return std::move(*this);
    }
    ParamField parsedBy(Parser parser) &&
    {
        customParser = parser;
        return std::move(*this);
    }
    ParamField sentBy(Sender sender) &&
    {
        customSender = sender;
        return std::move(*this);
    }
    ParamField notInFullRead() &&
    {
        inFullRead = false;
        return std::move(*this);
    }
    ParamField resetTo(T value) &&
    {
        closedValue = std::move(value);
        return std::move(*this);
    }
};

// The conversion of a text the device takes and gives unchanged.
inline std::string sameText(const std::string& text)
{
    return text;
}

// The key is kept by address: give a constant that outlives the table.
template <typename C, typename T, typename ToWire, typename FromWire>
ParamField<C, T> param(const std::string& key, T C::*field, ToWire toWire, FromWire fromWire)
{
    ParamField<C, T> row;
    row.key = &key;
    row.field = field;
    row.toWire = std::move(toWire);
    row.fromWire = std::move(fromWire);
    return row;
}

template <typename C> class ParamTable
{
public:
    using Row = std::variant<ParamField<C, bool>, ParamField<C, int>, ParamField<C, quint32>,
                             ParamField<C, float>, ParamField<C, std::string>>;

    ParamTable(std::initializer_list<Row> rows) : m_rows(rows) {}

    // The setter: a value equal to the cache, or one the parameter never
    // takes, succeeds at once. With send, and when the row's guard lets it
    // go, the device is asked first; a refusal leaves the cache untouched,
    // announces nothing and answers false.
    template <typename T, typename V>
    bool set(C& c, T C::*field, const V& newValue, bool send) const
    {
        const ParamField<C, T>* row = rowOf(field);
        Q_ASSERT(row);
        return row != nullptr && store(c, *row, T(newValue), send);
    }

    // The parser of a key: its text into the cache, without sending; true
    // for a key the table does not hold (it is skipped).
    bool parse(C& c, const std::string& key, const std::string& text) const
    {
        const Row* row = find(key);
        if (row == nullptr)
            return true;
        return std::visit(
            [&](const auto& f) {
                if (f.customParser != nullptr)
                    return (c.*f.customParser)(text);
                return store(c, f, f.fromWire(text), false);
            },
            *row);
    }

    // The wire text of a key's cached value; false for a key that is not
    // written (read-only or not in the table).
    bool wire(const C& c, const std::string& key, std::string& text) const
    {
        const Row* row = find(key);
        if (row == nullptr)
            return false;
        return std::visit(
            [&](const auto& f) {
                if (!f.toWire)
                    return false;
                text = f.toWire(c.*f.field);
                return true;
            },
            *row);
    }

    // Every field with a closed value back to it, silently.
    void reset(C& c) const
    {
        for (const Row& row : m_rows) {
            std::visit(
                [&](const auto& f) {
                    if (f.closedValue)
                        c.*f.field = *f.closedValue;
                },
                row);
        }
    }

    bool contains(const std::string& key) const { return find(key) != nullptr; }

    // The keys a full read asks for, in row order.
    std::vector<std::string> fullReadKeys() const
    {
        std::vector<std::string> keys;
        keys.reserve(m_rows.size());
        for (const Row& row : m_rows) {
            if (std::visit([](const auto& f) { return f.inFullRead; }, row))
                keys.push_back(keyOf(row));
        }
        return keys;
    }

    // The key of the row at index; the empty text past the end.
    const std::string& keyAt(std::size_t index) const
    {
        static const std::string none;
        return index < m_rows.size() ? keyOf(m_rows[index]) : none;
    }

private:
    template <typename T> const ParamField<C, T>* rowOf(T C::*field) const
    {
        for (const Row& row : m_rows) {
            const auto* f = std::get_if<ParamField<C, T>>(&row);
            if (f != nullptr && f->field == field)
                return f;
        }
        return nullptr;
    }

    static const std::string& keyOf(const Row& row)
    {
        return *std::visit([](const auto& f) { return f.key; }, row);
    }

    const Row* find(const std::string& key) const
    {
        for (const Row& row : m_rows) {
            if (keyOf(row) == key)
                return &row;
        }
        return nullptr;
    }

    template <typename T>
    static bool store(C& c, const ParamField<C, T>& f, const T& value, bool send)
    {
        T& cached = c.*f.field;
        if (cached == value)
            return true;
        if (f.accepts && !f.accepts(value))
            return true;
        if (send && (!f.sendGuard || f.sendGuard(c, value))) {
            const std::string text = f.toWire ? f.toWire(value) : std::string();
            const bool sent = f.customSender != nullptr ? (c.*f.customSender)(*f.key, text)
                                                        : c.sendParam(*f.key, text);
            if (!sent)
                return false;
        }
        cached = value;
        if (f.signal != ParamField<C, T>::Silent)
            c.announceParam(f.signal);
        return true;
    }

    std::vector<Row> m_rows;
};
