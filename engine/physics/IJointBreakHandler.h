#pragma once

namespace engine
{

/// Receives the break of a joint on its object, at LoopStage::PhysicsCallbacks of the step that
/// broke it, when the component is enabled and its object active. The joint is destroyed after.
class IJointBreakHandler
{
public:
    virtual ~IJointBreakHandler() = default;

    /// `breakForce` is the measured force (or torque, for a torque break) that broke the joint.
    virtual void OnJointBreak(float breakForce) = 0;
};

}
