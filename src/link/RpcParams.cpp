#include "RpcParams.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first ';' or '\\' in [p, end), or end. Most items are a short key and
// value: sixteen bytes are looked at per step where the platform allows.
const char* findItemStop(const char* p, const char* const end)
{
#if defined(__SSE2__)
    const __m128i itemEnd = _mm_set1_epi8(kItemEnd);
    const __m128i escape = _mm_set1_epi8(kEscape);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, itemEnd), _mm_cmpeq_epi8(bytes, escape)));
        if (hits != 0)
            return p + __builtin_ctz(unsigned(hits));
        p += 16;
    }
#endif
    while (p < end && *p != kItemEnd && *p != kEscape)
        ++p;
    return p;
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
// Where spare holds nodes, one of them is rewritten and moved over instead
// of allocating a new one.
void storeFirst(RpcParams::ValueMap& values, std::string_view key, std::string_view value,
                RpcParams::ValueMap& spare)
{
    if (spare.empty()) {
        values.emplace_hint(values.end(), std::piecewise_construct,
                            std::forward_as_tuple(key.data(), key.size()),
                            std::forward_as_tuple(value.data(), value.size()));
        return;
    }
    auto node = spare.extract(spare.begin());
    node.key().assign(key.data(), key.size());
    node.mapped().assign(value.data(), value.size());
    values.insert(values.end(), std::move(node));
    // A key already present keeps its value; the node, still ours, is freed.
}

// The first time a GET or LIST list grows, room for the names that may
// follow (one per ';' ahead) saves growing it step by step. Only the next
// stretch of the payload is counted and the room is bounded, so a payload of
// nothing but ';' costs neither a long scan nor a large allocation.
constexpr std::ptrdiff_t kNamesLookahead = 2048;
constexpr std::size_t kMostNamesReserved = 128;

void reserveNames(RpcParams::NameList& names, const char* from, const char* end)
{
    if (!names.empty())
        return;
    const char* const until = end - from > kNamesLookahead ? from + kNamesLookahead : end;
    const auto ahead = std::size_t(std::count(from, until, kItemEnd)) + 1;
    names.reserve(std::min(ahead, kMostNamesReserved));
}

// One item that has a ':' after its name; end is the end of the payload.
void storeNamed(RpcParams& params, std::string_view name, std::string_view value,
                const char* end, RpcParams::ValueMap& spare)
{
    // Most names are neither: their first byte settles it.
    if (!name.empty() && name[0] == kGetName[0] && name == kGetName) {
        if (!value.empty()) {
            reserveNames(params.gets, value.data() + value.size(), end);
            params.gets.emplace_back(value);
        }
    } else if (!name.empty() && name[0] == kListName[0] && name == kListName) {
        if (!value.empty()) {
            reserveNames(params.lists, value.data() + value.size(), end);
            params.lists.emplace_back(value);
        }
    } else {
        storeFirst(params.values, name, value, spare);
    }
}

// An item without escapes: leading ':' are skipped, the name ends at the
// first ':' after them, and an item without one is its own value. end is
// the end of the text the item lies in.
void storeItem(RpcParams& params, std::string_view item, const char* end,
               RpcParams::ValueMap& spare)
{
    const char* p = item.data();
    const char* const itemEnd = p + item.size();
    while (p < itemEnd && *p == kPairSep)
        ++p;
    if (p == itemEnd)
        return; // nothing but ':'
    // Names are short: a plain walk finds their end sooner than a search call.
    const char* colon = p;
    while (colon < itemEnd && *colon != kPairSep)
        ++colon;
    const std::string_view name(p, std::size_t(colon - p));
    if (colon == itemEnd)
        storeFirst(params.values, name, name, spare);
    else
        storeNamed(params, name, std::string_view(colon + 1, std::size_t(itemEnd - colon - 1)),
                   end, spare);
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

    // Written into out itself: a caller that encodes again and again keeps
    // its buffer and allocates nothing. Everything that could fail has been
    // checked above, so out is only touched once the encoding succeeds.
    std::string& text = out;
    text.clear();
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
    return 0;
}

int RpcParams::fromPayload(const std::string& text)
{
    return fromPayload(text.data(), text.size());
}

int RpcParams::fromPayload(const char* data, std::size_t size)
{
    // The values held so far lend their nodes to the new ones (see
    // storeFirst): decoding message after message of the same shape into one
    // container, as the audio levels are, allocates nothing.
    ValueMap spare;
    spare.swap(values);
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
    const char* p = data + wordEnd + 1;
    const char* const end = data + size;
    while (p < end) {
        while (p < end && (*p == kItemEnd || *p == kEscape))
            ++p;
        if (p == end)
            break;
        const char* const itemStart = p;
        p = findItemStop(p, end);
        if (p < end && *p == kEscape) {
            // The rest of the item is read byte by byte from here and
            // unescaped before it is stored.
            while (p < end && *p != kItemEnd)
                p = *p == kEscape && end - p > 1 ? p + 2 : p + 1;
            unescapeInto(scratch, std::string_view(itemStart, std::size_t(p - itemStart)));
            storeItem(*this, scratch, scratch.data() + scratch.size(), spare);
            continue;
        }
        storeItem(*this, std::string_view(itemStart, std::size_t(p - itemStart)), end, spare);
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
