// What the audio page costs while it shows the device's audio levels: the
// fake device on loopback sends an "audio_levels" datagram every 150 ms for
// 10 s, with every meter moving, and the process's CPU time is measured
// against the same 10 s with the page hidden (as the device window leaves a
// page that is not current: not shown and not fed). Both runs carry the same
// device, facade and datagram work, so the difference is the page's share:
// handing the levels to its 20 meters and painting them.
//
// Each side runs three rounds; the figure is the difference of the lowest
// loads (CPU time over wall-clock time), with the medians beside it. Run a Release build without
// sanitizers:
//   build/release/bench/bench_audiopage
// It prints the share of one core the page costs (the target is under 1 %).

#include "DemoDevice.h"
#include "PageRig.h"
#include "QSelvaneAudioPage.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int PeriodMs = 150;
constexpr int RunMs = 10000;
constexpr int SettleMs = 500;
// A shared machine's load comes and goes: a few rounds per side.
constexpr int Rounds = 3;

// Every meter wanders like programme material: a few steps up or down per
// report, between full scale (0) and silence (50).
class MovingLevels
{
public:
    FakeDevice::Values next()
    {
        FakeDevice::Values values;
        for (int i = 0; i < PageRig::LevelCount; ++i) {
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
    std::array<int, PageRig::LevelCount> m_levels{};
};

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_AudioPageLevels(benchmark::State& state, bool shown)
{
    PageRig rig;
    if (!rig.start()) {
        state.SkipWithError(qPrintable(rig.error()));
        return;
    }
    loadDemoDevice(rig.device());
    PageRig::setDeviceEquipment(rig.device(), true, "ravenna,record_1");
    auto* page = new QSelvaneAudioPage(rig.host());
    if (!rig.show(page)) {
        state.SkipWithError("the page is not shown");
        return;
    }
    page->resetView();
    if (!rig.initializeDevice() || !rig.startMatrix() || !rig.startAudio()) {
        state.SkipWithError("the device model does not start");
        return;
    }
    if (shown)
        rig.feedLevels(page);
    else
        rig.host()->hide();

    MovingLevels levels;
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] { rig.sendLevels(levels.next()); });
    sender.setTimerType(Qt::PreciseTimer);
    sender.start(PeriodMs);
    runEventLoop(SettleMs);

    const int before = rig.levelEvents();
    for (auto _ : state)
        runEventLoop(RunMs);
    state.counters["level_events"] = rig.levelEvents() - before;
    sender.stop();
    rig.stop();
}

BENCHMARK_CAPTURE(BM_AudioPageLevels, shown, true)
    ->Iterations(1)
    ->Repetitions(Rounds)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AudioPageLevels, hidden, false)
    ->Iterations(1)
    ->Repetitions(Rounds)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Keeps each run's load: its CPU time as a share of its wall-clock time, in %.
class LoadReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double real = run.GetAdjustedRealTime();
            const std::string name = run.benchmark_name();
            const char* group = name.find("/shown/") != std::string::npos ? "shown" : "hidden";
            if (real > 0)
                loads[group].push_back(run.GetAdjustedCPUTime() / real * 100.0);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The group's loads in ascending order; empty when no run completed.
    std::vector<double> sorted(const std::string& group) const
    {
        const auto it = loads.find(group);
        std::vector<double> result = it == loads.end() ? std::vector<double>() : it->second;
        std::sort(result.begin(), result.end());
        return result;
    }

    std::map<std::string, std::vector<double>> loads;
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
    LoadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::vector<double> shown = reporter.sorted("shown");
    const std::vector<double> hidden = reporter.sorted("hidden");
    if (shown.empty() || hidden.empty()) {
        std::fprintf(stderr, "bench_audiopage: a run did not complete\n");
        return 1;
    }
    const auto median = [](const std::vector<double>& v) {
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    // Other work on the machine only ever adds CPU time: the least disturbed
    // rounds are the closest to the page's own cost, the medians an upper view.
    std::printf("\nCPU load over %zu rounds of %d s, lowest and median: page shown %.2f %% and "
                "%.2f %%, page hidden %.2f %% and %.2f %%\n",
                shown.size(), RunMs / 1000, shown.front(), median(shown), hidden.front(),
                median(hidden));
    std::printf("The audio page costs %.2f %% of one core (medians: %.2f %%; target: under 1 %%)\n",
                shown.front() - hidden.front(), median(shown) - median(hidden));
    benchmark::Shutdown();
    return 0;
}
