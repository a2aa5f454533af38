#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include "app/ProductIdentity.h"
#include "bench/BenchDataFolder.h"
#include "bench/alloc/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/Loop.h"
#include "engine/core/ObjectPool.h"
#include "services/AudioClipAsset.h"
#include "services/AudioExtension.h"
#include "services/AudioManager.h"

namespace
{

using engine::bench::AllocationCount;
using engine::bench::DataFolder;

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the 0.08 s click to end and its source to go back to the pool.
constexpr int kFramesPerBurst = 8;

/// A burst of one-shot sounds through a warm pool, and the frames that start and return them.
/// Pooled sources are reused after warm-up, so what a play allocates is its own small
/// completion callback.
void BM_AudioOneShotBurst(benchmark::State& state)
{
    DataFolder folder;
    snowsling::app::ApplyGameIdentity(); // the shipped clip, from the game's resources folder
    snowsling::AudioManager::Initialize();
    const std::shared_ptr<snowsling::AudioClipAsset> click =
        engine::Resources::Load<snowsling::AudioClipAsset>("Audio/Click");
    const int sounds = static_cast<int>(state.range(0));
    auto burst = [&] {
        for (int i = 0; i < sounds; ++i)
            snowsling::AudioExtension::Play(click.get());
        for (int f = 0; f < kFramesPerBurst; ++f)
            engine::Loop::Frame(kFrame);
    };
    burst(); // warm-up: the pool makes its sources

    const std::size_t before = AllocationCount();
    for (auto _ : state)
        burst();
    state.counters["allocs/play"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                       static_cast<double>(sounds * state.iterations()));
}
BENCHMARK(BM_AudioOneShotBurst)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

/// The engine pool's own cost: one get and one release of a warm item.
void BM_ObjectPoolGetRelease(benchmark::State& state)
{
    int made = 0;
    engine::PoolCallbacks<int> callbacks;
    callbacks.create = [&] { return ++made; };
    engine::ObjectPool<int> pool(std::move(callbacks), true, 10, 10000);
    pool.Release(pool.Get());
    const std::size_t before = AllocationCount();
    for (auto _ : state)
    {
        int item = pool.Get();
        benchmark::DoNotOptimize(item);
        pool.Release(item);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ObjectPoolGetRelease);

}

BENCHMARK_MAIN();
