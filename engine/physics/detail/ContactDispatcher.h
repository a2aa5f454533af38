#pragma once

// Internal to engine/physics: only its .cpp files include this header (it pulls in Bullet).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{
class GameObject;
}

namespace engine::detail
{

/// Collision and trigger notices. Reads the contact manifolds of each step (between detection
/// and the solver, where it also drops the positive-separation points of colliders that ask
/// for it), completes them with the solver's impulses after the step, and delivers
/// Enter/Stay/Exit per collider pair at LoopStage::PhysicsCallbacks. Exits of pairs whose
/// collider was destroyed after the last fixed step of a frame go out at LoopStage::Render,
/// while the dying objects still exist. Owned by the PhysicsWorld.
class ContactDispatcher final : public IPhysicsStepListener, public ILoopSystem
{
public:
    explicit ContactDispatcher(PhysicsWorld& world);
    ~ContactDispatcher() override;
    ContactDispatcher(const ContactDispatcher&) = delete;
    ContactDispatcher& operator=(const ContactDispatcher&) = delete;

    void OnBeforeStep() override;
    void OnManifold(btPersistentManifold& manifold, const btCollisionObject* a,
                    const btCollisionObject* b) override;
    void OnBeforeSolve(btDiscreteDynamicsWorld& world) override;
    void OnAfterStep() override;
    void RunStage(LoopStage stage) override;

    /// A collider is being destroyed (its OnDestroy, while it is still whole). Pairs of it
    /// still open here would be freed before a dispatch or the Render sweep could name it (a
    /// delayed Destroy falling due at the end of the frame, a scene unloaded during the frame):
    /// their Exits go out now. Outside the frame loop (start-up loads, test resets) they end
    /// silently.
    void OnColliderDestroyed(Collider& collider);

    /// Pairs currently touching (collision and trigger pairs), for tests and benchmarks.
    std::size_t pairCount() const { return _states.size(); }

private:
    /// This step's points of one manifold: drops what the filter removes, records the rest.
    void GatherManifold(btPersistentManifold& manifold, const btCollisionObject* a,
                        const btCollisionObject* b);
    /// One contact point of a pair; the normal points toward the pair's first collider.
    struct PointData
    {
        Vector3 point;
        Vector3 normal;
        float separation = 0.0f;
        float impulse = 0.0f;
    };
    /// A point gathered this step.
    struct GatheredPoint
    {
        PointData data;
        const btManifoldPoint* source = nullptr; // valid until OnAfterStep
    };
    /// A run of one manifold's points on one collider pair (first = the collider with the
    /// lower id): points [pointBegin, pointEnd) of _points. A pair may have several runs.
    struct Record
    {
        std::uint64_t key = 0;
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool trigger = false;
        Vector3 firstVelocity;
        Vector3 secondVelocity;
        std::size_t pointBegin = 0;
        std::size_t pointEnd = 0;
    };
    /// A side of a pair found to have no receivers at all: still true while no component was
    /// added or removed anywhere and the side's collider is on the same body, so delivery can
    /// skip it without reading its collider, its record or its objects.
    struct Quiet
    {
        bool known = false;
        std::uint64_t componentsVersion = 0; // GameObject::anyComponentsVersion() when found
        std::uint32_t bodyIndex = 0; // the body's Ref (slot and generation) when found
        std::uint32_t bodyGeneration = 0;

        bool Holds(std::uint64_t version, const Ref<Rigidbody>& body) const
        {
            return known && componentsVersion == version && bodyIndex == body.RawIndex() &&
                   bodyGeneration == body.RawGeneration();
        }
    };
    struct PairState
    {
        Ref<Collider> first;
        Ref<Collider> second;
        Ref<Rigidbody> firstBody;
        Ref<Rigidbody> secondBody;
        bool trigger = false;
        std::uint64_t seenStep = 0;
        Vector3 firstVelocity;
        Vector3 secondVelocity;
        std::vector<PointData> points;
        /// PhysicsWorld::attachmentVersion() when firstBody and secondBody were read: while it
        /// is the same, they are still the colliders' attached bodies.
        std::uint64_t bodiesVersion = 0;
        Quiet firstQuiet;
        Quiet secondQuiet;
    };
    enum class Phase
    {
        Enter,
        Stay,
        Exit
    };
    struct Event
    {
        Phase phase = Phase::Stay;
        bool trigger = false;
        Ref<Collider> first;
        Ref<Collider> second;
        Ref<Rigidbody> firstBody;
        Ref<Rigidbody> secondBody;
        Vector3 firstVelocity;
        Vector3 secondVelocity;
        /// The pair's points (enters and stays): its state's own list, which stays in place
        /// through the delivery (no state is added or erased while handlers run). Null for none.
        const std::vector<PointData>* points = nullptr;
        /// The pair's state (enters and stays; null for exits), where a side found quiet is noted.
        PairState* state = nullptr;
        Quiet firstQuiet;
        Quiet secondQuiet;
    };

    void Dispatch();
    void SweepDestroyed();
    /// `live`: the state stays in the table through the delivery (enters and stays), so the
    /// event may point at it.
    void AddEvent(std::vector<Event>& list, Phase phase, PairState& state, bool live);
    void Deliver(std::vector<Event>& list);
    void DeliverSide(const Event& event, Collider& self, Collider& other, Rigidbody* selfBody,
                     bool selfIsFirst);
    /// This side's receivers into _receivers: from the collider's cache while it is in the
    /// world, else looked up. True when the collider has none at all (its cache is empty), as
    /// opposed to none that may hear now.
    bool CollectReceivers(Collider& self, Rigidbody* selfBody);
    /// Adds the contact handlers among the object's components to `out`.
    static void FindReceivers(const GameObject& object, std::vector<ContactReceiver>& out);
    static bool KeptAsleep(const PairState& state);
    static void WakeAfterExit(const PairState& state);

    /// One side of a gathered point: its collider and what the gathering reads of it (from the
    /// step's pair side when the object has one collider, so the collider itself is not read).
    struct PointSide
    {
        Collider* collider = nullptr;
        std::uint32_t id = 0;
        bool trigger = false;
        bool dropsSeparated = false;
    };
    static PointSide SideOf(Collider* collider);
    /// Adds a point of the pair a-b to the current run, or starts a run for it.
    void AddPoint(const btManifoldPoint& point, const PointSide& a, const PointSide& b, const Vector3& va,
                  const Vector3& vb);

    PhysicsWorld& _world;
    std::vector<Record> _records;
    /// A run's pair key and its index in _records: the dispatch sorts these, not the runs.
    struct RunOrder
    {
        std::uint64_t key = 0;
        std::size_t index = 0;
    };
    std::vector<RunOrder> _order;
    std::vector<GatheredPoint> _points;
    bool _gathered = false;
    std::uint64_t _step = 0;
    std::unordered_map<std::uint64_t, PairState> _states;
    std::vector<Event> _exits;
    std::vector<Event> _events;
    std::vector<ContactReceiver> _receivers;
    Collision _collision;
    bool _delivering = false;
};

}
