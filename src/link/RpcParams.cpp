#include "RpcParams.h"

#include <cstring>
#include <string_view>

namespace {

constexpr char kItemEnd = ';';
constexpr char kEscape = '\\';
constexpr char kPairSep = ':';
const std::string_view kGetName = "GET";
const std::string_view kListName = "LIST";

// A key is written bare and read back up to the first ':' after skipping
// leading ':', ';' and '\'; so a key holding ';', '\' or ':' (or an empty key,
// or one that reads as a GET/LIST item) would come back as something else
// and could smuggle extra items into the request. Such keys do not encode.
bool isWritableKey(const std::string& key)
{
    if (key.empty() || key == kGetName || key == kListName)
        return false;
    return key.find_first_of(";\\:") == std::string::npos;
}

// GET/LIST names are written bare after "GET:"; ':' is harmless there since
// everything after the first ':' of an item is its value.
bool isWritableName(const std::string& name)
{
    return !name.empty() && name.find_first_of(";\\") == std::string::npos;
}

void appendEscaped(std::string& out, const std::string& value)
{
    const char* p = value.data();
    const char* const end = p + value.size();
    while (p < end) {
        const char* run = p;
        while (p < end && *p != kItemEnd && *p != kEscape)
            ++p;
        out.append(run, static_cast<std::size_t>(p - run));
        if (p < end) {
            out.push_back(kEscape);
            out.push_back(*p);
            ++p;
        }
    }
}

void unescapeInto(std::string& out, std::string_view item)
{
    out.clear();
    out.reserve(item.size());
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == kEscape) {
            ++i; // a trailing backslash is simply dropped
            if (i == item.size())
                break;
        }
        out.push_back(item[i]);
    }
}

int verbFromWord(std::string_view word)
{
    if (word == "PARAM")
        return RpcParams::ParamVerb;
    if (word == "EVENT")
        return RpcParams::EventVerb;
    if (word == "INFO")
        return RpcParams::InfoVerb;
    if (word == "DO")
        return RpcParams::DoVerb;
    return RpcParams::NoVerb;
}

// Decoded keys normally arrive in key order (our own encoder writes them so),
// so the end of the map is the hint; a wrong hint only costs a search. An
// existing key keeps its value, so the first occurrence wins.
void storeFirst(RpcParams::ValueMap& values, std::string_view key, std::string_view value)
{
    values.emplace_hint(values.end(), std::piecewise_construct,
                        std::forward_as_tuple(key.data(), key.size()),
                        std::forward_as_tuple(value.data(), value.size()));
}

void storeItem(RpcParams& params, std::string_view item)
{
    const std::size_t start = item.find_first_not_of(kPairSep);
    if (start == std::string_view::npos)
        return; // nothing but ':'
    item.remove_prefix(start);
    const std::size_t colon = item.find(kPairSep);
    if (colon == std::string_view::npos) {
        storeFirst(params.values, item, item);
        return;
    }
    const std::string_view name = item.substr(0, colon);
    const std::string_view value = item.substr(colon + 1);
    if (name == kGetName) {
        if (!value.empty())
            params.gets.emplace_back(value);
    } else if (name == kListName) {
        if (!value.empty())
            params.lists.emplace_back(value);
    } else {
        storeFirst(params.values, name, value);
    }
}

} // namespace

void RpcParams::clear(int newVerb)
{
    verb = newVerb;
    values.clear();
    gets.clear();
    lists.clear();
}

void RpcParams::setValue(const std::string& key, const std::string& value, int mode,
                         char separator)
{
    auto [it, inserted] = values.try_emplace(key, value);
    if (inserted)
        return;
    if (mode == Replace) {
        it->second = value;
    } else if (mode == Append) {
        if (it->second.empty()) {
            it->second = value;
        } else {
            it->second.push_back(separator);
            it->second.append(value);
        }
    }
}

const std::string* RpcParams::value(const std::string& key, bool orEmpty) const
{
    const auto it = values.find(key);
    if (it != values.end())
        return &it->second;
    return orEmpty ? &emptyString() : nullptr;
}

void RpcParams::addGet(const std::string& name)
{
    if (!name.empty())
        gets.push_back(name);
}

void RpcParams::addList(const std::string& name)
{
    if (!name.empty())
        lists.push_back(name);
}

