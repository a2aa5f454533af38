// Poses between transforms and Bullet: the sync before each step (and on demand), the
// write-back after it, and teleports.

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

PhysicsWorld::WorldPose PhysicsWorld::PoseOf(const Transform& transform)
{
    // One walk up the chain gives the pose, the scale and a key of the chain itself (so a
    // re-parenting is noticed). Compared only with earlier results of this same walk.
    WorldPose pose{transform.localPosition(), transform.localRotation(), transform.localScale(),
                   1469598103934665603ull};
    for (const Transform* a = transform.parent(); a != nullptr; a = a->parent())
    {
        pose.position =
            a->localRotation() * Vector3::Scale(a->localScale(), pose.position) + a->localPosition();
        pose.rotation = a->localRotation() * pose.rotation;
        pose.scale = Vector3::Scale(a->localScale(), pose.scale);
        pose.chainKey = (pose.chainKey ^ reinterpret_cast<std::uintptr_t>(a)) * 1099511628211ull;
    }
    return pose;
}

btTransform PhysicsWorld::ShapePose(const ColliderRecord& collider, const WorldPose& pose)
{
    return ToBt(pose.position + pose.rotation * Vector3::Scale(pose.scale, collider.built.center),
                pose.rotation * collider.built.rotation);
}

void PhysicsWorld::BulletToBody(const BodyRecord& body, const btTransform& transform, Vector3& position,
                                Quaternion& rotation)
{
    rotation = FromBt(transform.getRotation());
    position = FromBt(transform.getOrigin()) - rotation * body.bulletCenterOfMass;
}

btTransform PhysicsWorld::BodyToBullet(const BodyRecord& body, const Vector3& position,
                                       const Quaternion& rotation)
{
    return ToBt(position + rotation * body.bulletCenterOfMass, rotation);
}

void PhysicsWorld::SyncCollider(ColliderRecord& record)
{
    Collider& collider = *record.collider;
    const WorldPose pose = PoseOf(collider.transform());
    if (pose.chainKey != record.chainKey)
    {
        record.chainKey = pose.chainKey;
        Rigidbody* body = FindBody(collider);
        if (body != record.body)
        {
            NotifyColliderRemoved(collider);
            DetachCollider(record);
            AttachCollider(record, body);
        }
    }
    if (!Exact(pose.scale, record.builtScale))
    {
        RebuildCollider(collider);
        return;
    }
    const int layer = collider.gameObject().layer();
    if (layer != record.lastLayer)
    {
        record.lastLayer = layer;
        RefilterCollider(collider);
    }
    SyncOwnPose(record, pose);
}

void PhysicsWorld::SyncOwnPose(ColliderRecord& collider, const WorldPose& pose)
{
    if (!collider.ownObject)
        return;
    if (Exact(pose.position, collider.lastPosition) && Exact(pose.rotation, collider.lastRotation))
        return;
    collider.lastPosition = pose.position;
    collider.lastRotation = pose.rotation;
    const btTransform shapePose = ShapePose(collider, pose);
    collider.ownObject->setWorldTransform(shapePose);
    collider.ownObject->setInterpolationWorldTransform(shapePose);
    UpdateAabb(collider.ownObject.get());
}

void PhysicsWorld::PlaceBody(BodyRecord& body, const btTransform& pose)
{
    body.SetPose(pose);
    body.rigidBody->updateInertiaTensor();
    if (!body.body->_isKinematic)
        body.rigidBody->activate(true);
    UpdateAabb(body.rigidBody.get());
}

void PhysicsWorld::SyncBody(BodyRecord& record)
{
    Rigidbody& body = *record.body;
    btRigidBody& rb = *record.rigidBody;
    Transform& t = body.transform();
    int depth = 0;
    for (const GameObject* o = body.gameObject().parentObject(); o != nullptr; o = o->parentObject())
        ++depth;
    if (depth != record.depth)
        _depthOrderKnown = false;
    record.depth = depth;

    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (!Exact(position, record.lastPosition) || !Exact(rotation, record.lastRotation))
    {
        // Moved by code (or with a moved parent): teleport.
        record.lastPosition = position;
        record.lastRotation = rotation;
        PlaceBody(record, BodyToBullet(record, position, rotation));
    }
    // Before the moves: a mass update re-poses the Bullet body at its current pose, which
    // would drop a kinematic target set before it.
    UpdateChildTransforms(record);
    if (record.massDirty)
        UpdateMassProperties(body);
    if (body._hasMovePosition || body._hasMoveRotation)
    {
        Vector3 current;
        Quaternion currentRotation;
        BulletToBody(record, rb.getWorldTransform(), current, currentRotation);
        const Vector3 targetPosition = body._hasMovePosition ? body._movePosition : current;
        const Quaternion targetRotation =
            body._hasMoveRotation ? body._moveRotation.normalized() : currentRotation;
        body._hasMovePosition = false;
        body._hasMoveRotation = false;
        if (body._isKinematic)
        {
            // Bullet derives the kinematic velocity from this target, so the move pushes.
            record.motionState->pose = BodyToBullet(record, targetPosition, targetRotation);
            record.writeBack = true;
        }
        else
        {
            t.SetPositionAndRotation(targetPosition, targetRotation);
            record.lastPosition = t.position();
            record.lastRotation = t.rotation();
            PlaceBody(record, BodyToBullet(record, targetPosition, targetRotation));
        }
    }
}

