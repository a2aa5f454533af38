// The engine's physics layer against raw Bullet doing the same work in the same process: each
// benchmark builds one scene twice (our components, and plain Bullet objects with the same
// shapes, masses, materials and solver settings), then alternates the two under the same load
// and reports both times and their ratio (`ratio` = ours / raw; the medians of repeated runs are
// the figures to compare).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/engine/physics/BenchScenes.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace
{

using engine::bench::MakeHills;
using engine::bench::StartWorld;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;

/// Bullet multiplies the two objects' frictions; the engine's default material averages 0.6 and
/// 0.6. The square root of 0.6 gives, multiplied by itself in single precision, exactly the 0.6
/// our contact points carry (friction 0.6 on the raw objects made theirs 0.36).
const float kRawFriction = std::sqrt(0.6f);

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

/// A plain Bullet world set up as the engine sets up its own: same broadphase, solver
/// iterations, bounce threshold, no damping, no gyroscopic term.
struct RawWorld
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<float> heights;

    RawWorld()
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getSolverInfo().m_numIterations = 10;
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
    }

    ~RawWorld()
    {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    /// The engine's box: margin kept inside, thinner on thin boxes.
    btCollisionShape* Box(const btVector3& half)
    {
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(std::min(box->getMargin(), 0.5f * half[half.minAxis()]));
        shapes.push_back(std::move(box));
        return shapes.back().get();
    }

    btCollisionShape* Sphere(float radius)
    {
        shapes.push_back(std::make_unique<btSphereShape>(radius));
        return shapes.back().get();
    }

    /// The engine's height field for `data`, placed with sample (0, 0) at `corner`.
    void AddTerrain(const engine::TerrainData& data, const btVector3& corner)
    {
        const int resolution = data.heightmapResolution();
        heights.resize(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution));
        for (int y = 0; y < resolution; ++y)
            for (int x = 0; x < resolution; ++x)
                heights[static_cast<std::size_t>(y * resolution + x)] = data.GetHeight(x, y);
        const engine::Vector3 size = data.size();
        auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution, resolution, heights.data(), 1.0f,
                                                                 0.0f, size.y, 1, PHY_FLOAT, true);
        const engine::Vector3 spacing = data.heightmapScale();
        shape->setLocalScaling(btVector3(spacing.x, 1.0f, spacing.z));
        shapes.push_back(std::move(shape));
        AddStatic(shapes.back().get(), corner + btVector3(size.x, size.y, size.z) * 0.5f);
    }

    void AddStatic(btCollisionShape* shape, const btVector3& position)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setFriction(kRawFriction);
        object->setRestitution(0.0f);
        world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(object));
    }

    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& position, float mass, bool sleeps = true)
    {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        states.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
        info.m_friction = kRawFriction;
        info.m_restitution = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet turns the implicit gyroscopic term on by default; the engine's bodies have it off.
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        if (!sleeps)
            body->setSleepingThresholds(0.0f, 0.0f);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(body));
        return raw;
    }

    /// One step and the walk a contact layer needs at least: every manifold, every point. Not
    /// inlined, so that a profile (callgrind --toggle-collect) can name it.
    [[gnu::noinline]] double StepAndWalk()
    {
        world.stepSimulation(kStep, 0, kStep);
        double sum = 0.0;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold->getNumContacts(); ++j)
            {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                sum += point.getAppliedImpulse() + point.m_normalWorldOnB.y() + point.getDistance();
            }
        }
        return sum;
    }
};

/// Where the boxes of the step benchmarks start: columns of two unit boxes, 1.05 m apart, on a
/// square grid centred on the origin, `lift` above the ground.
std::vector<btVector3> BoxColumns(int boxes, float lift)
{
    const int columns = boxes / 2;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(columns))));
    std::vector<btVector3> at;
    for (int i = 0; i < boxes; ++i)
    {
        const int column = i / 2;
        const float x = (static_cast<float>(column % side) - 0.5f * static_cast<float>(side)) * 1.05f;
        const float z = (static_cast<float>(column / side) - 0.5f * static_cast<float>(side)) * 1.05f;
        at.emplace_back(x, lift + 0.5f + static_cast<float>(i % 2) * 1.02f, z);
    }
    return at;
}

