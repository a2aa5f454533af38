#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{

class Rigidbody;

namespace detail
{
class PhysicsWorld;
struct ColliderRecord;
}

/// The kinds of shape a collider can describe.
enum class ShapeKind
{
    /// No shape: the collider stays out of the world.
    None,
    Box,
    Sphere,
    Capsule,
    ConvexHull,
    TriangleMesh,
    HeightField
};

/// What a collider type hands to the physics world: its shape, built at the object's lossy
/// scale and sitting at its own origin; `center` and `rotation` place that origin in the
/// object's local frame (center unscaled: the world scales it with the object). Only the
/// fields of `kind` are read.
struct ShapeDescription
{
    ShapeKind kind = ShapeKind::None;
    Vector3 center;
    Quaternion rotation;
    /// Box: half edge lengths.
    Vector3 halfExtents;
    /// Sphere, capsule.
    float radius = 0.0f;
    /// Capsule: length of the cylinder between the two caps, along `axis` (0 x, 1 y, 2 z).
    float cylinderLength = 0.0f;
    int axis = 1;
    /// Convex hull: its points. Triangle mesh: its vertices. Both already scaled.
    std::vector<Vector3> points;
    /// Triangle mesh: three indices into `points` per triangle (triangle index = position / 3).
    std::vector<int> triangles;
    /// Height field: resolution x resolution heights in metres (0..maxHeight), row by row
    /// along z, samples spacing.x apart along x and spacing.z along z.
    int resolution = 0;
    std::vector<float> heights;
    Vector3 spacing;
    float maxHeight = 0.0f;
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

    /// In the world: enabled, active, with a shape.
    bool IsInWorld() const { return _record != nullptr; }
    /// Unique per collider during the process run; used for ignored pairs and contact pairs.
    std::uint32_t colliderId() const { return _colliderId; }
    /// What the world keeps for this collider while it is in the world, else null.
    detail::ColliderRecord* worldRecord() const { return _record; }

protected:
    /// Describes this collider's shape at the object's lossy scale. Called when the collider
    /// enters the world, when the scale changes and after RebuildShape.
    virtual ShapeDescription DescribeShape(const Vector3& lossyScale) const = 0;
    /// Call after a change of the shape's parameters (size, radius, mesh...).
    void RebuildShape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;

    PhysicMaterial _material;
    bool _isTrigger = false;
    bool _enabled = true;
    bool _dropPositiveSeparation = false;

    detail::ColliderRecord* _record = nullptr; // owned by detail::PhysicsWorld
    std::uint32_t _colliderId = 0;
};

}