void PhysicsWorld::SyncTransforms()
{
    ENGINE_ASSERT_MSG(!_stepping, "SyncTransforms cannot run during the physics step");
    // Destroyed objects stay until the end of the frame but take no further part.
    for (std::size_t i = 0; i < _colliders.size();)
    {
        Collider* c = _colliders[i]->collider;
        if (!c->IsAlive())
        {
            RemoveCollider(*c);
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < _bodies.size();)
    {
        Rigidbody* b = _bodies[i]->body;
        if (!b->IsAlive())
        {
            RemoveBody(*b);
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        Collider* c = _colliders[i]->collider;
        SyncCollider(*_colliders[i]);
        // A rebuild can leave the collider out of the world (no shape); the slot then holds another.
        if (i < _colliders.size() && _colliders[i]->collider != c)
            --i;
    }
    ForEachAhead(
        _bodies,
        [](const BodyRecord& b) {
            __builtin_prefetch(b.body);
            __builtin_prefetch(&b.body->_hasMovePosition);
            __builtin_prefetch(b.colliders.data());
        },
        [](const BodyRecord& b) {
            __builtin_prefetch(&b.body->transform());
            __builtin_prefetch(&b.body->gameObject());
        },
        [this](BodyRecord& b) { SyncBody(b); });
}

void PhysicsWorld::PrepareForQuery()
{
    if (Settings().autoSyncTransforms && !_stepping)
        SyncTransforms();
}

void PhysicsWorld::WriteBack()
{
    // Parents first, so a child body's world pose is written over its moved parent.
    // The order is checked again only after a depth changed or a body came or went.
    const auto byDepth = [](const auto& a, const auto& b) { return a->depth < b->depth; };
    if (!_depthOrderKnown && !std::is_sorted(_bodies.begin(), _bodies.end(), byDepth))
    {
        std::stable_sort(_bodies.begin(), _bodies.end(), byDepth);
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            _bodies[i]->worldIndex = static_cast<int>(i);
    }
    _depthOrderKnown = true;
    ForEachAhead(
        _bodies,
        [](const BodyRecord& b) {
            __builtin_prefetch(b.body);
            __builtin_prefetch(&b.body->_isKinematic);
            __builtin_prefetch(&b.rigidBody->getWorldTransform());
            PrefetchObjectState(b.rigidBody.get());
        },
        [](const BodyRecord& b) { __builtin_prefetch(&b.body->transform()); },
        [](BodyRecord& record) {
            btRigidBody& rb = *record.rigidBody;
            const bool moved = record.body->_isKinematic ? record.writeBack : rb.isActive();
            if (!moved)
                return;
            record.writeBack = false;
            Vector3 position;
            Quaternion rotation;
            BulletToBody(record, rb.getWorldTransform(), position, rotation);
            Transform& t = record.body->transform();
            t.SetPositionAndRotation(position, rotation);
            record.lastPosition = t.position();
            record.lastRotation = t.rotation();
        });
    // Triggers riding on bodies follow them now, so queries between steps see them in place.
    // Which colliders ride changes only with an attachment, so the list is kept until then
    // rather than found by a walk over every collider at every step.
    if (_ridersVersion != _attachmentVersion || !_ridersKnown)
    {
        _riders.clear();
        for (const auto& c : _colliders)
        {
            if (c->ownObject && c->body != nullptr)
                _riders.push_back(c.get());
        }
        _ridersVersion = _attachmentVersion;
        _ridersKnown = true;
    }
    for (ColliderRecord* c : _riders)
        SyncOwnPose(*c, PoseOf(c->collider->transform()));
}

void PhysicsWorld::Teleport(Rigidbody& body, const Vector3& position, const Quaternion& rotation)
{
    Transform& t = body.transform();
    t.SetPositionAndRotation(position, rotation);
    if (body._record == nullptr)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot be moved during the physics step");
    SyncBody(*body._record);
}

}
