#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace engine
{

class Rigidbody;

namespace detail
{
class JointSystem;
}

/// Base of the joints: a constraint between the Rigidbody on this object and `connectedBody`
/// (or the world when that is null). Add the Rigidbody before the joint; a joint without a
/// body on its object does nothing (and says so once).
///
/// Anchors are local points: `anchor` in this object's space, `connectedAnchor` in the
/// connected body's space (world space when connected to the world). The joint's rest pose
/// (relative rotation of the two sides, and with autoConfigureConnectedAnchor the connected
/// anchor) is taken from the current transforms when the joint is first enabled, when
/// connectedBody is set (to the same body too) and by ResetConnectedAnchorFromPose. Enabling
/// a joint again keeps its rest pose.
///
/// Breaking: after each physics step the joint compares the magnitude of the linear force it
/// applied with breakForce and of its own torque (the force's lever arm excluded) with
/// breakTorque. Above either, the constraint leaves the world at once, OnJointBreak(force)
/// reaches the enabled behaviours of this object at LoopStage::PhysicsCallbacks, and the
/// joint component is destroyed (as the usual engines do); `force` is the measured force (or
/// torque, for a torque break) that broke it.
///
/// Lifetime: destroying either body (or its object) destroys the joint; a body that is only
/// disabled suspends the joint until it is back. The kinematic switch keeps the joint.
class Joint : public Component
{
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return _connectedBody.TryGet(); }
    /// Connects to `body` (null: the world) and takes the rest pose from the current pose.
    void SetConnectedBody(Rigidbody* body);

    const Vector3& anchor() const { return _anchor; }
    void SetAnchor(const Vector3& value);
    const Vector3& connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& value);
    /// When on (the default), the connected anchor is computed so that it lies where `anchor`
    /// is, at the moments named above and whenever `anchor` changes.
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    /// Re-arms the joint at the current pose: the connected anchor becomes where `anchor` is
    /// now (whatever autoConfigureConnectedAnchor says) and the current relative rotation
    /// becomes the rest rotation.
    void ResetConnectedAnchorFromPose();

    /// The primary axis in this object's local space (default (1, 0, 0)): the hinge axis, the
    /// twist axis.
    const Vector3& axis() const { return _axis; }
    void SetAxis(const Vector3& value);

    /// Newtons; infinity (the default) never breaks.
    float breakForce() const { return _breakForce; }
    void SetBreakForce(float value);
    /// Newton metres; infinity (the default) never breaks.
    float breakTorque() const { return _breakTorque; }
    void SetBreakTorque(float value);

    /// Whether the two bodies still collide with each other (default false).
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool value);

    /// The joint's own switch; a disabled joint has no effect.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return _enabled; }

    /// Force and torque the joint applied to this body in the last step (world axes; the
    /// torque about the anchor).
    const Vector3& currentForce() const { return _currentForce; }
    const Vector3& currentTorque() const { return _currentTorque; }
    /// True from the step that broke the joint until it is gone.
    bool IsBroken() const { return _broken; }

    // Internal, for engine/physics code.

    /// The Bullet constraint while it is in the world, else null.
    btTypedConstraint* constraint() const { return _constraint.get(); }

protected:
    /// Frame axes of the joint in this object's local space: the constraint's x and y axes
    /// (z = x × y). The default is x along `axis`.
    virtual void FrameAxes(Vector3& x, Vector3& y) const;
    /// Builds the constraint; frames are relative to each Bullet body (at its centre of mass).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;
    /// Applies limits, motors... to a built constraint (called after CreateConstraint and by
    /// RefreshSettings).
    virtual void ApplySettings(btTypedConstraint& constraint) const { (void)constraint; }
    /// After a change of the frames: the constraint is rebuilt at the next step.
    void Rebuild();
    /// After a change of limits or motors.
    void RefreshSettings();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::JointSystem;

    /// Takes the rest rotation, and the connected anchor when asked, from the transforms.
    void CaptureRestPose(bool connectedAnchorToo);
    void ComputeConnectedAnchor();

    Ref<Rigidbody> _connectedBody;
    Ref<Rigidbody> _ownBody;        // the body last seen on this object (its loss destroys the joint)
    bool _hasConnectedBody = false; // a body was set (so its destruction destroys the joint)
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    bool _autoConfigureConnectedAnchor = true;
    float _breakForce;
    float _breakTorque;
    bool _enableCollision = false;
    bool _enabled = true;

    Quaternion _restRotation;    // inverse(connected rotation) * own rotation at rest
    bool _restCaptured = false;

    // Bullet bookkeeping, maintained by detail::JointSystem.
    std::unique_ptr<btTypedConstraint> _constraint;
    std::unique_ptr<btJointFeedback> _feedback;
    Rigidbody* _builtBody = nullptr;          // the bodies the constraint joins (null: world)
    Rigidbody* _builtConnected = nullptr;
    Vector3 _builtCom;                        // centres of mass the frames were built for
    Vector3 _builtConnectedCom;
    Vector3 _builtPivot;                      // frame origins in the two Bullet body frames
    Vector3 _builtConnectedPivot;
    bool _dirty = true;                       // frames changed: rebuild at the next step
    bool _broken = false;
    bool _warnedNoBody = false;
    Vector3 _currentForce;
    Vector3 _currentTorque;
};

}
