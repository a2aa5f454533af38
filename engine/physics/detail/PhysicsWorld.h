#pragma once

// Internal to engine/physics: only its .cpp files include this header (it pulls in Bullet).

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Loop.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/WorldRecords.h"

namespace engine
{
class Collider;
class Rigidbody;
class Transform;
}

namespace engine::detail
{

class ContactDispatcher;

inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(ToBt(rotation), ToBt(position));
}

/// What btCollisionObject::getUserIndex() says its user pointer is.
enum class PhysicsObjectKind : int
{
    None = 0,
    /// A collider's own object (a static collider or a trigger); user pointer: Collider*.
    Collider = 1,
    /// A body's rigid body with the compound of its solid colliders; user pointer: Rigidbody*.
    Body = 2
};

/// Process-wide physics settings (Physics.h reads and writes these).
struct PhysicsSettings
{
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Bit b of layerMasks[a]: layers a and b collide.
    std::array<std::uint32_t, 32> layerMasks;
    std::unordered_set<std::uint64_t> ignoredPairs; // PairKey of two collider ids
    bool autoSyncTransforms = false;
    bool queriesHitTriggers = false;
    float bounceThreshold = 2.0f;
    float sleepThreshold = 0.005f;
    int solverIterations = 10;

    PhysicsSettings() { layerMasks.fill(0xFFFFFFFFu); }
};
PhysicsSettings& Settings();
/// Bullet's linear and angular factors for a body's constraints (0 on a frozen world axis).
btVector3 LinearFactor(RigidbodyConstraints constraints);
btVector3 AngularFactor(RigidbodyConstraints constraints);
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b);

/// One side of a candidate pair as the contact filters see it: the body behind a Bullet object,
/// the only collider behind it (when exactly one), the layers of its colliders, and what the
/// filters read of the body.
struct PairSide
{
    Rigidbody* body = nullptr;
    Collider* single = nullptr; // the only (solid, for a body) collider behind the object, if one
    std::uint32_t layers = 0; // layers of the colliders behind the object
    bool trigger = false;
    bool bodyDetects = true; // body->detectCollisions()
    bool bodyKinematic = false; // body->isKinematic()
    bool known = false; // false: not one of our objects (or not described this step)
    // What the contact gathering reads of `single`, so it need not read the collider itself.
    std::uint32_t singleId = 0; // single->colliderId()
    bool singleDropsSeparated = false; // single->dropPositiveSeparationContacts()
};

/// Hooks for the layers above the core world (contacts, triggers, joints): called by the
/// step, on the game thread. Non-owning; remove before destruction.
class IPhysicsStepListener
{
public:
    virtual ~IPhysicsStepListener() = default;
    /// After the pre-step sync and queued forces, right before stepSimulation.
    virtual void OnBeforeStep() {}
    /// Inside stepSimulation, after collision detection and before the solver, for each manifold
    /// between two of our objects that still holds points once the world's filter judged it, in
    /// the dispatcher's order: its points may be changed or removed here. One walk over the
    /// manifolds serves the filter and every listener (each walk touches every manifold anew).
    /// No engine objects may be created or destroyed.
    virtual void OnManifold(btPersistentManifold& manifold, const btCollisionObject* a,
                            const btCollisionObject* b)
    {
        (void)manifold;
        (void)a;
        (void)b;
    }
    /// After every OnManifold of the step, still before the solver.
    virtual void OnBeforeSolve(btDiscreteDynamicsWorld& world) { (void)world; }
    /// After stepSimulation and the write-back of dynamic poses to transforms.
    virtual void OnAfterStep() {}
    /// Right before a collider's or body's Bullet objects leave the world (disable, destroy,
    /// re-attachment to another body): drop every reference to them.
    virtual void OnColliderRemoved(Collider& collider) { (void)collider; }
    virtual void OnBodyRemoved(Rigidbody& body) { (void)body; }
};

/// True for the Bullet objects that stand for our colliders and bodies (not query helpers).
inline bool IsOurObject(const btCollisionObject* object)
{
    const int kind = object->getUserIndex();
    return kind == static_cast<int>(PhysicsObjectKind::Collider) ||
           kind == static_cast<int>(PhysicsObjectKind::Body);
}

/// Asks the processor to start loading the line of a manifold that holds its two objects and
/// its point count, without reading it. They are private members after the point cache, 40
/// bytes from the end; a hint only, so a different layout costs speed, never correctness.
inline void PrefetchManifoldHeader(const btPersistentManifold* manifold)
{
    __builtin_prefetch(reinterpret_cast<const char*>(manifold) + sizeof(btPersistentManifold) - 40);
}

