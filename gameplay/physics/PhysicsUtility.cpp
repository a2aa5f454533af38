/*
 * Finds the surface normal a collider shows toward a point, by taking its closest point and then
 * ray-casting at that point to read the normal there.
 */
#include "gameplay/physics/PhysicsUtility.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace snowsling
{

// Prediction comes with the ride's physics helpers; until then nothing is predicted.
bool PhysicsUtility::PredictRaycastHit(const engine::Rigidbody& /*rigidbody*/, int /*steps*/,
                                       PredictRaycastHitInfo& hitInfo, int /*layerMask*/, int /*stepStride*/,
                                       bool /*debug*/, float /*gravityMultiplier*/, float /*debugDuration*/)
{
    // Resetting the result keeps a caller from reading a hit left over from an earlier call: step
    // goes back to -1 and stepFraction to 1.
    hitInfo = PredictRaycastHitInfo{};
    return false;
}

engine::Vector3 PhysicsUtility::GetNormalTo(const engine::Collider& targetCollider, const engine::Vector3& origin,
                                            engine::Vector3& hitPoint)
{
    const engine::Vector3 closest = ClosestPoint(targetCollider, origin);
    hitPoint = closest;
    engine::Vector3 direction = closest - origin;
    if (direction.sqrMagnitude() < 1e-10f)
    {
        direction = engine::Vector3::up;
    }
    engine::RaycastHit hit;
    // Twice the distance carries the ray past the surface instead of ending it right on it: an
    // origin 1.5 units away gives a reach of 3.
    const float reach = 2.0f * (origin - closest).magnitude();
    if (targetCollider.Raycast(engine::Ray(origin, direction.normalized()), hit, reach))
    {
        return hit.normal;
    }
    return engine::Vector3::up;
}

engine::Vector3 PhysicsUtility::ClosestPoint(const engine::Collider& collider, const engine::Vector3& point)
{
    return collider.ClosestPoint(point);
}

}
