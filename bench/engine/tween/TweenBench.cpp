/*
 * Times one frame of the engine loop while many OutQuad float tweens run, and beside it the same
 * interpolation done by a plain vector of lerps in a loop system. Both sides reset the engine
 * statics, install a fake clock, run one frame untimed and then time single frames of 1/60 s, so
 * they differ in who advances the values. They take the same argument pairs, a count and a
 * one-shot flag, so each run has its counterpart. The final reset comes while the clock and the
 * values are still alive.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BaselineRatio.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace
{

constexpr float kDuration = 2.0f;
// Long enough that a one-shot tween never ends while measuring.
constexpr float kOneShotDuration = 1.0e6f;

void ReportPerTween(benchmark::State& state, int count)
{
    // The invariant rate multiplies the count by the iterations and divides by the time; inverting
    // it gives seconds per tween. With 1,000 tweens, a frame of 50 us reads as 50 ns.
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// One frame with N running OutQuad float tweens: endless yoyo loops of 2 s (range(1) == 0;
/// none ends while measuring), or one-shot tweens in their only cycle (range(1) == 1).
void BM_FloatTweensPerFrame(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    const auto count = static_cast<int>(state.range(0));
    const bool oneShot = state.range(1) != 0;
    engine::Tween::SetTweensCapacity(count, 10);
    // Sized once and never grown, because the getters and setters below hold references to its
    // elements and a reallocation would leave them dangling.
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values)
    {
        engine::Tweener tween =
            engine::Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                                     oneShot ? kOneShotDuration : kDuration)
                .SetEase(engine::Ease::OutQuad);
        // A one-shot tween needs no loops to outlast the run: 1,000,000 s at 1/60 s a frame is 60
        // million frames.
        if (!oneShot)
            tween.SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Loop::Frame(1.0f / 60.0f); // start them outside the measurement

    for (auto _ : state)
    {
        engine::Loop::Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }

    ReportPerTween(state, count);
    engine::ResetAllStatics();
}

/// The hand-written equivalent: a vector of OutQuad lerps (endless yoyo or one-shot), advanced
/// by a loop system in the same stage by the frame's delta time.
struct Lerp
{
    // Not owned: points into the benchmark's vector of values, which must outlive the system.
    float* value = nullptr;
    float start = 0.0f;
    float end = 1.0f;
    float duration = kDuration;
    // Total time since the start, not wrapped at the end of a cycle.
    double time = 0.0;
};

class Lerps final : public engine::ILoopSystem
{
public:
    void RunStage(engine::LoopStage) override
    {
        const double dt = engine::Time::deltaTime();
        for (Lerp& lerp : lerps)
        {
            lerp.time += dt;
            const double d = lerp.duration;
            float p = 0.0f;
            if (oneShot)
                p = static_cast<float>(std::min(lerp.time, d) / d);
            else
            {
                // Taking the ceiling less one puts a time exactly on a boundary in the cycle it
                // ends: with d = 2, time 2 gives cycle 0 and p = 1. Time 3.5 gives cycle 1 and p =
                // 0.75, which the odd cycle mirrors to 0.25. The max covers time 0, where the
                // result would be -1.
                const int cycle = std::max(0, static_cast<int>(std::ceil(lerp.time / d)) - 1);
                p = static_cast<float>(std::min(d, lerp.time - cycle * d) / d);
                if (cycle % 2 == 1)
                    p = 1.0f - p;
            }
            // OutQuad, equal to 2p - p * p: 0 and 1 map to themselves and 0.5 gives 0.75.
            const float eased = -p * (p - 2.0f);
            *lerp.value = lerp.start + (lerp.end - lerp.start) * eased;
        }
    }

    std::vector<Lerp> lerps;
    bool oneShot = false;
};

void BM_FloatTweensPerFrame_Baseline(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    const auto count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    Lerps system;
    // Set before the lerps are added, since their duration is chosen from it.
    system.oneShot = state.range(1) != 0;
    for (float& value : values)
        system.lerps.push_back(Lerp{&value, 0.0f, 1.0f, system.oneShot ? kOneShotDuration : kDuration});
    engine::Loop::AddSystem(engine::LoopStage::Tweens, &system);
    engine::Loop::Frame(1.0f / 60.0f);

    for (auto _ : state)
    {
        engine::Loop::Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }

    ReportPerTween(state, count);
    // The loop was given the address of a local object, so it is taken out before that object goes
    // out of scope.
    engine::Loop::RemoveSystem(&system);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_FloatTweensPerFrame)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweensPerFrame_Baseline)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return snowsling::bench::RunWithBaselineRatios(argc, argv);
}
