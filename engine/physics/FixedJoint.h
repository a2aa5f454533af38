#pragma once

#include "engine/physics/Joint.h"

namespace engine
{

/// Holds this body at its rest pose relative to the connected body (or the world): no
/// relative motion at all. With a finite breakForce it is the glue of breakable props.
class FixedJoint final : public Joint
{
protected:
    JointDescription DescribeJoint() const override;
};

}
