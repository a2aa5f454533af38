// The world's bookkeeping: creating and destroying the world, lookups from Bullet objects to
// ours, and colliders and bodies entering, leaving and moving between bodies.

#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactDispatcher.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

// Owns the physics world and keeps its records matched with Bullet's objects. A solid collider
// with a body becomes a child of that body's compound; a trigger, or a collider without a body,
// gets a collision object of its own. Attaching or detaching a compound child also refreshes the
// body's mass, cached pairs and bounds. Components hold raw pointers to records owned by two
// lists, so a record leaves Bullet and its component's pointer is cleared before it is freed.
// Colliders and bodies must not enter or leave while Bullet is stepping.
ProcessState<std::unique_ptr<PhysicsWorld>> g_world;

// Objects enter with the same group and a full mask, which leaves the decision about pairs to the
// LayerFilter callback.
constexpr int kAllFilter = btBroadphaseProxy::AllFilter;
constexpr int kDefaultFilter = btBroadphaseProxy::DefaultFilter;

/// Frees a record held in a swap-and-pop list at its worldIndex.
template <typename Record>
void EraseRecord(std::vector<std::unique_ptr<Record>>& list, Record& record)
{
    const auto index = static_cast<std::size_t>(record.worldIndex);
    // Moved out first, so the record lives until the function returns, after the list is whole
    // again.
    std::unique_ptr<Record> owned = std::move(list[index]);
    // Erasing index 1 of 4 moves record 3 into slot 1 and renumbers it. The last entry must skip
    // this: its slot is already empty, and writing its worldIndex would go through null.
    if (index + 1 != list.size())
    {
        list[index] = std::move(list.back());
        list[index]->worldIndex = static_cast<int>(index);
    }
    list.pop_back();
}

}

// One factor per world axis, 0 where frozen: freezing X alone gives (0, 1, 1). ApplyQueuedForces
// multiplies velocities by it, and Bullet's solver uses it on impulses.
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

// A compound child answers with its body's object, so several colliders can return the same
// pointer. Null means the collider is not attached.
btCollisionObject* ColliderRecord::collisionObject() const
{
    if (ownObject)
        return ownObject.get();
    if (body != nullptr && childIndex >= 0)
        return body->worldRecord()->rigidBody.get();
    return nullptr;
}

// Needs an attached collider: without an object of its own it reads the body and childIndex
// unchecked. The child's transform is relative to Bullet's body frame, hence the product with the
// body's pose.
btTransform ColliderRecord::ShapeWorldTransform() const
{
    if (ownObject)
        return ownObject->getWorldTransform();
    const BodyRecord& owner = *body->worldRecord();
    return owner.rigidBody->getWorldTransform() * owner.compound->getChildTransform(childIndex);
}

namespace
{

/// Remembers the slot Bullet gave a body in its list of moving bodies (static ones get none).
void NoteSlot(btAlignedObjectArray<btRigidBody*>& bodies, btRigidBody* body)
{
    // Bullet appends a moving body at the end, so looking at the last entry is enough to learn
    // whether this one was added and where.
    const int last = bodies.size() - 1;
    body->setUserIndex3(last >= 0 && bodies[last] == body ? last : -1);
}

}

void SolverHookWorld::addRigidBody(btRigidBody* body)
{
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteSlot(m_nonStaticRigidBodies, body);
}

void SolverHookWorld::addRigidBody(btRigidBody* body, int group, int mask)
{
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteSlot(m_nonStaticRigidBodies, body);
}

// Uses the slot noted when the body was added, so that removal needs no search through the list of
// moving bodies.
void SolverHookWorld::removeRigidBody(btRigidBody* body)
{
    const int slot = body->getUserIndex3();
    // The slot is checked against the list before use. A body with -1 or an outdated slot goes
    // through Bullet's own removal, which searches for it.
    if (slot < 0 || slot >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[slot] != body)
    {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        return;
    }
    // The same swap with the last entry as Bullet's own removal, so the order stays as it was.
    const int last = m_nonStaticRigidBodies.size() - 1;
    m_nonStaticRigidBodies.swap(slot, last);
    // With five bodies, removing slot 1 brings the body from slot 4 there, and it must learn its
    // new place. When the removed body is itself the last, this writes its own slot, and the -1
    // below then replaces it.
    m_nonStaticRigidBodies[slot]->setUserIndex3(slot);
    m_nonStaticRigidBodies.pop_back();
    body->setUserIndex3(-1);
    // Calls the base class directly: the dynamics world's version sends rigid bodies back to
    // removeRigidBody.
    btCollisionWorld::removeCollisionObject(body);
}

