#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactDispatcher.h"

namespace engine::detail
{

namespace
{

std::unique_ptr<PhysicsWorld> g_world;

constexpr int kAllFilter = btBroadphaseProxy::AllFilter;
constexpr int kDefaultFilter = btBroadphaseProxy::DefaultFilter;
constexpr float kMinInertia = 1e-6f;

bool Exact(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Exact(const Quaternion& a, const Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool Exact(const btTransform& a, const btTransform& b)
{
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

/// One side of a candidate pair, as the filters see it.
struct PairSide
{
    Rigidbody* body = nullptr;
    const Collider* single = nullptr; // the only collider behind the object, if there is exactly one
    std::uint32_t layers = 0;   // layers of the colliders behind the object
    bool trigger = false;
};

PairSide Describe(const btCollisionObject* object)
{
    PairSide side;
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider: {
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        side.single = collider;
        side.body = collider->attachedRigidbody();
        side.layers = 1u << collider->gameObject().layer();
        side.trigger = collider->isTrigger();
        break;
    }
    case PhysicsObjectKind::Body: {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        side.body = body;
        int solid = 0;
        for (Collider* c : body->colliders())
        {
            if (c->childIndex() < 0)
                continue;
            ++solid;
            side.single = c;
            side.layers |= 1u << c->gameObject().layer();
        }
        if (solid != 1)
            side.single = nullptr;
        break;
    }
    default:
        break;
    }
    return side;
}

bool IsIgnoredPair(const Collider& a, const Collider& b)
{
    const auto& pairs = Settings().ignoredPairs;
    return !pairs.empty() && pairs.contains(PairKey(a.colliderId(), b.colliderId()));
}

bool SidesMayCollide(const PairSide& a, const PairSide& b)
{
    if (a.body == nullptr && b.body == nullptr)
        return false;
    if (a.body != nullptr && a.body == b.body)
        return false;
    if ((a.body != nullptr && !a.body->detectCollisions()) || (b.body != nullptr && !b.body->detectCollisions()))
        return false;
    // Contacts need a dynamic body; trigger notices need a body of either kind.
    const bool dynamic = (a.body != nullptr && !a.body->isKinematic()) || (b.body != nullptr && !b.body->isKinematic());
    if (!dynamic && !a.trigger && !b.trigger)
        return false;
    bool layers = false;
    for (std::uint32_t set = a.layers; set != 0 && !layers; set &= set - 1)
        layers = (Settings().layerMasks[static_cast<std::size_t>(std::countr_zero(set))] & b.layers) != 0;
    if (!layers)
        return false;
    if (a.single != nullptr && b.single != nullptr && IsIgnoredPair(*a.single, *b.single))
        return false;
    return true;
}

bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b)
{
    if (!IsOurObject(a) || !IsOurObject(b))
        return true; // helper objects of other parts (query ghosts) keep Bullet's own rules
    return SidesMayCollide(Describe(a), Describe(b));
}

class LayerFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        return ObjectsMayCollide(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }
};

int Priority(PhysicMaterialCombine mode)
{
    switch (mode)
    {
    case PhysicMaterialCombine::Average:
        return 0;
    case PhysicMaterialCombine::Minimum:
        return 1;
    case PhysicMaterialCombine::Multiply:
        return 2;
    case PhysicMaterialCombine::Maximum:
        return 3;
    }
    return 0;
}

float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB)
{
    const PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode)
    {
    case PhysicMaterialCombine::Average:
        return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return 0.5f * (a + b);
}

/// Per-point material mixing: Bullet calls this for every new contact point of objects with
/// CF_CUSTOM_MATERIAL_CALLBACK (all of ours), with the leaf shapes, so compound children mix
/// their own materials.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                    const btCollisionObjectWrapper* wrap1, int, int)
{
    static const PhysicMaterial kDefault{};
    const Collider* a = PhysicsWorld::ColliderOf(wrap0);
    const Collider* b = PhysicsWorld::ColliderOf(wrap1);
    const PhysicMaterial& ma = a != nullptr ? a->sharedMaterial() : kDefault;
    const PhysicMaterial& mb = b != nullptr ? b->sharedMaterial() : kDefault;
    cp.m_combinedFriction = Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
    cp.m_combinedRestitution = Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
    return true;
}

float ShapeVolume(const btCollisionShape& shape)
{
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3.0f * Mathf::PI * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const float r = capsule.getRadius();
        return Mathf::PI * r * r * (2.0f * capsule.getHalfHeight()) + 4.0f / 3.0f * Mathf::PI * r * r * r;
    }
    default: {
        btVector3 lo;
        btVector3 hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 d = hi - lo;
        return d.x() * d.y() * d.z();
    }
    }
}

