#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;
class btCollisionShape;

namespace engine
{

class Rigidbody;

namespace detail
{
class PhysicsWorld;
}

/// Data a collider's Bullet shape points into (mesh triangles, height samples). The collider
/// frees it after the shape.
struct ColliderShapeStorage
{
    virtual ~ColliderShapeStorage() = default;
};

/// What a collider type hands to the physics world. The shape is built at the object's scale
/// and sits at its own origin; `center` and `rotation` place that origin in the object's local
/// frame (center unscaled: the world scales it with the object).
struct ColliderShape
{
    std::unique_ptr<btCollisionShape> shape;
    Vector3 center;
    Quaternion rotation;
    std::unique_ptr<ColliderShapeStorage> storage;

    ColliderShape();
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();
};

/// Base of every collider. A collider belongs to the nearest Rigidbody on its object or its
/// parents (attachedRigidbody); without one it is a static part of the world. It takes part
/// while the component is enabled and its object active in the hierarchy.
///
/// The object's layer decides what it collides with (Physics::IgnoreLayerCollision). Triggers
/// get no contact response. Scale changes of the object are picked up at the next sync.
class Collider : public Component
{
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool value);

    /// The collider's own switch; a disabled collider is not in the world.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return _enabled; }

    /// The body this collider moves with, or null for a static collider (also while the
    /// collider is not in the world).
    Rigidbody* attachedRigidbody() const;

    /// World-space axis-aligned bounds; an empty box at the object's position while the
    /// collider is not in the world.
    Bounds bounds() const;

    const PhysicMaterial& sharedMaterial() const { return _material; }
    void SetSharedMaterial(const PhysicMaterial& material);
    const PhysicMaterial& material() const { return _material; }
    void SetMaterial(const PhysicMaterial& material) { SetSharedMaterial(material); }

    /// When on, contact points of this collider whose shapes are still apart (positive
    /// separation) are dropped before the solver, every step: they neither push nor are
    /// reported. Keeps a fast body from bumping on the seams between touching colliders.
    /// Off by default.
    bool dropPositiveSeparationContacts() const { return _dropPositiveSeparation; }
    void SetDropPositiveSeparationContacts(bool value) { _dropPositiveSeparation = value; }

    /// The point of the collider nearest to `position` (itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;
    /// The point of bounds() nearest to `position`.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    /// A ray against this collider alone, ignoring layers and other colliders.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // Internal, for engine/physics code.

    /// The Bullet object this collider is part of: its own (static or trigger) object, or its
    /// body's rigid body. Null while not in the world.
    btCollisionObject* collisionObject() const;
    /// This collider's own shape (a child of the body's compound when attached). Its user
    /// pointer is this collider. Null while not in the world.
    btCollisionShape* shape() const;
    /// The child index of the shape in its body's compound, or -1 when it has its own object.
    int childIndex() const { return _childIndex; }
    bool IsInWorld() const { return _inWorld; }
    /// World pose of the shape's origin (center and rotation applied, scale in the shape).
    Vector3 ShapeWorldPosition() const;
    Quaternion ShapeWorldRotation() const;
    /// Unique per collider during the process run; used for ignored pairs.
    std::uint32_t colliderId() const { return _colliderId; }

protected:
    /// Builds this collider's shape for the object's lossy scale. Called when the collider
    /// enters the world, when the scale changes and after RebuildShape.
    virtual ColliderShape CreateShape(const Vector3& lossyScale) const = 0;
    /// Call after a change of the shape's parameters (size, radius, mesh...).
    void RebuildShape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;

    PhysicMaterial _material;
    bool _isTrigger = false;
    bool _enabled = true;
    bool _dropPositiveSeparation = false;

    // World bookkeeping, owned and maintained by detail::PhysicsWorld.
    bool _inWorld = false;
    ColliderShape _built;
    std::unique_ptr<btCollisionObject> _ownObject; // static colliders and triggers
    Rigidbody* _body = nullptr;                    // cleared by the body before it goes
    int _childIndex = -1;
    int _worldIndex = -1;                          // slot in the world's collider list
    Vector3 _builtScale;
    Vector3 _lastPosition;                         // object pose last pushed to Bullet
    Quaternion _lastRotation;
    std::uint64_t _chainKey = 0;                   // parent chain last seen (re-parenting)
    int _lastLayer = -1;
    std::uint32_t _colliderId = 0;
};

}
