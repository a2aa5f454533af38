/*
 * Links a collider component to its record in detail::PhysicsWorld, which owns that record.
 * OnEnable and OnDisable add and remove the collider, and SetEnabled reaches them through
 * Lifecycle. While _record is null the collider counts as out of the world: setters just store
 * their value, and queries fall back to a null body or an empty box. Teardown goes through
 * TryInstance, because the world may already be gone.
 */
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

Collider::Collider() : _colliderId(g_nextColliderId++) {}

Collider::~Collider()
{
    if (_record != nullptr)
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
    if (_record != nullptr)
        detail::PhysicsWorld::Instance().RefreshColliderFlags(*this);
}

void Collider::SetEnabled(bool value)
{
    if (_enabled == value)
        return;
    // Stored before the Lifecycle call, so IsEnabledSelf already gives the new value while that
    // call runs.
    _enabled = value;
    if (value)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    return _record != nullptr ? _record->body : nullptr;
}

Bounds Collider::bounds() const
{
    if (_record == nullptr)
        return Bounds(transform().position(), Vector3::zero);
    btVector3 lo;
    btVector3 hi;
    const btTransform pose = _record->ShapeWorldTransform();
    _record->built.shape->getAabb(
        detail::ToBt(detail::FromBt(pose.getOrigin()), detail::FromBt(pose.getRotation())), lo, hi);
    // SetMinMax takes two corners, whereas the constructor used for the fallback above is given a
    // position and a size.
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

void Collider::RebuildShape()
{
    // An active collider may have no record because its description was ShapeKind::None. It is let
    // through as well, so a shape gained later can bring it into the world.
    if (_record != nullptr || IsEnabledAndActive())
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
