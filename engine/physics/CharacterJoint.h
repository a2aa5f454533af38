#pragma once

#include "engine/physics/Joint.h"

namespace engine
{

/// A ragdoll joint: the anchors stay together, and the rotation of this body relative to the
/// connected one is limited as a twist about `axis` and a swing of that axis within an
/// elliptic cone: swing1 about `swingAxis`, swing2 about axis × swingAxis. Limits in degrees.
class CharacterJoint final : public Joint
{
public:
    /// In this object's local space; default (0, 1, 0). Made perpendicular to `axis`.
    const Vector3& swingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& value);

    /// Twist range, −177..177 (default −20..70).
    float lowTwistLimit() const { return _lowTwistLimit; }
    void SetLowTwistLimit(float degrees);
    float highTwistLimit() const { return _highTwistLimit; }
    void SetHighTwistLimit(float degrees);
    /// Swing half-angles, 0..177 (default 40 each).
    float swing1Limit() const { return _swing1Limit; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return _swing2Limit; }
    void SetSwing2Limit(float degrees);

protected:
    JointDescription DescribeJoint() const override;

private:
    Vector3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _lowTwistLimit = -20.0f;
    float _highTwistLimit = 70.0f;
    float _swing1Limit = 40.0f;
    float _swing2Limit = 40.0f;
};

}
