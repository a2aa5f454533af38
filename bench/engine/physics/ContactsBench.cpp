#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/Rigidbody.h"

namespace
{

std::int64_t g_notices = 0;

/// Touches what a game handler would: the other side and the first contact.
class ContactCounter : public engine::Behaviour, public engine::ICollisionHandler
{
public:
    void OnCollisionEnter(const engine::Collision& c) override { Count(c); }
    void OnCollisionStay(const engine::Collision& c) override { Count(c); }
    void OnCollisionExit(const engine::Collision& c) override { Count(c); }

private:
    static void Count(const engine::Collision& c)
    {
        ++g_notices;
        if (c.contactCount() > 0)
            benchmark::DoNotOptimize(c.GetContact(0).normal.y + c.impulse().y);
        benchmark::DoNotOptimize(c.gameObject());
    }
};

/// 100 unit boxes in ten stacks of ten on a ground slab, the top of each stack pushed
/// sideways so the stacks topple into each other; 500 fixed steps timed per iteration.
/// Arg 0: no behaviour listens (the pairs are still tracked); arg 1: every box has a
/// handler for the three collision notices.
void BM_ToppledStacks(benchmark::State& state)
{
    constexpr int kSteps = 500;
    engine::FakeClock clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        engine::ResetAllStatics();
        engine::Debug::SetConsoleOutput(false);
        engine::Clock::Set(&clock);
        engine::SceneManager::CreateScene("Bench");
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
        if (state.range(0) == 1)
            ground.AddComponent<ContactCounter>();
        for (int stack = 0; stack < 10; ++stack)
        {
            for (int level = 0; level < 10; ++level)
            {
                engine::GameObject& go = engine::GameObject::Create("Box");
                go.transform().SetPosition(
                    {static_cast<float>(stack) * 1.5f, 0.5f + static_cast<float>(level), 0.0f});
                go.AddComponent<engine::BoxCollider>();
                auto& body = go.AddComponent<engine::Rigidbody>();
                if (level == 9)
                    body.SetVelocity({3.0f, 0.0f, 0.5f});
                if (state.range(0) == 1)
                    go.AddComponent<ContactCounter>();
            }
        }
        g_notices = 0;
        state.ResumeTiming();

        for (int step = 0; step < kSteps; ++step)
            engine::Loop::Frame(0.02f);
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["notices_per_step"] = static_cast<double>(g_notices) / kSteps;
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_ToppledStacks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
