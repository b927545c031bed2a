// Stream frame reader: the first bytes of the input choose how the rest is
// cut into reads. Cut any way, the reader must deliver the same frames and
// the same failure as when it gets the whole stream in one read.
#include "RpcFrame.h"
#include "RpcFrameReader.h"
#include "RpcFrameSink.h"
#include "RpcMessage.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Collector : RpcFrameSink
{
    std::vector<QByteArray> frames;
    std::vector<int> errors;

    void dispatchMessage(const char* frame, quint32 size) override
    {
        if (size < RpcFrame::HeaderSize || size > RpcFrame::MaxLength ||
            !RpcFrame::hasMagic(frame))
            __builtin_trap();
        (void)RpcMessage::fromFrame(frame, size);
        frames.emplace_back(frame, int(size));
    }
    void frameReaderError(int code) override { errors.push_back(code); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kChunkBytes = 8;
    if (size < kChunkBytes)
        return 0;
    const uint8_t* chunks = data;
    const char* stream = reinterpret_cast<const char*>(data + kChunkBytes);
    const size_t length = size - kChunkBytes;

    Collector whole;
    RpcFrameReader wholeReader(&whole);
    const int wholeState = wholeReader.feed(stream, length);

    Collector cut;
    RpcFrameReader cutReader(&cut);
    int cutState = 0;
    size_t offset = 0;
    for (size_t i = 0; offset < length; ++i) {
        // Reads of 0 to 255 bytes, repeating the chosen pattern.
        const size_t n = std::min<size_t>(chunks[i % kChunkBytes], length - offset);
        cutState = cutReader.feed(stream + offset, n);
        offset += n;
        if (i > length + kChunkBytes && n == 0)
            break; // a pattern of zero-length reads only
    }
    if (offset < length)
        cutState = cutReader.feed(stream + offset, length - offset);

    if (cutState != wholeState || cut.frames != whole.frames || cut.errors != whole.errors)
        __builtin_trap();
    if (whole.errors.size() > 1)
        __builtin_trap();
    return 0;
}
