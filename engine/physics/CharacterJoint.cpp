#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

constexpr float kMaxAngle = 177.0f; // the cone degenerates at 180

}

void CharacterJoint::SetSwingAxis(const Vector3& value)
{
    _swingAxis = value;
    Rebuild();
}

void CharacterJoint::SetLowTwistLimit(float degrees)
{
    _lowTwistLimit = std::clamp(degrees, -kMaxAngle, kMaxAngle);
    _highTwistLimit = std::max(_highTwistLimit, _lowTwistLimit);
    Rebuild(); // the twist range's centre is part of the frames
}

void CharacterJoint::SetHighTwistLimit(float degrees)
{
    _highTwistLimit = std::clamp(degrees, -kMaxAngle, kMaxAngle);
    _lowTwistLimit = std::min(_lowTwistLimit, _highTwistLimit);
    Rebuild();
}

void CharacterJoint::SetSwing1Limit(float degrees)
{
    _swing1Limit = std::clamp(degrees, 0.0f, kMaxAngle);
    RefreshSettings();
}

void CharacterJoint::SetSwing2Limit(float degrees)
{
    _swing2Limit = std::clamp(degrees, 0.0f, kMaxAngle);
    RefreshSettings();
}

void CharacterJoint::FrameAxes(Vector3& x, Vector3& y) const
{
    // Bullet's cone twist: twist about the frame's x, swing1 about z, swing2 about y.
    x = axis();
    y = Vector3::Cross(_swingAxis, axis());
    if (y.sqrMagnitude() < 1e-8f)
        y = Vector3::Cross(Vector3::forward, axis());
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) const
{
    // Bullet's twist range is symmetric: turn the connected frame to the middle of ours, so
    // that the span about it covers low..high.
    const float middle = 0.5f * (_lowTwistLimit + _highTwistLimit) * Mathf::Deg2Rad;
    btTransform centred = frameB;
    centred.setBasis(frameB.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
    return std::make_unique<btConeTwistConstraint>(a, b, frameA, centred);
}

void CharacterJoint::ApplySettings(btTypedConstraint& constraint) const
{
    auto& cone = static_cast<btConeTwistConstraint&>(constraint);
    const float span = 0.5f * (_highTwistLimit - _lowTwistLimit);
    cone.setLimit(_swing1Limit * Mathf::Deg2Rad, _swing2Limit * Mathf::Deg2Rad, span * Mathf::Deg2Rad);
}

}
