#include "engine/physics/detail/ContactDispatcher.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ICollisionHandler.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail
{

namespace
{

/// Linear velocity of the body behind a Bullet object (zero for a static collider).
Vector3 VelocityOf(const btCollisionObject* object)
{
    // A body's own object is its Bullet body.
    if (object->getUserIndex() == static_cast<int>(PhysicsObjectKind::Body))
        return FromBt(static_cast<const btRigidBody*>(object)->getLinearVelocity());
    const Rigidbody* body = PhysicsWorld::BodyOf(object);
    if (body == nullptr || body->worldRecord() == nullptr)
        return Vector3::zero;
    return FromBt(body->worldRecord()->rigidBody->getLinearVelocity());
}

}

ContactDispatcher::ContactDispatcher(PhysicsWorld& world) : _world(world)
{
    _world.AddStepListener(this);
    Loop::AddSystem(LoopStage::PhysicsCallbacks, this, 0);
    Loop::AddSystem(LoopStage::Render, this, 0);
}

ContactDispatcher::~ContactDispatcher()
{
    Loop::RemoveSystem(this);
    _world.RemoveStepListener(this);
}

void ContactDispatcher::OnBeforeStep()
{
    _records.clear();
    _points.clear();
    _gathered = false;
}

ContactDispatcher::PointSide ContactDispatcher::SideOf(Collider* collider)
{
    if (collider == nullptr)
        return {};
    return {collider, collider->colliderId(), collider->isTrigger(),
            collider->dropPositiveSeparationContacts()};
}

void ContactDispatcher::AddPoint(const btManifoldPoint& point, const PointSide& a, const PointSide& b,
                                 const Vector3& va, const Vector3& vb)
{
    const bool aFirst = a.id < b.id;
    const std::uint64_t key = PairKey(a.id, b.id);
    if (_records.empty() || _records.back().key != key || _records.back().pointEnd != _points.size())
    {
        Record record;
        record.key = key;
        record.first = aFirst ? a.collider : b.collider;
        record.second = aFirst ? b.collider : a.collider;
        record.trigger = a.trigger || b.trigger;
        record.firstVelocity = aFirst ? va : vb;
        record.secondVelocity = aFirst ? vb : va;
        record.pointBegin = _points.size();
        record.pointEnd = _points.size();
        _records.push_back(record);
    }
    GatheredPoint gathered;
    gathered.source = &point;
    gathered.data.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    gathered.data.separation = point.getDistance();
    // Bullet's normal points from b toward a.
    const Vector3 normal = FromBt(point.m_normalWorldOnB);
    gathered.data.normal = aFirst ? normal : -normal;
    _points.push_back(gathered);
    ++_records.back().pointEnd;
}

void ContactDispatcher::GatherManifold(btPersistentManifold& manifold, const btCollisionObject* a,
                                       const btCollisionObject* b)
{
    // An object with one collider names it for every point (its side, gathered before the step,
    // says what is needed of it); others name theirs per point by the child index
    // (bounds-checked by ColliderOf; an unknown child gives no notice).
    const auto only = [](const PairSide* side, const btCollisionObject* object) {
        if (side == nullptr)
            return SideOf(PhysicsWorld::ColliderOf(object, -1));
        if (side->single == nullptr)
            return PointSide{};
        return PointSide{side->single, side->singleId, side->trigger, side->singleDropsSeparated};
    };
    const PointSide onlyA = only(_world.StepSideOf(a), a);
    const PointSide onlyB = only(_world.StepSideOf(b), b);
    const auto sideA = [&](const btManifoldPoint& point) {
        return onlyA.collider != nullptr ? onlyA : SideOf(PhysicsWorld::ColliderOf(a, point.m_index0));
    };
    const auto sideB = [&](const btManifoldPoint& point) {
        return onlyB.collider != nullptr ? onlyB : SideOf(PhysicsWorld::ColliderOf(b, point.m_index1));
    };
    // Points still apart are dropped first (removal moves the last point into the gap, so
    // nothing may point into the manifold yet).
    for (int j = manifold.getNumContacts() - 1; j >= 0; --j)
    {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        if (point.getDistance() > 0.0f && (sideA(point).dropsSeparated || sideB(point).dropsSeparated))
            manifold.removeContactPoint(j);
    }
    const int points = manifold.getNumContacts();
    if (points == 0)
        return;
    const Vector3 va = VelocityOf(a);
    const Vector3 vb = VelocityOf(b);
    for (int j = 0; j < points; ++j)
    {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        const PointSide pa = sideA(point);
        const PointSide pb = sideB(point);
        if (pa.collider != nullptr && pb.collider != nullptr && pa.collider != pb.collider)
            AddPoint(point, pa, pb, va, vb);
    }
}

void ContactDispatcher::OnManifold(btPersistentManifold& manifold, const btCollisionObject* a,
                                   const btCollisionObject* b)
{
    GatherManifold(manifold, a, b);
}

void ContactDispatcher::OnBeforeSolve(btDiscreteDynamicsWorld& world)
{
    (void)world;
    _gathered = true;
}

void ContactDispatcher::OnAfterStep()
{
    // The solver has written its impulses; nothing may point into Bullet after this. The
    // manifolds left the nearest caches during the solve: the impulses some points ahead are
    // asked for while this one is read.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < _points.size(); ++i)
    {
        if (i + kAhead < _points.size() && _points[i + kAhead].source != nullptr)
            __builtin_prefetch(&_points[i + kAhead].source->m_appliedImpulse);
        GatheredPoint& point = _points[i];
        if (point.source != nullptr)
            point.data.impulse = point.source->getAppliedImpulse();
        point.source = nullptr;
    }
}

void ContactDispatcher::RunStage(LoopStage stage)
{
    if (stage == LoopStage::PhysicsCallbacks)
        Dispatch();
    else if (stage == LoopStage::Render)
        SweepDestroyed();
}

void ContactDispatcher::AddEvent(std::vector<Event>& list, Phase phase, PairState& state, bool live)
{
    Event event;
    event.phase = phase;
    event.trigger = state.trigger;
    event.first = state.first;
    event.second = state.second;
    event.firstBody = state.firstBody;
    event.secondBody = state.secondBody;
    event.firstVelocity = state.firstVelocity;
    event.secondVelocity = state.secondVelocity;
    if (live)
    {
        event.points = &state.points;
        event.state = &state;
        event.firstQuiet = state.firstQuiet;
        event.secondQuiet = state.secondQuiet;
    }
    list.push_back(event);
}

bool ContactDispatcher::KeptAsleep(const PairState& state)
{
    // Bullet does not test a pair of which neither side is awake, and a sleeping pair whose
    // objects were re-added to the broadphase (re-filtering, a neighbour leaving the body) has
    // no points until one side wakes: such a pair keeps touching as it was.
    Collider* a = state.first.TryGetAlive();
    Collider* b = state.second.TryGetAlive();
    if (a == nullptr || b == nullptr || !a->IsInWorld() || !b->IsInWorld())
        return false;
    if (a->attachedRigidbody() != state.firstBody.TryGet() ||
        b->attachedRigidbody() != state.secondBody.TryGet())
        return false;
    if ((a->isTrigger() || b->isTrigger()) != state.trigger)
        return false;
    const btCollisionObject* oa = a->worldRecord()->collisionObject();
    const btCollisionObject* ob = b->worldRecord()->collisionObject();
    if (oa == nullptr || ob == nullptr || oa->isActive() || ob->isActive())
        return false;
    return PhysicsWorld::ShouldCollide(*a, *b);
}

void ContactDispatcher::WakeAfterExit(const PairState& state)
{
    // Bullet leaves a sleeping body where it was when what it rested on goes (disabled,
    // destroyed, ignored, filtered out by layers): nothing else would wake it.
    if (state.trigger)
        return;
    for (const Ref<Rigidbody>* side : {&state.firstBody, &state.secondBody})
    {
        Rigidbody* body = side->TryGetAlive();
        if (body != nullptr && body->IsSleeping())
            body->WakeUp();
    }
}

void ContactDispatcher::Dispatch()
{
    if (!_gathered)
        return;
    _gathered = false;
    ++_step;
    _exits.clear();
    _events.clear();
    // Runs, not points, are sorted, and by their keys and indices (16 bytes, not a whole run):
    // the index breaks ties, so a pair's runs keep their gathering order and its points come in
    // the order Bullet holds them, as a stable sort of the runs would give.
    _order.clear();
    for (std::size_t i = 0; i < _records.size(); ++i)
        _order.push_back({_records[i].key, i});
    std::sort(_order.begin(), _order.end(), [](const RunOrder& x, const RunOrder& y) {
        return x.key < y.key || (x.key == y.key && x.index < y.index);
    });

    // Exits go first, so a pair that changes kind (a collider switched to or from trigger)
    // ends before it starts again; then enters and stays in pair order.
    for (std::size_t i = 0; i < _order.size();)
    {
        const Record& record = _records[_order[i].index];
        std::size_t end = i;
        while (end < _order.size() && _order[end].key == record.key)
            ++end;
        auto [it, inserted] = _states.try_emplace(record.key);
        PairState& state = it->second;
        Phase phase = inserted ? Phase::Enter : Phase::Stay;
        if (!inserted && state.trigger != record.trigger)
        {
            AddEvent(_exits, Phase::Exit, state, false);
            phase = Phase::Enter;
        }
        // Collider ids are never reused, so a pair's colliders are set once; their bodies are
        // read again only when some collider may have changed body since they were read.
        if (inserted)
        {
            state.first = record.first;
            state.second = record.second;
        }
        const std::uint64_t attachments = _world.attachmentVersion();
        if (inserted || state.bodiesVersion != attachments)
        {
            state.firstBody = record.first->attachedRigidbody();
            state.secondBody = record.second->attachedRigidbody();
            state.bodiesVersion = attachments;
        }
        state.trigger = record.trigger;
        state.seenStep = _step;
        state.firstVelocity = record.firstVelocity;
        state.secondVelocity = record.secondVelocity;
        state.points.clear();
        for (std::size_t k = i; k < end; ++k)
        {
            const Record& run = _records[_order[k].index];
            for (std::size_t p = run.pointBegin; p < run.pointEnd; ++p)
                state.points.push_back(_points[p].data);
        }
        AddEvent(_events, phase, state, true);
        i = end;
    }
    for (auto it = _states.begin(); it != _states.end();)
    {
        PairState& state = it->second;
        if (state.seenStep == _step)
        {
            ++it;
            continue;
        }
        if (KeptAsleep(state))
        {
            state.seenStep = _step;
            AddEvent(_events, Phase::Stay, state, true);
            ++it;
            continue;
        }
        AddEvent(_exits, Phase::Exit, state, false);
        WakeAfterExit(state);
        it = _states.erase(it);
    }
    _records.clear();
    _points.clear();
    Deliver(_exits);
    Deliver(_events);
}

void ContactDispatcher::SweepDestroyed()
{
    if (_states.empty())
        return;
    _exits.clear();
    for (auto it = _states.begin(); it != _states.end();)
    {
        PairState& state = it->second;
        Collider* a = state.first.TryGet();
        Collider* b = state.second.TryGet();
        if (a != nullptr && b != nullptr && a->IsAlive() && b->IsAlive())
        {
            ++it;
            continue;
        }
        // Freed without passing here (nothing left to tell) or going at the end of this frame.
        if (a != nullptr && b != nullptr)
            AddEvent(_exits, Phase::Exit, state, false);
        WakeAfterExit(state);
        it = _states.erase(it);
    }
    Deliver(_exits);
}

void ContactDispatcher::OnColliderDestroyed(Collider& collider)
{
    // Never inside a delivery (nothing frees objects under a running callback); the guard
    // keeps the shared receiver list and Collision of a running call intact all the same.
    if (_states.empty() || _delivering)
        return;
    const bool tell = Loop::IsInFrame();
    std::vector<Event> exits;
    for (auto it = _states.begin(); it != _states.end();)
    {
        PairState& state = it->second;
        if (state.first.TryGet() != &collider && state.second.TryGet() != &collider)
        {
            ++it;
            continue;
        }
        if (tell)
            AddEvent(exits, Phase::Exit, state, false);
        WakeAfterExit(state);
        it = _states.erase(it);
    }
    Deliver(exits);
}

void ContactDispatcher::Deliver(std::vector<Event>& list)
{
    // Callbacks cannot reach the lists (no step runs inside them), so indices stay valid.
    _delivering = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{_delivering};
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const Event& event = list[i];
        if (Collider* first = event.first.TryGet())
        {
            if (Collider* second = event.second.TryGet())
                DeliverSide(event, *first, *second, event.firstBody.TryGet(), true);
        }
        if (Collider* second = event.second.TryGet())
        {
            if (Collider* first = event.first.TryGet())
                DeliverSide(event, *second, *first, event.secondBody.TryGet(), false);
        }
    }
    list.clear();
}

