#include <vector>

#include <benchmark/benchmark.h>

#include "engine/async/Async.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"

namespace
{

engine::Task<> TickForever(int* ticks, engine::CancellationToken token)
{
    for (;;)
    {
        co_await engine::Async::NextFrame(token);
        ++*ticks;
    }
}

/// One frame in which N routines each resume once from NextFrame (with or without a token).
void BM_NextFrameRoutines(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    const int count = static_cast<int>(state.range(0));
    const bool withToken = state.range(1) != 0;
    engine::CancellationTokenSource source;
    int ticks = 0;
    std::vector<engine::Task<>> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i)
        tasks.push_back(TickForever(&ticks, withToken ? source.Token() : engine::CancellationToken::None()));
    for (auto _ : state)
        engine::Loop::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    engine::ResetAllStatics();
}

/// Starting a routine that finishes at once: the frame and state allocations.
void BM_StartCompletedTask(benchmark::State& state)
{
    engine::ResetAllStatics();
    for (auto _ : state)
    {
        auto task = []() -> engine::Task<int> { co_return 1; }();
        benchmark::DoNotOptimize(task);
    }
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_NextFrameRoutines)->Args({1000, 0})->Args({1000, 1});
BENCHMARK(BM_StartCompletedTask);

BENCHMARK_MAIN();
