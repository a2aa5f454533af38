#include "level/ropes/RopePhysics.h"

#include <algorithm>
#include <cmath>

#include "level/ropes/RopeData.h"

namespace snowsling
{

namespace
{

constexpr float kMinStep = 0.00001f;
constexpr float kMaxStep = 0.05f;
/// The step the external push is expressed in, so the push does not depend on the frame rate.
constexpr float kPushStep = 0.02f;

}

engine::Vector3 RopePhysics::CalculateTargetMidPoint(const engine::Vector3& start, const engine::Vector3& end,
                                                     const RopeData& data)
{
    const engine::Vector3 d = end - start;
    const float dist = d.magnitude();
    const engine::Vector3 p = start + d * data.MidPointPosition;
    const float slack = data.Length - std::min(dist, data.Length);
    const float t = std::clamp((data.MidPointWeight - 1.0f) / 14.0f, 0.0f, 1.0f);
    const float k = 0.493f - 0.17f * t;
    const float divisor = 1.0f + k * std::log(data.MidPointWeight);
    // Light weights (below about 0.14) or a non-positive one would flip or blow up the sag:
    // such a rope hangs by its plain slack instead.
    const float sag = std::isfinite(divisor) && divisor > 0.01f ? slack / divisor : slack;
    return p - engine::Vector3::up * sag;
}

void RopePhysics::Simulate(const engine::Vector3& targetMid, const engine::Vector3& externalForce,
                           float stiffness, float damping, float deltaTime)
{
    if (deltaTime < kMinStep)
        return;
    const float h = std::min(deltaTime, kMaxStep);
    CurrentVelocity = externalForce * (h / kPushStep) + (targetMid - CurrentValue) * stiffness * h +
                      CurrentVelocity * std::exp(-damping * h);
    CurrentValue += CurrentVelocity * h;
}

void RopePhysics::Snap(const engine::Vector3& targetMid)
{
    CurrentValue = targetMid;
    CurrentVelocity = engine::Vector3::zero;
}

void RopePhysics::Initialize(const engine::Vector3& targetMid)
{
    if (CurrentValue.sqrMagnitude() < 0.00001f)
        Snap(targetMid);
}

}
