#pragma once

#include <span>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{
class Collider;
}

/// Scene queries. Every query:
/// - tests each collider on its own, so `layerMask` (a mask of layers, bit n = layer n) applies
///   to the collider's own object also when several colliders make up one body;
/// - sees only colliders that are in the world (enabled, on active objects);
/// - reports triggers only when `queryTriggerInteraction` says Collide, or says UseGlobal
///   while queriesHitTriggers() is on (off by default);
/// - sees poses as of the last step or SyncTransforms, and calls SyncTransforms first when
///   autoSyncTransforms() is on;
/// - takes directions that need not be normalised (a zero direction hits nothing) and a
///   maxDistance that may be infinite (the search then ends past the world's last collider).
/// Hit and collider pointers are valid for the frame the query ran in.
/// A ray or sweep that starts inside a collider does not report that collider, except where noted.
namespace engine::Physics
{

/// The nearest hit along the ray.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// The nearest hit on the segment from start to end.
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
              int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// One hit per collider crossed (its nearest), sorted by distance, nearest first.
std::vector<RaycastHit>
RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
           int layerMask = DefaultRaycastLayers,
           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit>
RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Like RaycastAll into the caller's buffer: the nearest results.size() hits, sorted; returns
/// how many were written.
int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                    int layerMask = DefaultRaycastLayers,
                    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// Sweeps a sphere of `radius` from origin along direction; the nearest collider it meets.
/// hitInfo.point is the touching point on that collider, hitInfo.distance how far the
/// sphere's centre travelled. Colliders the sphere overlaps at the start are skipped.
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Every collider the sweep meets, one hit each, sorted by distance. Colliders the sphere
/// overlaps at the start are reported first with distance 0, point zero and the normal
/// opposite to the sweep direction.
std::vector<RaycastHit>
SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit>
SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
              int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// Colliders that touch or lie inside the sphere, in no particular order.
std::vector<Collider*>
OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
              QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// Like OverlapSphere into the caller's buffer, without allocating: writes at most
/// results.size() colliders (the first found) and returns how many it wrote.
int OverlapSphereNonAlloc(
    const Vector3& position, float radius, std::span<Collider*> results, int layerMask = AllLayers,
    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
/// True when OverlapSphere would find anything.
bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// Colliders that touch or lie inside the box (half-size `halfExtents`, turned by orientation).
std::vector<Collider*>
OverlapBox(const Vector3& center, const Vector3& halfExtents,
           const Quaternion& orientation = Quaternion::identity, int layerMask = AllLayers,
           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                       const Quaternion& orientation = Quaternion::identity, int layerMask = AllLayers,
                       QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

/// The point of `collider` nearest to `point` as if the collider's object stood at
/// `position` with `rotation` (its scale and the collider's center unchanged); the point itself
/// when inside. See Collider::ClosestPoint for the rules per shape.
Vector3 ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                     const Quaternion& rotation);

}
