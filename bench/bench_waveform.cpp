// The waveform view against a synthetic stereo peak file with all 15 levels,
// each figure measured against a reference in the same run:
//  1. open and first paint of a 3-hour recording against a 1-minute one (the
//     cost must not grow with the length);
//  2. zoom of the 3-hour recording to its finest level against a plain
//     read() of that level's bytes, and the heap that load needs at its peak
//     against the level's size;
//  3. one paint of a project of 20 elements cut from the 3-hour recording
//     against one paint of the file view, both at the finest level with the
//     cursor moving (the composite track is built when the project or the
//     zoom changes, not on every paint).
#include "BenchRatio.h"
#include "PeakFileWriter.h"
#include "waveform/DrawBarGraph.h"
#include "waveform/WaveBitmap.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

// Heap accounting for figure 2: every allocation through operator new.
namespace {
std::atomic<long long> heapLive{0};
std::atomic<long long> heapPeak{0};

void heapAdd(void* p)
{
    const long long now = heapLive += (long long)malloc_usable_size(p);
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void heapRemove(void* p)
{
    heapLive -= (long long)malloc_usable_size(p);
}

void* heapNew(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    heapAdd(p);
    return p;
}

void heapDelete(void* p) noexcept
{
    if (p) {
        heapRemove(p);
        std::free(p);
    }
}
} // namespace

void* operator new(std::size_t n)
{
    return heapNew(n);
}
void* operator new[](std::size_t n)
{
    return heapNew(n);
}
void operator delete(void* p) noexcept
{
    heapDelete(p);
}
void operator delete[](void* p) noexcept
{
    heapDelete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    heapDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    heapDelete(p);
}

namespace {

constexpr qint64 kLong = 3LL * 3600 * 1000;
constexpr qint64 kMinute = 60 * 1000;
constexpr int kElements = 20;

std::string folder;

QImage& canvas()
{
    static QImage image(1000, 150, QImage::Format_ARGB32_Premultiplied);
    return image;
}

std::unique_ptr<DrawBarGraph> openFile(const std::string& name)
{
    auto view = std::make_unique<DrawBarGraph>();
    view->setFolder(folder);
    view->setFileMode();
    view->setSource(name);
    view->reload();
    view->resize(1000, 150);
    return view;
}

std::unique_ptr<DrawBarGraph> openProject()
{
    auto view = std::make_unique<DrawBarGraph>(0, nullptr);
    view->setProjectMode();
    view->setFolder(folder);
    // Five minutes every nine, alternating channels.
    for (int i = 0; i < kElements; ++i) {
        const qint64 start = qint64(i) * 9 * 60 * 1000 * 48;
        view->addElement("long.dat", start, start + 5LL * 60 * 1000 * 48, i % 2);
    }
    view->reload();
    view->resize(1000, 150);
    return view;
}

void openAndPaint(benchmark::State& state, const std::string& name)
{
    for (auto _ : state) {
        auto view = openFile(name);
        view->render(&canvas());
        benchmark::DoNotOptimize(canvas().constBits());
    }
}

void zoomToFinest(benchmark::State& state)
{
    auto view = openFile("long.dat");
    for (auto _ : state) {
        view->setZoomLevel(0);
        state.PauseTiming();
        if (view->zoomLevel() != 0)
            state.SkipWithError("the finest level did not load");
        view->setZoomLevel(14);
        state.ResumeTiming();
    }
}

void readFinest(benchmark::State& state)
{
    WaveBitmap header;
    header.setPath(folder + "long.dat");
    header.readHeader();
    const std::size_t size = header.levelSize(0);
    for (auto _ : state) {
        const int fd = ::open((folder + "long.dat").c_str(), O_RDONLY);
        std::unique_ptr<char[]> bytes(new char[size]);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd, bytes.get() + done, size - done, off_t(100 + done));
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.get());
    }
}

void paintAtFinest(benchmark::State& state, DrawBarGraph& view)
{
    view.setZoomLevel(0);
    if (view.zoomLevel() != 0)
        state.SkipWithError("the finest level did not load");
    view.render(&canvas());
    int cursor = 0;
    for (auto _ : state) {
        cursor += 100;
        view.setCursorPosition(cursor);
        view.render(&canvas());
        benchmark::DoNotOptimize(canvas().constBits());
    }
}

void paintProject(benchmark::State& state)
{
    auto view = openProject();
    paintAtFinest(state, *view);
}

void paintFile(benchmark::State& state)
{
    auto view = openFile("long.dat");
    paintAtFinest(state, *view);
}

// The heap a zoom to the finest level needs at its peak, over what the view
// held before it.
void printFinestMemory()
{
    auto view = openFile("long.dat");
    WaveBitmap header;
    header.setPath(folder + "long.dat");
    header.readHeader();
    const double level = double(header.levelSize(0));
    const long long before = heapLive.load();
    heapPeak = before;
    view->setZoomLevel(0);
    const long long peak = heapPeak.load() - before;
    const long long held = heapLive.load() - before;
    std::printf("\nfinest level of the 3-hour recording: %.1f MB of peak data\n", level / 1e6);
    std::printf("  heap at the peak of the load: %.1f MB (%.2fx the level); held after it: %.1f "
                "MB (%.2fx)\n",
                double(peak) / 1e6, double(peak) / level, double(held) / 1e6, double(held) / level);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTemporaryDir dir;
    QString error;
    if (!dir.isValid() ||
        !writeSyntheticPeakFile(dir.path(), QStringLiteral("long.dat"), kLong, 15, &error) ||
        !writeSyntheticPeakFile(dir.path(), QStringLiteral("minute.dat"), kMinute, 15, &error)) {
        std::fprintf(stderr, "bench_waveform: %s\n", qPrintable(error));
        return 1;
    }
    folder = dir.path().toStdString() + "/";

    benchmark::RegisterBenchmark("open/3h", openAndPaint, std::string("long.dat"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("open/1min", openAndPaint, std::string("minute.dat"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("finest/zoom", zoomToFinest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("finest/read", readFinest)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("paint/project20", paintProject)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("paint/file", paintFile)->Unit(benchmark::kMicrosecond);

    const int result = benchratio::runAndPrintRatios(argc, argv,
                                                     {{"open/3h", "open/1min"},
                                                      {"finest/zoom", "finest/read"},
                                                      {"paint/project20", "paint/file"}});
    std::printf("(targets: open within 2x, finest zoom within 3x, project paint within 2x: "
                "each speed-up at least 0.5, 0.33 and 0.5)\n");
    printFinestMemory();
    return result;
}
