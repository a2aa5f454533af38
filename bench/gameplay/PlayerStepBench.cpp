// One physics step of the player vehicle on the level "Slope" (its controller with the velocity
// record and the stop probe, the physics body's speed frame, the ground checker, the body-state
// module) against the bare physics step of the same scene, with the same body sliding but the
// player's components switched off. The ratios are printed after the table
// (RunWithBaselineRatios, BaselineRatio.h).

#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BaselineRatio.h"
#include "bench/scenes/SlopeScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/player/PlayerPhysicsBody.h"
#include "gameplay/player/modules/PlayerRigidbodyStateModule.h"
#include "gameplay/vehicle/GroundChecker.h"

namespace
{

constexpr float kStep = 0.02f;
// Steps per timed batch; the vehicle is put back on the hill between batches, untimed.
constexpr int kStepsPerBatch = 100;
const engine::Vector3 kStart{0.0f, 252.0f, 60.0f};
const engine::Vector3 kStartVelocity{0.0f, -2.0f, 12.0f};

/// The level built from its file and the slide vehicle launched on it.
struct SlopeRide
{
    engine::FakeClock clock;
    engine::Rigidbody* body = nullptr;
    snowsling::PlayerController* controller = nullptr;
    std::vector<engine::Behaviour*> playerParts;

    SlopeRide()
    {
        engine::GameObject& vehicle = snowsling::bench::BuildSlopeWithVehicle(clock, kStep);
        controller = vehicle.GetComponent<snowsling::PlayerController>();
        body = vehicle.GetComponent<engine::Rigidbody>();
        playerParts = {controller, vehicle.GetComponent<snowsling::PlayerPhysicsBody>(),
                       vehicle.GetComponentInChildren<snowsling::GroundChecker>(),
                       vehicle.GetComponentInChildren<snowsling::PlayerRigidbodyStateModule>()};
        controller->Launch(engine::Vector3::zero);
        // Past the launch's grace second, so every step runs the stop probe.
        Reset();
        for (int step = 0; step < 60; ++step)
            engine::Loop::Frame(kStep);
    }

    void Reset()
    {
        body->SetPosition(kStart);
        body->SetRotation(engine::Quaternion::identity);
        body->SetVelocity(kStartVelocity);
        body->SetAngularVelocity(engine::Vector3::zero);
    }

    void SetPlayerEnabled(bool enabled)
    {
        for (engine::Behaviour* part : playerParts)
            part->SetEnabled(enabled);
    }
};

SlopeRide& Ride()
{
    static SlopeRide ride;
    return ride;
}

void RunBatches(benchmark::State& state, bool player)
{
    SlopeRide& ride = Ride();
    ride.SetPlayerEnabled(player);
    for (auto _ : state)
    {
        state.PauseTiming();
        ride.Reset();
        state.ResumeTiming();
        for (int step = 0; step < kStepsPerBatch; ++step)
            engine::Loop::Frame(kStep);
    }
    if (player && ride.controller->IsStopped())
        state.SkipWithError("the vehicle stopped: the batch no longer measures a ride");
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(kStepsPerBatch),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlayerStep(benchmark::State& state)
{
    RunBatches(state, true);
}

void BM_PlayerStep_Baseline(benchmark::State& state)
{
    RunBatches(state, false);
}

BENCHMARK(BM_PlayerStep_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerStep)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    return snowsling::bench::RunWithBaselineRatios(argc, argv);
}
