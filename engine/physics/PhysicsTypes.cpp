/*
 * Finds the body and transform behind a hit on each call, starting from the collider pointer, so a
 * hit without a collider gives null.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{

Rigidbody* RaycastHit::rigidbody() const
{
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const
{
    if (Rigidbody* body = rigidbody())
        return &body->transform();
    return collider != nullptr ? &collider->transform() : nullptr;
}

}
