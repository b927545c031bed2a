#pragma once

#include <QtGlobal>

#include <cstddef>

class RpcFrameSink;

// Cuts a connection's byte stream into frames and hands each whole frame to
// its owner. Frames that arrive whole in one feed are handed over straight
// from the caller's bytes; only a frame split across feeds is gathered in the
// reader's own buffer, which never grows beyond RpcFrame::MaxLength.
class RpcFrameReader
{
public:
    enum State : qint32 {
        IdleState = 0,       // between frames
        HeaderState = 1,     // fewer than 24 bytes of the frame held
        BodyState = 2,       // header held, payload incomplete
        NoMemoryState = -1,  // a buffer could not be obtained
        BadMagicState = -2,  // the stream lost its framing
        TooLongState = -3,   // a header announced more than RpcFrame::MaxLength
    };

    // Error code reported to the owner on every failure.
    static constexpr int ProtocolError = -8;

    explicit RpcFrameReader(RpcFrameSink* owner = nullptr);
    ~RpcFrameReader();
    RpcFrameReader(const RpcFrameReader&) = delete;
    RpcFrameReader& operator=(const RpcFrameReader&) = delete;

    // Consumes the bytes and returns the state afterwards. In a failed
    // (negative) state it consumes nothing until reset. Every frame completed
    // by these bytes is delivered before feed returns.
    int feed(const char* data, std::size_t count);

    // Back to idle, dropping a partial frame and any failure. Safe to call
    // from inside the owner's callbacks: feed then stops at once.
    void reset();

    int state() const { return m_state; }
    quint32 filled() const { return m_filled; }
    quint32 expected() const { return m_expected; }

private:
    bool reserve(quint32 size);
    void releaseBuffer();
    void fail(State state);
    void deliverBuffered(quint32 size);

    RpcFrameSink* m_owner = nullptr;
    qint32 m_state = IdleState;
    quint32 m_filled = 0;
    quint32 m_expected = 0;
    char* m_buffer = nullptr;
    quint32 m_capacity = 0;
    // Bumped by reset, so a loop in feed notices a reset made by a callback.
    quint32 m_generation = 0;
};
