#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchDataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace
{

constexpr int kWrites = 10000;

using engine::bench::DataFolder;

std::vector<std::string> Keys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back("level_session_count_" + std::to_string(i));
    return keys;
}

/// 10,000 committed integer writes over 100 keys; the time per write is the "per_write" counter.
void BM_PlayerPrefsSetInt(benchmark::State& state)
{
    DataFolder folder;
    const auto keys = Keys();
    engine::PlayerPrefs::SetInt("warm-up", 0);
    for (auto _ : state)
        for (int i = 0; i < kWrites; ++i)
            engine::PlayerPrefs::SetInt(keys[i % keys.size()], i);
    state.SetItemsProcessed(state.iterations() * kWrites);
    state.counters["per_write"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kWrites),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerPrefsSetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same with a run-summary sized text value.
void BM_PlayerPrefsSetString(benchmark::State& state)
{
    DataFolder folder;
    const auto keys = Keys();
    const std::string value(200, 'r');
    engine::PlayerPrefs::SetString("warm-up", value);
    for (auto _ : state)
        for (int i = 0; i < kWrites; ++i)
            engine::PlayerPrefs::SetString(keys[i % keys.size()], value);
    state.SetItemsProcessed(state.iterations() * kWrites);
    state.counters["per_write"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kWrites),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerPrefsSetString)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Reads are served from memory; shown for comparison.
void BM_PlayerPrefsGetInt(benchmark::State& state)
{
    DataFolder folder;
    const auto keys = Keys();
    for (const auto& key : keys)
        engine::PlayerPrefs::SetInt(key, 1);
    long long sum = 0;
    for (auto _ : state)
        for (int i = 0; i < kWrites; ++i)
            sum += engine::PlayerPrefs::GetInt(keys[i % keys.size()]);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_PlayerPrefsGetInt)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
