#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{
class Collider;
class Rigidbody;
}

namespace snowsling
{

/// Where a predicted trajectory met the ground.
struct PredictRaycastHitInfo
{
    engine::RaycastHit hit;
    /// The simulation step at which the trajectory hit; -1 when none.
    int step = -1;
    /// How far along that step's segment the hit lies (0..1); 1 when none.
    float stepFraction = 1.0f;
};

/// Physics helpers of the ride: trajectory prediction and surface normals toward a point.
class PhysicsUtility
{
public:
    /// Steps the body's ballistic path from its centre of mass and ray-casts each segment
    /// (every `stepStride` steps) against `layerMask`, ignoring triggers.
    static bool PredictRaycastHit(const engine::Rigidbody& rigidbody, int steps, PredictRaycastHitInfo& hitInfo,
                                  int layerMask, int stepStride, bool debug, float gravityMultiplier,
                                  float debugDuration);
    /// The surface normal of `targetCollider` toward `origin` (world up when none is found);
    /// `hitPoint` receives the collider's closest point.
    static engine::Vector3 GetNormalTo(const engine::Collider& targetCollider, const engine::Vector3& origin,
                                       engine::Vector3& hitPoint);
    static engine::Vector3 ClosestPoint(const engine::Collider& collider, const engine::Vector3& point);
};

}
