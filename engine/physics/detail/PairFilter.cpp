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

void DescribeBody(PairSide& side, Rigidbody* body)
{
    side.body = body;
    if (body != nullptr)
    {
        side.bodyDetects = body->detectCollisions();
        side.bodyKinematic = body->isKinematic();
    }
}

PairSide DescribeCollider(const Collider& collider)
{
    PairSide side;
    // Non-const only for those who name it in notices; the filters never change it.
    side.single = const_cast<Collider*>(&collider);
    side.singleId = collider.colliderId();
    side.singleDropsSeparated = collider.dropPositiveSeparationContacts();
    DescribeBody(side, collider.attachedRigidbody());
    side.layers = 1u << collider.gameObject().layer();
    side.trigger = collider.isTrigger();
    side.known = true;
    return side;
}

PairSide DescribeBodyRecord(const BodyRecord& record)
{
    PairSide side;
    DescribeBody(side, record.body);
    int solid = 0;
    for (const ColliderRecord* c : record.colliders)
    {
        if (c->childIndex < 0)
            continue;
        ++solid;
        side.single = c->collider;
        side.layers |= 1u << c->collider->gameObject().layer();
    }
    if (solid != 1)
        side.single = nullptr;
    else
    {
        side.singleId = side.single->colliderId();
        side.singleDropsSeparated = side.single->dropPositiveSeparationContacts();
    }
    side.known = true;
    return side;
}

PairSide Describe(const btCollisionObject* object)
{
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider:
        return DescribeCollider(*static_cast<Collider*>(object->getUserPointer()));
    case PhysicsObjectKind::Body:
        return DescribeBodyRecord(*static_cast<Rigidbody*>(object->getUserPointer())->worldRecord());
    default:
        return PairSide{};
    }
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
    if ((a.body != nullptr && !a.bodyDetects) || (b.body != nullptr && !b.bodyDetects))
        return false;
    // Contacts need a dynamic body; trigger notices need a body of either kind.
    const bool dynamic = (a.body != nullptr && !a.bodyKinematic) || (b.body != nullptr && !b.bodyKinematic);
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
/// rule, so choosing the direct shape changes no notice. `bounds(object, min, max)` gives the
/// shape's bounds at the object's pose.
template <typename Bounds>
bool ShapesApart(const btCollisionObject* a, const btCollisionObject* b, Bounds&& bounds)
{
    if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound() ||
        (!IsDirectBody(a) && !IsDirectBody(b)))
        return false;
    btVector3 minA;
    btVector3 maxA;
    btVector3 minB;
    btVector3 maxB;
    bounds(a, minA, maxA);
    bounds(b, minB, maxB);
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
    return SidesMayCollide(DescribeCollider(a), DescribeCollider(b));
}

/*
 * The sides are gathered once per step, contiguously, rather than described per manifold: a
 * description walks the body, its record, its colliders and their objects, and the static ground
 * under a thousand resting boxes was described once per manifold, twice per step (here and in the
 * contact gathering). Rejected: caching the description in the records (still one scattered
 * record per side and a freshness rule to keep); the step runs no game code, so a snapshot taken
 * right before it is exact.
 */
void PhysicsWorld::GatherSides()
{
    _sides.assign(static_cast<std::size_t>(_world->getNumCollisionObjects()), PairSide{});
    const auto slot = [this](const btCollisionObject& object) -> PairSide* {
        const int index = object.getWorldArrayIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= _sides.size())
            return nullptr;
        return &_sides[static_cast<std::size_t>(index)];
    };
    for (const auto& record : _colliders)
    {
        if (record->ownObject && record->ownObject->getBroadphaseHandle() != nullptr)
        {
            if (PairSide* side = slot(*record->ownObject))
                *side = DescribeCollider(*record->collider);
        }
    }
    for (const auto& record : _bodies)
    {
        if (record->rigidBody->getBroadphaseHandle() != nullptr)
        {
            if (PairSide* side = slot(*record->rigidBody))
                *side = DescribeBodyRecord(*record);
        }
    }
}

void PhysicsWorld::BeforeSolve()
{
    // Poses do not change during this walk, so each object's shape bounds are found once: the
    // ground under a thousand boxes was bounded once per manifold (a virtual call and its
    // shape's and pose's lines each time).
    ++_boundsWalk;
    _bounds.resize(_sides.size());
    const auto bounds = [this](const btCollisionObject* object, btVector3& min, btVector3& max) {
        const int index = object->getWorldArrayIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= _bounds.size())
        {
            object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
            return;
        }
        StepBounds& cached = _bounds[static_cast<std::size_t>(index)];
        if (cached.walk != _boundsWalk)
        {
            object->getCollisionShape()->getAabb(object->getWorldTransform(), cached.min, cached.max);
            cached.walk = _boundsWalk;
        }
        min = cached.min;
        max = cached.max;
    };
    ForEachOurManifold(*_world->getDispatcher(),
                       [this, &bounds](btPersistentManifold& manifold, const btCollisionObject* a,
                                       const btCollisionObject* b) {
                           const PairSide* stepA = StepSideOf(a);
                           const PairSide* stepB = StepSideOf(b);
                           const PairSide sa = stepA != nullptr ? *stepA : Describe(a);
                           const PairSide sb = stepB != nullptr ? *stepB : Describe(b);
                           // The broadphase judged the pair when it formed; the matrix may have changed
                           // since.
                           if (!SidesMayCollide(sa, sb) || ShapesApart(a, b, bounds))
                           {
                               manifold.clearManifold();
                               return;
                           }
                           // Bodies with several colliders: judge each point by the two colliders it touches.
                           if (sa.single == nullptr || sb.single == nullptr)
                           {
                               for (int j = manifold.getNumContacts() - 1; j >= 0; --j)
                               {
                                   const btManifoldPoint& point = manifold.getContactPoint(j);
                                   const Collider* ca = ColliderOf(a, point.m_index0);
                                   const Collider* cb = ColliderOf(b, point.m_index1);
                                   if (ca != nullptr && cb != nullptr && !ShouldCollide(*ca, *cb))
                                       manifold.removeContactPoint(j);
                               }
                           }
                           if (manifold.getNumContacts() == 0)
                               return;
                           for (std::size_t i = 0; i < _listeners.size(); ++i)
                               _listeners[i]->OnManifold(manifold, a, b);
                       });
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBeforeSolve(*_world);
}

}
