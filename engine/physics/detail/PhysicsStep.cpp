// The physics step: queued forces, drag and the angular cap, Bullet's step, the write-back.

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

// Turns the forces queued on bodies into velocities and advances Bullet by one fixed step. Step
// syncs transforms, empties the queue of each body, tells the listeners, gathers the pair sides,
// runs Bullet, and ends with the write-back and the after-step listeners. The scope guard raises
// the stepping flag around Bullet's call alone, so the before and after hooks run while objects
// may still enter or leave the world.
struct StepScope
{
    bool& flag;
    explicit StepScope(bool& f) : flag(f) { flag = true; }
    ~StepScope() { flag = false; }
};

}

void PhysicsWorld::ApplyQueuedForces(Rigidbody& body, float dt)
{
    btRigidBody& rb = *body._record->rigidBody;
    // The constraints, then drag, then the angular cap, on velocities that hold the queue.
    const auto finish = [&](btVector3 v, btVector3 w) {
        v *= rb.getLinearFactor();
        w *= rb.getAngularFactor();
        // The clamp stops strong drag from reversing the motion: at dt 0.02 a drag of 5 keeps 0.9
        // of the velocity, while 60 would give -0.2 and is held at 0.
        v *= std::max(0.0f, 1.0f - body._drag * dt);
        w *= std::max(0.0f, 1.0f - body._angularDrag * dt);
        const float speed = w.length();
        if (speed > body._maxAngularVelocity && speed > 0.0f)
            w *= body._maxAngularVelocity / speed;
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    };
    if (!body._hasQueuedForces)
    {
        // Nothing queued: the queue's sum is +0, and adding +0 (which turns -0 into +0) keeps
        // every velocity bit for bit what the full path below gives.
        if (rb.isActive())
        {
            const btVector3 none(0.0f, 0.0f, 0.0f);
            finish(rb.getLinearVelocity() + none, rb.getAngularVelocity() + none);
        }
        return;
    }
    const auto& f = body._forces;
    const auto& t = body._torques;
    const auto queued = [](const auto& slots) {
        return std::any_of(slots.begin(), slots.end(), [](const Vector3& v) { return v != Vector3::zero; });
    };
    // A slot whose forces cancelled out to zero does not wake a sleeping body.
    if (queued(f) || queued(t))
        rb.activate(true);
    if (rb.isActive())
    {
        const std::size_t force = Rigidbody::QueueSlot(ForceMode::Force);
        const std::size_t acceleration = Rigidbody::QueueSlot(ForceMode::Acceleration);
        const std::size_t impulse = Rigidbody::QueueSlot(ForceMode::Impulse);
        const std::size_t velocityChange = Rigidbody::QueueSlot(ForceMode::VelocityChange);
        const float invMass = 1.0f / body._mass;
        btVector3 v = rb.getLinearVelocity();
        // Force and Acceleration scale with dt, the other two modes do not; Force and Impulse
        // divide by mass. With mass 2 and dt 0.02, a force of 10 adds 0.1 to the velocity, an
        // impulse of 10 adds 5.
        v += ToBt((f[force] * invMass + f[acceleration]) * dt + f[impulse] * invMass + f[velocityChange]);
        btVector3 w = rb.getAngularVelocity();
        w += rb.getInvInertiaTensorWorld() * ToBt(t[force] * dt + t[impulse]) +
             ToBt(t[acceleration] * dt + t[velocityChange]);
        finish(v, w);
    }
    // Cleared even if the body stayed asleep, so nothing is applied twice or carried into a later
    // step.
    body._forces.fill(Vector3::zero);
    body._torques.fill(Vector3::zero);
    body._hasQueuedForces = false;
}

void PhysicsWorld::Step(float dt)
{
    SyncTransforms();
    ForEachAhead(
        _bodies,
        [](const BodyRecord& b) {
            __builtin_prefetch(&b.body->_drag);
            __builtin_prefetch(&b.body->_hasQueuedForces);
            PrefetchObjectState(b.rigidBody.get());
            __builtin_prefetch(&b.rigidBody->getLinearVelocity());
            __builtin_prefetch(&b.rigidBody->getLinearFactor());
        },
        [](const BodyRecord&) {},
        [this, dt](BodyRecord& record) {
            Rigidbody& body = *record.body;
            if (!body._isKinematic)
            {
                ApplyQueuedForces(body, dt);
                return;
            }
            // Kinematic bodies drop their queue, or it would fire once they turn dynamic.
            body._forces.fill(Vector3::zero);
            body._torques.fill(Vector3::zero);
            body._hasQueuedForces = false;
        });
    for (std::size_t i = 0; i < _listeners.size(); ++i)
        _listeners[i]->OnBeforeStep();
    {
        GatherSides();
        StepScope scope(_stepping);
        // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator.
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
