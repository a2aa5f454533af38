#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace detail
{
class ContactDispatcher;
}

/// One point of a contact, as seen by the collider that receives the notice.
struct ContactPoint
{
    /// World point between the two surfaces.
    Vector3 point;
    /// Unit normal pointing toward thisCollider (from the other collider into this one).
    Vector3 normal;
    /// Distance between the shapes along the normal; negative while they overlap.
    float separation = 0.0f;
    /// The solver's impulse at this point along the normal (N·s), pushing this collider away.
    Vector3 impulse;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Stay/Exit hand to a behaviour: the other side of a contact pair and
/// this step's contact points, seen from the receiving collider. Valid during the call; the
/// collider pointers of the contact points only then (copy the Collision to keep the rest:
/// its accessors read null once the other side is freed).
///
/// Signs: normals point toward the receiver; relativeVelocity is the other body's velocity
/// minus the receiver's (linear velocities of the bodies, before this step's contact response;
/// a static side counts as 0), so an approach gives dot(relativeVelocity, normal) > 0; impulse
/// is the sum of the normal impulses the solver applied this step, pushing the receiver away
/// from the other side. An exit has no contact points and no impulse.
class Collision
{
public:
    Collision() = default;
    Collision(Collider* other, Rigidbody* otherBody, std::vector<ContactPoint> contacts,
              const Vector3& relativeVelocity, const Vector3& impulse);

    /// The other collider; null once it is freed.
    Collider* collider() const;
    /// The other collider's body, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    /// The transform of gameObject(); null when that is.
    Transform* transform() const;

    int contactCount() const { return static_cast<int>(_contacts.size()); }
    /// index in [0, contactCount()).
    const ContactPoint& GetContact(int index) const;
    const std::vector<ContactPoint>& contacts() const { return _contacts; }

    Vector3 relativeVelocity() const { return _relativeVelocity; }
    Vector3 impulse() const { return _impulse; }

private:
    friend class detail::ContactDispatcher;

    Ref<Collider> _collider;
    Ref<Rigidbody> _rigidbody;
    std::vector<ContactPoint> _contacts;
    Vector3 _relativeVelocity;
    Vector3 _impulse;
};

}
