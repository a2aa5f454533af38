/*
 * Holds one side's view of a contact pair and resolves the other side on demand. The other
 * collider and body are kept as Ref handles, so a copy kept after the callback reads null once
 * they are freed. transform() builds on gameObject(), which builds on those two handles.
 */
#include "engine/physics/Collision.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{

Collision::Collision(Collider* other, Rigidbody* otherBody, std::vector<ContactPoint> contacts,
                     const Vector3& relativeVelocity, const Vector3& impulse)
    : _collider(other), _rigidbody(otherBody), _contacts(std::move(contacts)),
      _relativeVelocity(relativeVelocity), _impulse(impulse)
{
}

Collider* Collision::collider() const
{
    return _collider.TryGet();
}

Rigidbody* Collision::rigidbody() const
{
    return _rigidbody.TryGet();
}

GameObject* Collision::gameObject() const
{
    // The body comes first, so a collider on a child object reports the object that carries the
    // body.
    if (Rigidbody* body = _rigidbody.TryGet())
        return &body->gameObject();
    if (Collider* other = _collider.TryGet())
        return &other->gameObject();
    return nullptr;
}

Transform* Collision::transform() const
{
    GameObject* object = gameObject();
    return object != nullptr ? &object->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const
{
    // Checked before the cast, which would turn a negative index into a huge one.
    ENGINE_ASSERT_MSG(index >= 0 && index < contactCount(), "Collision::GetContact: index out of range");
    return _contacts[static_cast<std::size_t>(index)];
}

}
