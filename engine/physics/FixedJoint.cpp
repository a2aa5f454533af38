#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace engine
{

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const
{
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}