// Member order matters. The dispatcher takes the address of config, and the world uses all the
// others, so it is declared last and destroyed first.
struct PhysicsWorld::BulletParts
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
    std::unique_ptr<SolverHookWorld> world;
};

// Builds the world on first use. The pointer is stored after the constructor returns, so nothing
// called from the constructor may call Instance(), or it would start building a second world.
PhysicsWorld& PhysicsWorld::Instance()
{
    if (!*g_world)
        *g_world = std::unique_ptr<PhysicsWorld>(new PhysicsWorld());
    return **g_world;
}

// Looks without creating, so callers must expect null when no world has been built.
PhysicsWorld* PhysicsWorld::TryInstance()
{
    return g_world.used() ? g_world->get() : nullptr;
}

PhysicsWorld::PhysicsWorld() : _parts(std::make_unique<BulletParts>())
{
    _parts->world = std::make_unique<SolverHookWorld>(&_parts->dispatcher, &_parts->broadphase,
                                                      &_parts->solver, &_parts->config, *this);
    _world = _parts->world.get();
    _world->setGravity(ToBt(Settings().gravity));
    _world->getPairCache()->setOverlapFilterCallback(&_parts->filter);
    // This hook is one global for the whole process, not a setting of this world, so the
    // destructor has to take it back.
    gContactAddedCallback = &MixMaterials;
    ApplySolverSettings();
    Loop::AddSystem(LoopStage::PhysicsStep, this, 0);
    _contacts = std::make_unique<ContactDispatcher>(*this);
}

PhysicsWorld::~PhysicsWorld()
{
    // The contact dispatcher goes first, while the world and the records it was built on still
    // exist.
    _contacts.reset();
    Loop::RemoveSystem(this);
    for (const auto& c : _colliders)
    {
        if (c->ownObject)
            _world->removeCollisionObject(c->ownObject.get());
        // Colliders can outlive the world; with a null record, a later RemoveCollider returns at
        // once instead of following a freed pointer.
        c->collider->_record = nullptr;
    }
    _colliders.clear();
    for (const auto& b : _bodies)
    {
        // Bullet keeps raw pointers to the bodies, so they leave its lists before the records that
        // own them are freed.
        _world->removeRigidBody(b->rigidBody.get());
        b->body->_record = nullptr;
    }
    _bodies.clear();
    // Cleared only if it is still ours, so a callback installed by others since then stays.
    if (gContactAddedCallback == &MixMaterials)
        gContactAddedCallback = nullptr;
    _parts->world.reset();
}

