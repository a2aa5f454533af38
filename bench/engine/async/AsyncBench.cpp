/*
 * Measures what the engine's coroutines cost per frame and per start. Routines waiting on
 * NextFrame are timed against a hand-written state machine that a loop system walks in the Async
 * stage. Both sides run the same number of waiters through Loop::Frame, and the reporter in main
 * pairs them by name and prints the ratio of their times. A third benchmark, without a baseline,
 * times a task that completes at once.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BaselineRatio.h"
#include "engine/async/Async.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace
{

// Never finishes by itself; `ticks` is written on each resume, so it must outlive the routine.
engine::Task<> TickForever(int* ticks, engine::CancellationToken token)
{
    for (;;)
    {
        co_await engine::Async::NextFrame(token);
        ++*ticks;
    }
}

void ReportPerItem(benchmark::State& state, int count)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
    // Inverting the rate gives time per item: 1000 routines in a 50 us frame show as 50 ns.
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// One frame in which N routines each resume once from NextFrame (with or without a token).
void BM_NextFrameRoutines(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    const int count = static_cast<int>(state.range(0));
    const bool withToken = state.range(1) != 0;
    // Never cancelled here, so the token variant times only the cost of carrying a live token.
    engine::CancellationTokenSource source;
    int ticks = 0;
    std::vector<engine::Task<>> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i)
        tasks.push_back(TickForever(&ticks, withToken ? source.Token() : engine::CancellationToken::None()));
    for (auto _ : state)
        engine::Loop::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(ticks);
    ReportPerItem(state, count);
    engine::ResetAllStatics();
}

/// The hand-written equivalent of a routine waiting for the next frame with a token: a state
/// machine that checks its cancellation flag and its due frame, walked by a loop system in the
/// same stage.
struct FrameMachine
{
    int dueFrame = 0;
    const bool* cancelled = nullptr;
    bool ended = false;
};

class FrameMachines final : public engine::ILoopSystem
{
public:
    void RunStage(engine::LoopStage) override
    {
        const int frame = engine::Time::frameCount();
        for (FrameMachine& machine : machines)
        {
            if (machine.ended)
                continue;
            if (machine.cancelled != nullptr && *machine.cancelled)
            {
                // A cancelled machine ends without a tick and is skipped from then on.
                machine.ended = true;
                continue;
            }
            if (frame < machine.dueFrame)
                continue;
            ++ticks;
            // Due again one frame later: a machine that ticks in frame 8 waits for frame 9, so it
            // ticks at most once per frame.
            machine.dueFrame = frame + 1;
        }
    }

    std::vector<FrameMachine> machines;
    int ticks = 0;
};

void BM_NextFrameRoutines_Baseline(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    const int count = static_cast<int>(state.range(0));
    const bool withToken = state.range(1) != 0;
    bool cancelled = false;
    FrameMachines system;
    system.machines.resize(static_cast<std::size_t>(count));
    for (FrameMachine& machine : system.machines)
    {
        machine.dueFrame = engine::Time::frameCount() + 1;
        machine.cancelled = withToken ? &cancelled : nullptr;
    }
    // The loop gets the address of a local, so the system is removed again before this function
    // returns.
    engine::Loop::AddSystem(engine::LoopStage::Async, &system);
    for (auto _ : state)
        engine::Loop::Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(system.ticks);
    ReportPerItem(state, count);
    engine::Loop::RemoveSystem(&system);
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

// The second argument switches the token on. Both benchmarks need the same argument pairs, because
// a ratio is printed only when the names match once "_Baseline" is cut out.
BENCHMARK(BM_NextFrameRoutines)->Args({1000, 0})->Args({1000, 1});
BENCHMARK(BM_NextFrameRoutines_Baseline)->Args({1000, 0})->Args({1000, 1});
BENCHMARK(BM_StartCompletedTask);

int main(int argc, char** argv)
{
    return snowsling::bench::RunWithBaselineRatios(argc, argv);
}