/// Pose of a collider's shape origin relative to its body's origin, in the body's axes, from
/// local values only (so it is exactly constant while nothing moves locally).
void RelativePose(const Rigidbody& body, const Collider& collider, const Vector3& center,
                  const Quaternion& shapeRotation, Vector3& position, Quaternion& rotation)
{
    const Transform* bodyTransform = &body.transform();
    Vector3 p = center;
    Quaternion r = shapeRotation;
    for (const Transform* t = &collider.transform(); t != nullptr && t != bodyTransform; t = t->parent())
    {
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        r = t->localRotation() * r;
    }
    position = Vector3::Scale(bodyTransform->lossyScale(), p);
    rotation = r;
}

/// Continuous collision of a body: it is swept when it moves more than half its smallest
/// extent in a step, with a sphere a little smaller than the largest one that fits inside it
/// (so the sweep never meets what the body rests on).
void ApplyContinuousCollision(Rigidbody& body)
{
    btRigidBody* rb = body.body();
    if (rb == nullptr)
        return;
    if (body.collisionDetectionMode() == CollisionDetectionMode::Discrete || body.isKinematic() ||
        body.compound() == nullptr || body.compound()->getNumChildShapes() == 0)
    {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 lo;
    btVector3 hi;
    body.compound()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    const float smallest = std::max(0.01f, std::min({d.x(), d.y(), d.z()}));
    rb->setCcdMotionThreshold(0.5f * smallest);
    rb->setCcdSweptSphereRadius(0.4f * smallest);
}

/// The sweep of continuous collision: the closest hit of another object that takes part in
/// contacts with the body (our broadphase filter decides) and that the body moves into.
class ContinuousSweep final : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    ContinuousSweep(btRigidBody& body, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs,
                    btDispatcher& dispatcher, float allowedPenetration)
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
        const btVector3 normal = normalInWorldSpace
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
        for (const Collider* own : body->colliders())
        {
            if (own->childIndex() >= 0 && PhysicsWorld::ShouldCollide(*own, *hit))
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

struct StepScope
{
    bool& flag;
    explicit StepScope(bool& f) : flag(f) { flag = true; }
    ~StepScope() { flag = false; }
};

}

/// Bullet's world with a hook between collision detection and the solver.
class SolverHookWorld final : public btDiscreteDynamicsWorld
{
public:
    SolverHookWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* config, PhysicsWorld& owner)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _owner(owner)
    {
    }

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override
    {
        _owner.BeforeSolve();
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }

    /// Bullet clamps the motion of fast bodies to their time of impact only for convex
    /// shapes; every body of ours is a compound, so the clamp for those is done here, the
    /// same way (the body stops where the swept sphere meets the surface, keeps its
    /// velocity, and the contact is solved in the next step). Other bodies integrate as usual.
    void integrateTransforms(btScalar timeStep) override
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

private:
    bool ClampToImpact(btRigidBody& body, btScalar timeStep)
    {
        if (!getDispatchInfo().m_useContinuous || body.getCcdSquareMotionThreshold() <= 0.0f || !body.isActive() ||
            body.isStaticOrKinematicObject() || body.getCollisionShape()->isConvex() ||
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

    PhysicsWorld& _owner;
    std::vector<btRigidBody*> _unclamped;
};

struct PhysicsWorld::BulletParts
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
    std::unique_ptr<SolverHookWorld> world;
};

namespace
{

PhysicsSettings g_settings;
bool g_settingsResetRegistered = false;

void ResetSettings()
{
    g_settings = PhysicsSettings{};
}

}

PhysicsSettings& Settings()
{
    if (!g_settingsResetRegistered)
    {
        RegisterStaticReset(&ResetSettings);
        g_settingsResetRegistered = true;
    }
    return g_settings;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

PhysicsWorld& PhysicsWorld::Instance()
{
    if (!g_world)
    {
        RegisterStaticReset(&PhysicsWorld::Reset);
        g_world.reset(new PhysicsWorld());
    }
    return *g_world;
}

PhysicsWorld* PhysicsWorld::TryInstance()
{
    return g_world.get();
}

void PhysicsWorld::Reset()
{
    g_world.reset();
}

PhysicsWorld::PhysicsWorld() : _parts(std::make_unique<BulletParts>())
{
    _parts->world = std::make_unique<SolverHookWorld>(&_parts->dispatcher, &_parts->broadphase, &_parts->solver,
                                                      &_parts->config, *this);
    _world = _parts->world.get();
    _world->setGravity(ToBt(Settings().gravity));
    _world->getPairCache()->setOverlapFilterCallback(&_parts->filter);
    gContactAddedCallback = &OnContactAdded;
    ApplySolverSettings();
    Loop::AddSystem(LoopStage::PhysicsStep, this, 0);
    _contacts = std::make_unique<ContactDispatcher>(*this);
}

PhysicsWorld::~PhysicsWorld()
{
    _contacts.reset();
    Loop::RemoveSystem(this);
    for (Collider* c : _colliders)
    {
        if (c->_ownObject)
            _world->removeCollisionObject(c->_ownObject.get());
        c->_ownObject.reset();
        c->_body = nullptr;
        c->_childIndex = -1;
        c->_worldIndex = -1;
        c->_inWorld = false;
        c->_built = ColliderShape{};
    }
    for (Rigidbody* b : _bodies)
    {
        _world->removeRigidBody(b->_body.get());
        b->_body.reset();
        b->_motionState.reset();
        b->_compound.reset();
        b->_colliders.clear();
        b->_worldIndex = -1;
        b->_inWorld = false;
    }
    if (gContactAddedCallback == &OnContactAdded)
        gContactAddedCallback = nullptr;
    _parts->world.reset();
}

void PhysicsWorld::AddStepListener(IPhysicsStepListener* listener)
{
    if (listener != nullptr && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(IPhysicsStepListener* listener)
{
    std::erase(_listeners, listener);
}

void PhysicsWorld::ApplySolverSettings()
{
    btContactSolverInfo& info = _world->getSolverInfo();
    info.m_numIterations = std::max(1, Settings().solverIterations);
    info.m_restitutionVelocityThreshold = Settings().bounceThreshold;
}

// ---- lookups and filters

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr)
        return nullptr;
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider:
        return static_cast<Collider*>(object->getUserPointer());
    case PhysicsObjectKind::Body: {
        const btCompoundShape* compound = static_cast<Rigidbody*>(object->getUserPointer())->compound();
        const int count = compound != nullptr ? compound->getNumChildShapes() : 0;
        if (childIndex >= 0 && childIndex < count)
            return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
        if (count == 1)
            return static_cast<Collider*>(compound->getChildShape(0)->getUserPointer());
        return nullptr;
    }
    default:
        return nullptr;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObjectWrapper* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() == static_cast<int>(PhysicsObjectKind::Collider))
        return static_cast<Collider*>(object->getUserPointer());
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent)
    {
        if (void* user = w->getCollisionShape()->getUserPointer())
            return static_cast<Collider*>(user);
    }
    return ColliderOf(object, wrapper->m_index);
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object)
{
    if (object == nullptr)
        return nullptr;
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider:
        return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody();
    case PhysicsObjectKind::Body:
        return static_cast<Rigidbody*>(object->getUserPointer());
    default:
        return nullptr;
    }
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2)
{
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32)
        return false;
    return (Settings().layerMasks[static_cast<std::size_t>(layer1)] >> layer2 & 1u) != 0;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b)
{
    PairSide sa{a.attachedRigidbody(), &a, 1u << a.gameObject().layer(), a.isTrigger()};
    PairSide sb{b.attachedRigidbody(), &b, 1u << b.gameObject().layer(), b.isTrigger()};
    return SidesMayCollide(sa, sb);
}

