/*
 * Casts a ray against one collider's shape without searching the rest of the world. The world is
 * prepared first, then the collider's shape and pose are fetched as a part, and the ray is cut to
 * a finite segment that is tested against it. The hit fraction along that segment is turned back
 * into a distance and a point. hitInfo is written on a hit and left untouched on each false
 * return.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/ColliderPart.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const
{
    detail::PhysicsWorld* world = detail::PhysicsWorld::TryInstance();
    if (world == nullptr)
        return false;
    world->PrepareForQuery();
    detail::ColliderPart part;
    if (!detail::PartOf(*this, part))
        return false;
    const Vector3 direction = ray.direction.normalized();
    // The negated comparison also rejects a NaN maxDistance.
    if (direction == Vector3::zero || !(maxDistance > 0.0f))
        return false;

    // An unbounded ray ends just past the far side of this collider's bounds.
    btVector3 aabbMin;
    btVector3 aabbMax;
    part.shape->getAabb(part.transform, aabbMin, aabbMax);
    const Vector3 lo = detail::FromBt(aabbMin);
    const Vector3 hi = detail::FromBt(aabbMax);
    // Per axis, the distance to the farther face, so the magnitude reaches the farthest corner.
    // From the origin to a box spanning x 4..6 and y, z -1..1, far is (6, 1, 1) with magnitude
    // about 6.16; an infinite maxDistance then gives a length of about 7.16, while 5 stays 5.
    const Vector3 far{std::max(std::fabs(ray.origin.x - lo.x), std::fabs(ray.origin.x - hi.x)),
                      std::max(std::fabs(ray.origin.y - lo.y), std::fabs(ray.origin.y - hi.y)),
                      std::max(std::fabs(ray.origin.z - lo.z), std::fabs(ray.origin.z - hi.z))};
    const float length = std::min(maxDistance, far.magnitude() + 1.0f);

    detail::PartHit partHit;
    const btVector3 from = detail::ToBt(ray.origin);
    const btVector3 to = detail::ToBt(ray.origin + direction * length);
    if (!detail::RayTestPart(part, from, to, partHit))
        return false;
    hitInfo = RaycastHit{};
    hitInfo.distance = partHit.fraction * length;
    hitInfo.point = ray.origin + direction * hitInfo.distance;
    hitInfo.normal = detail::FromBt(partHit.normal);
    hitInfo.collider = const_cast<Collider*>(this);
    hitInfo.triangleIndex = detail::TriangleIndexOf(part, partHit);
    return true;
}

}
