/*
 * Keeps a body's settings and forwards changes to its Bullet counterpart while there is one.
 * Enabling registers the body with PhysicsWorld, and a non-null _record marks the time it is in
 * the world: velocity and pose then come from Bullet, otherwise from stored values and the
 * transform. Setters write their field before calling the world, which is handed only the body and
 * reads the new value from it. Forces, torques and move targets wait here for the next step, while
 * SetVelocity, SetPosition and Sleep act at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{

namespace
{

constexpr float kMinMass = 1e-7f;

}

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

// The enum values cannot index the four-element queues directly: Acceleration is 5, for example,
// and maps to slot 1.
std::size_t Rigidbody::QueueSlot(ForceMode mode)
{
    switch (mode)
    {
    case ForceMode::Force:
        return 0;
    case ForceMode::Acceleration:
        return 1;
    case ForceMode::Impulse:
        return 2;
    case ForceMode::VelocityChange:
        return 3;
    }
    // A value outside the enum lands in the Force slot, so the index stays in range.
    return 0;
}

namespace
{

// Requires a non-null record, so callers test _record first.
btRigidBody& BulletBody(const Rigidbody& body)
{
    return *body.worldRecord()->rigidBody;
}

}

Rigidbody::Rigidbody() : _sleepThreshold(detail::Settings().sleepThreshold) {}

Rigidbody::Rigidbody(const RigidbodySettings& settings)
    : _mass(std::max(settings.mass, kMinMass)), _drag(std::max(0.0f, settings.drag)),
      _angularDrag(std::max(0.0f, settings.angularDrag)), _useGravity(settings.useGravity),
      _isKinematic(settings.isKinematic), _constraints(settings.constraints),
      _sleepThreshold(detail::Settings().sleepThreshold)
{
}

// The record belongs to the world, so a body still registered must be taken out before its memory
// goes. TryInstance can return null, in which case there is nothing to leave.
Rigidbody::~Rigidbody()
{
    if (_record != nullptr)
    {
        if (auto* world = PhysicsWorld::TryInstance())
            world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable()
{
    PhysicsWorld::Instance().AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (auto* world = PhysicsWorld::TryInstance())
        world->RemoveBody(*this);
}

void Rigidbody::SetMass(float value)
{
    _mass = std::max(value, kMinMass);
    if (_record != nullptr)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

// Only stored: damping is worked out in the step from this field, so Bullet needs no call here.
void Rigidbody::SetDrag(float value)
{
    _drag = std::max(0.0f, value);
}

void Rigidbody::SetAngularDrag(float value)
{
    _angularDrag = std::max(0.0f, value);
}

void Rigidbody::SetUseGravity(bool value)
{
    _useGravity = value;
    if (_record != nullptr)
    {
        PhysicsWorld::Instance().ApplyGravity(*this);
        // Bullet does not integrate a sleeping body, so without this a resting one would ignore
        // the change.
        BulletBody(*this).activate(true);
    }
}

void Rigidbody::SetKinematic(bool value)
{
    // Returning early matters, because a refresh with an unchanged value would still reset the
    // velocities.
    if (_isKinematic == value)
        return;
    _isKinematic = value;
    if (_record != nullptr)
        PhysicsWorld::Instance().RefreshBody(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value)
{
    if (_collisionDetectionMode == value)
        return;
    _collisionDetectionMode = value;
    if (_record != nullptr)
    {
        btRigidBody& rb = BulletBody(*this);
        // Copies, not references: RefreshBody resets the velocities, and these restore them
        // afterwards. Using rb again relies on the refresh keeping the same btRigidBody.
        const btVector3 v = rb.getLinearVelocity();
        const btVector3 w = rb.getAngularVelocity();
        PhysicsWorld::Instance().RefreshBody(*this);
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value)
{
    _constraints = value;
    if (_record == nullptr)
        return;
    const btVector3 linear = detail::LinearFactor(value);
    const btVector3 angular = detail::AngularFactor(value);
    btRigidBody& rb = BulletBody(*this);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // The factors limit later forces and impulses but leave existing motion alone, so that is
    // masked here. A velocity of (3, -2, 1) with factor (1, 0, 1) becomes (3, 0, 1).
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    rb.activate(true);
}

void Rigidbody::SetDetectCollisions(bool value)
{
    if (_detectCollisions == value)
        return;
    _detectCollisions = value;
    if (_record != nullptr)
        PhysicsWorld::Instance().RefilterBody(*this);
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    _maxAngularVelocity = std::max(0.0f, value);
}

void Rigidbody::SetSleepThreshold(float value)
{
    _sleepThreshold = std::max(0.0f, value);
    if (_record != nullptr)
    {
        // The threshold is kinetic energy per unit mass, v²/2, while Bullet wants a speed: 0.005
        // gives sqrt(0.01) = 0.1, used for both m/s and rad/s.
        const float speed = std::sqrt(2.0f * _sleepThreshold);
        BulletBody(*this).setSleepingThresholds(speed, speed);
    }
}

Vector3 Rigidbody::centerOfMass() const
{
    return _centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& value)
{
    _customCenterOfMass = true;
    _centerOfMass = value;
    if (_record != nullptr)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

// Out of the world nothing computes the centre from colliders, so it reads as zero until the body
// is added.
void Rigidbody::ResetCenterOfMass()
{
    _customCenterOfMass = false;
    if (_record != nullptr)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
    else
        _centerOfMass = Vector3::zero;
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    if (_record != nullptr)
        return FromBt(BulletBody(*this).getCenterOfMassPosition());
    // The centre is stored without scale, so only rotation and position are applied.
    return transform().position() + transform().rotation() * _centerOfMass;
}

Vector3 Rigidbody::inertiaTensor() const
{
    return _inertia;
}

void Rigidbody::SetInertiaTensor(const Vector3& value)
{
    _customInertia = true;
    _inertia = Vector3::Max(value, Vector3::zero);
    if (_record != nullptr)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

void Rigidbody::ResetInertiaTensor()
{
    // Out of the world the last tensor stays readable, as only the flag changes.
    _customInertia = false;
    if (_record != nullptr)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

Vector3 Rigidbody::velocity() const
{
    return _record != nullptr ? FromBt(BulletBody(*this).getLinearVelocity()) : _storedVelocity;
}

void Rigidbody::SetVelocity(const Vector3& value)
{
    if (_record == nullptr)
    {
        _storedVelocity = value;
        return;
    }
    if (_isKinematic)
        return; // a kinematic body's velocity comes from its moves
    BulletBody(*this).setLinearVelocity(ToBt(value));
    // Setting zero velocity does not wake a sleeping body.
    if (value != Vector3::zero)
        BulletBody(*this).activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    return _record != nullptr ? FromBt(BulletBody(*this).getAngularVelocity()) : _storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value)
{
    if (_record == nullptr)
    {
        _storedAngularVelocity = value;
        return;
    }
    if (_isKinematic)
        return;
    BulletBody(*this).setAngularVelocity(ToBt(value));
    if (value != Vector3::zero)
        BulletBody(*this).activate(true);
}

Vector3 Rigidbody::position() const
{
    if (_record == nullptr)
        return transform().position();
    Vector3 p;
    Quaternion r;
    // Bullet's transform sits at the centre of mass, so it is converted back to the body's origin.
    PhysicsWorld::BulletToBody(*_record, BulletBody(*this).getWorldTransform(), p, r);
    return p;
}

void Rigidbody::SetPosition(const Vector3& value)
{
    // Teleport takes a whole pose, so the current rotation is passed along unchanged.
    if (_record != nullptr)
        PhysicsWorld::Instance().Teleport(*this, value, rotation());
    else
        transform().SetPosition(value);
}

Quaternion Rigidbody::rotation() const
{
    if (_record == nullptr)
        return transform().rotation();
    return FromBt(BulletBody(*this).getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& value)
{
    if (_record != nullptr)
        PhysicsWorld::Instance().Teleport(*this, position(), value.normalized());
    else
        transform().SetRotation(value);
}

// Only records the target; a second call before the step replaces the first. Position and rotation
// have separate flags, so either can be moved alone.
void Rigidbody::MovePosition(const Vector3& value)
{
    _hasMovePosition = true;
    _movePosition = value;
}

void Rigidbody::MoveRotation(const Quaternion& value)
{
    _hasMoveRotation = true;
    _moveRotation = value;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    // Calls add up within a mode, and modes stay apart because each scales differently with mass
    // and time step.
    _forces[QueueSlot(mode)] += force;
    _hasQueuedForces = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode)
{
    // The transform: it holds the body's pose after every step and any pose set by code since.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    AddForce(force, mode);
    // The lever arm uses the centre of mass at the time of the call. A force (0, 10, 0) applied at
    // (1, 0, 0) from the centre queues torque (0, 0, 10).
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    _torques[QueueSlot(mode)] += torque;
    _hasQueuedForces = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode)
{
    AddTorque(transform().rotation() * torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    // Spin adds ω × r to the centre's velocity: v = (1, 0, 0), ω = (0, 0, 2) and r = (1, 0, 0)
    // give (1, 2, 0).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const
{
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::Sleep()
{
    if (_record == nullptr || _isKinematic)
        return;
    btRigidBody& rb = BulletBody(*this);
    // Velocities are cleared first so that a later wake-up does not resume the old motion.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (_record != nullptr)
        BulletBody(*this).activate(true);
}

// A body outside the world counts as not sleeping.
bool Rigidbody::IsSleeping() const
{
    return _record != nullptr && BulletBody(*this).getActivationState() == ISLAND_SLEEPING;
}

}
