#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace snowsling::bench
{

/// The console reporter plus one closing line per pair: a benchmark `BM_X_Baseline/<args>` (the
/// hand-written loop doing the same work) is paired with `BM_X/<args>` (the project's code), and
/// the ratio of their real times is printed as
///
///     ratio BM_X/<args> / BM_X_Baseline/<args> [median] = 12.3
///
/// Both run in the same process and the same invocation, so the load of a shared machine weighs
/// on them alike. With repetitions the ratio is printed for the median (and the mean); without,
/// for the single run.
class BaselineRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit BaselineRatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
        {
            if (run.error_occurred)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "mean")
                continue;
            if (!aggregate && run.repetitions > 1)
                continue; // the aggregates stand for the repetitions
            BenchmarkName name = run.run_name;
            name.repetitions.clear();
            _times[{name.str(), run.aggregate_name}] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        static constexpr std::string_view kSuffix = "_Baseline";
        for (const auto& [key, baselineTime] : _times)
        {
            const std::string& baseline = key.first;
            const std::size_t at = baseline.find(kSuffix);
            if (at == std::string::npos || baselineTime <= 0.0)
                continue;
            const std::string project = baseline.substr(0, at) + baseline.substr(at + kSuffix.size());
            const auto found = _times.find({project, key.second});
            if (found == _times.end())
                continue;
            std::printf("ratio %s / %s%s%s%s = %.2f\n", project.c_str(), baseline.c_str(),
                        key.second.empty() ? "" : " [", key.second.c_str(), key.second.empty() ? "" : "]",
                        found->second / baselineTime);
        }
        std::fflush(stdout);
    }

private:
    using BenchmarkName = benchmark::BenchmarkName;
    std::map<std::pair<std::string, std::string>, double> _times; // (name, aggregate) -> time
};

/// The body of a benchmark program's main() that prints the baseline ratios.
inline int RunWithBaselineRatios(int argc, char** argv)
{
    // A reporter of our own does not read --benchmark_color, so the choice is made here: colour
    // only on a terminal and unless switched off (Initialize removes the flag from argv).
    bool color = isatty(fileno(stdout)) != 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string_view(argv[i]) == "--benchmark_color=false")
            color = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BaselineRatioReporter reporter(color ? benchmark::ConsoleReporter::OO_ColorTabular
                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}
