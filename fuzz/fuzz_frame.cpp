// Whole-frame parser (audio-level datagrams): any bytes parse without fault,
// and a parsed message written out again parses to the same message.
#include "RpcMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RpcMessage message = RpcMessage::fromFrame(reinterpret_cast<const char*>(data), size);
    if (!message.isValid())
        return 0;
    const QByteArray frame = message.serialize();
    if (frame.isEmpty())
        return 0; // params that decode but cannot be written unambiguously
    const RpcMessage back(frame);
    if (back.type() != message.type() || back.id() != message.id() ||
        back.code() != message.code() || !(back.params() == message.params()))
        __builtin_trap();
    return 0;
}
