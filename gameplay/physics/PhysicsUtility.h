#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{
class Collider;
class MeshCollider;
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
/// Game thread only; they read the world as of the last physics step.
class PhysicsUtility
{
public:
    /// Steps the body's ballistic path from its world centre of mass, `stepStride` fixed steps
    /// per segment, for segments k = 0, stride, 2 * stride... below `steps`, and ray-casts each
    /// segment against `layerMask`, ignoring triggers. A segment advances by v h + g h^2
    /// gravityMultiplier (0.5 is the exact ballistic step; h = fixed step * stride), while the
    /// velocity gains g h. On a hit `hitInfo` holds it, the segment's k and the fraction of
    /// the segment up to the hit. With `debug`, each tested segment is drawn for
    /// `debugDuration` seconds: green up to a hit, red when missed. A stride below 1 counts as 1.
    static bool PredictRaycastHit(const engine::Rigidbody& rigidbody, int steps,
                                  PredictRaycastHitInfo& hitInfo, int layerMask, int stepStride, bool debug,
                                  float gravityMultiplier, float debugDuration);

    /// The same prediction one fixed step per segment with the exact ballistic step, built as
    /// one batch of `steps` ray casts and then cast; `hit` is the first segment's hit in step
    /// order. The casts run in a loop on the calling thread (the engine's queries are not
    /// thread-safe, and a batch of casts costs the same in one loop); stopping at the first hit
    /// gives the same answer as casting them all.
    static bool PredictRaycastHitJobs(const engine::Rigidbody& rigidbody, int steps, engine::RaycastHit& hit,
                                      int layerMask, bool debug);

    /// The surface normal of `targetCollider` toward `origin` (world up when none is found);
    /// `hitPoint` receives the collider's closest point. An origin on the surface gives up.
    static engine::Vector3 GetNormalTo(const engine::Collider& targetCollider, const engine::Vector3& origin,
                                       engine::Vector3& hitPoint);

    /// Terrain: the point moved vertically onto the terrain's surface (above or below it).
    /// Non-convex mesh: FindClosestPoint. Any other collider: its own closest point.
    static engine::Vector3 ClosestPoint(const engine::Collider& collider, const engine::Vector3& point);

    /// The nearest point of the mesh's triangles in world space, searched over every triangle;
    /// `point` itself when the mesh is missing, not readable or has no triangles.
    static engine::Vector3 FindClosestPoint(const engine::MeshCollider& collider,
                                            const engine::Vector3& point);
};

}
