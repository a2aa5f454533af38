// Continuous collision for our compound bodies: the swept-sphere clamp Bullet does for convex
// bodies only.

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

/// The sweep of continuous collision: the closest hit of another object that takes part in
/// contacts with the body (our broadphase filter decides) and that the body moves into.
class ContinuousSweep final : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    ContinuousSweep(btRigidBody& body, const btVector3& from, const btVector3& to,
                    btOverlappingPairCache& pairs, btDispatcher& dispatcher, float allowedPenetration)
        : ClosestConvexResultCallback(from, to), _body(body), _pairs(pairs), _dispatcher(dispatcher),
          _motion(to - from), _allowedPenetration(allowedPenetration)
    {
        m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
        m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &_body || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        if (!_pairs.needsBroadphaseCollision(proxy, _body.getBroadphaseHandle()))
            return false;
        return _dispatcher.needsCollision(&_body, other) && _dispatcher.needsResponse(&_body, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitCollisionObject == &_body || !result.m_hitCollisionObject->hasContactResponse())
            return 1.0f;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving away from the surface (or grazing it) is no impact.
        if (normal.dot(_motion) >= -_allowedPenetration)
            return 1.0f;
        if (!MeetsAnyCollider(result))
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    /// The broadphase judges whole objects; a compound meets the hit collider only when one of
    /// its own colliders may touch it (layers, ignored pairs). A hit child is known for
    /// compounds (shape part -1 carries the child index); otherwise the object decides alone.
    bool MeetsAnyCollider(const btCollisionWorld::LocalConvexResult& result) const
    {
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        const int child = info != nullptr && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
        const Collider* hit = PhysicsWorld::ColliderOf(result.m_hitCollisionObject, child);
        const Rigidbody* body = PhysicsWorld::BodyOf(&_body);
        if (hit == nullptr || body == nullptr)
            return true;
        for (const ColliderRecord* own : body->worldRecord()->colliders)
        {
            if (own->childIndex >= 0 && PhysicsWorld::ShouldCollide(*own->collider, *hit))
                return true;
        }
        return false;
    }

    btRigidBody& _body;
    btOverlappingPairCache& _pairs;
    btDispatcher& _dispatcher;
    btVector3 _motion;
    float _allowedPenetration;
};

}

/// A body is swept when it moves more than half its smallest extent in a step, with a sphere a
/// little smaller than the largest one that fits inside it (so the sweep never meets what the
/// body rests on).
void ApplyContinuousCollision(BodyRecord& body)
{
    btRigidBody* rb = body.rigidBody.get();
    if (rb == nullptr)
        return;
    const Rigidbody& component = *body.body;
    if (component.collisionDetectionMode() == CollisionDetectionMode::Discrete || component.isKinematic() ||
        body.compound == nullptr || body.compound->getNumChildShapes() == 0)
    {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 lo;
    btVector3 hi;
    body.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    const float smallest = std::max(0.01f, std::min({d.x(), d.y(), d.z()}));
    rb->setCcdMotionThreshold(0.5f * smallest);
    rb->setCcdSweptSphereRadius(0.4f * smallest);
}

void SolverHookWorld::integrateTransforms(btScalar timeStep)
{
    _unclamped.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!ClampToImpact(*body, timeStep))
            _unclamped.push_back(body);
    }
    if (!_unclamped.empty())
        integrateTransformsInternal(_unclamped.data(), static_cast<int>(_unclamped.size()), timeStep);
}

bool SolverHookWorld::ClampToImpact(btRigidBody& body, btScalar timeStep)
{
    if (!getDispatchInfo().m_useContinuous || body.getCcdSquareMotionThreshold() <= 0.0f ||
        !body.isActive() || body.isStaticOrKinematicObject() || body.getCollisionShape()->isConvex() ||
        body.getBroadphaseHandle() == nullptr)
        return false;
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    const btVector3 from = body.getWorldTransform().getOrigin();
    if ((predicted.getOrigin() - from).length2() <= body.getCcdSquareMotionThreshold())
        return false;
    ContinuousSweep sweep(body, from, predicted.getOrigin(), *getBroadphase()->getOverlappingPairCache(),
                          *getDispatcher(), getDispatchInfo().m_allowedCcdPenetration);
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    btTransform target = predicted;
    target.setBasis(body.getWorldTransform().getBasis());
    convexSweepTest(&sphere, body.getWorldTransform(), target, sweep);
    if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f)
        return false;
    body.setHitFraction(sweep.m_closestHitFraction);
    body.predictIntegratedTransform(timeStep * body.getHitFraction(), predicted);
    body.setHitFraction(0.0f);
    body.proceedToTransform(predicted);
    return true;
}

}
