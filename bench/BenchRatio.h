#pragma once

// Runs the registered benchmarks and then prints, for each pair of
// (ours, reference) benchmark names, how many times faster ours was.
//
// The machine the benchmarks run on is usually shared, and other programs
// only ever add to a run's time. So unless the command line says otherwise,
// every benchmark runs several repetitions, interleaved in random order with
// the repetitions of the others (a burst of load then hits both sides of a
// pair alike), and each figure is given twice: from the fastest repetition
// of each side (the closest to what each side costs) and from their medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

// Which of a run's times a figure is taken from.
enum class Clock {
    Cpu,  // the benchmark's CPU time (the process's, where it measures that)
    Real, // wall-clock time
};

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = baseName(run.benchmark_name());
            cpuTimes[name].push_back(run.GetAdjustedCPUTime());
            realTimes[name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, std::vector<double>>& times(Clock clock) const
    {
        return clock == Clock::Cpu ? cpuTimes : realTimes;
    }

    // The name without the repetition suffix, so that every repetition of a
    // benchmark is filed under one name.
    static std::string baseName(const std::string& name)
    {
        const std::size_t at = name.find("/repeats:");
        if (at == std::string::npos)
            return name;
        const std::size_t next = name.find('/', at + 1);
        return name.substr(0, at) + (next == std::string::npos ? "" : name.substr(next));
    }

    std::map<std::string, std::vector<double>> cpuTimes;
    std::map<std::string, std::vector<double>> realTimes;
};

inline double fastestOf(std::vector<double> v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The fastest and the median of one benchmark's repetitions; {0, 0} when it
// did not run.
struct Summary
{
    double fastest = 0;
    double median = 0;
    std::size_t runs = 0;
};

inline Summary summaryOf(const RecordingReporter& reporter, const std::string& name,
                         Clock clock = Clock::Cpu)
{
    const auto& times = reporter.times(clock);
    const auto it = times.find(name);
    if (it == times.end())
        return {};
    return {fastestOf(it->second), medianOf(it->second), it->second.size()};
}

// Adds the repetition and interleaving flags unless the command line sets
// them; the returned vector owns the strings argv points into.
class Arguments
{
public:
    Arguments(int argc, char** argv, int repetitions)
    {
        bool hasRepetitions = false;
        bool hasInterleaving = false;
        for (int i = 0; i < argc; ++i) {
            m_strings.emplace_back(argv[i]);
            hasRepetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
            hasInterleaving |=
                std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
        }
        if (!hasRepetitions && repetitions > 1)
            m_strings.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        if (!hasInterleaving && repetitions > 1)
            m_strings.emplace_back("--benchmark_enable_random_interleaving=true");
        for (std::string& s : m_strings)
            m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
        m_argc = int(m_strings.size());
    }

    int& argc() { return m_argc; }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
    int m_argc = 0;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr int DefaultRepetitions = 7;

// Prints one line per pair: the reference's time over ours, from the
// fastest repetitions and from the medians.
inline void printRatios(const RecordingReporter& reporter, const Pairs& pairs,
                        Clock clock = Clock::Cpu)
{
    std::printf("\n%-28s %-28s %s\n", "ours", "reference",
                "speed-up (reference time / our time): fastest, median");
    for (const auto& [ours, reference] : pairs) {
        const Summary a = summaryOf(reporter, ours, clock);
        const Summary b = summaryOf(reporter, reference, clock);
        if (a.runs == 0 || b.runs == 0 || a.fastest <= 0 || a.median <= 0)
            continue;
        std::printf("%-28s %-28s %.2fx, %.2fx  (%zu runs each)\n", ours.c_str(),
                    reference.c_str(), b.fastest / a.fastest, b.median / a.median,
                    std::min(a.runs, b.runs));
    }
}

// pairs: {ours, reference}. Returns the process exit code.
inline int runAndPrintRatios(int argc, char** argv, const Pairs& pairs,
                             int repetitions = DefaultRepetitions)
{
    Arguments arguments(argc, argv, repetitions);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    if (benchmark::ReportUnrecognizedArguments(arguments.argc(), arguments.argv()))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter, pairs);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchratio
