#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{

class Rigidbody;

namespace detail
{
class JointSystem;
struct JointRecord;
}

/// The constraint a joint type stands for.
enum class JointKind
{
    /// No relative motion.
    Fixed,
    /// Turning about the frame's z axis only.
    Hinge,
    /// Anchors together; twist about the frame's x axis, swing within an elliptic cone
    /// (swing1 about the frame's z axis, swing2 about its y axis).
    ConeTwist
};

/// What a joint type hands to the physics world: its kind, its frame and its limits. The
/// frame's origin is `anchor`; its axes are given in this object's local space (x and y; z is
/// x × y; the world makes them orthonormal). Angles in radians; only the fields of `kind` are
/// read.
struct JointDescription
{
    JointKind kind = JointKind::Fixed;
    Vector3 frameX{1.0f, 0.0f, 0.0f};
    Vector3 frameY{0.0f, 1.0f, 0.0f};
    /// Hinge: the angle range (when useLimits) and the motor (target velocity in radians per
    /// second, at most motorImpulse per step).
    bool useLimits = false;
    float lowLimit = 0.0f;
    float highLimit = 0.0f;
    bool useMotor = false;
    float motorVelocity = 0.0f;
    float motorImpulse = 0.0f;
    /// Cone twist: the twist range as its middle and half its width, and the swing half-angles.
    float twistMiddle = 0.0f;
    float twistSpan = 0.0f;
    float swing1 = 0.0f;
    float swing2 = 0.0f;
};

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

    /// True while the joint's constraint is in the world.
    bool IsInWorld() const;
    /// What the world keeps for this joint while it is registered, else null.
    detail::JointRecord* worldRecord() const { return _record; }

protected:
    /// Describes the joint's constraint. Called when it is built and by RefreshSettings.
    virtual JointDescription DescribeJoint() const = 0;
    /// Kind `kind` with the default frame: x along `axis`, y = forward × axis (up when that
    /// vanishes).
    JointDescription DefaultDescription(JointKind kind) const;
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
    Ref<Rigidbody> _ownBody; // the body last seen on this object (its loss destroys the joint)
    bool _hasConnectedBody = false; // a body was set (so its destruction destroys the joint)
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    bool _autoConfigureConnectedAnchor = true;
    float _breakForce;
    float _breakTorque;
    bool _enableCollision = false;
    bool _enabled = true;

    Quaternion _restRotation; // inverse(connected rotation) * own rotation at rest
    bool _restCaptured = false;

    detail::JointRecord* _record = nullptr; // owned by detail::JointSystem
    bool _dirty = true; // frames changed: rebuild at the next step
    bool _broken = false;
    bool _warnedNoBody = false;
    Vector3 _currentForce;
    Vector3 _currentTorque;
};

}
