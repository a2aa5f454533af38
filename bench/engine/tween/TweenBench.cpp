#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/tween/Tween.h"

namespace
{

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
        engine::Tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 2.0f)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Loop::Frame(1.0f / 60.0f); // start them outside the measurement

    for (auto _ : state)
    {
        engine::Loop::Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }

    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_FloatTweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
