#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/physics/IPushable.h"

namespace engine
{
class Collider;
class Rigidbody;
}

namespace snowsling
{

class ColliderComponentService;
class GroundChecker;
struct SkinChangedEvent;
struct SledChangedEvent;

/// One rigid body that can represent the player: the vehicle's own, or the rider's ragdoll
/// after a crash. It measures its speed every physics step and is pushable like an obstacle:
/// its colliders on the player layers are filed under IPushable in the collider lookup, again
/// whenever the vehicle or rider model is replaced.
class PlayerPhysicsBody : public engine::Behaviour, public IPushable
{
public:
    /// Speed and vertical speed of a velocity, measured in the frame built on the velocity
    /// itself (so speed is |v| and the vertical part is zero up to rounding).
    struct SpeedValues
    {
        float speed = 0.0f;
        float verticalSpeed = 0.0f;
    };
    static SpeedValues MeasureSpeed(const engine::Vector3& velocity);

    /// The collider lookup; registering does nothing until it is given.
    void SetColliderComponentService(ColliderComponentService* service);
    void SetGroundChecker(GroundChecker* groundChecker);
    void SetPlayerLayerMask(engine::LayerMask mask) { _playerLayerMask = mask; }
    void SetPushMultiplier(float multiplier) { _pushMultiplier = multiplier; }

    engine::Rigidbody* PushableRigidbody() const override { return _rigidbody.TryGet(); }
    float PushMultiplier() const override { return _pushMultiplier; }
    void RegisterPushable() override;
    void DeregisterPushable() override;
    /// Adds the force to the rigid body in the given mode; nothing without one.
    void Push(const engine::Vector3& force, engine::ForceMode mode) override;

    /// Zero without a rigid body.
    engine::Vector3 Position() const;
    engine::Vector3 Velocity() const;
    void SetVelocity(const engine::Vector3& velocity);
    /// Its ground checker's flag; false without one.
    bool IsGrounded() const;
    float Speed() const { return _speed; }
    float VerticalSpeed() const { return _verticalSpeed; }
    const std::vector<engine::Collider*>& Colliders() const { return _colliders; }

    /// Files the body again for its colliders on the player layers, inactive ones included.
    void UpdateColliders();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnSledChanged(const SledChangedEvent& event);
    void OnSkinChanged(const SkinChangedEvent& event);

    engine::Ref<GroundChecker> _groundChecker;
    engine::Ref<engine::Rigidbody> _rigidbody;
    // Read within one call only; rebuilt from the hierarchy by UpdateColliders.
    std::vector<engine::Collider*> _colliders;
    engine::LayerMask _playerLayerMask{1 << 3};
    float _pushMultiplier = 1.0f;
    ColliderComponentService* _colliderComponentService = nullptr;
    float _speed = 0.0f;
    float _verticalSpeed = 0.0f;
};

}
