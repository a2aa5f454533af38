#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{

class Collider;

namespace detail
{
class PhysicsWorld;
struct BodyRecord;
}

/// Values a Rigidbody starts with; every field has its default.
struct RigidbodySettings
{
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

/// A simulated body. Its colliders are every collider on its object and below it that has
/// no nearer Rigidbody. Dynamic bodies are moved by the physics step, which writes their pose
/// to the transform after each step; kinematic bodies follow their transform (or MovePosition)
/// and push dynamic ones.
///
/// Damping: each step, before integration, v ← v · max(0, 1 − drag · dt) and
/// ω ← ω · max(0, 1 − angularDrag · dt); then |ω| is capped at maxAngularVelocity.
/// Forces added between steps are applied at the next step (see ForceMode).
class Rigidbody final : public Component
{
public:
    Rigidbody();
    explicit Rigidbody(const RigidbodySettings& settings);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    /// Clamped to at least 1e-7.
    void SetMass(float value);
    float drag() const { return _drag; }
    void SetDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);

    bool isKinematic() const { return _isKinematic; }
    /// Switching keeps the pose; velocities restart at zero.
    void SetKinematic(bool value);

    RigidbodyInterpolation interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation value) { _interpolation = value; }
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints value);
    /// When off, the body passes through everything (queries still see it).
    bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool value);
    /// Radians per second; default 7.
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float value);
    float sleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float value);

    /// The centre of mass relative to the body's origin, in its local axes (no scale). Computed
    /// from the colliders until set; ResetCenterOfMass goes back to that.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& value);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// Diagonal inertia in the body's local axes (kg·m²). Computed from the colliders until set.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& value);
    void ResetInertiaTensor();

    /// World velocity of the centre of mass, m/s.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    /// World angular velocity, rad/s.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    /// The body's pose in the simulation. Setting it teleports the body (and its transform) now.
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    /// Kinematic: moves there through the next step, pushing what is in the way.
    /// Dynamic: teleports there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    /// A force in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force itself, plus the torque (point − worldCenterOfMass) × force.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// A world-axes torque.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddTorque(float x, float y, float z, ForceMode mode = ForceMode::Force)
    {
        AddTorque({x, y, z}, mode);
    }
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    /// Velocity of the body at a point given in its local frame.
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    /// Puts a dynamic body to sleep now (velocities zeroed); contacts or forces wake it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Internal, for engine/physics code.
    bool IsInWorld() const { return _record != nullptr; }
    /// What the world keeps for this body while it is in the world, else null.
    detail::BodyRecord* worldRecord() const { return _record; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    /// Slots of the force and torque queues, one per ForceMode.
    static constexpr std::size_t kForceModes = 4;
    static std::size_t QueueSlot(ForceMode mode);

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.0f;
    float _sleepThreshold = 0.005f;

    bool _customCenterOfMass = false;
    Vector3 _centerOfMass; // body-local, relative to the origin
    bool _customInertia = false;
    Vector3 _inertia = Vector3::one;

    // Queued for the next step (world axes), indexed by QueueSlot(mode).
    std::array<Vector3, kForceModes> _forces{};
    std::array<Vector3, kForceModes> _torques{};
    // Set by AddForce and AddTorque: a step reads the queues only of bodies that were given any.
    bool _hasQueuedForces = false;

    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;

    // Velocities kept while out of the world.
    Vector3 _storedVelocity;
    Vector3 _storedAngularVelocity;

    detail::BodyRecord* _record = nullptr; // owned by detail::PhysicsWorld
};

}
