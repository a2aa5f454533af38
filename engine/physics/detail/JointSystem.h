#pragma once

// Internal to engine/physics: only its .cpp files include this header (it pulls in Bullet).

#include <memory>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine
{
class Component;
class IJointBreakHandler;
class Joint;
struct JointDescription;
}

namespace engine::detail
{

/// What the joint system keeps per registered joint: the Bullet constraint built from the
/// joint's description while both bodies are in the world, and what it was built for.
struct JointRecord
{
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    Rigidbody* builtBody = nullptr; // the bodies the constraint joins (null: world)
    Rigidbody* builtConnected = nullptr;
    Vector3 builtCom; // centres of mass the frames were built for
    Vector3 builtConnectedCom;
    Vector3 builtPivot; // frame origins in the two Bullet body frames
    Vector3 builtConnectedPivot;
};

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

    JointSystem(const JointSystem&) = delete;
    JointSystem& operator=(const JointSystem&) = delete;
    ~JointSystem() override;

    /// An enabled joint takes part from the next step on.
    void Register(Joint& joint);
    /// Removes the joint's constraint now and forgets it.
    void Unregister(Joint& joint);
    /// Applies the joint's current limits and motor to its built constraint, and wakes its
    /// bodies (sleeping bodies would not feel a new limit until something woke them).
    void RefreshSettings(Joint& joint);

    /// Whether the joint's constraint is in the world.
    static bool IsBuilt(const Joint& joint);
    /// A hinge's angle in radians (0 while not built).
    static float HingeAngle(const Joint& joint);

    void OnBeforeStep() override;
    void OnAfterStep() override;
    void OnBodyRemoved(Rigidbody& body) override;
    void RunStage(LoopStage stage) override;

private:
    JointSystem();

    /// Ensures the system hears the current world and the loop.
    void Attach();
    void RemoveConstraint(JointRecord& record);
    void Build(JointRecord& record, Rigidbody& own, Rigidbody* connected);
    void Break(JointRecord& record, float value);

    struct PendingBreak
    {
        Ref<Joint> joint;
        float value = 0.0f;
    };

    struct BreakReceiver
    {
        Ref<Component> owner;
        IJointBreakHandler* handler = nullptr;
    };

    std::vector<std::unique_ptr<JointRecord>> _joints;
    std::vector<PendingBreak> _breaks;
    std::vector<BreakReceiver> _receivers;
};

}
