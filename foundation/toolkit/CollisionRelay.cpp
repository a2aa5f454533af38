/*
 * Forwards a starting collision to the listeners, after testing the other object's tag when a
 * filter is set.
 */
#include "foundation/toolkit/CollisionRelay.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace snowsling
{

void CollisionRelay::OnCollisionEnter(const engine::Collision& collision)
{
    if (!_tag.empty())
    {
        // With a filter set, a collision that has no other object is dropped; with an empty filter
        // it still reaches the listeners.
        const engine::GameObject* other = collision.gameObject();
        if (other == nullptr || !other->CompareTag(_tag))
            return;
    }
    _onTrigger.Invoke(collision);
}

}
