#include "RpcParams.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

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
    // A plain walk: keys are short, and a search for any of a set of bytes
    // costs a call per byte.
    for (const char c : key) {
        if (c == kItemEnd || c == kEscape || c == kPairSep)
            return false;
    }
    return true;
}

// GET/LIST names are written bare after "GET:"; ':' is harmless there since
// everything after the first ':' of an item is its value.
bool isWritableName(const std::string& name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        if (c == kItemEnd || c == kEscape)
            return false;
    }
    return true;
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

// Writes the item without its escapes to out, which has room for
// item.size() bytes, and returns how many bytes it wrote.
std::size_t unescapeInto(char* out, std::string_view item)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        if (item[i] == kEscape) {
            ++i; // a trailing backslash is simply dropped
            if (i == item.size())
                break;
        }
        out[n++] = item[i];
    }
    return n;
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

// How many ';' lie in [p, end); sixteen bytes a step where the platform allows.
std::size_t countItemEnds(const char* p, const char* const end)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    // Each byte lane counts its own hits (a hit compares as -1), and the
    // lanes are summed before any of them can pass 255.
    const __m128i itemEnd = _mm_set1_epi8(kItemEnd);
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i lanes = zero;
        for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, itemEnd));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += std::size_t(_mm_cvtsi128_si32(sums)) +
                 std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; p < end; ++p)
        count += *p == kItemEnd ? 1 : 0;
    return count;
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

// What one payload is read into. Room is set aside once for what may
// follow, from the number of ';' in the next stretch of the payload (counted
// once, and only that far, so that a payload of nothing but ';' costs neither
// a long count nor a large block): for the pairs no more than the allocator
// hands out fastest (a message with more grows the room as it goes), for
// GET and LIST names when the first one arrives.
constexpr std::ptrdiff_t kItemsLookahead = 2048;
constexpr std::size_t kMostPairsReserved = 16;
constexpr std::size_t kMostNamesReserved = 128;

struct Reading
{
    Reading(RpcParams& into, RpcValueMap::Builder& valuesInto, const char* from,
            const char* end)
        : params(into), values(valuesInto)
    {
        const char* const until = end - from > kItemsLookahead ? from + kItemsLookahead : end;
        itemsAhead = countItemEnds(from, until) + 1;
        values.reserve(std::min(itemsAhead, kMostPairsReserved));
    }

    void addName(RpcParams::NameList& names, std::string_view name)
    {
        if (name.empty())
            return;
        if (names.empty())
            names.reserve(std::min(itemsAhead, kMostNamesReserved));
        names.emplace_back(name);
    }

    RpcParams& params;
    RpcValueMap::Builder& values;
    std::size_t itemsAhead = 0;
};

// One item that has a ':' after its name.
void storeNamed(Reading& reading, std::string_view name, std::string_view value)
{
    // Most names are neither: their first byte settles it.
    if (!name.empty() && name[0] == kGetName[0] && name == kGetName)
        reading.addName(reading.params.gets, value);
    else if (!name.empty() && name[0] == kListName[0] && name == kListName)
        reading.addName(reading.params.lists, value);
    else
        reading.values.add(name, value);
}

// An item without escapes: leading ':' are skipped, the name ends at the
// first ':' after them, and an item without one is its own value.
void storeItem(Reading& reading, std::string_view item)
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
        reading.values.add(name, name);
    else
        storeNamed(reading, name, std::string_view(colon + 1, std::size_t(itemEnd - colon - 1)));
}

// What a key already present holds once value arrives for it again.
void combine(std::string& stored, const std::string& value, int mode, char separator)
{
    if (mode == RpcParams::Replace) {
        stored = value;
    } else if (mode == RpcParams::Append) {
        if (stored.empty()) {
            stored = value;
        } else {
            stored.push_back(separator);
            stored.append(value);
        }
    }
}

// Up to this many pairs are merged one by one; more are merged in one pass
// over both containers, since each insert into the middle moves the pairs
// behind it.
constexpr std::size_t kMergeOneByOne = 16;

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
    if (!inserted)
        combine(it->second, value, mode, separator);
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
    if (values.empty()) {
        values = other.values;
        return;
    }
    if (other.values.size() <= kMergeOneByOne) {
        for (const auto& [key, value] : other.values)
            setValue(key, value, mode, separator);
        return;
    }
    // Both in key order: one pass over each.
    ValueMap mine;
    mine.swap(values);
    RpcValueMap::Builder merged(values);
    merged.reserve(mine.size() + other.values.size());
    auto a = mine.begin();
    auto b = other.values.begin();
    while (a != mine.end() || b != other.values.end()) {
        if (b == other.values.end() || (a != mine.end() && a->first < b->first)) {
            merged.add(a->first, a->second);
            ++a;
        } else if (a == mine.end() || b->first < a->first) {
            merged.add(b->first, b->second);
            ++b;
        } else {
            combine(a->second, b->second, mode, separator);
            merged.add(a->first, a->second);
            ++a;
            ++b;
        }
    }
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
    // Decoding into a container that held a message before reuses its
    // storage: message after message of one shape (the audio levels)
    // allocates nothing. The first of the pairs with the same key wins.
    RpcValueMap::Builder valuesRead(values);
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

    const char* p = data + wordEnd + 1;
    const char* const end = data + size;
    Reading reading(*this, valuesRead, p, end);
    std::string longItem; // only for an item with escapes too long for the stack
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
            const std::string_view item(itemStart, std::size_t(p - itemStart));
            char onStack[256];
            char* out = onStack;
            if (item.size() > sizeof onStack) {
                longItem.resize(item.size());
                out = longItem.data();
            }
            const std::size_t length = unescapeInto(out, item);
            storeItem(reading, std::string_view(out, length));
            continue;
        }
        storeItem(reading, std::string_view(itemStart, std::size_t(p - itemStart)));
    }
    valuesRead.finish();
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
