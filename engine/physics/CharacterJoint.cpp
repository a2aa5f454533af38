/*
 * Turns twist and swing limits in degrees into a cone-twist joint description in radians. Setters
 * clamp their input, then rebuild the joint if its frames depend on the value, or else just
 * refresh its settings.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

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
    // Keeps low <= high by dragging the other end along: a low limit of 90 on the range -20..70
    // gives 90..90.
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
    // The swing limits play no part in the frames, so no rebuild is needed.
    RefreshSettings();
}

void CharacterJoint::SetSwing2Limit(float degrees)
{
    _swing2Limit = std::clamp(degrees, 0.0f, kMaxAngle);
    RefreshSettings();
}

JointDescription CharacterJoint::DescribeJoint() const
{
    JointDescription description = DefaultDescription(JointKind::ConeTwist);
    // Twist about the frame's x, swing1 about z, swing2 about y.
    description.frameX = axis();
    // Crossing x with this y gives back the part of the swing axis that is perpendicular to the
    // twist axis.
    description.frameY = Vector3::Cross(_swingAxis, axis());
    // The product vanishes when the swing axis is zero or parallel to the twist axis, so forward
    // replaces it.
    if (description.frameY.sqrMagnitude() < 1e-8f)
        description.frameY = Vector3::Cross(Vector3::forward, axis());
    // The range becomes a centre and a half-width: -20..70 gives 25 and 45 degrees.
    description.twistMiddle = 0.5f * (_lowTwistLimit + _highTwistLimit) * Mathf::Deg2Rad;
    description.twistSpan = 0.5f * (_highTwistLimit - _lowTwistLimit) * Mathf::Deg2Rad;
    description.swing1 = _swing1Limit * Mathf::Deg2Rad;
    description.swing2 = _swing2Limit * Mathf::Deg2Rad;
    return description;
}

}