void ContactDispatcher::FindReceivers(const GameObject& object, std::vector<ContactReceiver>& out)
{
    for (const auto& component : object.components())
    {
        auto* collision = dynamic_cast<ICollisionHandler*>(component.get());
        auto* trigger = dynamic_cast<ITriggerHandler*>(component.get());
        if (collision != nullptr || trigger != nullptr)
            out.push_back({Ref<Component>(component.get()), collision, trigger});
    }
}

bool ContactDispatcher::CollectReceivers(Collider& self, Rigidbody* selfBody)
{
    _receivers.clear();
    const GameObject& own = self.gameObject();
    const GameObject* bodyObject =
        selfBody != nullptr && &selfBody->gameObject() != &own ? &selfBody->gameObject() : nullptr;
    const auto live = [](const GameObject* object) {
        return object != nullptr && object->IsAlive() && object->activeInHierarchy();
    };

    ColliderRecord* record = self.worldRecord();
    if (record == nullptr)
    {
        // Out of the world since the step (a handler disabled it): look them up this once.
        if (live(&own))
            FindReceivers(own, _receivers);
        if (live(bodyObject))
            FindReceivers(*bodyObject, _receivers);
        return false;
    }
    ReceiverCache& cache = record->receivers;
    const std::uint32_t bodyVersion = bodyObject != nullptr ? bodyObject->componentsVersion() : 0;
    if (!cache.valid || cache.ownVersion != own.componentsVersion() || cache.body.TryGet() != selfBody ||
        cache.bodyVersion != bodyVersion)
    {
        cache.receivers.clear();
        FindReceivers(own, cache.receivers);
        cache.ownCount = cache.receivers.size();
        if (bodyObject != nullptr)
            FindReceivers(*bodyObject, cache.receivers);
        cache.ownVersion = own.componentsVersion();
        cache.bodyVersion = bodyVersion;
        cache.body = selfBody;
        cache.valid = true;
    }
    if (cache.receivers.empty())
        return true;
    // Copied: a handler may take the collider out of the world, and its cache with it.
    const auto begin = cache.receivers.begin();
    const auto split = begin + static_cast<std::ptrdiff_t>(cache.ownCount);
    if (live(&own))
        _receivers.insert(_receivers.end(), begin, split);
    if (live(bodyObject))
        _receivers.insert(_receivers.end(), split, cache.receivers.end());
    return false;
}

