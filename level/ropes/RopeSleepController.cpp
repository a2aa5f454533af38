/*
 * Decides whether a rope may rest, by comparing its inputs with the recorded ones and checking
 * that the sag point has settled. The check changes nothing; the caller records the inputs through
 * UpdatePreviousState after each simulated frame.
 */
#include "level/ropes/RopeSleepController.h"

#include "level/ropes/RopePhysics.h"

namespace snowsling
{

namespace
{

constexpr float kMoveTolerance = 0.0001f;
constexpr float kRestSpeedSqr = 0.0001f;
constexpr float kNoPushSqr = 0.0001f;
constexpr float kRestDistance = 0.001f;

bool Moved(const engine::Vector3& a, const engine::Vector3& b)
{
    return (a - b).magnitude() > kMoveTolerance;
}

}

bool RopeSleepController::CheckIfShouldSleep(const engine::Vector3& start, const engine::Vector3& end,
                                             const engine::Vector3& otherForce, const RopeData& data,
                                             const RopePhysics& physics, const engine::Vector3& target) const
{
    // With nothing recorded there is nothing to compare, so the rope has to simulate first.
    if (!_hasPrevious)
        return false;
    if (Moved(start, _prevStart) || Moved(end, _prevEnd) || Moved(otherForce, _prevOtherForce))
        return false;
    if (data.HasTopologyChanged(_prevData) || data.HasPhysicsParametersChanged(_prevData))
        return false;
    // The limit is squared, so it means a speed of 0.01. Distance alone would not do: a swinging
    // sag point passes through its target at full speed.
    if (physics.CurrentVelocity.sqrMagnitude() > kRestSpeedSqr)
        return false;
    // A pushed sag point rests away from its target, so only an unpushed one must reach it.
    if (otherForce.sqrMagnitude() < kNoPushSqr && (physics.CurrentValue - target).magnitude() > kRestDistance)
        return false;
    return true;
}

void RopeSleepController::UpdatePreviousState(const engine::Vector3& start, const engine::Vector3& end,
                                              const engine::Vector3& otherForce, const RopeData& data)
{
    _hasPrevious = true;
    _prevStart = start;
    _prevEnd = end;
    _prevOtherForce = otherForce;
    _prevData = data;
}

}
