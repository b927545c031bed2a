#include "RpcDatagramReader.h"

#include "RpcFrame.h"

#include <cstring>
#include <string_view>

namespace {

constexpr char kItemEnd = ';';
constexpr char kEscape = '\\';
constexpr char kPairSep = ':';

// The end of a value written without escapes: the first ';' from p, or end.
// Null when an escape comes first: such a value is left to the full parser.
const char* plainValueEnd(const char* p, const char* const end)
{
    for (; p < end; ++p) {
        if (*p == kItemEnd)
            return p;
        if (*p == kEscape)
            return nullptr;
    }
    return end;
}

// The payload of a frame whose header the full parser would accept, or
// {nullptr, nullptr} when it would not; data holds size bytes.
struct Payload
{
    const char* begin = nullptr;
    const char* end = nullptr;
};

Payload payloadOf(const char* data, std::size_t size, RpcFrame::Header& header)
{
    if (!data || size < RpcFrame::HeaderSize || !RpcFrame::hasMagic(data))
        return {};
    header = RpcFrame::readHeader(data);
    if (header.length <= RpcFrame::HeaderSize || header.length > RpcFrame::MaxLength ||
        header.length > size)
        return {};
    return {data + RpcFrame::HeaderSize, data + header.length};
}

// Keys and values here are a few bytes: a plain loop compares them sooner
// than a call does.
bool sameBytes(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Just past "<verb word>;" at the start of a payload, or null when the
// payload does not start so.
const char* afterVerbWord(const char* p, const char* const end, const std::string& word)
{
    const std::size_t size = word.size();
    if (std::size_t(end - p) <= size || std::memcmp(p, word.data(), size) != 0 ||
        p[size] != kItemEnd)
        return nullptr;
    return p + size + 1;
}

} // namespace

const RpcMessage& RpcDatagramReader::read(const char* data, std::size_t size)
{
    m_refreshed = refresh(data, size);
    if (!m_refreshed) {
        m_slots.clear();
        m_message.readFrame(data, size);
        learn(data);
    }
    return m_message;
}

bool RpcDatagramReader::refresh(const char* data, std::size_t size)
{
    if (m_slots.empty())
        return false;
    RpcFrame::Header header;
    const Payload payload = payloadOf(data, size, header);
    // The header's type is the message's, so the full parser would accept it.
    if (!payload.begin || header.id != m_message.id() || header.code != m_message.code() ||
        header.type != quint32(m_message.type()))
        return false;
    const char* const end = payload.end;
    const char* p = afterVerbWord(payload.begin, end, m_verbWord);
    if (!p)
        return false;
    // A mismatch part-way leaves some values rewritten; the full parse that
    // follows rewrites the whole message.
    for (Slot& slot : m_slots) {
        const std::size_t keySize = slot.key.size();
        if (std::size_t(end - p) <= keySize || !sameBytes(p, slot.key.data(), keySize) ||
            p[keySize] != kPairSep)
            return false;
        const char* const value = p + keySize + 1;
        const char* const valueEnd = plainValueEnd(value, end);
        if (!valueEnd)
            return false;
        const std::size_t valueSize = std::size_t(valueEnd - value);
        std::string& stored = *slot.value;
        if (stored.size() != valueSize || !sameBytes(stored.data(), value, valueSize))
            stored.assign(value, valueSize);
        p = valueEnd == end ? end : valueEnd + 1;
    }
    return p == end;
}

// Called after a full parse of the same bytes: the frame is a shape to
// repeat when every item is a plain "key:value" with a key of its own, in
// which case each value in the message is the item's.
void RpcDatagramReader::learn(const char* data)
{
    RpcParams& params = m_message.params();
    if (params.verb == RpcParams::NoVerb || !params.gets.empty() || !params.lists.empty())
        return;
    // The full parser took the header: it holds a length the bytes cover.
    const RpcFrame::Header header = RpcFrame::readHeader(data);
    const char* const end = data + header.length;
    m_verbWord = RpcParams::verbWord(params.verb);
    const char* p = afterVerbWord(data + RpcFrame::HeaderSize, end, m_verbWord);
    if (!p)
        return;
    while (p < end) {
        const char* keyEnd = p;
        while (keyEnd < end && *keyEnd != kPairSep && *keyEnd != kItemEnd && *keyEnd != kEscape)
            ++keyEnd;
        const std::string_view key(p, std::size_t(keyEnd - p));
        // No key, no ':' after it, or a name list: not a plain item.
        if (key.empty() || keyEnd == end || *keyEnd != kPairSep || key == "GET" || key == "LIST") {
            m_slots.clear();
            return;
        }
        const char* const value = keyEnd + 1;
        const char* const valueEnd = plainValueEnd(value, end);
        const auto stored = params.values.find(std::string(key));
        // A repeated key keeps its first value, which a refresh would not.
        if (!valueEnd || stored == params.values.end() ||
            stored->second != std::string_view(value, std::size_t(valueEnd - value))) {
            m_slots.clear();
            return;
        }
        m_slots.push_back({std::string(key), &stored->second});
        p = valueEnd == end ? end : valueEnd + 1;
    }
    if (m_slots.size() != params.values.size())
        m_slots.clear();
}
