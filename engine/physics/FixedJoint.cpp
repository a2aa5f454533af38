/*
 * Describes a rigid connection using the base class's default frame unchanged.
 */
#include "engine/physics/FixedJoint.h"

namespace engine
{

JointDescription FixedJoint::DescribeJoint() const
{
    return DefaultDescription(JointKind::Fixed);
}

}
