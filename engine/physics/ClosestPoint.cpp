/*
 * Finds the point of a collider nearest to a world position, with the collider either where it
 * stands or at a pose given by the caller. Both entry points prepare the physics world, look up
 * the collider's part, and pass its shape and pose to one dispatcher. That picks a method by
 * Bullet shape type and calls itself for the children of a compound. A point inside a solid shape,
 * or one for which no answer is found, comes back unchanged.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/detail/ColliderPart.h"
#include "engine/physics/detail/GeometryMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{

namespace
{

using detail::FromBt;
using detail::ToBt;

/// Nearest point of the triangles inside a query box, in the shape's local frame.
struct NearestTriangle final : btTriangleCallback
{
    explicit NearestTriangle(const Vector3& target) : _target(target) {}

    // Bullet calls this for the triangles its box query reports. The best result is kept between
    // queries, so meeting a triangle again in a wider box does no harm.
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        (void)partId;
        (void)triangleIndex;
        const Vector3 candidate = detail::ClosestPointOnTriangle(_target, FromBt(triangle[0]),
                                                                 FromBt(triangle[1]), FromBt(triangle[2]));
        const float distanceSq = (candidate - _target).sqrMagnitude();
        if (distanceSq < bestDistanceSq)
        {
            bestDistanceSq = distanceSq;
            best = candidate;
        }
    }

    Vector3 best;
    // Infinity means that no triangle has been seen yet; the caller tests for it.
    float bestDistanceSq = std::numeric_limits<float>::infinity();

private:
    Vector3 _target;
};

/// Triangle search that widens a box around the point until a triangle inside the box is
/// nearer than the box's half-size: then no triangle outside it can be nearer.
Vector3 ClosestOnConcave(const btConcaveShape& shape, const btTransform& pose, const Vector3& point)
{
    const btVector3 local = pose.invXform(ToBt(point));
    btVector3 shapeMin;
    btVector3 shapeMax;
    shape.getAabb(btTransform::getIdentity(), shapeMin, shapeMax);
    // The nearest point of the shape's bounds. Its distance from the query point is a lower bound
    // for the distance to the triangles, so a much smaller box would find nothing.
    const btVector3 clamped(std::clamp(local.x(), shapeMin.x(), shapeMax.x()),
                            std::clamp(local.y(), shapeMin.y(), shapeMax.y()),
                            std::clamp(local.z(), shapeMin.z(), shapeMax.z()));
    const float diagonal = (shapeMax - shapeMin).length();
    // The added 0.01 keeps the size above zero, since doubling zero would never end. With the
    // point 5 outside bounds of diagonal 10, this starts at 5.01 and the limit is 16, so the loop
    // tries at most 5.01, 10.02 and 20.04.
    float halfSize = std::max((clamped - local).length(), diagonal * 0.01f) + 0.01f;
    // From the clamped point the shape reaches no further than its diagonal, so a box of this size
    // covers all of it.
    const float limit = (clamped - local).length() + diagonal + 1.0f;
    NearestTriangle search(FromBt(local));
    for (;;)
    {
        const btVector3 grow(halfSize, halfSize, halfSize);
        shape.processAllTriangles(&search, local - grow, local + grow);
        // Finding a triangle is not enough to stop. In a box of half-size 1 a hit in a corner may
        // be 1.5 away, while a triangle just outside a face is 1.2 away.
        if (search.bestDistanceSq <= halfSize * halfSize || halfSize >= limit)
            break;
        halfSize *= 2.0f;
    }
    // Still infinite after the widest box, so there was no triangle to measure.
    if (!std::isfinite(search.bestDistanceSq))
        return point;
    return FromBt(pose * ToBt(search.best));
}

/// Distance on the vertical through the point: the terrain's "inside" is below its surface.
Vector3 ClosestOnTerrain(const TerrainCollider& terrain, const btTransform& pose, const Vector3& point)
{
    const std::shared_ptr<TerrainData>& data = terrain.terrainData();
    if (data == nullptr)
        return point;
    const Vector3 size = data->size();
    const Vector3 half = size * 0.5f;
    // The shape's origin is its middle, while heights are looked up from the corner. For size
    // (100, 20, 100) the local origin becomes (50, 10, 50).
    const Vector3 local = FromBt(pose.invXform(ToBt(point))) + half; // from the corner
    // Beyond the terrain's edge the nearest edge position is used, so the fractions passed to the
    // height lookup stay within 0..1.
    const float x = std::clamp(local.x, 0.0f, size.x);
    const float z = std::clamp(local.z, 0.0f, size.z);
    const float height = data->GetTriangulatedHeight(x / size.x, z / size.z);
    // Unchanged x and z mean the point is over or under the terrain; at or below the surface it
    // counts as inside.
    if (x == local.x && z == local.z && local.y <= height)
        return point;
    return FromBt(pose * ToBt(Vector3(x, height, z) - half));
}

// The order of the tests matters: Bullet also classes a terrain as concave and a box as convex, so
// the special cases must come before the general ones.
Vector3 ClosestOnShape(const Collider& collider, const btCollisionShape& shape, const btTransform& pose,
                       const Vector3& point)
{
    if (shape.getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
    {
        if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&collider))
            return ClosestOnTerrain(*terrain, pose, point);
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        // Analytic: GJK would answer on Bullet's rounded edges (the margin), not the box's corners.
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btVector3 local = pose.invXform(ToBt(point));
        const btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()),
                                std::clamp(local.y(), -half.y(), half.y()),
                                std::clamp(local.z(), -half.z(), half.z()));
        // Clamping changed nothing, so the point is inside; returning it directly avoids rounding
        // from the trip through local space.
        if (clamped == local)
            return point;
        return FromBt(pose * clamped);
    }
    if (shape.isConvex())
    {
        btGjkEpaSolver2::sResults results;
        // Treats the point as a sphere of radius 0; the distance is positive outside the shape and
        // negative inside.
        const btScalar distance = btGjkEpaSolver2::SignedDistance(
            ToBt(point), 0.0f, static_cast<const btConvexShape*>(&shape), pose, results);
        // Written as a negation so that NaN, which fails every ordered comparison, also ends up
        // here.
        if (!(distance > 0.0f) || !std::isfinite(distance))
            return point; // inside (or GJK gave up)
        // The first witness lies on the shape and is already in world space.
        return FromBt(results.witnesses[0]);
    }
    if (shape.isConcave())
        return ClosestOnConcave(static_cast<const btConcaveShape&>(shape), pose, point);
    if (shape.isCompound())
    {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // Stays the answer if the compound has no children.
        Vector3 best = point;
        float bestDistanceSq = std::numeric_limits<float>::infinity();
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
        {
            // Child transforms are relative to the compound, so the poses are multiplied parent
            // first. A point inside a child comes back at distance 0 and wins.
            const Vector3 candidate = ClosestOnShape(collider, *compound.getChildShape(i),
                                                     pose * compound.getChildTransform(i), point);
            const float distanceSq = (candidate - point).sqrMagnitude();
            if (distanceSq < bestDistanceSq)
            {
                bestDistanceSq = distanceSq;
                best = candidate;
            }
        }
        return best;
    }
    return point;
}

}

// Uses the part's current world transform; without a physics world or a part for this collider,
// the position is returned as it came.
Vector3 Collider::ClosestPoint(const Vector3& position) const
{
    detail::PhysicsWorld* world = detail::PhysicsWorld::TryInstance();
    if (world == nullptr)
        return position;
    world->PrepareForQuery();
    detail::ColliderPart part;
    if (!detail::PartOf(*this, part))
        return position;
    return ClosestOnShape(*this, *part.shape, part.transform, position);
}

Vector3 Physics::ClosestPoint(const Vector3& point, const Collider& collider, const Vector3& position,
                              const Quaternion& rotation)
{
    detail::PhysicsWorld* world = detail::PhysicsWorld::TryInstance();
    if (world == nullptr)
        return point;
    world->PrepareForQuery();
    detail::ColliderPart part;
    if (!detail::PartOf(collider, part))
        return point;
    // Keep the shape's offset from its object, and put the object at the given pose.
    const Transform& objectTransform = collider.transform();
    // Undoing the object's pose leaves the part's pose relative to it. With no rotation, an object
    // at x = 10 and its part at x = 12 give an offset of 2, so placing the object at x = 100 puts
    // the part at 102.
    const btTransform offset =
        ToBt(objectTransform.position(), objectTransform.rotation()).inverse() * part.transform;
    // The caller's rotation is normalised because a quaternion must have unit length to stand for
    // a pure rotation.
    return ClosestOnShape(collider, *part.shape, ToBt(position, rotation.normalized()) * offset, point);
}

}
