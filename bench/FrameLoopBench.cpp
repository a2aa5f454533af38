#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace
{

class Spinner final : public engine::Behaviour
{
public:
    void Update() override
    {
        transform().Rotate(engine::Vector3(0.0f, 90.0f * engine::Time::deltaTime(), 0.0f));
    }
};

class Faller final : public engine::Behaviour
{
public:
    void FixedUpdate() override
    {
        _velocity -= 9.81f * engine::Time::fixedDeltaTime();
        engine::Vector3 p = transform().localPosition();
        p.y += _velocity * engine::Time::fixedDeltaTime();
        transform().SetLocalPosition(p);
    }

private:
    float _velocity = 0.0f;
};

/// One frame of a world of N objects, each with an update and a fixed-update component,
/// at 1/50 s per frame so that every frame runs exactly one fixed step.
void BM_FrameWithObjects(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    engine::SceneManager::CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& object = engine::GameObject::Create("Object");
        object.AddComponent<Spinner>();
        object.AddComponent<Faller>();
    }
    engine::Loop::Frame(0.02f); // Start everything outside the measurement.

    for (auto _ : state)
        engine::Loop::Frame(0.02f);

    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
