#pragma once

#include "RpcMessage.h"

#include <cstddef>
#include <string>
#include <vector>

// Reads whole frames, one after another, into the one message it holds. The
// device sends its audio levels several times a second in one unchanging
// shape: the same header, the same keys in the same order, only the values
// move. A frame in the shape of the last one therefore only rewrites the
// values in place (no key is looked up, no node moves, nothing is allocated
// while a value fits its text). Any other frame is parsed in full; either way
// the message is what RpcMessage::readFrame makes of the frame.
class RpcDatagramReader
{
public:
    RpcDatagramReader() = default;
    // The shape points into the message: neither may be copied apart.
    RpcDatagramReader(const RpcDatagramReader&) = delete;
    RpcDatagramReader& operator=(const RpcDatagramReader&) = delete;

    // The message parsed from the bytes of one whole frame; valid until the
    // next read.
    const RpcMessage& read(const char* data, std::size_t size);
    const RpcMessage& message() const { return m_message; }

    // Whether the last read only refreshed the values of the shape before it.
    bool refreshedInPlace() const { return m_refreshed; }

private:
    struct Slot
    {
        std::string key;
        std::string* value = nullptr;
    };

    bool refresh(const char* data, std::size_t size);
    void learn(const char* data);

    RpcMessage m_message;
    // The payload's items in the order they came, each with the place of its
    // value in the message; empty when the last frame has no shape to repeat
    // (escapes, repeated keys, GET or LIST names, no items).
    std::vector<Slot> m_slots;
    std::string m_verbWord;
    bool m_refreshed = false;
};
