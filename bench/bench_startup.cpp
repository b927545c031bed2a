// The main window's start: construct it (configuration file, log file, menus,
// device window, bottom bar), show it and paint it once, measured against a
// bare QMainWindow of the same size shown and painted the same way in the
// same run. The ratio is what the main window adds to the toolkit's own cost
// of putting a window of that size on the screen.
#include "Brindlemor.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Shown, given the chance to lay out, then painted once into a pixmap.
void showAndPaint(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
}

void BM_MainWindowStartup(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        Brindlemor window(folder.path());
        window.start();
        showAndPaint(window);
    }
}

void BM_BareMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.setFixedSize(1280, 855);
        showAndPaint(window);
    }
}

// For the reader: the toolkit's own menu bar (the same five entries) and
// status bar (one label) on a bare window, which the main window cannot do
// without.
void BM_MenuAndStatusWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.setFixedSize(1280, 855);
        for (const char* entry : {"&Browse...", "&Connect...", "&Recent", "&Manage devices", "?"})
            window.menuBar()->addAction(QString::fromLatin1(entry));
        window.statusBar()->addWidget(new QLabel(QStringLiteral("No active connection")), 1);
        showAndPaint(window);
    }
}

double fastest(const std::vector<double>& runs)
{
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

// CPU time (the process's own, kernel time included), and the fastest of
// several runs: other programs on a shared machine only ever add to a run, so
// the fastest is the closest to what each side costs. The median shows how
// steady that is.
BENCHMARK(BM_MainWindowStartup)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ComputeStatistics("fastest", fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareMainWindow)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ComputeStatistics("fastest", fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MenuAndStatusWindow)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ComputeStatistics("fastest", fastest)
    ->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Window-sized buffers (the backing store, the grabbed picture) are a few
    // megabytes. glibc otherwise moves its mmap threshold with the history
    // of frees, so whether a side gets fresh pages (and pays their faults)
    // would depend on what ran before it. Fixed, every such buffer is fresh
    // memory on both sides, as at a real start.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio of the fastest runs of both sides, and of their medians.
    const auto ratio = [&reporter](const char* name, const char* statistic) {
        const std::string suffix = std::string("/min_time:1.000/repeats:7_") + statistic;
        const auto ours = reporter.times.find(name + suffix);
        const auto bare = reporter.times.find("BM_BareMainWindow" + suffix);
        if (ours == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0)
            return -1.0;
        return ours->second / bare->second;
    };
    const double fastestRatio = ratio("BM_MainWindowStartup", "fastest");
    const double medianRatio = ratio("BM_MainWindowStartup", "median");
    if (fastestRatio >= 0 && medianRatio >= 0)
        std::printf("\nmain window start / bare QMainWindow: %.2fx fastest, %.2fx median "
                    "(target: within 2x)\n",
                    fastestRatio, medianRatio);
    const double menusRatio = ratio("BM_MenuAndStatusWindow", "fastest");
    if (menusRatio >= 0)
        std::printf("(a bare QMainWindow with its menu bar and status bar alone: %.2fx fastest, "
                    "%.2fx median)\n",
                    menusRatio, ratio("BM_MenuAndStatusWindow", "median"));
    return 0;
}
