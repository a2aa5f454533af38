/*
 * Keeps hinge limits and motor in degrees and converts them to radians when the joint is
 * described. The setters clean up their input, store it and call RefreshSettings, so the
 * constraint need not be rebuilt as it is for a frame change. The angle is read from JointSystem,
 * while the velocity is worked out from the two bodies.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/JointSystem.h"

namespace engine
{

void HingeJoint::SetUseLimits(bool value)
{
    _useLimits = value;
    RefreshSettings();
}

void HingeJoint::SetLimits(const JointLimits& value)
{
    const float a = std::clamp(value.min, -180.0f, 180.0f);
    const float b = std::clamp(value.max, -180.0f, 180.0f);
    // Ordered after clamping: min 200 and max -30 become 180 and -30, stored as -30..180.
    _limits = {std::min(a, b), std::max(a, b)};
    RefreshSettings();
}

void HingeJoint::SetUseMotor(bool value)
{
    _useMotor = value;
    RefreshSettings();
}

void HingeJoint::SetMotor(const JointMotor& value)
{
    // A negative or NaN force becomes 0.
    _motor = {value.targetVelocity, std::max(0.0f, value.force)};
    RefreshSettings();
}

float HingeJoint::angle() const
{
    return detail::JointSystem::HingeAngle(*this) * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const
{
    const Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (own == nullptr)
        return 0.0f;
    Vector3 relative = own->angularVelocity();
    if (const Rigidbody* other = connectedBody())
        relative -= other->angularVelocity();
    // The axis is local to this object, so it is rotated into world space to match the angular
    // velocities. With 2 rad/s here and 0.5 on the other body about that axis, the result is 1.5
    // rad/s, about 86 degrees per second.
    const Vector3 worldAxis = transform().rotation() * axis().normalized();
    return Vector3::Dot(relative, worldAxis) * Mathf::Rad2Deg;
}

JointDescription HingeJoint::DescribeJoint() const
{
    JointDescription description = DefaultDescription(JointKind::Hinge);
    // The hinge turns about the frame's z axis: x and y span the plane of rotation.
    const Vector3 z = axis().sqrMagnitude() > 1e-12f ? axis().normalized() : Vector3::right;
    // Crossing with up fails when z is nearly parallel to it, so right takes over from |z.y| =
    // 0.9. For z = (1, 0, 0), frameX is (0, 0, -1) and frameY is (0, 1, 0), and their cross
    // product gives z back.
    description.frameX = Vector3::Cross(std::abs(z.y) < 0.9f ? Vector3::up : Vector3::right, z).normalized();
    description.frameY = Vector3::Cross(z, description.frameX);
    description.useLimits = _useLimits;
    description.lowLimit = _limits.min * Mathf::Deg2Rad;
    description.highLimit = _limits.max * Mathf::Deg2Rad;
    description.useMotor = _useMotor;
    description.motorVelocity = _motor.targetVelocity * Mathf::Deg2Rad;
    // Torque times step length is the most the motor may apply per step: 10 N·m at a 0.02 s step
    // gives 0.2.
    description.motorImpulse = _motor.force * Time::fixedDeltaTime();
    return description;
}

}
