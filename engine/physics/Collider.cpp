#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactDispatcher.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{

namespace
{

// Ids only need to differ between colliders of one run; they are never reused.
std::uint32_t g_nextColliderId = 1;

}

ColliderShape::ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&& other) noexcept
{
    // The shape goes before the data it may point into.
    shape = std::move(other.shape);
    center = other.center;
    rotation = other.rotation;
    storage = std::move(other.storage);
    return *this;
}
ColliderShape::~ColliderShape()
{
    shape.reset();
    storage.reset();
}

Collider::Collider() : _colliderId(g_nextColliderId++)
{
}

Collider::~Collider()
{
    if (_inWorld)
    {
        if (auto* world = detail::PhysicsWorld::TryInstance())
            world->RemoveCollider(*this);
    }
    if (detail::PhysicsWorld::TryInstance() != nullptr)
        detail::PhysicsWorld::ForgetCollider(*this);
}

void Collider::SetTrigger(bool value)
{
    if (_isTrigger == value)
        return;
    _isTrigger = value;
    if (_inWorld)
        detail::PhysicsWorld::Instance().RefreshColliderFlags(*this);
}

void Collider::SetEnabled(bool value)
{
    if (_enabled == value)
        return;
    _enabled = value;
    if (value)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    return _inWorld ? _body : nullptr;
}

Bounds Collider::bounds() const
{
    if (!_inWorld)
        return Bounds(transform().position(), Vector3::zero);
    btVector3 lo;
    btVector3 hi;
    _built.shape->getAabb(detail::ToBt(ShapeWorldPosition(), ShapeWorldRotation()), lo, hi);
    Bounds b;
    b.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
    return b;
}

void Collider::SetSharedMaterial(const PhysicMaterial& material)
{
    _material = material;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const
{
    return bounds().ClosestPoint(position);
}

btCollisionObject* Collider::collisionObject() const
{
    if (_ownObject)
        return _ownObject.get();
    if (_inWorld && _body != nullptr && _childIndex >= 0)
        return _body->body();
    return nullptr;
}

btCollisionShape* Collider::shape() const
{
    return _inWorld ? _built.shape.get() : nullptr;
}

Vector3 Collider::ShapeWorldPosition() const
{
    if (_inWorld && _body != nullptr && _childIndex >= 0)
    {
        const btTransform t = _body->body()->getWorldTransform() * _body->compound()->getChildTransform(_childIndex);
        return detail::FromBt(t.getOrigin());
    }
    if (_ownObject)
        return detail::FromBt(_ownObject->getWorldTransform().getOrigin());
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), _built.center);
}

Quaternion Collider::ShapeWorldRotation() const
{
    if (_inWorld && _body != nullptr && _childIndex >= 0)
    {
        const btTransform t = _body->body()->getWorldTransform() * _body->compound()->getChildTransform(_childIndex);
        return detail::FromBt(t.getRotation());
    }
    if (_ownObject)
        return detail::FromBt(_ownObject->getWorldTransform().getRotation());
    return transform().rotation() * _built.rotation;
}

void Collider::RebuildShape()
{
    if (_inWorld || IsEnabledAndActive())
        detail::PhysicsWorld::Instance().RebuildCollider(*this);
}

void Collider::OnEnable()
{
    detail::PhysicsWorld::Instance().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (auto* world = detail::PhysicsWorld::TryInstance())
        world->RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    if (auto* world = detail::PhysicsWorld::TryInstance())
    {
        // Exits first: a handler may still ignore pairs with this collider.
        world->contacts().OnColliderDestroyed(*this);
        detail::PhysicsWorld::ForgetCollider(*this);
    }
}

}
