// Level datagrams one after another through the datagram reader, which
// rewrites values in place while the shape repeats: after every datagram its
// message must be what the whole-frame parser makes of the same bytes. The
// input holds the datagrams separated by "~~~~".
#include "RpcDatagramReader.h"
#include "RpcMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char separator[] = "~~~~";
    constexpr std::size_t separatorSize = sizeof separator - 1;
    RpcDatagramReader reader;
    const char* p = reinterpret_cast<const char*>(data);
    const char* const end = p + size;
    while (true) {
        const char* next = p;
        while (next < end &&
               (std::size_t(end - next) < separatorSize ||
                std::memcmp(next, separator, separatorSize) != 0))
            ++next;
        if (std::size_t(end - next) < separatorSize)
            next = end;
        const std::size_t length = std::size_t(next - p);
        const RpcMessage& read = reader.read(p, length);
        const RpcMessage parsed = RpcMessage::fromFrame(p, length);
        if (read.type() != parsed.type() || read.id() != parsed.id() ||
            read.code() != parsed.code() || !(read.params() == parsed.params()))
            __builtin_trap();
        if (next == end)
            break;
        p = next + separatorSize;
    }
    return 0;
}
