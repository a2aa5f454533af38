#pragma once

#include "engine/physics/Joint.h"

namespace engine
{

/// Angles in degrees; min ≤ max, both within −180..180.
struct JointLimits
{
    float min = 0.0f;
    float max = 0.0f;
};

/// Drives the hinge towards `targetVelocity` (degrees per second) with at most `force`
/// (newton metres).
struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;
};

/// Lets this body turn about `axis` (through `anchor`) relative to the connected body, and
/// nothing else. The angle is this body's rotation about the axis relative to the connected
/// body, right-handed, 0 at the rest pose.
class HingeJoint final : public Joint
{
public:
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool value);
    const JointLimits& limits() const { return _limits; }
    /// Clamped to −180..180; a swapped pair is put in order.
    void SetLimits(const JointLimits& value);

    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool value);
    const JointMotor& motor() const { return _motor; }
    void SetMotor(const JointMotor& value);

    /// Degrees, −180..180; 0 while the joint is not built.
    float angle() const;
    /// Degrees per second about the axis (this body relative to the connected one).
    float velocity() const;

protected:
    JointDescription DescribeJoint() const override;

private:
    bool _useLimits = false;
    JointLimits _limits;
    bool _useMotor = false;
    JointMotor _motor;
};

}
