/*
 * Plays the book side of the demo device. A DemoBook keeps, per item type, a map from id to name
 * and fields; install seeds it and registers handlers that route each PARAM list and DO request to
 * one of its methods. The handlers capture the book's pointer, so it lives on the heap until the
 * device is destroyed. Ids come from a per-type counter that only grows.
 */
#include "DemoDevice.h"

#include "Conversions.h"
#include "FakeDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// What the demo device keeps in its book: call profiles ("remote_profile":
// a network, a codec and remote addresses), presets, SIP profiles and
// snapshots, each listed as "id/name" and answering "open" (call profiles),
// "create", "update", "delete" and "load". New items take the next free id.
// The codecs the call-profile editor offers are loadDemoCodecs'.
namespace {

using Request = FakeDevice::Request;
using Values = FakeDevice::Values;

// The item types the book serves: create refuses any other, and add is only called with these, so
// m_items never holds another type.
const char* const kTypes[] = {"remote_profile", "local_profile", "sip_profile", "snapshot"};
// What a call profile keeps besides its name.
const char* const kProfileKeys[] = {"network", "codec", "remote_addr", "remote_addr2"};

struct BookEntry
{
    std::string name; // UTF-8, as the device keeps it
    Values fields;
};

class DemoBook
{
public:
    void install(FakeDevice& device);

private:
    Values list(const std::string& type) const;
    Values open(const Request& r) const;
    Values create(const Request& r);
    Values update(const Request& r);
    Values erase(const Request& r);
    Values load(const Request& r) const;
    BookEntry* find(const Request& r);
    void add(const std::string& type, const std::string& name, const Values& fields = {});