void PhysicsWorld::BeforeSolve()
{
    ForEachOurManifold(*_world->getDispatcher(),
                       [](btPersistentManifold& manifold, const btCollisionObject* a, const btCollisionObject* b)
                       {
                           const PairSide sa = Describe(a);
                           const PairSide sb = Describe(b);
                           // The broadphase judged the pair when it formed; the matrix may have changed since.
                           if (!SidesMayCollide(sa, sb))
                           {
                               manifold.clearManifold();
                               return;
                           }
                           // Bodies with several colliders: judge each point by the two colliders it touches.
                           if (sa.single != nullptr && sb.single != nullptr)
                               return;
                           for (int j = manifold.getNumContacts() - 1; j >= 0; --j)
                           {
                               const btManifoldPoint& point = manifold.getContactPoint(j);
                               const Collider* ca = ColliderOf(a, point.m_index0);
                               const Collider* cb = ColliderOf(b, point.m_index1);
                               if (ca != nullptr && cb != nullptr && !ShouldCollide(*ca, *cb))
                                   manifold.removeContactPoint(j);
                           }
                       });
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBeforeSolve(*_world);
}

// ---- colliders

Rigidbody* PhysicsWorld::FindBody(const Collider& collider)
{
    for (GameObject* o = &collider.gameObject(); o != nullptr; o = o->parentObject())
    {
        for (const auto& component : o->components())
        {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->_inWorld && body->IsAlive())
                return body;
        }
    }
    return nullptr;
}

