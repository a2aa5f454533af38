#pragma once

// Internal to engine/physics (pulls in Bullet): one collider's shape as the physics world
// holds it, and the per-collider tests the queries are built from.

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{
class Collider;
}

namespace engine::detail
{

/// A collider's shape and its world pose in Bullet (as of the last sync or step). Queries
/// test colliders one by one through these, so that a body's children keep their own layers.
struct ColliderPart
{
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform transform = btTransform::getIdentity();
    int childIndex = -1;
};

/// The part of one collider; false while the collider is not in the world.
bool PartOf(const Collider& collider, ColliderPart& part);

/// Calls fn(const ColliderPart&) for every collider that makes up `object`.
template <typename F>
void ForEachPart(const btCollisionObject* object, F&& fn)
{
    const btCollisionShape* shape = object->getCollisionShape();
    const int kind = object->getUserIndex();
    if (kind == static_cast<int>(PhysicsObjectKind::Body) && shape != nullptr && shape->isCompound())
    {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
        {
            Collider* collider = PhysicsWorld::ColliderOf(object, i);
            if (collider == nullptr)
                continue;
            const ColliderPart part{collider, object, compound->getChildShape(i),
                                    object->getWorldTransform() * compound->getChildTransform(i), i};
            fn(part);
        }
        return;
    }
    // A collider's own object names its collider directly (the common case of static props).
    Collider* collider = kind == static_cast<int>(PhysicsObjectKind::Collider)
                             ? static_cast<Collider*>(object->getUserPointer())
                             : PhysicsWorld::ColliderOf(object, -1);
    if (collider == nullptr || shape == nullptr)
        return;
    // Every member given, so the transform is copied once rather than set to identity first.
    const ColliderPart part{collider, object, shape, object->getWorldTransform(), -1};
    fn(part);
}

/// A hit of a ray or sweep on one part, as a fraction of the tested segment.
struct PartHit
{
    float fraction = 1.0f;
    btVector3 normal{0.0f, 1.0f, 0.0f};
    /// The hit point in the world: rays, the point on the segment; sweeps, the touching point
    /// on the part.
    btVector3 point{0.0f, 0.0f, 0.0f};
    /// Bullet's index of the hit triangle (its own numbering on a terrain), -1 for none.
    int bulletTriangle = -1;
};

/// Our index of the hit triangle (RaycastHit::triangleIndex), -1 for shapes without triangles.
/// Computed on demand: a terrain's index comes from the hit point, which only the caller that
/// keeps the hit needs.
int TriangleIndexOf(const ColliderPart& part, const PartHit& hit);

/// The nearest hit of the segment from..to on the part; rays starting inside a convex shape
/// do not hit it.
bool RayTestPart(const ColliderPart& part, const btVector3& from, const btVector3& to, PartHit& hit);

/// The nearest hit of `shape` swept from..to (no rotation) against the part.
bool SweepTestPart(const ColliderPart& part, const btConvexShape& shape, const btTransform& from,
                   const btTransform& to, PartHit& hit);

/// True when `shape` at `pose` touches or overlaps the part.
bool OverlapsPart(btCollisionWorld& world, const ColliderPart& part, const btCollisionShape& shape,
                  const btTransform& pose);

}