    // Items per type, keyed by id, so list gives them in ascending id order.
    std::map<std::string, std::map<int, BookEntry>> m_items;
    // The id the next add of each type takes; zero means the type has had no item yet.
    std::map<std::string, int> m_nextId;
};

bool known(const std::string& type)
{
    for (const char* t : kTypes) {
        if (type == t)
            return true;
    }
    return false;
}

void DemoBook::add(const std::string& type, const std::string& name, const Values& fields)
{
    // For a type's first item the counter is 0 and becomes 1, so the item takes id 1 and the
    // counter moves to 2. Five call profiles leave it at 6, and a delete never lowers it, so a
    // deleted id is never handed out again.
    int& next = m_nextId[type];
    if (next == 0)
        next = 1;
    m_items[type][next++] = {name, fields};
}

Values DemoBook::list(const std::string& type) const
{
    std::vector<std::string> texts;
    const auto items = m_items.find(type);
    if (items != m_items.end()) {
        for (const auto& item : items->second)
            texts.push_back(std::to_string(item.first) + "/" + item.second.name);
    }
    std::string joined;
    // The answer is one value, keyed by the type itself, that holds the "id/name" texts; a type
    // with no items answers an empty list.
    joinList(texts, joined);
    return {{type, joined}};
}

BookEntry* DemoBook::find(const Request& r)
{
    const auto items = m_items.find(r.value("type"));
    qint64 id = -1;
    // An unknown type, an id that does not read as decimal, or an id with no item all give null,
    // which every caller turns into a refusal.
    if (items == m_items.end() || !readDecimal(r.value("id"), id))
        return nullptr;
    const auto item = items->second.find(static_cast<int>(id));
    return item != items->second.end() ? &item->second : nullptr;
}

Values DemoBook::open(const Request& r) const
{
    // find does not change the book; the cast only lets this const method reuse it. The answer
    // holds the fields alone, so items other than call profiles open as empty.
    BookEntry* entry = const_cast<DemoBook*>(this)->find(r);
    if (!entry)
        return FakeDevice::refusal("118-resource unavailable");
    return entry->fields;
}

Values DemoBook::create(const Request& r)
{
    const std::string type = r.value("type");
    if (!known(type) || r.value("name").empty())
        return FakeDevice::refusal("103-parameter set error");
    if (type == "sip_profile" && r.value("account") != "1" && r.value("account") != "2")
        return FakeDevice::refusal("103-parameter set error");
    Values fields;
    // Only call profiles keep fields, and only the kProfileKeys the request carries; any other key
    // in the request is dropped.
    if (type == "remote_profile") {
        for (const char* key : kProfileKeys) {
            if (r.has(key))
                fields[key] = r.value(key);
        }
    }
    add(type, r.value("name"), fields);
    return {};
}

Values DemoBook::update(const Request& r)
{
    BookEntry* entry = find(r);
    if (!entry)
        return FakeDevice::refusal("118-resource unavailable");
    if (r.has("name"))
        entry->name = r.value("name");
    // The fields are replaced, not merged: a call profile updated without remote_addr2 loses it,
    // while the name is kept unless a new one is sent.
    if (r.value("type") == "remote_profile") {
        entry->fields.clear();
        for (const char* key : kProfileKeys) {
            if (r.has(key))
                entry->fields[key] = r.value(key);
        }
    }
    return {};
}

Values DemoBook::erase(const Request& r)
{
    if (!find(r))
        return FakeDevice::refusal("118-resource unavailable");
    // find has already succeeded, so the id reads as decimal here and the type's map exists.
    qint64 id = -1;
    readDecimal(r.value("id"), id);
    m_items[r.value("type")].erase(static_cast<int>(id));
    return {};
}

Values DemoBook::load(const Request& r) const
{
    // Loading checks only that the item exists and, for SIP profiles, the account; it changes
    // nothing in the book.
    if (!const_cast<DemoBook*>(this)->find(r))
        return FakeDevice::refusal("118-resource unavailable");
    if (r.value("type") == "sip_profile" && r.value("account") != "1" && r.value("account") != "2")
        return FakeDevice::refusal("103-parameter set error");
    return {};
}

void DemoBook::install(FakeDevice& device)
{
    add("remote_profile", "Studio Paris",
        {{"network", "eth.0"},
         {"codec", "OPUS/48000/mono/64000"},
         {"remote_addr", "sip:paris@studio.example"}});
    add("remote_profile", "Outside broadcast",
        {{"network", "wifi.0"},
         {"codec", "MPA2/48000/stereo/128000/0"},
         {"remote_addr", "192.0.2.10"},
         {"remote_addr2", "192.0.2.11"}});
    add("remote_profile", "Caf\xC3\xA9 Lyon",
        {{"network", "eth.0"}, {"codec", "G722"}, {"remote_addr", "sip:lyon@studio.example"}});
    add("remote_profile", "Reporter phone",
        {{"network", "mobile.0"}, {"codec", "GSM"}, {"remote_addr", "+33123456789"}});
    add("remote_profile", "Talkback", {{"network", "eth.0"}, {"remote_addr", "192.0.2.20"}});
    add("local_profile", "Morning show");
    add("local_profile", "sports desk");
    add("local_profile", "\xC3\x89v\xC3\xA9nement");
    add("sip_profile", "Provider A");
    add("sip_profile", "Provider B");
    add("snapshot", "Before update");
    add("snapshot", "Festival set-up");

    for (const char* type : kTypes) {
        const std::string word = type;
        // Each handler captures its own type and this, so it answers from the book's current state
        // at every request.
        device.on("PARAM", "", word).compute([this, word](const Request&) { return list(word); });
    }
    device.on("DO", "open", "id").compute([this](const Request& r) { return open(r); });
    device.on("DO", "create", "type").compute([this](const Request& r) { return create(r); });
    device.on("DO", "update", "type").compute([this](const Request& r) { return update(r); });
    device.on("DO", "delete", "type").compute([this](const Request& r) { return erase(r); });
    device.on("DO", "load", "type").compute([this](const Request& r) { return load(r); });
}

} // namespace

void loadDemoBook(FakeDevice& device)
{
    // The book lives as long as the device it answers for.
    auto* book = new DemoBook;
    // The handlers capture the raw pointer, so the book is kept on the heap and deleted from the
    // device's destroyed signal rather than by scope.
    QObject::connect(&device, &QObject::destroyed, [book] { delete book; });
    book->install(device);
}
