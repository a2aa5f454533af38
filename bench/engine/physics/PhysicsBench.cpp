/*
 * Times the engine's physics through its public calls, once with moving bodies stepped by the
 * frame loop and once with rays cast into a scene that stands still. Both benchmarks reset the
 * process state, build hills, and ask the terrain for its height so that bodies, props and ray
 * origins follow the ground. They report their cost per unit of work next to the library's own
 * time per iteration, and reset the statics again at the end.
 */
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/physics/BenchScenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

namespace
{

using engine::bench::MakeHills;
using engine::bench::StartWorld;

// The same data goes to the terrain and its collider, so heights sampled from the returned terrain
// match the surface that physics sees. Callers pass minus half the size as the corner, which
// centres the ground on the origin.
engine::Terrain& AddTerrain(std::shared_ptr<engine::TerrainData> data, const engine::Vector3& corner)
{
    engine::GameObject& go = engine::GameObject::Create("Terrain");
    go.transform().SetPosition(corner);
    auto& terrain = go.AddComponent<engine::Terrain>(data);
    go.AddComponent<engine::TerrainCollider>(data);
    return terrain;
}

/// 200 bodies (half boxes, half spheres) dropped on hills and left to settle and slide;
/// each iteration builds the scene (untimed) and runs 1,000 fixed steps.
void BM_BodiesOnTerrain(benchmark::State& state)
{
    constexpr int kSteps = 1000;
    constexpr int kBodies = 200;
    // StartWorld hands this clock's address to Clock::Set, so it is declared outside the loop to
    // outlive each scene.
    engine::FakeClock clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        StartWorld(clock);
        engine::Terrain& terrain = AddTerrain(MakeHills(65, {100.0f, 8.0f, 100.0f}), {-50.0f, 0.0f, -50.0f});
        for (int i = 0; i < kBodies; ++i)
        {
            // A grid of 20 by 10: x runs from -38 to 38 and z from -36 to 36, inside the terrain's
            // edges at 50. Body 45 lands at x = -18, z = -20.
            const float x = static_cast<float>(i % 20) * 4.0f - 38.0f;
            const float z = static_cast<float>(i / 20) * 8.0f - 36.0f;
            engine::GameObject& go = engine::GameObject::Create("Body");
            go.transform().SetPosition(
                {x, terrain.SampleHeight({x, 0.0f, z}) + 2.0f + static_cast<float>(i % 3), z});
            if (i % 2 == 0)
                go.AddComponent<engine::BoxCollider>();
            else
                go.AddComponent<engine::SphereCollider>();
            go.AddComponent<engine::Rigidbody>();
        }
        // One frame runs untimed, so work done once for new objects stays out of the figure.
        engine::Loop::Frame(0.02f);
        state.ResumeTiming();

        for (int step = 0; step < kSteps; ++step)
            engine::Loop::Frame(0.02f);
    }
    // Inverted rate: seconds divided by steps, so an iteration of 2 s over 1,000 steps shows
    // 0.002.
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::ResetAllStatics();
}

/// 10,000 rays per iteration over a 1 km level terrain (513 x 513 samples) with 100 static
/// boxes and spheres. Arg 0: short probes pointing down from 1.5 m (wheels, ground checks);
/// arg 1: unbounded rays level across the terrain; arg 2: three probes to one level ray.
void BM_RaycastsOnLevel(benchmark::State& state)
{
    constexpr int kRays = 10000;
    engine::FakeClock clock;
    StartWorld(clock);
    engine::Terrain& terrain =
        AddTerrain(MakeHills(513, {1000.0f, 60.0f, 1000.0f}), {-500.0f, 0.0f, -500.0f});
    // The fixed seed repeats the scene on each run. Props are drawn before the argument matters,
    // and both kinds of probe take four draws, so all three arguments share the same props and ray
    // positions.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-480.0f, 480.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        engine::GameObject& go = engine::GameObject::Create("Prop");
        go.transform().SetPosition({x, terrain.SampleHeight({x, 0.0f, z}) + 1.0f, z});
        if (i % 2 == 0)
            go.AddComponent<engine::BoxCollider>().SetSize({4.0f, 2.0f, 4.0f});
        else
            go.AddComponent<engine::SphereCollider>().SetRadius(2.0f);
    }
    // No frame runs in this benchmark, so the positions set above are synchronised explicitly
    // before the first ray.
    engine::Physics::SyncTransforms();

    struct Probe
    {
        engine::Vector3 origin;
        engine::Vector3 direction;
        float maxDistance;
    };
    std::vector<Probe> probes;
    probes.reserve(kRays);
    for (int i = 0; i < kRays; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        const float ground = terrain.SampleHeight({x, 0.0f, z});
        // For arg 2, i % 4 of 0, 1 and 2 points down and 3 goes level: 7,500 probes against 2,500.
        const bool down = state.range(0) == 0 || (state.range(0) == 2 && i % 4 != 3);
        if (down)
            probes.push_back(
                {{x, ground + 1.5f, z}, {unit(random) * 0.2f, -1.0f, unit(random) * 0.2f}, 3.0f});
        else
            probes.push_back(
                {{x, ground + 2.0f, z}, {unit(random), 0.0f, unit(random)}, engine::Mathf::Infinity});
    }

    int hits = 0;
    for (auto _ : state)
    {
        for (const Probe& probe : probes)
        {
            engine::RaycastHit hit;
            hits += engine::Physics::Raycast(probe.origin, probe.direction, hit, probe.maxDistance) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Hits add up over all iterations, hence the division by both counts: 15,000 hits in two
    // iterations give 0.75.
    state.counters["hit_share"] =
        static_cast<double>(hits) / (static_cast<double>(kRays) * static_cast<double>(state.iterations()));
    engine::ResetAllStatics();
}

}

BENCHMARK(BM_BodiesOnTerrain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RaycastsOnLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
