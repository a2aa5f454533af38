#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class Rigidbody;
class Transform;
}

namespace snowsling
{

class PlayerPhysicsBody;

/// The rider's ragdoll: bone bodies and colliders that take over from the animated model on a
/// crash, with the physics body the game follows meanwhile. For now the part the player
/// controller and the skin module need: the body, activation and the vehicle colliders to
/// ignore; the stand-up blend and the animator come with the rider.
class Ragdoll : public engine::Behaviour
{
public:
    /// The bones and the body that represents the ragdoll (one of the bones' objects).
    void SetBones(std::vector<engine::Rigidbody*> rigidbodies, std::vector<engine::Collider*> colliders,
                  PlayerPhysicsBody* physicsBody);

    bool IsActive() const { return _active; }
    /// The body the game follows while the ragdoll is active; may be null.
    PlayerPhysicsBody* PhysicsBody() const;

    /// Active: the model leaves its parent (it moves freely in the world), the bone colliders
    /// are enabled and the bodies dynamic. Inactive: colliders off, bodies kinematic. The
    /// model's parent and local pose are remembered on the first call.
    void SetActive(bool value);
    /// Puts the model back under the remembered parent at the remembered local pose.
    void ResetParent();
    /// No contacts between any bone collider and any of `colliders` (the vehicle's own).
    void SetIgnoreColliders(const std::vector<engine::Collider*>& colliders);
    /// The velocity of the physics body's rigid body.
    void SetVelocity(const engine::Vector3& velocity);

private:
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<PlayerPhysicsBody> _physicsBody;
    bool _active = false;
    bool _parentRemembered = false;
    engine::Ref<engine::Transform> _parent;
    engine::Vector3 _baseLocalPosition;
    engine::Quaternion _baseLocalRotation = engine::Quaternion::identity;
};

}
