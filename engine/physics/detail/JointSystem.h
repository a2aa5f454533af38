#pragma once

// Internal to engine/physics: only its .cpp files include this header (it pulls in Bullet).

#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{
class Joint;
}

namespace engine::detail
{

/// Keeps the Bullet constraints of the enabled joints in step with their bodies.
///
/// Before each step (OnBeforeStep): drops the constraints of destroyed joints, destroys the
/// joints whose bodies were destroyed, (re)builds constraints whose frames changed (anchors,
/// axes, centres of mass) or whose bodies are back in the world. After the step: reads the
/// joint feedback and breaks the joints above their limits. At LoopStage::PhysicsCallbacks:
/// delivers OnJointBreak and destroys the broken joints. A body leaving the world
/// (OnBodyRemoved) takes its constraints with it at once.
class JointSystem final : public IPhysicsStepListener, public ILoopSystem
{
public:
    static JointSystem& Instance();
    static JointSystem* TryInstance();
    static void Reset();

    JointSystem(const JointSystem&) = delete;
    JointSystem& operator=(const JointSystem&) = delete;
    ~JointSystem() override;

    /// An enabled joint takes part from the next step on.
    void Register(Joint& joint);
    /// Removes the joint's constraint now and forgets it.
    void Unregister(Joint& joint);

    void OnBeforeStep() override;
    void OnAfterStep() override;
    void OnBodyRemoved(Rigidbody& body) override;
    void RunStage(LoopStage stage) override;

private:
    JointSystem();

    /// Ensures the system hears the current world and the loop.
    void Attach();
    void RemoveConstraint(Joint& joint);
    void Build(Joint& joint, Rigidbody& own, Rigidbody* connected);
    void Break(Joint& joint, float value);

    struct PendingBreak
    {
        Ref<Joint> joint;
        float value = 0.0f;
    };

    std::vector<Joint*> _joints;
    std::vector<PendingBreak> _breaks;
};

}