void AddOurBox(const btVector3& at)
{
    engine::GameObject& go = engine::GameObject::Create("Box");
    go.transform().SetPosition({at.x(), at.y(), at.z()});
    go.AddComponent<engine::BoxCollider>();
    go.AddComponent<engine::Rigidbody>().SetSleepThreshold(0.0f);
}

/// Points in the manifolds of a dispatcher: both worlds must hold as many contacts.
int CountPoints(btDispatcher& dispatcher)
{
    int points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
}

void ReportStep(benchmark::State& state, double ours, double raw, int steps)
{
    const double perStep = 1e3 / static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * perStep;
    state.counters["raw_ms"] = raw * perStep;
    state.counters["ratio"] = raw > 0.0 ? ours / raw : 0.0;
}

/// Steps both worlds `steps` times after `warmUp` untimed steps, alternating step by step.
template <typename OurStep>
void RunSteps(RawWorld& raw, OurStep&& ourStep, int warmUp, int steps, double& ours, double& rawTime)
{
    double sink = 0.0;
    for (int i = 0; i < warmUp; ++i)
    {
        sink += raw.StepAndWalk();
        ourStep();
    }
    for (int i = 0; i < steps; ++i)
    {
        const auto t0 = Clock::now();
        sink += raw.StepAndWalk();
        const auto t1 = Clock::now();
        ourStep();
        const auto t2 = Clock::now();
        rawTime += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    benchmark::DoNotOptimize(sink);
}

/// The step benchmarks: `addGround(raw)` builds the ground on both sides, then both get the
/// same columns of unit boxes `lift` above it (never sleeping, so every step has every
/// contact). Ours: one frame of the loop (one fixed step, the contact dispatch with no
/// listener); raw: stepSimulation and a walk over every point. Arg: the number of boxes.
template <typename AddGround>
void StepBoxes(benchmark::State& state, float lift, AddGround&& addGround)
{
    constexpr int kWarmUp = 30;
    constexpr int kSteps = 100;
    const int boxes = static_cast<int>(state.range(0));
    engine::FakeClock clock;
    double ours = 0.0;
    double raw = 0.0;
    for (auto _ : state)
    {
        StartWorld(clock);
        auto rawWorld = std::make_unique<RawWorld>();
        addGround(*rawWorld);
        btCollisionShape* unit = rawWorld->Box({0.5f, 0.5f, 0.5f});
        for (const btVector3& at : BoxColumns(boxes, lift))
        {
            AddOurBox(at);
            rawWorld->AddBody(unit, at, 1.0f, false);
        }
        RunSteps(
            *rawWorld, [] { engine::Loop::Frame(kStep); }, kWarmUp, kSteps, ours, raw);
        // The same scene on both sides: as many contact points after the last step.
        state.counters["points"] =
            CountPoints(*engine::detail::PhysicsWorld::Instance().dynamicsWorld().getDispatcher());
        state.counters["raw_points"] = CountPoints(rawWorld->dispatcher);
        rawWorld.reset();
        engine::ResetAllStatics();
    }
    state.SetIterationTime(ours / static_cast<double>(state.iterations()));
    ReportStep(state, ours, raw, kSteps);
}

/// Boxes on a 200 m box ground.
void BM_StepBoxesOnBox(benchmark::State& state)
{
    StepBoxes(state, 0.0f, [](RawWorld& raw) {
        engine::GameObject& ground = engine::GameObject::Create("Ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        raw.AddStatic(raw.Box({100.0f, 0.5f, 100.0f}), {0.0f, -0.5f, 0.0f});
    });
}

/// Boxes on a 129 x 129 height field of gentle hills (200 m square, 2 m high).
void BM_StepBoxesOnHeightField(benchmark::State& state)
{
    StepBoxes(state, 0.2f, [](RawWorld& raw) {
        const std::shared_ptr<engine::TerrainData> data = MakeHills(129, {200.0f, 2.0f, 200.0f});
        const btVector3 corner(-100.0f, -2.0f, -100.0f);
        engine::GameObject& terrain = engine::GameObject::Create("Terrain");
        terrain.transform().SetPosition({corner.x(), corner.y(), corner.z()});
        terrain.AddComponent<engine::TerrainCollider>(data);
        raw.AddTerrain(*data, corner);
    });
}

/// Keeps the nearest hit, with the same GJK ray test the engine's queries use.
struct RawClosestRay final : btCollisionWorld::ClosestRayResultCallback
{
    RawClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to)
    {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
};

/// 10,000 short probes (3 m, pointing down from 1.5 m above the ground, as wheels and ground
/// checks cast them) over a 1 km terrain (513 x 513) with 100 static boxes and spheres. Ours:
/// Physics::Raycast with a hit; raw: btCollisionWorld::rayTest with the closest-hit callback.
void BM_ShortRays(benchmark::State& state)
{
    constexpr int kRays = 10000;
    engine::FakeClock clock;
    StartWorld(clock);
    const std::shared_ptr<engine::TerrainData> data = MakeHills(513, {1000.0f, 60.0f, 1000.0f});
    const btVector3 corner(-500.0f, 0.0f, -500.0f);
    engine::GameObject& terrainObject = engine::GameObject::Create("Terrain");
    terrainObject.transform().SetPosition({corner.x(), corner.y(), corner.z()});
    terrainObject.AddComponent<engine::TerrainCollider>(data);
    auto rawWorld = std::make_unique<RawWorld>();
    rawWorld->AddTerrain(*data, corner);

    const auto ground = [&](float x, float z) {
        return data->GetInterpolatedHeight((x - corner.x()) / data->size().x,
                                           (z - corner.z()) / data->size().z);
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-480.0f, 480.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        const btVector3 at(x, ground(x, z) + 1.0f, z);
        engine::GameObject& go = engine::GameObject::Create("Prop");
        go.transform().SetPosition({at.x(), at.y(), at.z()});
        if (i % 2 == 0)
        {
            go.AddComponent<engine::BoxCollider>().SetSize({4.0f, 2.0f, 4.0f});
            rawWorld->AddStatic(rawWorld->Box({2.0f, 1.0f, 2.0f}), at);
        }
        else
        {
            go.AddComponent<engine::SphereCollider>().SetRadius(2.0f);
            rawWorld->AddStatic(rawWorld->Sphere(2.0f), at);
        }
    }
    // One step on each side, as rays are cast in play: Bullet's step gives every object its
    // contact margin and re-inserts it in the broadphase tree, so both trees come out alike (an
    // updateAabbs on the raw side alone left ours as first inserted, 200 instructions a ray deeper).
    engine::Loop::Frame(kStep);
    rawWorld->world.stepSimulation(kStep, 0, kStep);

    struct Probe
    {
        engine::Vector3 origin;
        engine::Vector3 direction;
        btVector3 from;
        btVector3 to;
    };
    constexpr float kLength = 3.0f;
    std::vector<Probe> probes;
    probes.reserve(kRays);
    for (int i = 0; i < kRays; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        const engine::Vector3 origin{x, ground(x, z) + 1.5f, z};
        const engine::Vector3 direction =
            engine::Vector3{unit(random) * 0.2f, -1.0f, unit(random) * 0.2f}.normalized();
        const engine::Vector3 end = origin + direction * kLength;
        probes.push_back({origin, direction, {origin.x, origin.y, origin.z}, {end.x, end.y, end.z}});
    }

    double ours = 0.0;
    double raw = 0.0;
    int ourHits = 0;
    int rawHits = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        for (const Probe& probe : probes)
        {
            RawClosestRay callback(probe.from, probe.to);
            rawWorld->world.rayTest(probe.from, probe.to, callback);
            rawHits += callback.hasHit() ? 1 : 0;
            benchmark::DoNotOptimize(callback.m_hitNormalWorld);
        }
        const auto t1 = Clock::now();
        for (const Probe& probe : probes)
        {
            engine::RaycastHit hit;
            ourHits += engine::Physics::Raycast(probe.origin, probe.direction, hit, kLength) ? 1 : 0;
            benchmark::DoNotOptimize(hit.normal);
        }
        const auto t2 = Clock::now();
        raw += Seconds(t0, t1);
        ours += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double perRay = 1e6 / kRays / static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours * perRay;
    state.counters["raw_us"] = raw * perRay;
    state.counters["ratio"] = raw > 0.0 ? ours / raw : 0.0;
    // Both must see the same world: the shares of rays that hit agree.
    state.counters["hit_share"] =
        static_cast<double>(ourHits) / (kRays * static_cast<double>(state.iterations()));
    state.counters["raw_hit_share"] =
        static_cast<double>(rawHits) / (kRays * static_cast<double>(state.iterations()));
    rawWorld.reset();
    engine::ResetAllStatics();
}

/// Bodies entering and leaving the world at scale: N objects with a box collider and a body,
/// 3 m apart (no pairs, so only the bookkeeping is measured), activated (both enter the world)
/// then deactivated (both leave). Per-body figures stay flat from 1k to 50k when adding and
/// removing are constant time. Raw: addRigidBody and removeRigidBody of as many bodies, for
/// reference (Bullet's removeRigidBody searches its list of bodies).
void BM_AddRemoveBodies(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::FakeClock clock;
    double add = 0.0;
    double remove = 0.0;
    double rawAdd = 0.0;
    double rawRemove = 0.0;
    for (auto _ : state)
    {
        StartWorld(clock);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        // Cells in a shuffled order: Bullet's tree inserts a row-by-row grid into an ever
        // deeper branch, which makes raw Bullet's own add grow with the count.
        std::vector<btVector3> cells;
        for (int i = 0; i < count; ++i)
            cells.emplace_back(static_cast<float>(i % side) * 3.0f, 10.0f,
                               static_cast<float>(i / side) * 3.0f);
        std::shuffle(cells.begin(), cells.end(), std::mt19937(11));
        std::vector<engine::GameObject*> objects;
        objects.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            engine::GameObject& go = engine::GameObject::Create("Body");
            go.SetActive(false);
            const btVector3& at = cells[static_cast<std::size_t>(i)];
            go.transform().SetPosition({at.x(), at.y(), at.z()});
            go.AddComponent<engine::BoxCollider>();
            go.AddComponent<engine::Rigidbody>();
            objects.push_back(&go);
        }
        auto rawWorld = std::make_unique<RawWorld>();
        btCollisionShape* unit = rawWorld->Box({0.5f, 0.5f, 0.5f});
        std::vector<std::unique_ptr<btRigidBody>> rawBodies;
        std::vector<std::unique_ptr<btDefaultMotionState>> rawStates;
        for (int i = 0; i < count; ++i)
        {
            const btVector3& at = cells[static_cast<std::size_t>(i)];
            rawStates.push_back(
                std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
            btVector3 inertia;
            unit->calculateLocalInertia(1.0f, inertia);
            rawBodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.0f, rawStates.back().get(), unit, inertia)));
        }

        const auto t0 = Clock::now();
        for (engine::GameObject* go : objects)
            go->SetActive(true);
        const auto t1 = Clock::now();
        for (engine::GameObject* go : objects)
            go->SetActive(false);
        const auto t2 = Clock::now();
        for (const auto& body : rawBodies)
            rawWorld->world.addRigidBody(body.get());
        const auto t3 = Clock::now();
        for (const auto& body : rawBodies)
            rawWorld->world.removeRigidBody(body.get());
        const auto t4 = Clock::now();
        add += Seconds(t0, t1);
        remove += Seconds(t1, t2);
        rawAdd += Seconds(t2, t3);
        rawRemove += Seconds(t3, t4);
        state.SetIterationTime(Seconds(t0, t2));
        rawWorld.reset();
        engine::ResetAllStatics();
    }
    const double perBody = 1e6 / static_cast<double>(count) / static_cast<double>(state.iterations());
    state.counters["add_us"] = add * perBody;
    state.counters["remove_us"] = remove * perBody;
    state.counters["raw_add_us"] = rawAdd * perBody;
    state.counters["raw_remove_us"] = rawRemove * perBody;
}

}

BENCHMARK(BM_StepBoxesOnBox)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StepBoxesOnHeightField)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ShortRays)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRemoveBodies)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
