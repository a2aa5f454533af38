// Which pairs of our objects may touch: the broadphase filter, the filter of contact points
// between detection and the solver, and the settings they read.

#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

ProcessState<PhysicsSettings> g_settings;

/// One side of a candidate pair, as the filters see it.
struct PairSide
{
    Rigidbody* body = nullptr;
    const Collider* single = nullptr; // the only collider behind the object, if there is exactly one
    std::uint32_t layers = 0; // layers of the colliders behind the object
    bool trigger = false;
};

PairSide Describe(const btCollisionObject* object)
{
    PairSide side;
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider:
    {
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        side.single = collider;
        side.body = collider->attachedRigidbody();
        side.layers = 1u << collider->gameObject().layer();
        side.trigger = collider->isTrigger();
        break;
    }
    case PhysicsObjectKind::Body:
    {
        auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        side.body = body;
        int solid = 0;
        for (const ColliderRecord* c : body->worldRecord()->colliders)
        {
            if (c->childIndex < 0)
                continue;
            ++solid;
            side.single = c->collider;
            side.layers |= 1u << c->collider->gameObject().layer();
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
    if ((a.body != nullptr && !a.body->detectCollisions()) ||
        (b.body != nullptr && !b.body->detectCollisions()))
        return false;
    // Contacts need a dynamic body; trigger notices need a body of either kind.
    const bool dynamic =
        (a.body != nullptr && !a.body->isKinematic()) || (b.body != nullptr && !b.body->isKinematic());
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

/// A body colliding through its one shape directly (PhysicsWorld::ChooseShape).
bool IsDirectBody(const btCollisionObject* object)
{
    return object->getUserIndex() == static_cast<int>(PhysicsObjectKind::Body) &&
           !object->getCollisionShape()->isCompound();
}

/// Bullet's compound path drops a child's points once the child's bounds and the other
/// object's part; its convex path keeps them until the broadphase pair ends, and a point left
/// deep inside (a ball running through a trigger box) would keep the pair touching several
/// steps after the shapes parted. A pair with a directly colliding body keeps the compound's
/// rule, so choosing the direct shape changes no notice.
bool ShapesApart(const btCollisionObject* a, const btCollisionObject* b)
{
    if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound() ||
        (!IsDirectBody(a) && !IsDirectBody(b)))
        return false;
    btVector3 minA;
    btVector3 maxA;
    btVector3 minB;
    btVector3 maxB;
    a->getCollisionShape()->getAabb(a->getWorldTransform(), minA, maxA);
    b->getCollisionShape()->getAabb(b->getWorldTransform(), minB, maxB);
    return !TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b)
{
    if (!IsOurObject(a) || !IsOurObject(b))
        return true; // helper objects of other parts (query ghosts) keep Bullet's own rules
    return SidesMayCollide(Describe(a), Describe(b));
}

}

PhysicsSettings& Settings()
{
    return *g_settings;
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    return ObjectsMayCollide(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                             static_cast<const btCollisionObject*>(proxy1->m_clientObject));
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
    ForEachOurManifold(*_world->getDispatcher(), [](btPersistentManifold& manifold,
                                                    const btCollisionObject* a, const btCollisionObject* b) {
        const PairSide sa = Describe(a);
        const PairSide sb = Describe(b);
        // The broadphase judged the pair when it formed; the matrix may have changed since.
        if (!SidesMayCollide(sa, sb) || ShapesApart(a, b))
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

}
