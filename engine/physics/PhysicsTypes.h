#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine
{

class Collider;
class Rigidbody;
class Transform;

/// A half-line: origin and a unit direction (normalised on construction).
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Ray() = default;
    Ray(const Vector3& originValue, const Vector3& directionValue)
        : origin(originValue), direction(directionValue.normalized())
    {
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The result of a query that hit a collider. The collider pointer is valid for the frame
/// the query ran in; keep a Ref<Collider> to hold on to it longer.
struct RaycastHit
{
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// Barycentric coordinate of the hit on a mesh triangle (zero for other shapes).
    Vector3 barycentricCoordinate;
    /// Index of the hit triangle of a mesh or terrain, -1 for other shapes.
    int triangleIndex = -1;
    /// Texture coordinate at the hit, when the shape has one (zero otherwise).
    Vector2 textureCoord;

    /// The body the hit collider belongs to, or null for a static collider (or no hit).
    Rigidbody* rigidbody() const;
    /// The transform of the body when there is one, else of the collider; null without a hit.
    Transform* transform() const;
};

/// How AddForce and friends turn their argument into a change of velocity over one step:
/// Force           Δv = F · dt / m     (newtons, continuous)
/// Acceleration    Δv = F · dt         (continuous, mass ignored)
/// Impulse         Δv = F / m          (newton-seconds, instant)
/// VelocityChange  Δv = F              (instant, mass ignored)
/// Torques read the same with the inertia tensor in place of the mass, except that
/// Acceleration and VelocityChange ignore the inertia.
enum class ForceMode
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5
};

/// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction
{
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2
};

/// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : int
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a)
{
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag)
{
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

/// Stored for game code; the headless build has no render frames to interpolate for.
enum class RigidbodyInterpolation
{
    None = 0,
    Interpolate = 1,
    Extrapolate = 2
};

/// Discrete by default; the continuous modes turn on Bullet's swept-sphere CCD for the body.
enum class CollisionDetectionMode
{
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

/// How the values of two touching colliders combine. When the two ask for different modes,
/// the higher priority wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine
{
    Average = 0,
    Minimum = 2,
    Multiply = 1,
    Maximum = 3
};

/// Surface values of a collider. Copied into the collider; change it with SetSharedMaterial.
struct PhysicMaterial
{
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    /// 0 (no bounce) .. 1 (no energy lost).
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}
