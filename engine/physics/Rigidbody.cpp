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

Rigidbody::Rigidbody() : _sleepThreshold(detail::Settings().sleepThreshold)
{
}

Rigidbody::Rigidbody(const RigidbodySettings& settings)
    : _mass(std::max(settings.mass, kMinMass)), _drag(std::max(0.0f, settings.drag)),
      _angularDrag(std::max(0.0f, settings.angularDrag)), _useGravity(settings.useGravity),
      _isKinematic(settings.isKinematic), _constraints(settings.constraints),
      _sleepThreshold(detail::Settings().sleepThreshold)
{
}

Rigidbody::~Rigidbody()
{
    if (_inWorld)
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
    if (_inWorld)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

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
    if (_inWorld)
    {
        PhysicsWorld::Instance().ApplyGravity(*this);
        _body->activate(true);
    }
}

void Rigidbody::SetKinematic(bool value)
{
    if (_isKinematic == value)
        return;
    _isKinematic = value;
    if (_inWorld)
        PhysicsWorld::Instance().RefreshBody(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value)
{
    if (_collisionDetectionMode == value)
        return;
    _collisionDetectionMode = value;
    if (_inWorld)
    {
        const btVector3 v = _body->getLinearVelocity();
        const btVector3 w = _body->getAngularVelocity();
        PhysicsWorld::Instance().RefreshBody(*this);
        _body->setLinearVelocity(v);
        _body->setAngularVelocity(w);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value)
{
    _constraints = value;
    if (!_inWorld)
        return;
    const btVector3 linear(HasConstraint(value, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                           HasConstraint(value, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                           HasConstraint(value, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
    const btVector3 angular(HasConstraint(value, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                            HasConstraint(value, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                            HasConstraint(value, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
    _body->setLinearFactor(linear);
    _body->setAngularFactor(angular);
    _body->setLinearVelocity(_body->getLinearVelocity() * linear);
    _body->setAngularVelocity(_body->getAngularVelocity() * angular);
    _body->activate(true);
}

void Rigidbody::SetDetectCollisions(bool value)
{
    if (_detectCollisions == value)
        return;
    _detectCollisions = value;
    if (_inWorld)
        PhysicsWorld::Instance().RefilterBody(*this);
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    _maxAngularVelocity = std::max(0.0f, value);
}

void Rigidbody::SetSleepThreshold(float value)
{
    _sleepThreshold = std::max(0.0f, value);
    if (_inWorld)
    {
        const float speed = std::sqrt(2.0f * _sleepThreshold);
        _body->setSleepingThresholds(speed, speed);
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
    if (_inWorld)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

void Rigidbody::ResetCenterOfMass()
{
    _customCenterOfMass = false;
    if (_inWorld)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
    else
        _centerOfMass = Vector3::zero;
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    if (_inWorld)
        return FromBt(_body->getCenterOfMassPosition());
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
    if (_inWorld)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

void Rigidbody::ResetInertiaTensor()
{
    _customInertia = false;
    if (_inWorld)
        PhysicsWorld::Instance().UpdateMassProperties(*this);
}

Vector3 Rigidbody::velocity() const
{
    return _inWorld ? FromBt(_body->getLinearVelocity()) : _storedVelocity;
}

void Rigidbody::SetVelocity(const Vector3& value)
{
    if (!_inWorld)
    {
        _storedVelocity = value;
        return;
    }
    if (_isKinematic)
        return; // a kinematic body's velocity comes from its moves
    _body->setLinearVelocity(ToBt(value));
    if (value != Vector3::zero)
        _body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    return _inWorld ? FromBt(_body->getAngularVelocity()) : _storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value)
{
    if (!_inWorld)
    {
        _storedAngularVelocity = value;
        return;
    }
    if (_isKinematic)
        return;
    _body->setAngularVelocity(ToBt(value));
    if (value != Vector3::zero)
        _body->activate(true);
}

Vector3 Rigidbody::position() const
{
    if (!_inWorld)
        return transform().position();
    Vector3 p;
    Quaternion r;
    PhysicsWorld::BulletToBody(*this, _body->getWorldTransform(), p, r);
    return p;
}

void Rigidbody::SetPosition(const Vector3& value)
{
    if (_inWorld)
        PhysicsWorld::Instance().Teleport(*this, value, rotation());
    else
        transform().SetPosition(value);
}

Quaternion Rigidbody::rotation() const
{
    if (!_inWorld)
        return transform().rotation();
    return FromBt(_body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& value)
{
    if (_inWorld)
        PhysicsWorld::Instance().Teleport(*this, position(), value.normalized());
    else
        transform().SetRotation(value);
}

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
    switch (mode)
    {
    case ForceMode::Force:
        _force += force;
        break;
    case ForceMode::Acceleration:
        _acceleration += force;
        break;
    case ForceMode::Impulse:
        _impulse += force;
        break;
    case ForceMode::VelocityChange:
        _velocityChange += force;
        break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode)
{
    // The transform: it holds the body's pose after every step and any pose set by code since.
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    AddForce(force, mode);
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    switch (mode)
    {
    case ForceMode::Force:
        _torque += torque;
        break;
    case ForceMode::Acceleration:
        _angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        _angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        _angularVelocityChange += torque;
        break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode)
{
    AddTorque(transform().rotation() * torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const
{
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::Sleep()
{
    if (!_inWorld || _isKinematic)
        return;
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (_inWorld)
        _body->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    return _inWorld && _body->getActivationState() == ISLAND_SLEEPING;
}

}
