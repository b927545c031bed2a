// What the audio page costs while it shows the device's audio levels: the
// fake device on loopback sends an "audio_levels" datagram every 150 ms for
// 10 s, with every meter moving, and the process's CPU time is measured
// against the same 10 s with the page hidden (as the device window leaves a
// page that is not current: not shown and not fed). Both runs carry the same
// device, facade and datagram work, so the difference is the page's share:
// handing the levels to its 20 meters and painting them.
//
// Run a Release build without sanitizers:
//   build/release/bench/bench_audiopage
// It prints the share of one core the page costs (the target is under 1 %).

#include "DemoDevice.h"
#include "PageHarness.h"
#include "QSelvaneAudioPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int PeriodMs = 150;
constexpr int RunMs = 10000;
constexpr int SettleMs = 500;

// Every meter wanders like programme material: a few steps up or down per
// report, between full scale (0) and silence (50).
class MovingLevels
{
public:
    FakeDevice::Values next()
    {
        FakeDevice::Values values;
        for (int i = 0; i < PageHarness::LevelCount; ++i) {
            int& level = m_levels[i];
            level += m_random.bounded(-6, 7);
            level = level < 0 ? 0 : level > 50 ? 50 : level;
            const bool input = i < 24;
            values[(input ? "in" : "ou") + std::to_string(input ? i + 1 : i - 23)] =
                std::to_string(level);
        }
        return values;
    }

private:
    QRandomGenerator m_random{150};
    std::array<int, PageHarness::LevelCount> m_levels{};
};

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_AudioPageLevels(benchmark::State& state, bool shown)
{
    PageHarness harness;
    if (!harness.start()) {
        state.SkipWithError(qPrintable(harness.error()));
        return;
    }
    loadDemoDevice(harness.device());
    PageHarness::setDeviceEquipment(harness.device(), true, "ravenna,record_1");
    auto* page = new QSelvaneAudioPage(harness.host());
    if (!harness.show(page)) {
        state.SkipWithError("the page is not shown");
        return;
    }
    page->resetView();
    if (!harness.initializeDevice() || !harness.startMatrix() || !harness.startAudio()) {
        state.SkipWithError("the device model does not start");
        return;
    }
    if (shown)
        harness.feedLevels(page);
    else
        harness.host()->hide();

    MovingLevels levels;
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] { harness.sendLevels(levels.next()); });
    sender.setTimerType(Qt::PreciseTimer);
    sender.start(PeriodMs);
    runEventLoop(SettleMs);

    const int before = harness.levelEvents();
    for (auto _ : state)
        runEventLoop(RunMs);
    state.counters["level_events"] = harness.levelEvents() - before;
    sender.stop();
    harness.stop();
}

BENCHMARK_CAPTURE(BM_AudioPageLevels, shown, true)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AudioPageLevels, hidden, false)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Keeps the CPU and wall-clock times of each run, in the runs' unit (ms).
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double cpu = 0;
        double real = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        ConsoleReporter::ReportRuns(runs);
    }

    // The run whose name starts with prefix; null when there is none.
    const Times* find(const std::string& prefix) const
    {
        for (const auto& [name, value] : times)
            if (name.compare(0, prefix.size(), prefix) == 0)
                return &value;
        return nullptr;
    }

    std::map<std::string, Times> times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const TimesReporter::Times* shown = reporter.find("BM_AudioPageLevels/shown/");
    const TimesReporter::Times* hidden = reporter.find("BM_AudioPageLevels/hidden/");
    if (!shown || !hidden) {
        std::fprintf(stderr, "bench_audiopage: a run did not complete\n");
        return 1;
    }
    // Each run's CPU time as a share of its own wall-clock time.
    const auto load = [](const TimesReporter::Times& t) { return t.cpu / t.real * 100.0; };
    std::printf("\nCPU over %.1f s: page shown %.1f ms (%.2f %%), page hidden %.1f ms over %.1f s "
                "(%.2f %%)\n",
                (*shown).real / 1000, (*shown).cpu, load((*shown)), (*hidden).cpu,
                (*hidden).real / 1000, load((*hidden)));
    std::printf("The audio page costs %.2f %% of one core (target: under 1 %%)\n",
                load((*shown)) - load((*hidden)));
    benchmark::Shutdown();
    return 0;
}
