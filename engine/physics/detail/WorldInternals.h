#pragma once

// Internal to the physics world's own files (PhysicsWorld.cpp and the files it is split into):
// what one concern of the world hands to another.

#include <memory>
#include <vector>

#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{
struct ShapeDescription;
}

namespace engine::detail
{

inline bool Exact(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline bool Exact(const Quaternion& a, const Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline bool Exact(const btTransform& a, const btTransform& b)
{
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

/// Asks for the line of a Bullet object that holds its flags and activation state (about 240
/// bytes in, past the two transforms); a hint, so another layout costs speed, never correctness.
inline void PrefetchObjectState(const btCollisionObject* object)
{
    __builtin_prefetch(reinterpret_cast<const char*>(object) + 240);
}

/// Calls `visit` on each of `records` (the world's body or collider records) in order, asking
/// for the loads of those ahead; `visit` must not add or remove records. Each record, and what it
/// points to, is a separate allocation, and a thousand of them leave the nearest caches between
/// one pass and the next, so a pass that visits them one by one waits for every miss in turn.
/// The record eight places ahead is asked for; four places ahead, once it is in, `near(record)`
/// asks for what it points to; two places ahead `nearer(record)` for what those point to. Hints
/// only: they change no result.
template <typename Record, typename Near, typename Nearer, typename Visit>
void ForEachAhead(const std::vector<std::unique_ptr<Record>>& records, Near&& near, Nearer&& nearer,
                  Visit&& visit)
{
    constexpr std::size_t kRecordAhead = 8;
    constexpr std::size_t kNearAhead = 4;
    constexpr std::size_t kNearerAhead = 2;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        if (i + kRecordAhead < records.size())
            __builtin_prefetch(records[i + kRecordAhead].get());
        if (i + kNearAhead < records.size())
            near(*records[i + kNearAhead]);
        if (i + kNearerAhead < records.size())
            nearer(*records[i + kNearerAhead]);
        visit(*records[i]);
    }
}

/// The broadphase filter (PairFilter.cpp): layers, ignored pairs, static pairs, one body.
class LayerFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// Bullet's contact-added callback (Materials.cpp): mixes the two colliders' materials into
/// the new point.
bool MixMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int partId0, int index0,
                  const btCollisionObjectWrapper* wrap1, int partId1, int index1);

/// Sets the body's continuous-collision threshold and swept sphere from its mode and its
/// compound's size (ContinuousCollision.cpp).
void ApplyContinuousCollision(BodyRecord& body);

/// Pose of a collider's shape origin relative to its body's origin, in the body's axes, from
/// local values only, so it is exactly constant while nothing moves locally (MassProperties.cpp).
void RelativePose(const Rigidbody& body, const ColliderRecord& collider, Vector3& position,
                  Quaternion& rotation);

/// The Bullet shape of a description (ShapeBuilder.cpp); no shape for ShapeKind::None.
BuiltShape BuildShape(ShapeDescription description);

/// Bullet's world with a hook between collision detection and the solver, the
/// continuous-collision clamp for compound bodies (ContinuousCollision.cpp), and bodies that
/// leave in constant time (PhysicsWorld.cpp).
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
    /// shapes; every continuous body of ours is a compound (ChooseShape), so the clamp for
    /// those is done here, the same way (the body stops where the swept sphere meets the
    /// surface, keeps its velocity, and the contact is solved in the next step). Other bodies
    /// integrate as usual.
    void integrateTransforms(btScalar timeStep) override;

public:
    /// Bullet finds a leaving body in its list of moving bodies by a linear search; these keep
    /// each body's slot in that list in its user index 3, so a body leaves in constant time.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
private:
    bool ClampToImpact(btRigidBody& body, btScalar timeStep);

    PhysicsWorld& _owner;
    std::vector<btRigidBody*> _unclamped;
};

}
