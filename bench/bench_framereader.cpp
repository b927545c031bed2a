// The frame reader cutting a 1 MiB stream of mixed frames, against a plain
// copy of the same bytes in the same reads.
#include "BenchRatio.h"
#include "RpcFrameReader.h"
#include "RpcFrameSink.h"
#include "RpcMessage.h"

#include <QByteArray>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Counts the frames and bytes the reader hands over and does nothing else with them, so the timed
// cost is the cutting alone; any reader error ends the process instead of letting the run report
// times.
struct CountingSink : RpcFrameSink
{
    quint64 frames = 0;
    quint64 bytes = 0;
    void dispatchMessage(const char* frame, quint32 size) override
    {
        ++frames;
        bytes += size;
        // Keeps the compiler from treating the frame pointer as unused and dropping the work that
        // produced it.
        benchmark::DoNotOptimize(frame);
    }
    void frameReaderError(int) override { std::abort(); }
};

// Header-only frames, audio-level notifications, small and large replies,
// in a fixed pseudo-random mix, up to 1 MiB.
const QByteArray& stream()
{
    // Built once, on the first call, and shared by both benchmarks and all their arguments: the
    // reader and the copy see identical bytes, and building them is never timed.
    static const QByteArray bytes = [] {
        // Fixed seed, so the mix is the same on every run.
        std::mt19937 random(7);
        QByteArray out;
        int id = 0;
        // Stops at the first whole frame that brings the size to 1 MiB or more, so the stream ends
        // on a frame boundary.
        while (out.size() < 1024 * 1024) {
            RpcParams p(RpcParams::ParamVerb);
            RpcMessage::Type type = RpcMessage::ReplyMessage;
            // A pick of 0 or 1 gives a header-only frame, 2 to 5 a level notification, 6 to 8 a
            // reply with 12 keys, and 9 a reply with 200.
            const unsigned pick = random() % 10;
            if (pick < 2) {
                p = RpcParams();
            } else if (pick < 6) {
                p = RpcParams(RpcParams::EventVerb);
                p.setValue("event_type", "audio_levels");
                for (int i = 1; i <= 24; ++i)
                    p.setValue("in" + std::to_string(i), std::to_string(-int(random() % 99)));
                type = RpcMessage::NotificationMessage;
            } else {
                p.setValue("return", "OK");
                const unsigned keys = pick == 9 ? 200 : 12;
                for (unsigned i = 0; i < keys; ++i)
                    p.setValue("key_" + std::to_string(i), std::string(random() % 40, 'v'));
            }
            out += RpcMessage(type, ++id, 0, p).serialize();
        }
        return out;
    }();
    return bytes;
}

void readerCut(benchmark::State& state)
{
    const QByteArray& bytes = stream();
    const std::size_t chunk = std::size_t(state.range(0));
    CountingSink sink;
    for (auto _ : state) {
        // A fresh reader on every pass, so no partial frame from one pass leaks into the next.
        RpcFrameReader reader(&sink);
        // std::min trims the last read to what remains, so a read size that does not divide the
        // stream still feeds every byte exactly once.
        for (std::size_t at = 0; at < std::size_t(bytes.size()); at += chunk)
            reader.feed(bytes.constData() + at, std::min(chunk, std::size_t(bytes.size()) - at));
        benchmark::DoNotOptimize(sink.frames);
    }
    // Bytes per pass times passes, so the library can report throughput.
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

void plainCopy(benchmark::State& state)
{
    const QByteArray& bytes = stream();
    const std::size_t chunk = std::size_t(state.range(0));
    // Allocated outside the loop, so the copy's figure holds no allocation.
    std::vector<char> target(std::size_t(bytes.size()));
    for (auto _ : state) {
        for (std::size_t at = 0; at < std::size_t(bytes.size()); at += chunk)
            std::memcpy(target.data() + at, bytes.constData() + at,
                        std::min(chunk, std::size_t(bytes.size()) - at));
        benchmark::DoNotOptimize(target.data());
        // Makes the copied bytes count as written, so the copy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

} // namespace

// Argument: bytes per read (the whole stream, a typical socket read, a small one).
BENCHMARK(readerCut)->Arg(1 << 20)->Arg(64 << 10)->Arg(1460);
BENCHMARK(plainCopy)->Arg(1 << 20)->Arg(64 << 10)->Arg(1460);

int main(int argc, char** argv)
{
    // Each name is the function, a slash and the read size; each printed ratio is the copy's time
    // over the reader's.
    return benchratio::runAndPrintRatios(argc, argv,
                                         {{"readerCut/1048576", "plainCopy/1048576"},
                                          {"readerCut/65536", "plainCopy/65536"},
                                          {"readerCut/1460", "plainCopy/1460"}});
}
