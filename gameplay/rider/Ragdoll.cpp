/*
 * Switches the rider model between following its parent and moving as free physics bones. SetBones
 * supplies the handles that the other methods walk, skipping those that no longer resolve.
 * SetActive(false) only stills the bones; ResetParent is the separate step that puts the model
 * back.
 */
#include "gameplay/rider/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/PlayerPhysicsBody.h"

namespace snowsling
{

void Ragdoll::SetBones(std::vector<engine::Rigidbody*> rigidbodies, std::vector<engine::Collider*> colliders,
                       PlayerPhysicsBody* physicsBody)
{
    _rigidbodies.assign(rigidbodies.begin(), rigidbodies.end());
    _colliders.assign(colliders.begin(), colliders.end());
    _physicsBody = engine::Ref<PlayerPhysicsBody>(physicsBody);
}

PlayerPhysicsBody* Ragdoll::PhysicsBody() const
{
    return _physicsBody.TryGet();
}

void Ragdoll::SetActive(bool value)
{
    _active = value;
    engine::Transform& model = transform();
    // The parent and pose must be taken before the detachment below, which would lose them. Later
    // calls keep the first values, even if the model is at the scene root by then.
    if (!_parentRemembered)
    {
        _parentRemembered = true;
        _parent = engine::Ref<engine::Transform>(model.parent());
        _baseLocalPosition = model.localPosition();
        _baseLocalRotation = model.localRotation();
    }
    if (value)
        model.SetParent(nullptr, true);
    for (const engine::Ref<engine::Collider>& collider : _colliders)
    {
        if (engine::Collider* live = collider.TryGet())
            live->SetEnabled(value);
    }
    for (const engine::Ref<engine::Rigidbody>& body : _rigidbodies)
    {
        if (engine::Rigidbody* live = body.TryGet())
            live->SetKinematic(!value);
    }
}

void Ragdoll::ResetParent()
{
    if (!_parentRemembered)
        return;
    engine::Transform& model = transform();
    // If the remembered parent is gone, or there was none, the model lands at the scene root and
    // the local pose acts as a world pose.
    model.SetParent(_parent.TryGet(), false);
    model.SetLocalPositionAndRotation(_baseLocalPosition, _baseLocalRotation);
}

void Ragdoll::SetIgnoreColliders(const std::vector<engine::Collider*>& colliders)
{
    // Contacts are switched off pair by pair: 10 bones and 3 vehicle colliders take 30 calls.
    // Colliders created later are not covered until they are passed in too.
    for (const engine::Ref<engine::Collider>& bone : _colliders)
    {
        const engine::Collider* live = bone.TryGet();
        if (live == nullptr)
            continue;
        for (const engine::Collider* other : colliders)
        {
            if (other != nullptr)
                engine::Physics::IgnoreCollision(*live, *other, true);
        }
    }
}

void Ragdoll::SetVelocity(const engine::Vector3& velocity)
{
    // Only this one body is set, not each bone, and PlayerPhysicsBody drops the value while it has
    // no rigid body.
    if (PlayerPhysicsBody* body = _physicsBody.TryGet())
        body->SetVelocity(velocity);
}

}