int RpcParams::classify() const
{
    if (!lists.empty())
        return ListKind;
    if (!gets.empty() || values.empty())
        return GetKind;
    if (values.count("target") || values.count("cat"))
        return TargetKind;
    return OtherKind;
}

void RpcParams::merge(const RpcParams& other, int mode, char separator)
{
    if (&other == this) {
        // Appending would read values while they grow.
        const RpcParams copy(other);
        merge(copy, mode, separator);
        return;
    }
    for (const auto& [key, value] : other.values)
        setValue(key, value, mode, separator);
}

int RpcParams::toPayload(std::string& out) const
{
    const char* word = verbWord(verb);
    if (!*word)
        return -1;
    std::size_t size = std::strlen(word) + 1;
    for (const auto& [key, value] : values) {
        if (!isWritableKey(key))
            return -1;
        size += key.size() + value.size() + 2;
    }
    for (const std::string& name : gets) {
        if (!isWritableName(name))
            return -1;
        size += name.size() + kGetName.size() + 2;
    }
    for (const std::string& name : lists) {
        if (!isWritableName(name))
            return -1;
        size += name.size() + kListName.size() + 2;
    }

    std::string text;
    text.reserve(size + size / 16);
    text.append(word);
    text.push_back(kItemEnd);
    for (const auto& [key, value] : values) {
        text.append(key);
        text.push_back(kPairSep);
        appendEscaped(text, value);
        text.push_back(kItemEnd);
    }
    for (const std::string& name : gets) {
        text.append(kGetName);
        text.push_back(kPairSep);
        text.append(name);
        text.push_back(kItemEnd);
    }
    for (const std::string& name : lists) {
        text.append(kListName);
        text.push_back(kPairSep);
        text.append(name);
        text.push_back(kItemEnd);
    }
    out.swap(text);
    return 0;
}

int RpcParams::fromPayload(const std::string& text)
{
    return fromPayload(text.data(), text.size());
}

int RpcParams::fromPayload(const char* data, std::size_t size)
{
    clear(NoVerb);
    const std::string_view text(data, data ? size : 0);

    const std::size_t wordStart = text.find_first_not_of(kItemEnd);
    if (wordStart == std::string_view::npos)
        return -1;
    const std::size_t wordEnd = text.find(kItemEnd, wordStart);
    if (wordEnd == std::string_view::npos)
        return -1;
    const int decodedVerb = verbFromWord(text.substr(wordStart, wordEnd - wordStart));
    if (decodedVerb == NoVerb)
        return -1;
    verb = decodedVerb;

    std::string scratch;
    std::size_t pos = wordEnd + 1;
    const std::size_t end = text.size();
    while (pos < end) {
        while (pos < end && (text[pos] == kItemEnd || text[pos] == kEscape))
            ++pos;
        if (pos == end)
            break;
        const std::size_t itemStart = pos;
        // Most items hold no backslash: find their end with memchr and only
        // walk byte by byte from the first backslash on.
        std::size_t itemEnd = text.find(kItemEnd, pos);
        if (itemEnd == std::string_view::npos)
            itemEnd = end;
        const void* firstEscape = std::memchr(data + pos, kEscape, itemEnd - pos);
        const bool escaped = firstEscape != nullptr;
        if (!escaped) {
            pos = itemEnd;
        } else {
            pos = std::size_t(static_cast<const char*>(firstEscape) - data);
            while (pos < end && text[pos] != kItemEnd) {
                if (text[pos] == kEscape)
                    pos = (end - pos > 1) ? pos + 2 : end;
                else
                    ++pos;
            }
        }
        std::string_view item = text.substr(itemStart, pos - itemStart);
        if (escaped) {
            unescapeInto(scratch, item);
            item = scratch;
        }
        storeItem(*this, item);
    }
    return 0;
}

const char* RpcParams::verbWord(int verb)
{
    switch (verb) {
    case ParamVerb:
        return "PARAM";
    case DoVerb:
        return "DO";
    case InfoVerb:
        return "INFO";
    case EventVerb:
        return "EVENT";
    default:
        return "";
    }
}

const std::string& RpcParams::emptyString()
{
    static const std::string empty;
    return empty;
}

bool RpcParams::operator==(const RpcParams& other) const
{
    return verb == other.verb && values == other.values && gets == other.gets &&
           lists == other.lists;
}