void ContactDispatcher::DeliverSide(const Event& event, Collider& self, Collider& other, Rigidbody* selfBody,
                                    bool selfIsFirst)
{
    // A side without receivers stays without them while no component comes or goes anywhere
    // and its collider stays on the same body: most sides of a big pile hear nothing, and this
    // skips their collider, record and objects (each a cache miss) at every step.
    const Ref<Rigidbody>& bodyRef = selfIsFirst ? event.firstBody : event.secondBody;
    const std::uint64_t version = GameObject::anyComponentsVersion();
    if ((selfIsFirst ? event.firstQuiet : event.secondQuiet).Holds(version, bodyRef))
        return;
    if (CollectReceivers(self, selfBody) && event.state != nullptr)
        (selfIsFirst ? event.state->firstQuiet : event.state->secondQuiet) =
            Quiet{true, version, bodyRef.RawIndex(), bodyRef.RawGeneration()};
    if (_receivers.empty())
        return;
    if (!event.trigger)
    {
        const float sign = selfIsFirst ? 1.0f : -1.0f;
        _collision._collider = Ref<Collider>(&other);
        _collision._rigidbody = selfIsFirst ? event.secondBody : event.firstBody;
        _collision._contacts.clear();
        Vector3 impulse;
        const std::size_t count = event.points != nullptr ? event.points->size() : 0;
        for (std::size_t k = 0; k < count; ++k)
        {
            const PointData& p = (*event.points)[k];
            const Vector3 normal = p.normal * sign;
            _collision._contacts.push_back(
                ContactPoint{p.point, normal, p.separation, normal * p.impulse, &self, &other});
            impulse += normal * p.impulse;
        }
        _collision._impulse = impulse;
        _collision._relativeVelocity = selfIsFirst ? event.secondVelocity - event.firstVelocity
                                                   : event.firstVelocity - event.secondVelocity;
    }
    // Receivers are checked one by one: an earlier call may have destroyed or woken anything.
    for (std::size_t r = 0; r < _receivers.size(); ++r)
    {
        const ContactReceiver& receiver = _receivers[r];
        if (event.trigger ? receiver.trigger == nullptr : receiver.collision == nullptr)
            continue;
        Component* component = receiver.owner.TryGetAlive();
        if (component == nullptr || !component->IsAwake() || !component->gameObject().activeInHierarchy())
            continue;
        Guarded([&] {
            if (event.trigger)
            {
                switch (event.phase)
                {
                case Phase::Enter:
                    receiver.trigger->OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    receiver.trigger->OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    receiver.trigger->OnTriggerExit(other);
                    break;
                }
                return;
            }
            switch (event.phase)
            {
            case Phase::Enter:
                receiver.collision->OnCollisionEnter(_collision);
                break;
            case Phase::Stay:
                receiver.collision->OnCollisionStay(_collision);
                break;
            case Phase::Exit:
                receiver.collision->OnCollisionExit(_collision);
                break;
            }
        });
    }
}

}