PhysicsWorld::WorldPose PhysicsWorld::PoseOf(const Transform& transform)
{
    // One walk up the chain gives the pose, the scale and a key of the chain itself (so a
    // re-parenting is noticed). Compared only with earlier results of this same walk.
    WorldPose pose{transform.localPosition(), transform.localRotation(), transform.localScale(),
                   1469598103934665603ull};
    for (const Transform* a = transform.parent(); a != nullptr; a = a->parent())
    {
        pose.position = a->localRotation() * Vector3::Scale(a->localScale(), pose.position) + a->localPosition();
        pose.rotation = a->localRotation() * pose.rotation;
        pose.scale = Vector3::Scale(a->localScale(), pose.scale);
        pose.chainKey = (pose.chainKey ^ reinterpret_cast<std::uintptr_t>(a)) * 1099511628211ull;
    }
    return pose;
}

btTransform PhysicsWorld::ShapePose(const Collider& collider, const WorldPose& pose)
{
    return ToBt(pose.position + pose.rotation * Vector3::Scale(pose.scale, collider._built.center),
                pose.rotation * collider._built.rotation);
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    ENGINE_ASSERT_MSG(!_stepping, "colliders cannot enter the world during the physics step");
    if (collider._inWorld)
        return;
    const WorldPose pose = PoseOf(collider.transform());
    collider._builtScale = pose.scale;
    collider._built = collider.CreateShape(collider._builtScale);
    if (!collider._built.shape)
        return;
    collider._built.shape->setUserPointer(&collider);
    collider._inWorld = true;
    collider._worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
    collider._chainKey = pose.chainKey;
    collider._lastLayer = collider.gameObject().layer();
    AttachCollider(collider, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (!collider._inWorld)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "colliders cannot leave the world during the physics step");
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnColliderRemoved(collider);
    DetachCollider(collider);
    const auto index = static_cast<std::size_t>(collider._worldIndex);
    _colliders[index] = _colliders.back();
    _colliders[index]->_worldIndex = static_cast<int>(index);
    _colliders.pop_back();
    collider._worldIndex = -1;
    collider._inWorld = false;
    collider._built = ColliderShape{};
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    if (collider._inWorld)
        RemoveCollider(collider);
    if (collider.IsEnabledAndActive() && collider.IsAlive())
        AddCollider(collider);
}

void PhysicsWorld::RefreshColliderFlags(Collider& collider)
{
    // Trigger switches move the collider between its body's compound and an object of its own.
    if (!collider._inWorld)
        return;
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnColliderRemoved(collider);
    Rigidbody* body = collider._body;
    DetachCollider(collider);
    AttachCollider(collider, body);
}

