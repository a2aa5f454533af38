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

void ReportPerTween(benchmark::State& state, int count)
{
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// One frame with N running float tweens (endless yoyo loops, so none ends while measuring).
void BM_FloatTweensPerFrame(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    const auto count = static_cast<int>(state.range(0));
    engine::Tween::SetTweensCapacity(count, 10);
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values)
    {
        engine::Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                                 kDuration)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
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

/// The hand-written equivalent: a vector of endless OutQuad yoyo lerps, advanced by a loop
/// system in the same stage by the frame's delta time.
struct Lerp
{
    float* value = nullptr;
    float start = 0.0f;
    float end = 1.0f;
    float duration = kDuration;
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
            const int cycle = std::max(0, static_cast<int>(std::ceil(lerp.time / d)) - 1);
            const double position = std::min(d, lerp.time - cycle * d);
            float p = static_cast<float>(position / d);
            if (cycle % 2 == 1)
                p = 1.0f - p;
            const float eased = -p * (p - 2.0f);
            *lerp.value = lerp.start + (lerp.end - lerp.start) * eased;
        }
    }

    std::vector<Lerp> lerps;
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
    for (float& value : values)
        system.lerps.push_back(Lerp{&value});
    engine::Loop::AddSystem(engine::LoopStage::Tweens, &system);
    engine::Loop::Frame(1.0f / 60.0f);

    for (auto _ : state)
    {
        engine::Loop::Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }

    ReportPerTween(state, count);
    engine::Loop::RemoveSystem(&system);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_FloatTweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweensPerFrame_Baseline)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return snowsling::bench::RunWithBaselineRatios(argc, argv);
}
