#pragma once

// Runs the registered benchmarks and then prints, for each pair of
// (ours, reference) benchmark names, how many times faster ours was.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// pairs: {ours, reference}. Returns the process exit code.
inline int runAndPrintRatios(int argc, char** argv, const Pairs& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-40s %-40s %s\n", "ours", "reference", "speed-up (reference time / our time)");
    for (const auto& [ours, reference] : pairs) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(reference);
        if (a == reporter.times.end() || b == reporter.times.end() || a->second <= 0)
            continue;
        std::printf("%-40s %-40s %.2fx\n", ours.c_str(), reference.c_str(), b->second / a->second);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace benchratio
