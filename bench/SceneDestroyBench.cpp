#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

namespace
{

class Idle final : public engine::Behaviour
{
public:
    void Update() override {}
};

enum class Shape
{
    Roots,
    ChildrenOfOneParent
};

/// Creates N objects (each with one behaviour), destroys them all in creation order and runs
/// the frame that frees them. `per_object` must stay flat from 1k to 50k: a cost that grows
/// with N means a search or a shift over the siblings per destroyed object.
template <Shape S>
void BM_CreateAndDestroy(benchmark::State& state)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::FakeClock clock;
    engine::Clock::Set(&clock);
    engine::SceneManager::CreateScene("Bench");
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(count));

    for (auto _ : state)
    {
        objects.clear();
        for (int i = 0; i < count; ++i)
        {
            engine::GameObject& object = S == Shape::Roots
                                             ? engine::GameObject::Create("Object")
                                             : engine::GameObject::Create("Object", &parent.transform());
            object.AddComponent<Idle>();
            objects.push_back(&object);
        }
        for (engine::GameObject* object : objects)
            engine::Object::Destroy(object);
        engine::Loop::Frame(0.02f);
    }

    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_CreateAndDestroy<Shape::Roots>)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndDestroy<Shape::ChildrenOfOneParent>)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
