/*
 * Files pushable objects under their colliders in a shared service, so that a collider leads back
 * to its owner. All three functions use the IPushable type as the key to the same holder.
 */
#include "gameplay/physics/IPushable.h"

#include <typeinfo>

#include "engine/core/Object.h"
#include "foundation/toolkit/ColliderComponentService.h"

namespace snowsling
{

void IPushable::Register(ColliderComponentService& service, engine::Object& owner,
                         const std::vector<engine::Collider*>& colliders)
{
    service.GetHolder(typeid(IPushable)).AddComponent(owner, colliders);
}

void IPushable::Deregister(ColliderComponentService& service, const engine::Object& owner)
{
    service.GetHolder(typeid(IPushable)).RemoveComponent(owner);
}

IPushable* IPushable::Find(ColliderComponentService& service, const engine::Collider* collider)
{
    engine::Object* found = nullptr;
    if (!service.GetHolder(typeid(IPushable)).TryGetComponent(collider, found))
        return nullptr;
    // The holder hands back a plain Object; an owner that does not implement IPushable gives null.
    return dynamic_cast<IPushable*>(found);
}

}
