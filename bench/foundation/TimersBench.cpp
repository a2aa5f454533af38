/*
 * Times the timers' binary save format at two levels: the in-memory stream alone, and a whole save
 * or load through a file. The benchmarks start from the same generated list of one hundred timers,
 * so their times can be set side by side. Inputs are made before the timed loops.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchDataFolder.h"
#include "foundation/saves/BinaryLegacy.h"
#include "foundation/saves/Nrbf.h"
#include "foundation/timers/Timer.h"

namespace
{

using snowsling::BinaryLegacy;
using snowsling::Timer;
using snowsling::TimerList;

constexpr int kTimers = 100;

using engine::bench::DataFolder;

TimerList HundredTimers()
{
    // Names and durations all differ: i = 7 gives "free_chest_7" and 3607.0f.
    TimerList timers;
    for (int i = 0; i < kTimers; ++i)
        timers.push_back(
            std::make_shared<Timer>("free_chest_" + std::to_string(i), 3600.0f + static_cast<float>(i)));
    return timers;
}

/// The in-memory stream alone, without the file.
void BM_NrbfWrite100(benchmark::State& state)
{
    // The graph is made outside the loop, so converting the timers is not part of the measured
    // time.
    const auto graph = snowsling::BinaryLegacyTraits<TimerList>::ToNrbf(HundredTimers());
    for (auto _ : state)
        benchmark::DoNotOptimize(snowsling::Nrbf::WriteTimers(graph));
}
BENCHMARK(BM_NrbfWrite100)->Unit(benchmark::kMicrosecond);

void BM_NrbfRead100(benchmark::State& state)
{
    const auto bytes =
        snowsling::Nrbf::WriteTimers(snowsling::BinaryLegacyTraits<TimerList>::ToNrbf(HundredTimers()));
    for (auto _ : state)
        benchmark::DoNotOptimize(snowsling::Nrbf::ReadTimers(bytes));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NrbfRead100)->Unit(benchmark::kMicrosecond);

/// A whole save as at pause: stream, temporary file flushed to the disk, rename.
void BM_BinaryLegacySave100(benchmark::State& state)
{
    DataFolder folder;
    const TimerList timers = HundredTimers();
    for (auto _ : state)
        benchmark::DoNotOptimize(BinaryLegacy::Save(timers, "game_data_01"));
}
// Wall time, since waiting for the disk uses no processor time.
BENCHMARK(BM_BinaryLegacySave100)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// A whole load as at start-up: read the file, parse, make the timers.
void BM_BinaryLegacyLoad100(benchmark::State& state)
{
    DataFolder folder;
    // The loop needs a file to read, so a failed save ends the program before anything is timed.
    if (!BinaryLegacy::Save(HundredTimers(), "game_data_01"))
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(BinaryLegacy::Load<TimerList>("game_data_01"));
}
BENCHMARK(BM_BinaryLegacyLoad100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}

BENCHMARK_MAIN();
