#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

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

// The transform work each kind of behaviour does, shared by the engine's behaviours and the
// plain loop's objects so that both sides do exactly the same work.
void Spin(engine::Transform& transform)
{
    transform.Rotate(engine::Vector3(0.0f, 90.0f * engine::Time::deltaTime(), 0.0f));
}

void Fall(engine::Transform& transform, float& velocity)
{
    velocity -= 9.81f * engine::Time::fixedDeltaTime();
    engine::Vector3 p = transform.localPosition();
    p.y += velocity * engine::Time::fixedDeltaTime();
    transform.SetLocalPosition(p);
}

void Drift(engine::Transform& transform)
{
    engine::Vector3 p = transform.localPosition();
    p.x += 0.5f * engine::Time::deltaTime();
    transform.SetLocalPosition(p);
}

class Spinner final : public engine::Behaviour
{
public:
    void Update() override { Spin(transform()); }
};

class Faller final : public engine::Behaviour
{
public:
    void FixedUpdate() override { Fall(transform(), _velocity); }

private:
    float _velocity = 0.0f;
};

class Drifter final : public engine::Behaviour
{
public:
    void LateUpdate() override { Drift(transform()); }
};

/// The raw baseline: what a hand-written loop over objects with virtual callbacks does.
class PlainBehaviour
{
public:
    explicit PlainBehaviour(engine::Transform& transform) : _transform(&transform) {}
    virtual ~PlainBehaviour() = default;
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

protected:
    engine::Transform* _transform;
};

class PlainSpinner final : public PlainBehaviour
{
public:
    using PlainBehaviour::PlainBehaviour;
    void Update() override { Spin(*_transform); }
};

class PlainFaller final : public PlainBehaviour
{
public:
    using PlainBehaviour::PlainBehaviour;
    void FixedUpdate() override { Fall(*_transform, _velocity); }

private:
    float _velocity = 0.0f;
};

class PlainDrifter final : public PlainBehaviour
{
public:
    using PlainBehaviour::PlainBehaviour;
    void LateUpdate() override { Drift(*_transform); }
};

/// Each list holds the objects with work in that callback, as a hand-written loop would.
struct PlainWorld
{
    std::vector<std::unique_ptr<PlainBehaviour>> owned;
    std::vector<PlainBehaviour*> fixedUpdates;
    std::vector<PlainBehaviour*> updates;
    std::vector<PlainBehaviour*> lateUpdates;
};

/// One plain frame: one fixed step, then update, then late update.
[[gnu::noinline]] void PlainFrame(const PlainWorld& world)
{
    for (PlainBehaviour* b : world.fixedUpdates)
        b->FixedUpdate();
    for (PlainBehaviour* b : world.updates)
        b->Update();
    for (PlainBehaviour* b : world.lateUpdates)
        b->LateUpdate();
}

/// Out of line, like PlainFrame, so that callgrind counts each side's instructions apart.
[[gnu::noinline]] void EngineFrame()
{
    engine::Loop::Frame(0.02f);
}

void SetUpEngine(engine::FakeClock& clock)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::Clock::Set(&clock);
    engine::SceneManager::CreateScene("Bench");
}

/// Ours against the plain loop, both in the same iteration so that both see the same load.
/// N behaviours, one per object, a third each with Update, FixedUpdate and LateUpdate work;
/// every frame is 1/50 s, so exactly one fixed step. `ours` and `raw` are nanoseconds per
/// behaviour per frame of the engine and of the plain loop; `ratio` is ours over raw.
void BM_BehavioursVsPlainLoop(benchmark::State& state)
{
    engine::FakeClock clock;
    SetUpEngine(clock);
    const auto count = static_cast<int>(state.range(0));
    PlainWorld plain;
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& object = engine::GameObject::Create("Object");
        engine::GameObject& plainObject = engine::GameObject::Create("Plain");
        engine::Transform& t = plainObject.transform();
        switch (i % 3)
        {
        case 0:
            object.AddComponent<Spinner>();
            plain.owned.push_back(std::make_unique<PlainSpinner>(t));
            plain.updates.push_back(plain.owned.back().get());
            break;
        case 1:
            object.AddComponent<Faller>();
            plain.owned.push_back(std::make_unique<PlainFaller>(t));
            plain.fixedUpdates.push_back(plain.owned.back().get());
            break;
        default:
            object.AddComponent<Drifter>();
            plain.owned.push_back(std::make_unique<PlainDrifter>(t));
            plain.lateUpdates.push_back(plain.owned.back().get());
            break;
        }
    }
    engine::Loop::Frame(0.02f); // Start everything outside the measurement (and outside EngineFrame).

    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    Clock::duration plainTime{};
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        EngineFrame();
        const auto t1 = Clock::now();
        PlainFrame(plain);
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        plainTime += t2 - t1;
    }

    const double iterations = static_cast<double>(state.iterations());
    const double engineNs = std::chrono::duration<double, std::nano>(engineTime).count();
    const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count();
    state.counters["ratio"] = plainNs > 0.0 ? engineNs / plainNs : 0.0;
    state.counters["ours"] = engineNs / iterations / count;
    state.counters["raw"] = plainNs / iterations / count;
    engine::ResetAllStatics();
}

/// One frame of a world of N objects, each with an update and a fixed-update component,
/// at 1/50 s per frame so that every frame runs exactly one fixed step.
void BM_FrameWithObjects(benchmark::State& state)
{
    engine::FakeClock clock;
    SetUpEngine(clock);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& object = engine::GameObject::Create("Object");
        object.AddComponent<Spinner>();
        object.AddComponent<Faller>();
    }
    engine::Loop::Frame(0.02f); // Start everything outside the measurement (and outside EngineFrame).

    for (auto _ : state)
        EngineFrame();

    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_BehavioursVsPlainLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
