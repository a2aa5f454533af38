/*
 * Samples the body's velocity each physics step, and keeps the collider lookup in step with the
 * model hierarchy. Awake finds the rigid body and subscribes to the sled and skin events; Start
 * and both event handlers run UpdateColliders, which withdraws the old entry, gathers the
 * colliders again and files them. Accessors tolerate a missing rigid body or ground checker.
 */
#include "gameplay/player/PlayerPhysicsBody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "events/EventBus.h"
#include "events/SkinChangedEvent.h"
#include "events/SledChangedEvent.h"
#include "gameplay/vehicle/GroundChecker.h"

namespace snowsling
{

// Velocity (3, 0, 4) gives direction (0.6, 0, 0.8), right (0.8, 0, -0.6) and up (0, 1, 0), so x is
// 0, z is 5, speed 5 and vertical speed 0. A straight fall at 10 likewise reads speed 10 and
// vertical speed 0, because the frame turns with the velocity.
PlayerPhysicsBody::SpeedValues PlayerPhysicsBody::MeasureSpeed(const engine::Vector3& velocity)
{
    const float length = velocity.magnitude();
    // A body at rest has no direction; dividing by its length would put NaN into both speeds.
    const engine::Vector3 direction = length > 0.00001f ? velocity / length : engine::Vector3::zero;
    engine::Vector3 reference = engine::Vector3::up;
    const float alongUp = engine::Vector3::Dot(direction, engine::Vector3::up);
    // Within about 8 degrees of vertical, the cross product with up nearly vanishes and gives no
    // dependable right axis, so a horizontal reference takes over.
    if (alongUp > 0.99f)
        reference = engine::Vector3::back;
    else if (alongUp < -0.99f)
        reference = engine::Vector3::forward;
    const engine::Vector3 right = engine::Vector3::Cross(reference, direction).normalized();
    const engine::Vector3 up = engine::Vector3::Cross(direction, right).normalized();
    const float x = engine::Vector3::Dot(velocity, right);
    const float z = engine::Vector3::Dot(velocity, direction);
    return SpeedValues{std::sqrt(x * x + z * z), engine::Vector3::Dot(velocity, up)};
}

void PlayerPhysicsBody::SetColliderComponentService(ColliderComponentService* service)
{
    // Only stored here: the body is filed at the next UpdateColliders or RegisterPushable call.
    _colliderComponentService = service;
}

void PlayerPhysicsBody::SetGroundChecker(GroundChecker* groundChecker)
{
    _groundChecker = engine::Ref<GroundChecker>(groundChecker);
}

void PlayerPhysicsBody::Awake()
{
    _rigidbody = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    // Both bindings must be undone in OnDestroy, or the bus would go on calling a destroyed body.
    EventBus<>::Register(Bind<&PlayerPhysicsBody::OnSledChanged>(this));
    EventBus<>::Register(Bind<&PlayerPhysicsBody::OnSkinChanged>(this));
}

void PlayerPhysicsBody::Start()
{
    UpdateColliders();
}

void PlayerPhysicsBody::OnDestroy()
{
    EventBus<>::Deregister(Bind<&PlayerPhysicsBody::OnSledChanged>(this));
    EventBus<>::Deregister(Bind<&PlayerPhysicsBody::OnSkinChanged>(this));
    // No deregistration: the lookup holds weak handles, so a destroyed body answers no more,
    // and when the scene is torn down the scope that owns the lookup may already be gone.
}

void PlayerPhysicsBody::FixedUpdate()
{
    const SpeedValues values = MeasureSpeed(Velocity());
    _speed = values.speed;
    _verticalSpeed = values.verticalSpeed;
}

void PlayerPhysicsBody::OnSledChanged(const SledChangedEvent&)
{
    UpdateColliders();
}

void PlayerPhysicsBody::OnSkinChanged(const SkinChangedEvent&)
{
    UpdateColliders();
}

void PlayerPhysicsBody::UpdateColliders()
{
    // The old entry goes first, so colliders of a replaced model do not stay filed.
    DeregisterPushable();
    _colliders.clear();
    for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
    {
        // The layer number becomes a bit: layer 3 gives 8 and matches the default mask, layer 4
        // gives 16 and does not.
        if ((_playerLayerMask.value & (1 << collider->gameObject().layer())) != 0)
            _colliders.push_back(collider);
    }
    RegisterPushable();
}

void PlayerPhysicsBody::RegisterPushable()
{
    if (_colliderComponentService != nullptr)
        IPushable::Register(*_colliderComponentService, *this, _colliders);
}

void PlayerPhysicsBody::DeregisterPushable()
{
    if (_colliderComponentService != nullptr)
        IPushable::Deregister(*_colliderComponentService, *this);
}

void PlayerPhysicsBody::Push(const engine::Vector3& force, engine::ForceMode mode)
{
    if (engine::Rigidbody* body = _rigidbody.TryGet())
        body->AddForce(force, mode);
}

engine::Vector3 PlayerPhysicsBody::Position() const
{
    const engine::Rigidbody* body = _rigidbody.TryGet();
    return body != nullptr ? body->position() : engine::Vector3::zero;
}

engine::Vector3 PlayerPhysicsBody::Velocity() const
{
    const engine::Rigidbody* body = _rigidbody.TryGet();
    return body != nullptr ? body->velocity() : engine::Vector3::zero;
}

void PlayerPhysicsBody::SetVelocity(const engine::Vector3& velocity)
{
    if (engine::Rigidbody* body = _rigidbody.TryGet())
        body->SetVelocity(velocity);
}

bool PlayerPhysicsBody::IsGrounded() const
{
    const GroundChecker* checker = _groundChecker.TryGet();
    return checker != nullptr && checker->IsOnGround();
}

}
