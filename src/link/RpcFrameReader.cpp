#include "RpcFrameReader.h"

#include "RpcFrame.h"
#include "RpcFrameSink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A buffer up to this size is kept for the next split frame; a larger one is
// given back at once, so an idle connection holds little memory.
constexpr quint32 kKeptCapacity = 64u * 1024u;

} // namespace

RpcFrameReader::RpcFrameReader(RpcFrameSink* owner) : m_owner(owner) {}

RpcFrameReader::~RpcFrameReader()
{
    releaseBuffer();
}

void RpcFrameReader::reset()
{
    releaseBuffer();
    m_state = IdleState;
    m_filled = 0;
    m_expected = 0;
    ++m_generation;
}

void RpcFrameReader::releaseBuffer()
{
    std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
}

bool RpcFrameReader::reserve(quint32 size)
{
    if (size <= m_capacity)
        return true;
    void* grown = std::realloc(m_buffer, size);
    if (!grown)
        return false;
    m_buffer = static_cast<char*>(grown);
    m_capacity = size;
    return true;
}

void RpcFrameReader::fail(State state)
{
    releaseBuffer();
    m_filled = 0;
    m_expected = 0;
    m_state = state;
    if (m_owner)
        m_owner->frameReaderError(ProtocolError);
}

void RpcFrameReader::deliverBuffered(quint32 size)
{
    // The owner gets the buffer detached from the reader, so a reset or even
    // a (forbidden) nested feed from inside the callback cannot free or
    // overwrite the bytes it is reading.
    char* frame = m_buffer;
    const quint32 capacity = m_capacity;
    m_buffer = nullptr;
    m_capacity = 0;
    m_state = IdleState;
    m_filled = 0;
    m_expected = 0;
    if (m_owner)
        m_owner->dispatchMessage(frame, size);
    if (!m_buffer && capacity <= kKeptCapacity) {
        m_buffer = frame;
        m_capacity = capacity;
    } else {
        std::free(frame);
    }
}

int RpcFrameReader::feed(const char* data, std::size_t count)
{
    if (count == 0 || !data || m_state < 0)
        return m_state;
    const quint32 generation = m_generation;
    const char* p = data;
    const char* const end = data + count;

    while (p < end) {
        if (m_state == IdleState) {
            // A frame that lies whole in the caller's bytes goes out without
            // a copy; only the tail of the read is gathered.
            const RpcFrame::Scan scan = RpcFrame::scan(p, std::size_t(end - p));
            if (scan.status == RpcFrame::ScanStatus::BadMagic) {
                fail(BadMagicState);
                return m_state;
            }
            if (scan.status == RpcFrame::ScanStatus::TooLong) {
                fail(TooLongState);
                return m_state;
            }
            if (scan.status == RpcFrame::ScanStatus::Complete) {
                if (m_owner)
                    m_owner->dispatchMessage(p, scan.frameSize);
                if (generation != m_generation)
                    return m_state;
                p += scan.frameSize;
                continue;
            }
            if (!reserve(quint32(RpcFrame::HeaderSize))) {
                fail(NoMemoryState);
                return m_state;
            }
            m_state = HeaderState;
            m_filled = 0;
            m_expected = quint32(RpcFrame::HeaderSize);
        }

        const std::size_t wanted = m_expected - m_filled;
        const std::size_t taken = std::min(wanted, std::size_t(end - p));
        std::memcpy(m_buffer + m_filled, p, taken);
        m_filled += quint32(taken);
        p += taken;
        if (m_filled < m_expected)
            break;

        if (m_state == HeaderState) {
            const RpcFrame::Scan scan = RpcFrame::scan(m_buffer, m_filled);
            if (scan.status == RpcFrame::ScanStatus::BadMagic) {
                fail(BadMagicState);
                return m_state;
            }
            if (scan.status == RpcFrame::ScanStatus::TooLong) {
                fail(TooLongState);
                return m_state;
            }
            if (scan.status == RpcFrame::ScanStatus::Incomplete) {
                if (!reserve(scan.frameSize)) {
                    fail(NoMemoryState);
                    return m_state;
                }
                m_expected = scan.frameSize;
                m_state = BodyState;
                continue;
            }
        }
        // A header-only frame, or a body just completed.
        deliverBuffered(m_filled);
        if (generation != m_generation)
            return m_state;
    }
    return m_state;
}