void PhysicsWorld::AttachCollider(Collider& collider, Rigidbody* body)
{
    collider._body = body;
    collider._childIndex = -1;
    if (body != nullptr && !collider._isTrigger)
    {
        btCompoundShape& compound = *body->_compound;
        Vector3 position;
        Quaternion rotation;
        RelativePose(*body, collider, collider._built.center, collider._built.rotation, position, rotation);
        compound.addChildShape(ToBt(position - body->_bulletCenterOfMass, rotation), collider._built.shape.get());
        collider._childIndex = compound.getNumChildShapes() - 1;
        body->_colliders.push_back(&collider);
        body->_massDirty = true;
        UpdateMassProperties(*body);
        if (btBroadphaseProxy* proxy = body->_body->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(proxy, _world->getDispatcher());
        // Its contacts were dropped with the pairs: an asleep body would never find them again.
        if (!body->_isKinematic)
            body->_body->activate(true);
        UpdateAabb(body->_body.get());
        return;
    }
    if (body != nullptr)
        body->_colliders.push_back(&collider);
    AddOwnObject(collider);
}

void PhysicsWorld::DetachCollider(Collider& collider)
{
    Rigidbody* body = collider._body;
    if (body != nullptr && collider._childIndex >= 0)
    {
        btCompoundShape& compound = *body->_compound;
        const int index = collider._childIndex;
        const int last = compound.getNumChildShapes() - 1;
        compound.removeChildShapeByIndex(index);
        for (Collider* other : body->_colliders)
        {
            if (other->_childIndex == last)
                other->_childIndex = index;
        }
        collider._childIndex = -1;
        std::erase(body->_colliders, &collider);
        if (body->_inWorld)
        {
            body->_massDirty = true;
            UpdateMassProperties(*body);
            if (btBroadphaseProxy* proxy = body->_body->getBroadphaseHandle())
                _world->getPairCache()->cleanProxyFromPairs(proxy, _world->getDispatcher());
            if (!body->_isKinematic)
                body->_body->activate(true);
            UpdateAabb(body->_body.get());
        }
    }
    else
    {
        if (body != nullptr)
            std::erase(body->_colliders, &collider);
        RemoveOwnObject(collider);
    }
    collider._body = nullptr;
}

void PhysicsWorld::AddOwnObject(Collider& collider)
{
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._built.shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(static_cast<int>(PhysicsObjectKind::Collider));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider._isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body moves with it, like a kinematic object.
    flags |= collider._body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->forceActivationState(collider._body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const WorldPose pose = PoseOf(collider.transform());
    collider._lastPosition = pose.position;
    collider._lastRotation = pose.rotation;
    object->setWorldTransform(ShapePose(collider, pose));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    collider._ownObject = std::move(object);
    _world->addCollisionObject(collider._ownObject.get(), kDefaultFilter, kAllFilter);
}

void PhysicsWorld::RemoveOwnObject(Collider& collider)
{
    if (!collider._ownObject)
        return;
    _world->removeCollisionObject(collider._ownObject.get());
    collider._ownObject.reset();
}

void PhysicsWorld::UpdateAabb(btCollisionObject* object)
{
    if (object != nullptr && object->getBroadphaseHandle() != nullptr)
        _world->updateSingleAabb(object);
}

void PhysicsWorld::ReaddObject(btCollisionObject* object)
{
    if (object == nullptr)
        return;
    if (auto* body = btRigidBody::upcast(object))
    {
        _world->removeRigidBody(body);
        _world->addRigidBody(body, kDefaultFilter, kAllFilter);
    }
    else
    {
        _world->removeCollisionObject(object);
        _world->addCollisionObject(object, kDefaultFilter, kAllFilter);
    }
}

void PhysicsWorld::RefilterLayers(int layer1, int layer2)
{
    std::vector<btCollisionObject*> objects;
    for (Collider* c : _colliders)
    {
        const int layer = c->gameObject().layer();
        if (layer != layer1 && layer != layer2)
            continue;
        btCollisionObject* object = c->collisionObject();
        if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    }
    for (btCollisionObject* object : objects)
        ReaddObject(object);
}

void PhysicsWorld::RefilterCollider(const Collider& collider)
{
    ReaddObject(collider.collisionObject());
}

// ---- bodies

void PhysicsWorld::BulletToBody(const Rigidbody& body, const btTransform& transform, Vector3& position,
                                Quaternion& rotation)
{
    rotation = FromBt(transform.getRotation());
    position = FromBt(transform.getOrigin()) - rotation * body._bulletCenterOfMass;
}

btTransform PhysicsWorld::BodyToBullet(const Rigidbody& body, const Vector3& position, const Quaternion& rotation)
{
    return ToBt(position + rotation * body._bulletCenterOfMass, rotation);
}

namespace
{


btVector3 LinearFactor(RigidbodyConstraints c)
{
    return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c)
{
    return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot enter the world during the physics step");
    if (body._inWorld)
        return;
    body._compound = std::make_unique<btCompoundShape>(true);
    body._motionState = std::make_unique<BodyMotionState>();
    const Transform& t = body.transform();
    body._lastPosition = t.position();
    body._lastRotation = t.rotation();
    body._motionState->pose = BodyToBullet(body, body._lastPosition, body._lastRotation);
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, body._motionState.get(), body._compound.get(),
                                                  btVector3(1, 1, 1));
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    body._body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body._body;
    rb.setUserPointer(&body);
    rb.setUserIndex(static_cast<int>(PhysicsObjectKind::Body));
    // Gravity is ours per body; no gyroscopic term, as in the usual engines.
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body._inWorld = true;
    body._worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
    body._massDirty = true;
    RefreshBody(body);
    rb.setLinearVelocity(ToBt(body._storedVelocity));
    rb.setAngularVelocity(ToBt(body._storedAngularVelocity));

    // Take over the colliders below that now have this body as their nearest one.
    std::vector<Collider*> below = body.gameObject().GetComponentsInChildren<Collider>();
    for (Collider* c : below)
    {
        if (c->_inWorld && c->_body != &body && FindBody(*c) == &body)
        {
            for (std::size_t i = 0; i < _listeners.size(); ++i)
                _listeners[i]->OnColliderRemoved(*c);
            DetachCollider(*c);
            AttachCollider(*c, &body);
        }
    }
    UpdateMassProperties(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    if (!body._inWorld)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot leave the world during the physics step");
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBodyRemoved(body);
    btRigidBody& rb = *body._body;
    body._storedVelocity = FromBt(rb.getLinearVelocity());
    body._storedAngularVelocity = FromBt(rb.getAngularVelocity());

    std::vector<Collider*> orphans = body._colliders;
    for (Collider* c : orphans)
    {
        for (std::size_t i = 0; i < _listeners.size(); ++i)
            _listeners[i]->OnColliderRemoved(*c);
        if (c->_childIndex < 0)
            RemoveOwnObject(*c);
        c->_body = nullptr;
        c->_childIndex = -1;
    }
    body._colliders.clear();
    _world->removeRigidBody(&rb);
    const auto index = static_cast<std::size_t>(body._worldIndex);
    _bodies[index] = _bodies.back();
    _bodies[index]->_worldIndex = static_cast<int>(index);
    _bodies.pop_back();
    body._worldIndex = -1;
    body._inWorld = false;
    body._body.reset();
    body._motionState.reset();
    body._compound.reset();

    // The colliders stay: they join the next body up, or become static.
    for (Collider* c : orphans)
        AttachCollider(*c, FindBody(*c));
}

void PhysicsWorld::RefreshBody(Rigidbody& body)
{
    if (!body._inWorld)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot change kind during the physics step");
    btRigidBody& rb = *body._body;
    const btTransform pose = rb.getWorldTransform();
    _world->removeRigidBody(&rb);
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body._isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setLinearFactor(LinearFactor(body._constraints));
    rb.setAngularFactor(AngularFactor(body._constraints));
    const float sleep = std::sqrt(2.0f * std::max(0.0f, body._sleepThreshold));
    rb.setSleepingThresholds(sleep, sleep);
    body._massDirty = true;
    UpdateMassProperties(body);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body._motionState->pose = pose;
    body._writeBack = false; // a pending kinematic move ends with the change of kind
    if (body._isKinematic)
        rb.forceActivationState(DISABLE_DEACTIVATION);
    else
        rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
    ApplyContinuousCollision(body);
    _world->addRigidBody(&rb, kDefaultFilter, kAllFilter);
    ApplyGravity(body);
}

void PhysicsWorld::ApplyGravity(Rigidbody& body)
{
    if (!body._inWorld)
        return;
    const bool on = body._useGravity && !body._isKinematic;
    body._body->setGravity(on ? ToBt(Settings().gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::ApplyGravityToAll()
{
    _world->setGravity(ToBt(Settings().gravity));
    for (Rigidbody* b : _bodies)
        ApplyGravity(*b);
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& body)
{
    if (!body._inWorld)
        return;
    btRigidBody& rb = *body._body;
    btCompoundShape& compound = *body._compound;

    // Keep the body's origin where it is while the centre of mass moves under it.
    Vector3 originPosition;
    Quaternion originRotation;
    BulletToBody(body, rb.getWorldTransform(), originPosition, originRotation);
    // A kinematic move already handed to Bullet (synced, not yet stepped) keeps its target.
    const bool pendingMove = body._isKinematic && body._writeBack;
    Vector3 targetPosition;
    Quaternion targetRotation;
    if (pendingMove)
        BulletToBody(body, body._motionState->pose, targetPosition, targetRotation);

    struct Child
    {
        Collider* collider;
        Vector3 position;
        Quaternion rotation;
        float volume;
    };
    std::vector<Child> children;
    float totalVolume = 0.0f;
    for (Collider* c : body._colliders)
    {
        if (c->_childIndex < 0)
            continue;
        Child child{c, {}, {}, std::max(1e-9f, ShapeVolume(*c->_built.shape))};
        RelativePose(body, *c, c->_built.center, c->_built.rotation, child.position, child.rotation);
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
    body._bulletCenterOfMass = body._centerOfMass;
    for (const Child& child : children)
        compound.updateChildTransform(child.collider->_childIndex,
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
                child.collider->_built.shape->calculateLocalInertia(m, local);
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
    const btTransform pose = BodyToBullet(body, originPosition, originRotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body._motionState->pose = pendingMove ? BodyToBullet(body, targetPosition, targetRotation) : pose;
    rb.updateInertiaTensor();
    ApplyGravity(body);
    ApplyContinuousCollision(body);
    body._massDirty = false;
    UpdateAabb(&rb);
}

void PhysicsWorld::UpdateChildTransforms(Rigidbody& body)
{
    btCompoundShape& compound = *body._compound;
    bool changed = false;
    for (Collider* c : body._colliders)
    {
        if (c->_childIndex < 0)
            continue;
        Vector3 position;
        Quaternion rotation;
        RelativePose(body, *c, c->_built.center, c->_built.rotation, position, rotation);
        const btTransform wanted = ToBt(position - body._bulletCenterOfMass, rotation);
        if (!Exact(compound.getChildTransform(c->_childIndex), wanted))
        {
            compound.updateChildTransform(c->_childIndex, wanted, false);
            changed = true;
        }
    }
    if (!changed)
        return;
    if (!body._customCenterOfMass || !body._customInertia)
        body._massDirty = true;
    compound.recalculateLocalAabb();
    UpdateAabb(body._body.get());
}

// ---- sync and step

void PhysicsWorld::SyncCollider(Collider& collider)
{
    const WorldPose pose = PoseOf(collider.transform());
    if (pose.chainKey != collider._chainKey)
    {
        collider._chainKey = pose.chainKey;
        Rigidbody* body = FindBody(collider);
        if (body != collider._body)
        {
            for (std::size_t i = 0; i < _listeners.size(); ++i)
                _listeners[i]->OnColliderRemoved(collider);
            DetachCollider(collider);
            AttachCollider(collider, body);
        }
    }
    if (!Exact(pose.scale, collider._builtScale))
    {
        RebuildCollider(collider);
        return;
    }
    const int layer = collider.gameObject().layer();
    if (layer != collider._lastLayer)
    {
        collider._lastLayer = layer;
        RefilterCollider(collider);
    }
    SyncOwnPose(collider, pose);
}

void PhysicsWorld::SyncOwnPose(Collider& collider, const WorldPose& pose)
{
    if (!collider._ownObject)
        return;
    if (Exact(pose.position, collider._lastPosition) && Exact(pose.rotation, collider._lastRotation))
        return;
    collider._lastPosition = pose.position;
    collider._lastRotation = pose.rotation;
    const btTransform shapePose = ShapePose(collider, pose);
    collider._ownObject->setWorldTransform(shapePose);
    collider._ownObject->setInterpolationWorldTransform(shapePose);
    UpdateAabb(collider._ownObject.get());
}

void PhysicsWorld::SyncBody(Rigidbody& body)
{
    btRigidBody& rb = *body._body;
    Transform& t = body.transform();
    int depth = 0;
    for (const GameObject* o = body.gameObject().parentObject(); o != nullptr; o = o->parentObject())
        ++depth;
    body._depth = depth;

    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (!Exact(position, body._lastPosition) || !Exact(rotation, body._lastRotation))
    {
        // Moved by code (or with a moved parent): teleport.
        body._lastPosition = position;
        body._lastRotation = rotation;
        const btTransform pose = BodyToBullet(body, position, rotation);
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        body._motionState->pose = pose;
        rb.updateInertiaTensor();
        if (!body._isKinematic)
            rb.activate(true);
        UpdateAabb(&rb);
    }
    // Before the moves: a mass update re-poses the Bullet body at its current pose, which
    // would drop a kinematic target set before it.
    UpdateChildTransforms(body);
    if (body._massDirty)
        UpdateMassProperties(body);
    if (body._hasMovePosition || body._hasMoveRotation)
    {
        Vector3 current;
        Quaternion currentRotation;
        BulletToBody(body, rb.getWorldTransform(), current, currentRotation);
        const Vector3 targetPosition = body._hasMovePosition ? body._movePosition : current;
        const Quaternion targetRotation = body._hasMoveRotation ? body._moveRotation.normalized() : currentRotation;
        body._hasMovePosition = false;
        body._hasMoveRotation = false;
        if (body._isKinematic)
        {
            // Bullet derives the kinematic velocity from this target, so the move pushes.
            body._motionState->pose = BodyToBullet(body, targetPosition, targetRotation);
            body._writeBack = true;
        }
        else
        {
            t.SetPositionAndRotation(targetPosition, targetRotation);
            body._lastPosition = t.position();
            body._lastRotation = t.rotation();
            const btTransform pose = BodyToBullet(body, targetPosition, targetRotation);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            body._motionState->pose = pose;
            rb.updateInertiaTensor();
            rb.activate(true);
            UpdateAabb(&rb);
        }
    }
}

void PhysicsWorld::SyncTransforms()
{
    ENGINE_ASSERT_MSG(!_stepping, "SyncTransforms cannot run during the physics step");
    // Destroyed objects stay until the end of the frame but take no further part.
    for (std::size_t i = 0; i < _colliders.size();)
    {
        Collider* c = _colliders[i];
        if (!c->IsAlive())
        {
            RemoveCollider(*c);
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < _bodies.size();)
    {
        Rigidbody* b = _bodies[i];
        if (!b->IsAlive())
        {
            RemoveBody(*b);
            continue;
        }
        ++i;
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        Collider* c = _colliders[i];
        SyncCollider(*c);
        // A rebuild can leave the collider out of the world (no shape); the slot then holds another.
        if (i < _colliders.size() && _colliders[i] != c)
            --i;
    }
    for (Rigidbody* b : _bodies)
        SyncBody(*b);
}

void PhysicsWorld::PrepareForQuery()
{
    if (Settings().autoSyncTransforms && !_stepping)
        SyncTransforms();
}

void PhysicsWorld::ApplyQueuedForces(Rigidbody& body, float dt)
{
    btRigidBody& rb = *body._body;
    const bool queued = body._force != Vector3::zero || body._acceleration != Vector3::zero ||
                        body._impulse != Vector3::zero || body._velocityChange != Vector3::zero ||
                        body._torque != Vector3::zero || body._angularAcceleration != Vector3::zero ||
                        body._angularImpulse != Vector3::zero || body._angularVelocityChange != Vector3::zero;
    if (queued)
        rb.activate(true);
    if (rb.isActive())
    {
        const float invMass = 1.0f / body._mass;
        btVector3 v = rb.getLinearVelocity();
        v += ToBt((body._force * invMass + body._acceleration) * dt + body._impulse * invMass + body._velocityChange);
        btVector3 w = rb.getAngularVelocity();
        w += rb.getInvInertiaTensorWorld() * ToBt(body._torque * dt + body._angularImpulse) +
             ToBt(body._angularAcceleration * dt + body._angularVelocityChange);
        v *= rb.getLinearFactor();
        w *= rb.getAngularFactor();
        v *= std::max(0.0f, 1.0f - body._drag * dt);
        w *= std::max(0.0f, 1.0f - body._angularDrag * dt);
        const float speed = w.length();
        if (speed > body._maxAngularVelocity && speed > 0.0f)
            w *= body._maxAngularVelocity / speed;
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
    body._force = body._acceleration = body._impulse = body._velocityChange = Vector3::zero;
    body._torque = body._angularAcceleration = body._angularImpulse = body._angularVelocityChange = Vector3::zero;
}

void PhysicsWorld::WriteBack()
{
    // Parents first, so a child body's world pose is written over its moved parent.
    if (!std::is_sorted(_bodies.begin(), _bodies.end(),
                        [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; }))
    {
        std::stable_sort(_bodies.begin(), _bodies.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; });
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            _bodies[i]->_worldIndex = static_cast<int>(i);
    }
    for (Rigidbody* b : _bodies)
    {
        btRigidBody& rb = *b->_body;
        const bool moved = b->_isKinematic ? b->_writeBack : rb.isActive();
        if (!moved)
            continue;
        b->_writeBack = false;
        Vector3 position;
        Quaternion rotation;
        BulletToBody(*b, rb.getWorldTransform(), position, rotation);
        Transform& t = b->transform();
        t.SetPositionAndRotation(position, rotation);
        b->_lastPosition = t.position();
        b->_lastRotation = t.rotation();
    }
    // Triggers riding on bodies follow them now, so queries between steps see them in place.
    for (Collider* c : _colliders)
    {
        if (c->_ownObject && c->_body != nullptr)
            SyncOwnPose(*c, PoseOf(c->transform()));
    }
}

void PhysicsWorld::Step(float dt)
{
    SyncTransforms();
    for (Rigidbody* b : _bodies)
    {
        if (!b->_isKinematic)
        {
            ApplyQueuedForces(*b, dt);
        }
        else
        {
            b->_force = b->_acceleration = b->_impulse = b->_velocityChange = Vector3::zero;
            b->_torque = b->_angularAcceleration = b->_angularImpulse = b->_angularVelocityChange = Vector3::zero;
        }
    }
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBeforeStep();
    {
        StepScope scope(_stepping);
        _world->stepSimulation(dt, 0, dt);
    }
    WriteBack();
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnAfterStep();
}

void PhysicsWorld::RunStage(LoopStage stage)
{
    if (stage == LoopStage::PhysicsStep)
        Step(Time::fixedDeltaTime());
}

}

namespace engine::detail
{

void PhysicsWorld::Teleport(Rigidbody& body, const Vector3& position, const Quaternion& rotation)
{
    Transform& t = body.transform();
    t.SetPositionAndRotation(position, rotation);
    if (!body._inWorld)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot be moved during the physics step");
    SyncBody(body);
}

void PhysicsWorld::RefilterBody(Rigidbody& body)
{
    if (!body._inWorld)
        return;
    ReaddObject(body._body.get());
    for (Collider* c : body._colliders)
    {
        if (c->_ownObject)
            ReaddObject(c->_ownObject.get());
    }
}

void PhysicsWorld::ForgetCollider(const Collider& collider)
{
    auto& pairs = Settings().ignoredPairs;
    if (pairs.empty())
        return;
    const std::uint64_t id = collider.colliderId();
    std::erase_if(pairs, [id](std::uint64_t key) { return (key >> 32) == id || (key & 0xFFFFFFFFull) == id; });
}

}