void PhysicsWorld::AddStepListener(IPhysicsStepListener* listener)
{
    // Null and repeated listeners are ignored, so a listener is called once per event, in order of
    // registration.
    if (listener != nullptr && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(IPhysicsStepListener* listener)
{
    std::erase(_listeners, listener);
}

void PhysicsWorld::NotifyColliderRemoved(Collider& collider)
{
    // Walking by index stays valid if a listener registers another one during the call, where a
    // vector iterator might not.
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnColliderRemoved(collider);
}

void PhysicsWorld::ApplySolverSettings()
{
    btContactSolverInfo& info = _world->getSolverInfo();
    // The solver gets at least one iteration even when the setting is zero or negative.
    info.m_numIterations = std::max(1, Settings().solverIterations);
    info.m_restitutionVelocityThreshold = Settings().bounceThreshold;
}

// Lookups

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr)
        return nullptr;
    switch (static_cast<PhysicsObjectKind>(object->getUserIndex()))
    {
    case PhysicsObjectKind::Collider:
        return static_cast<Collider*>(object->getUserPointer());
    case PhysicsObjectKind::Body:
    {
        const BodyRecord* body = static_cast<Rigidbody*>(object->getUserPointer())->worldRecord();
        const btCompoundShape* compound = body != nullptr ? body->compound.get() : nullptr;
        const int count = compound != nullptr ? compound->getNumChildShapes() : 0;
        // The compound's child order is the index space here, the same one that childIndex in the
        // records follows.
        if (childIndex >= 0 && childIndex < count)
            return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
        // Without a usable index, such as -1, a single child is still unambiguous. With two or
        // more the answer is null, and callers have to cope with that.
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
    // Climbs from the leaf shape to its parents until a shape carries a user pointer, which
    // AddCollider sets to the collider. This finds the right child of a compound without relying
    // on an index.
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent)
    {
        if (void* user = w->getCollisionShape()->getUserPointer())
            return static_cast<Collider*>(user);
    }
    return ColliderOf(object, wrapper->m_index);
}

// Also resolves a trigger's own object to the body it is attached to; the result is null for a
// collider without a body.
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

Rigidbody* PhysicsWorld::FindBody(const Collider& collider)
{
    // Starts at the collider's own object, so a body there wins over one on a parent, and the
    // nearest ancestor wins after that.
    for (GameObject* o = &collider.gameObject(); o != nullptr; o = o->parentObject())
    {
        for (const auto& component : o->components())
        {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A body that is outside the world or being destroyed is passed over, and the search
            // goes on upwards.
            if (body != nullptr && body->IsInWorld() && body->IsAlive())
                return body;
        }
    }
    return nullptr;
}

// Colliders

void PhysicsWorld::AddCollider(Collider& collider)
{
    ENGINE_ASSERT_MSG(!_stepping, "colliders cannot enter the world during the physics step");
    if (collider._record != nullptr)
        return;
    const WorldPose pose = PoseOf(collider.transform());
    BuiltShape built = BuildShape(collider.DescribeShape(pose.scale));
    // No shape could be built, so the collider stays without a record, and the other methods treat
    // it as not in the world.
    if (!built.shape)
        return;
    built.shape->setUserPointer(&collider);
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->built = std::move(built);
    record->builtScale = pose.scale;
    record->worldIndex = static_cast<int>(_colliders.size());
    record->chainKey = pose.chainKey;
    record->lastLayer = collider.gameObject().layer();
    // The record sits on the heap behind a unique_ptr, so this pointer stays good when the list
    // grows or swaps entries.
    collider._record = record.get();
    _colliders.push_back(std::move(record));
    AttachCollider(*collider._record, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    ColliderRecord* record = collider._record;
    if (record == nullptr)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "colliders cannot leave the world during the physics step");
    // Listeners hear of it while the collider still has its record and its attachment, so they can
    // look both up.
    NotifyColliderRemoved(collider);
    DetachCollider(*record);
    collider._record = nullptr;
    ++_attachmentVersion;
    // Must come last: it frees the record that the steps above use.
    EraseRecord(_colliders, *record);
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    if (collider._record != nullptr)
        RemoveCollider(collider);
    // Runs even if there was no record before, so a collider whose shape failed to build earlier
    // gets another try here.
    if (collider.IsEnabledAndActive() && collider.IsAlive())
        AddCollider(collider);
}

void PhysicsWorld::RefreshColliderFlags(Collider& collider)
{
    // Trigger switches move the collider between its body's compound and an object of its own.
    ColliderRecord* record = collider._record;
    if (record == nullptr)
        return;
    NotifyColliderRemoved(collider);
    // Saved because DetachCollider clears record->body, and the collider must return to the same
    // body.
    Rigidbody* body = record->body;
    DetachCollider(*record);
    AttachCollider(*record, body);
}

void PhysicsWorld::AttachCollider(ColliderRecord& collider, Rigidbody* body)
{
    collider.body = body;
    collider.childIndex = -1;
    ++_attachmentVersion;
    BodyRecord* owner = body != nullptr ? body->_record : nullptr;
    // Triggers stay out of the compound, where they would count as solid parts of the body.
    if (owner != nullptr && !collider.collider->isTrigger())
    {
        btCompoundShape& compound = *owner->compound;
        Vector3 position;
        Quaternion rotation;
        RelativePose(*body, collider, position, rotation);
        // Bullet's body frame has its origin at the centre of mass, so child positions are shifted
        // by it: without rotation, a collider at x = 2 on a body centred at x = 0.5 sits at 1.5.
        compound.addChildShape(ToBt(position - owner->bulletCenterOfMass, rotation),
                               collider.built.shape.get());
        // addChildShape appends, so the new child is the last one.
        collider.childIndex = compound.getNumChildShapes() - 1;
        owner->colliders.push_back(&collider);
        owner->massDirty = true;
        UpdateMassProperties(*body);
        // Cached collision algorithms and contact points refer to the compound's old set of
        // children and are dropped. The handle is null while the body is outside the broadphase,
        // and then there is nothing to drop.
        if (btBroadphaseProxy* proxy = owner->rigidBody->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(proxy, _world->getDispatcher());
        // Its contacts were dropped with the pairs: an asleep body would never find them again.
        if (!body->isKinematic())
            owner->rigidBody->activate(true);
        UpdateAabb(owner->rigidBody.get());
        return;
    }
    // A trigger is listed with its body although it has its own object, so RefilterBody and
    // RemoveBody can reach it; its childIndex of -1 tells it from the solid ones.
    if (owner != nullptr)
        owner->colliders.push_back(&collider);
    AddOwnObject(collider);
}

void PhysicsWorld::DetachCollider(ColliderRecord& collider)
{
    BodyRecord* owner = collider.body != nullptr ? collider.body->_record : nullptr;
    if (owner != nullptr && collider.childIndex >= 0)
    {
        btCompoundShape& compound = *owner->compound;
        const int index = collider.childIndex;
        const int last = compound.getNumChildShapes() - 1;
        // Bullet fills the gap with the last child, so the record of that child has to follow:
        // removing child 0 of 3 turns child 2 into child 0.
        compound.removeChildShapeByIndex(index);
        for (ColliderRecord* other : owner->colliders)
        {
            if (other->childIndex == last)
                other->childIndex = index;
        }
        // After the loop on purpose: if this collider was the last child, the loop has just given
        // it its old index again.
        collider.childIndex = -1;
        std::erase(owner->colliders, &collider);
        owner->massDirty = true;
        UpdateMassProperties(*collider.body);
        if (btBroadphaseProxy* proxy = owner->rigidBody->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(proxy, _world->getDispatcher());
        if (!collider.body->isKinematic())
            owner->rigidBody->activate(true);
        UpdateAabb(owner->rigidBody.get());
    }
    else
    {
        if (owner != nullptr)
            std::erase(owner->colliders, &collider);
        RemoveOwnObject(collider);
    }
    // Cleared at the end, since the mass update and the activation above still go through
    // collider.body.
    collider.body = nullptr;
    ++_attachmentVersion;
}

void PhysicsWorld::AddOwnObject(ColliderRecord& collider)
{
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.built.shape.get());
    object->setUserPointer(collider.collider);
    object->setUserIndex(static_cast<int>(PhysicsObjectKind::Collider));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Overlaps are still detected, but the solver does not push anything apart.
    if (collider.collider->isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body moves with it, like a kinematic object.
    flags |= collider.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                      : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    // An object that follows a body must stay active to be processed as it moves; one without a
    // body can rest from the start.
    object->forceActivationState(collider.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const WorldPose pose = PoseOf(collider.collider->transform());
    collider.lastPosition = pose.position;
    collider.lastRotation = pose.rotation;
    object->setWorldTransform(ShapePose(collider, pose));
    // Bullet stores the interpolation transform separately, and setWorldTransform leaves it
    // untouched.
    object->setInterpolationWorldTransform(object->getWorldTransform());
    collider.ownObject = std::move(object);
    _world->addCollisionObject(collider.ownObject.get(), kDefaultFilter, kAllFilter);
}

void PhysicsWorld::RemoveOwnObject(ColliderRecord& collider)
{
    if (!collider.ownObject)
        return;
    // Bullet holds a raw pointer, so the object leaves the world before it is freed.
    _world->removeCollisionObject(collider.ownObject.get());
    collider.ownObject.reset();
}

void PhysicsWorld::UpdateAabb(btCollisionObject* object)
{
    if (object != nullptr && object->getBroadphaseHandle() != nullptr)
        _world->updateSingleAabb(object);
}

// The broadphase asks the filter when a pair forms, not again while it lasts. Taking the object
// out and putting it back drops its pairs and contacts and makes them form anew under the current
// rules.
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
    // Objects are collected first because colliders of one compound share a body: three of them on
    // the changed layers still cause a single re-add.
    std::vector<btCollisionObject*> objects;
    for (const auto& c : _colliders)
    {
        const int layer = c->collider->gameObject().layer();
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
    // For a compound child this re-adds the whole body, so its sibling colliders are filtered
    // again too.
    if (collider._record != nullptr)
        ReaddObject(collider._record->collisionObject());
}

void PhysicsWorld::RefilterBody(Rigidbody& body)
{
    BodyRecord* record = body._record;
    if (record == nullptr)
        return;
    ReaddObject(record->rigidBody.get());
    // Triggers have their own place in the broadphase, which re-adding the rigid body does not
    // touch.
    for (ColliderRecord* c : record->colliders)
    {
        if (c->ownObject)
            ReaddObject(c->ownObject.get());
    }
}

void PhysicsWorld::ForgetCollider(const Collider& collider)
{
    auto& pairs = Settings().ignoredPairs;
    if (pairs.empty())
        return;
    const std::uint64_t id = collider.colliderId();
    // PairKey packs the smaller id into the high half and the larger into the low half, so the
    // pair 5 and 9 is found from either id only by testing both halves.
    std::erase_if(pairs,
                  [id](std::uint64_t key) { return (key >> 32) == id || (key & 0xFFFFFFFFull) == id; });
}

// Bodies

void PhysicsWorld::AddBody(Rigidbody& body)
{
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot enter the world during the physics step");
    if (body._record != nullptr)
        return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.body = &body;
    record.compound = std::make_unique<btCompoundShape>(true);
    record.motionState = std::make_unique<BodyMotionState>();
    const Transform& t = body.transform();
    record.lastPosition = t.position();
    record.lastRotation = t.rotation();
    // The frame Bullet's body sits at until the colliders are counted (the last one known).
    record.bulletCenterOfMass = body._centerOfMass;
    // Set before the rigid body is constructed, because Bullet's constructor reads the starting
    // transform from the motion state.
    record.motionState->pose = BodyToBullet(record, record.lastPosition, record.lastRotation);
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, record.motionState.get(), record.compound.get(),
                                                  btVector3(1, 1, 1));
    // ApplyQueuedForces applies drag itself; damping here would slow the body a second time.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    record.rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *record.rigidBody;
    rb.setUserPointer(&body);
    rb.setUserIndex(static_cast<int>(PhysicsObjectKind::Body));
    // Gravity is ours per body; no gyroscopic term, as in the usual engines.
    rb.setFlags(BT_DISABLE_WORLD_GRAVITY);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    record.worldIndex = static_cast<int>(_bodies.size());
    record.massDirty = true;
    // RefreshBody returns early without a record, so the pointer is set before that call.
    body._record = &record;
    _bodies.push_back(std::move(owned));
    _depthOrderKnown = false;
    RefreshBody(body);
    // After RefreshBody, which zeroes both velocities. The stored values are those RemoveBody
    // saved, so a body that leaves and returns keeps its motion.
    rb.setLinearVelocity(ToBt(body._storedVelocity));
    rb.setAngularVelocity(ToBt(body._storedAngularVelocity));

    // Take over the colliders below that now have this body as their nearest one.
    std::vector<Collider*> below = body.gameObject().GetComponentsInChildren<Collider>();
    for (Collider* c : below)
    {
        ColliderRecord* collider = c->_record;
        // Asking FindBody again leaves alone the colliders under a nested body that is nearer to
        // them.
        if (collider != nullptr && collider->body != &body && FindBody(*c) == &body)
        {
            NotifyColliderRemoved(*c);
            DetachCollider(*collider);
            AttachCollider(*collider, &body);
        }
    }
    UpdateMassProperties(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    BodyRecord* record = body._record;
    if (record == nullptr)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot leave the world during the physics step");
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBodyRemoved(body);
    btRigidBody& rb = *record->rigidBody;
    // Read before the rigid body is freed, for a later AddBody to restore.
    body._storedVelocity = FromBt(rb.getLinearVelocity());
    body._storedAngularVelocity = FromBt(rb.getAngularVelocity());

    // A copy, since the record and its list are gone by the time the colliders find their new
    // owners.
    std::vector<ColliderRecord*> orphans = record->colliders;
    for (ColliderRecord* c : orphans)
    {
        NotifyColliderRemoved(*c->collider);
        // Solid children are not taken out of the compound one by one, as it is freed with the
        // record; their shapes belong to the collider records and survive.
        if (c->childIndex < 0)
            RemoveOwnObject(*c);
        c->body = nullptr;
        c->childIndex = -1;
    }
    record->colliders.clear();
    ++_attachmentVersion;
    _world->removeRigidBody(&rb);
    body._record = nullptr;
    EraseRecord(_bodies, *record);
    _depthOrderKnown = false;

    // The colliders stay: they join the next body up, or become static.
    for (ColliderRecord* c : orphans)
        AttachCollider(*c, FindBody(*c->collider));
}

void PhysicsWorld::RefreshBody(Rigidbody& body)
{
    BodyRecord* record = body._record;
    if (record == nullptr)
        return;
    ENGINE_ASSERT_MSG(!_stepping, "bodies cannot change kind during the physics step");
    btRigidBody& rb = *record->rigidBody;
    // Kept to put the body back where it was after the mass update.
    const btTransform pose = rb.getWorldTransform();
    // Not for a body entering the world: Bullet would search all its objects for it.
    if (rb.getBroadphaseHandle() != nullptr)
        _world->removeRigidBody(&rb);
    // Bullet sorts a body into its lists by these flags when it is added, so they change while the
    // body is out of the world.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body._isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Any change of kind or constraints through here stops the body; a caller that wants to keep
    // the motion must set it again, as AddBody does.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setLinearFactor(LinearFactor(body._constraints));
    rb.setAngularFactor(AngularFactor(body._constraints));
    // The threshold is kinetic energy per unit of mass, while Bullet wants a speed: from v*v/2 =
    // 0.005 comes v = 0.1. The clamp keeps a negative setting from producing NaN.
    const float sleep = std::sqrt(2.0f * std::max(0.0f, body._sleepThreshold));
    rb.setSleepingThresholds(sleep, sleep);
    record->massDirty = true;
    UpdateMassProperties(body);
    record->SetPose(pose);
    record->writeBack = false; // a pending kinematic move ends with the change of kind
    // The forced variant is needed because Bullet's setActivationState does not leave
    // DISABLE_DEACTIVATION, which would keep a formerly kinematic body awake for good.
    if (body._isKinematic)
        rb.forceActivationState(DISABLE_DEACTIVATION);
    else
        rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
    ApplyContinuousCollision(*record);
    _world->addRigidBody(&rb, kDefaultFilter, kAllFilter);
    ApplyGravity(body);
}

void PhysicsWorld::ApplyGravity(Rigidbody& body)
{
    if (body._record == nullptr)
        return;
    // Kinematic bodies get zero whatever their setting says, so a switch of kind has to come
    // through here again, as RefreshBody does.
    const bool on = body._useGravity && !body._isKinematic;
    body._record->rigidBody->setGravity(on ? ToBt(Settings().gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::ApplyGravityToAll()
{
    // The bodies carry BT_DISABLE_WORLD_GRAVITY, so the world's value does not reach them and the
    // loop has to set it on each.
    _world->setGravity(ToBt(Settings().gravity));
    for (const auto& b : _bodies)
        ApplyGravity(*b->body);
}

}
