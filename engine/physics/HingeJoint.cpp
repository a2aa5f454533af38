#include "engine/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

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
    _motor = {value.targetVelocity, std::max(0.0f, value.force)};
    RefreshSettings();
}

float HingeJoint::angle() const
{
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge != nullptr ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint::velocity() const
{
    const Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (own == nullptr)
        return 0.0f;
    Vector3 relative = own->angularVelocity();
    if (const Rigidbody* other = connectedBody())
        relative -= other->angularVelocity();
    const Vector3 worldAxis = transform().rotation() * axis().normalized();
    return Vector3::Dot(relative, worldAxis) * Mathf::Rad2Deg;
}

void HingeJoint::FrameAxes(Vector3& x, Vector3& y) const
{
    // Bullet's hinge turns about the frame's z axis: x and y span the plane of rotation.
    const Vector3 z = axis().sqrMagnitude() > 1e-12f ? axis().normalized() : Vector3::right;
    x = Vector3::Cross(std::abs(z.y) < 0.9f ? Vector3::up : Vector3::right, z).normalized();
    y = Vector3::Cross(z, x);
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const
{
    return std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
}

void HingeJoint::ApplySettings(btTypedConstraint& constraint) const
{
    auto& hinge = static_cast<btHingeConstraint&>(constraint);
    if (_useLimits)
        hinge.setLimit(_limits.min * Mathf::Deg2Rad, _limits.max * Mathf::Deg2Rad);
    else
        hinge.setLimit(1.0f, -1.0f); // low above high: Bullet's "no limit"
    hinge.enableAngularMotor(_useMotor, _motor.targetVelocity * Mathf::Deg2Rad,
                             _motor.force * Time::fixedDeltaTime());
}

}
