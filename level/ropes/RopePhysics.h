#pragma once

#include "engine/math/Vector3.h"

namespace snowsling
{

struct RopeData;

/// The one simulated point of a rope: the sag point, a damped spring toward where the rope
/// should hang. The rope's curve passes near it as the middle control point.
class RopePhysics
{
public:
    /// Where the sag point of a rope from `start` to `end` should hang: the point at
    /// MidPointPosition along the straight line, lowered along world up by the slack divided
    /// by a weight factor (no sag when the ends are at least Length apart).
    static engine::Vector3 CalculateTargetMidPoint(const engine::Vector3& start, const engine::Vector3& end,
                                                   const RopeData& data);

    /// One step of the spring toward `targetMid` with `externalForce` (a velocity change per
    /// 0.02 s). Nothing below 0.00001 s; steps above 0.05 s count as 0.05 s.
    void Simulate(const engine::Vector3& targetMid, const engine::Vector3& externalForce, float stiffness,
                  float damping, float deltaTime);
    /// Puts the sag point at `targetMid`, at rest.
    void Snap(const engine::Vector3& targetMid);
    void ResetVelocity() { CurrentVelocity = engine::Vector3::zero; }
    /// Snaps to `targetMid` only while the sag point was never placed (still at the origin).
    void Initialize(const engine::Vector3& targetMid);

    engine::Vector3 CurrentValue;
    engine::Vector3 CurrentVelocity;
};

}