/// The same for the lines of a manifold's points that the walk reads (positions, normal,
/// distance, child indices); the header must already be loaded, as it gives the count.
inline void PrefetchManifoldPoints(const btPersistentManifold* manifold)
{
    for (int j = 0; j < manifold->getNumContacts(); ++j)
    {
        const char* point = reinterpret_cast<const char*>(&manifold->getContactPoint(j));
        __builtin_prefetch(point + 32);
        __builtin_prefetch(point + 96);
    }
}

/// Calls `visit(manifold, a, b)` for every manifold that holds points between two of our
/// objects, in the dispatcher's order.
///
/// A thousand manifolds written by the narrowphase no longer sit in the nearest caches, and a
/// profile put four fifths of the walk's own time on the first read of each one. The walk asks
/// for the header of the manifold eight places ahead and, once that header is in, for the points
/// of the one four places ahead, so the loads overlap the work on the current one. Rejected:
/// prefetching every line of a manifold (about 900 bytes, so many requests in flight that the
/// walk took longer), and doing the walk's work in the narrowphase's near callback (the manifold
/// is hot there, but Bullet skips pairs whose two sides sleep, which still report Stay, and it
/// visits a pair's manifolds in its algorithm's order, not the dispatcher's).
template <typename Visit>
void ForEachOurManifold(btDispatcher& dispatcher, Visit&& visit)
{
    constexpr int kHeaderAhead = 16;
    constexpr int kPointsAhead = 8;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count && i < kHeaderAhead; ++i)
        PrefetchManifoldHeader(dispatcher.getManifoldByIndexInternal(i));
    for (int i = 0; i < count; ++i)
    {
        if (i + kHeaderAhead < count)
            PrefetchManifoldHeader(dispatcher.getManifoldByIndexInternal(i + kHeaderAhead));
        if (i + kPointsAhead < count)
            PrefetchManifoldPoints(dispatcher.getManifoldByIndexInternal(i + kPointsAhead));
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (IsOurObject(a) && IsOurObject(b))
            visit(*manifold, a, b);
    }
}

/// The one Bullet world of the process. Created on first use (any collider or body entering
/// the world); destroyed by ResetAllStatics. Runs the physics step at LoopStage::PhysicsStep.
/// Owns the record of every collider and body in the world (WorldRecords.h).
///
/// Step: SyncTransforms; queued forces, drag and the angular cap on every awake dynamic body;
/// one stepSimulation(fixedDeltaTime, 0); dynamic poses written to transforms, parents first.
///
/// Its code is split by concern: PhysicsWorld.cpp (bookkeeping: the world, colliders and
/// bodies entering and leaving it), PairFilter.cpp, Materials.cpp, MassProperties.cpp,
/// ContinuousCollision.cpp, SyncAndWriteBack.cpp and PhysicsStep.cpp.
class PhysicsWorld final : public ILoopSystem
{
public:
    static PhysicsWorld& Instance();
    /// Null when no world exists (nothing physical was created since the last reset).
    static PhysicsWorld* TryInstance();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    btDiscreteDynamicsWorld& dynamicsWorld() { return *_world; }
    btCollisionWorld& collisionWorld() { return *_world; }

    /// Pushes code-made transform changes (static colliders, bodies, kinematic targets, scale,
    /// layers, re-parenting) to Bullet.
    void SyncTransforms();
    /// What a query calls first: SyncTransforms when Physics::autoSyncTransforms() is on.
    void PrepareForQuery();
    /// True inside stepSimulation; nothing may add or remove Bullet objects then.
    bool IsStepping() const { return _stepping; }

