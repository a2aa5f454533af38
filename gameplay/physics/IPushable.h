#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{
class Collider;
class Object;
class Rigidbody;
}

namespace snowsling
{

class ColliderComponentService;

/// Something explosions, shells and hits may push: a physical obstacle or the player's body.
/// Pushers find it behind a collider through the collider lookup, where it is filed under
/// IPushable itself (not the implementing type), so one lookup finds every kind.
class IPushable
{
public:
    virtual ~IPushable() = default;

    /// The body that receives pushes; null when there is none.
    virtual engine::Rigidbody* PushableRigidbody() const = 0;
    /// The scale pushers apply to their push.
    virtual float PushMultiplier() const = 0;
    /// Files this object under IPushable for its current colliders in the collider lookup.
    virtual void RegisterPushable() = 0;
    /// Removes that filing.
    virtual void DeregisterPushable() = 0;
    virtual void Push(const engine::Vector3& force, engine::ForceMode mode) = 0;

    /// Files `owner` (the scene object that implements IPushable) for `colliders`. The lookup
    /// holds scene objects, so the object and its interface are given together.
    static void Register(ColliderComponentService& service, engine::Object& owner,
                         const std::vector<engine::Collider*>& colliders);
    static void Deregister(ColliderComponentService& service, const engine::Object& owner);
    /// The pushable behind `collider`, or null.
    static IPushable* Find(ColliderComponentService& service, const engine::Collider* collider);
};

}
