// A body's centre of mass and inertia from its colliders, and its compound's child poses.

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

constexpr float kMinInertia = 1e-6f;

float ShapeVolume(const btCollisionShape& shape)
{
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3.0f * Mathf::PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const float r = capsule.getRadius();
        return Mathf::PI * r * r * (2.0f * capsule.getHalfHeight()) + 4.0f / 3.0f * Mathf::PI * r * r * r;
    }
    default:
    {
        btVector3 lo;
        btVector3 hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = hi - lo;
        return d.x() * d.y() * d.z();
    }
    }
}

}

void RelativePose(const Rigidbody& body, const ColliderRecord& collider, Vector3& position,
                  Quaternion& rotation)
{
    const Transform* bodyTransform = &body.transform();
    Vector3 p = collider.built.center;
    Quaternion r = collider.built.rotation;
    for (const Transform* t = &collider.collider->transform(); t != nullptr && t != bodyTransform;
         t = t->parent())
    {
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        r = t->localRotation() * r;
    }
    position = Vector3::Scale(bodyTransform->lossyScale(), p);
    rotation = r;
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& body)
{
    BodyRecord* record = body._record;
    if (record == nullptr)
        return;
    btRigidBody& rb = *record->rigidBody;
    btCompoundShape& compound = *record->compound;

    // Keep the body's origin where it is while the centre of mass moves under it.
    Vector3 originPosition;
    Quaternion originRotation;
    BulletToBody(*record, rb.getWorldTransform(), originPosition, originRotation);
    // A kinematic move already handed to Bullet (synced, not yet stepped) keeps its target.
    const bool pendingMove = body._isKinematic && record->writeBack;
    Vector3 targetPosition;
    Quaternion targetRotation;
    if (pendingMove)
        BulletToBody(*record, record->motionState->pose, targetPosition, targetRotation);

    struct Child
    {
        ColliderRecord* collider;
        Vector3 position;
        Quaternion rotation;
        float volume;
    };
    std::vector<Child> children;
    float totalVolume = 0.0f;
    for (ColliderRecord* c : record->colliders)
    {
        if (c->childIndex < 0)
            continue;
        Child child{c, {}, {}, std::max(1e-9f, ShapeVolume(*c->built.shape))};
        RelativePose(body, *c, child.position, child.rotation);
        totalVolume += child.volume;
        children.push_back(child);
    }

    if (!body._customCenterOfMass)
    {
        Vector3 com;
        for (const Child& child : children)
            com += child.position * (child.volume / totalVolume);
        body._centerOfMass = children.empty() ? Vector3::zero : com;
    }
    record->bulletCenterOfMass = body._centerOfMass;
    for (const Child& child : children)
        compound.updateChildTransform(child.collider->childIndex,
                                      ToBt(child.position - body._centerOfMass, child.rotation), false);
    compound.recalculateLocalAabb();

    if (!body._customInertia)
    {
        Vector3 inertia = Vector3::one;
        if (!children.empty())
        {
            btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (const Child& child : children)
            {
                const float m = body._mass * child.volume / totalVolume;
                btVector3 local;
                child.collider->built.shape->calculateLocalInertia(m, local);
                const btMatrix3x3 r(ToBt(child.rotation));
                const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                btMatrix3x3 rotated = r * diag * r.transpose();
                const btVector3 d = ToBt(child.position - body._centerOfMass);
                const float dd = d.dot(d);
                for (int i = 0; i < 3; ++i)
                {
                    for (int j = 0; j < 3; ++j)
                        rotated[i][j] += m * ((i == j ? dd : 0.0f) - d[i] * d[j]);
                }
                tensor = btMatrix3x3(tensor[0] + rotated[0], tensor[1] + rotated[1], tensor[2] + rotated[2]);
            }
            // Products of inertia are dropped: Bullet bodies carry a diagonal tensor.
            inertia = {tensor[0][0], tensor[1][1], tensor[2][2]};
        }
        body._inertia = inertia;
    }

    if (body._isKinematic)
    {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    else
    {
        const Vector3& i = body._inertia;
        rb.setMassProps(body._mass, btVector3(std::max(i.x, kMinInertia), std::max(i.y, kMinInertia),
                                              std::max(i.z, kMinInertia)));
    }
    const btTransform pose = BodyToBullet(*record, originPosition, originRotation);
    record->SetPose(pose);
    if (pendingMove)
        record->motionState->pose = BodyToBullet(*record, targetPosition, targetRotation);
    rb.updateInertiaTensor();
    ApplyGravity(body);
    ApplyContinuousCollision(*record);
    record->massDirty = false;
    ChooseShape(*record);
    UpdateAabb(&rb);
}

void PhysicsWorld::UpdateChildTransforms(BodyRecord& body)
{
    btCompoundShape& compound = *body.compound;
    bool changed = false;
    const GameObject& bodyObject = body.body->gameObject();
    for (ColliderRecord* c : body.colliders)
    {
        // A collider on the body's own object sits where its shape was built (a new scale or
        // centre rebuilds it), so only colliders further down can have moved.
        if (c->childIndex < 0 || &c->collider->gameObject() == &bodyObject)
            continue;
        Vector3 position;
        Quaternion rotation;
        RelativePose(*body.body, *c, position, rotation);
        const btTransform wanted = ToBt(position - body.bulletCenterOfMass, rotation);
        if (!Exact(compound.getChildTransform(c->childIndex), wanted))
        {
            compound.updateChildTransform(c->childIndex, wanted, false);
            changed = true;
        }
    }
    if (!changed)
        return;
    if (!body.body->_customCenterOfMass || !body.body->_customInertia)
        body.massDirty = true;
    compound.recalculateLocalAabb();
    ChooseShape(body);
    UpdateAabb(body.rigidBody.get());
}

/*
 * A body of one collider colliding through a compound of one child costs Bullet its compound
 * path on every pair (child bounds, a child algorithm and manifold per pair): about a third of
 * a step of resting boxes. Such bodies collide with the shape itself. Rejected: building no
 * compound for them at all; every query, mass and child-pose path would then need a second
 * case, and a body would have to rebuild its compound on its second collider.
 */
void PhysicsWorld::ChooseShape(BodyRecord& body)
{
    btCompoundShape& compound = *body.compound;
    btRigidBody& rb = *body.rigidBody;
    btCollisionShape* wanted = &compound;
    if (compound.getNumChildShapes() == 1 && rb.getCcdMotionThreshold() <= 0.0f)
    {
        btCollisionShape* only = compound.getChildShape(0);
        const auto* collider = static_cast<const Collider*>(only->getUserPointer());
        // Our continuous collision clamps compounds only, so continuous bodies keep theirs.
        if (only->isConvex() && collider != nullptr && &collider->gameObject() == &body.body->gameObject() &&
            Exact(compound.getChildTransform(0), btTransform::getIdentity()))
            wanted = only;
    }
    if (rb.getCollisionShape() == wanted)
        return;
    rb.setCollisionShape(wanted);
    if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle())
        _world->getPairCache()->cleanProxyFromPairs(proxy, _world->getDispatcher());
    if (!body.body->isKinematic())
        rb.activate(true);
}

}