    /// The collider an object (and, for a body's compound, a child index) stands for; null
    /// when unknown. A body with one solid collider answers it for any index.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
    /// The collider behind a contact wrapper (walks up to the first shape that knows it).
    static Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);
    static Rigidbody* BodyOf(const btCollisionObject* object);
    /// Layers collide per the matrix (Physics::IgnoreLayerCollision).
    static bool LayersCollide(int layer1, int layer2);
    /// The full contact filter for two colliders: same body, static pair, detectCollisions,
    /// layers and ignored pairs.
    static bool ShouldCollide(const Collider& a, const Collider& b);

    /// The side of one of our objects as gathered right before this step's stepSimulation
    /// (contiguous, by Bullet's object index, so the per-manifold filters read no components);
    /// null outside the step or for objects that are not ours. No game code runs inside the
    /// step, so what it holds stays true until the step ends.
    const PairSide* StepSideOf(const btCollisionObject* object) const
    {
        const int index = object->getWorldArrayIndex();
        if (!_stepping || index < 0 || static_cast<std::size_t>(index) >= _sides.size())
            return nullptr;
        const PairSide& side = _sides[static_cast<std::size_t>(index)];
        return side.known ? &side : nullptr;
    }

    /// Changes whenever a collider's attached body may have changed (a collider attached,
    /// detached or leaving the world, a body leaving it), so that a copy of
    /// Collider::attachedRigidbody() is known to be current while this stays the same.
    std::uint64_t attachmentVersion() const { return _attachmentVersion; }

    /// The contact and trigger notices of this world.
    ContactDispatcher& contacts() { return *_contacts; }

    void AddStepListener(IPhysicsStepListener* listener);
    void RemoveStepListener(IPhysicsStepListener* listener);

    // Component bookkeeping (Collider.cpp, Rigidbody.cpp).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void RefreshColliderFlags(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// Re-adds a body after a change of kind (kinematic switch), keeping its pose.
    void RefreshBody(Rigidbody& body);
    void UpdateMassProperties(Rigidbody& body);
    /// Re-adds objects to the broadphase so that pairs are filtered again.
    void RefilterLayers(int layer1, int layer2);
    void RefilterCollider(const Collider& collider);
    /// Bullet pose of a body from its (origin) pose, and back.
    static btTransform BodyToBullet(const BodyRecord& body, const Vector3& position,
                                    const Quaternion& rotation);
    static void BulletToBody(const BodyRecord& body, const btTransform& transform, Vector3& position,
                             Quaternion& rotation);
    /// Sets the body's transform and moves its Bullet body there at once.
    void Teleport(Rigidbody& body, const Vector3& position, const Quaternion& rotation);
    void RefilterBody(Rigidbody& body);
    /// Drops the ignored pairs of a collider that goes for good.
    static void ForgetCollider(const Collider& collider);
    void ApplyGravity(Rigidbody& body);
    void ApplyGravityToAll();
    void ApplySolverSettings();

    void RunStage(LoopStage stage) override;

private:
    PhysicsWorld();

    struct BulletParts;
    struct WorldPose
    {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        std::uint64_t chainKey = 0;
    };

    // PhysicsStep.cpp
    void Step(float dt);
    void ApplyQueuedForces(Rigidbody& body, float dt);

    // SyncAndWriteBack.cpp
    static WorldPose PoseOf(const Transform& transform);
    static btTransform ShapePose(const ColliderRecord& collider, const WorldPose& pose);
    void SyncCollider(ColliderRecord& collider);
    void SyncOwnPose(ColliderRecord& collider, const WorldPose& pose);
    void SyncBody(BodyRecord& body);
    /// Puts the Bullet body at `pose` at once, as a teleport: the world inertia follows the new
    /// rotation, the broadphase bounds the new place, and a dynamic body wakes.
    void PlaceBody(BodyRecord& body, const btTransform& pose);
    void WriteBack();

    // PhysicsWorld.cpp
    /// Tells the listeners that a collider's Bullet objects are about to go.
    void NotifyColliderRemoved(Collider& collider);
    void AttachCollider(ColliderRecord& collider, Rigidbody* body);
    void DetachCollider(ColliderRecord& collider);
    void AddOwnObject(ColliderRecord& collider);
    void RemoveOwnObject(ColliderRecord& collider);
    void ReaddObject(btCollisionObject* object);
    /// updateSingleAabb for an object that is in the broadphase.
    void UpdateAabb(btCollisionObject* object);
    static Rigidbody* FindBody(const Collider& collider);

    // MassProperties.cpp
    void UpdateChildTransforms(BodyRecord& body);
    /// Lets the rigid body collide with its only collider's shape directly when the compound
    /// adds nothing (one convex collider on the body's own object, at the body's origin and
    /// centre of mass, discrete collision), else with the compound. Bullet caches collision
    /// algorithms per shape type, so a switch drops the body's pairs' contacts (as adding a
    /// compound child does) and wakes a dynamic body to find them again.
    void ChooseShape(BodyRecord& body);

    // PairFilter.cpp
    void BeforeSolve();
    /// Fills _sides for every collider object and body in the world.
    void GatherSides();

    friend class SolverHookWorld;

    std::unique_ptr<BulletParts> _parts;
    btDiscreteDynamicsWorld* _world = nullptr;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::vector<IPhysicsStepListener*> _listeners;
    std::unique_ptr<ContactDispatcher> _contacts;
    std::vector<PairSide> _sides; // by Bullet object index, valid while _stepping
    /// Shape bounds by Bullet object index, found at most once per walk before the solver.
    struct StepBounds
    {
        btVector3 min;
        btVector3 max;
        std::uint64_t walk = 0; // _boundsWalk when found
    };
    std::vector<StepBounds> _bounds;
    std::uint64_t _boundsWalk = 0;
    bool _stepping = false;
    std::uint64_t _attachmentVersion = 0;
    /// The colliders with an object of their own on a body (triggers riding on it), as of
    /// _ridersVersion of the attachments.
    std::vector<ColliderRecord*> _riders;
    std::uint64_t _ridersVersion = 0;
    bool _ridersKnown = false;
    /// _bodies is in depth order (parents first) as of the last write-back, and since then no
    /// depth changed and no body came or went.
    bool _depthOrderKnown = false;
};

}
