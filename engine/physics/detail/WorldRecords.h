#pragma once

// Internal to engine/physics (pulls in Bullet): what the physics world keeps per collider and
// per body. The components hold a pointer to their record while they are in the world; the
// world owns the records and frees them when the component leaves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class Component;
class ICollisionHandler;
class ITriggerHandler;
class Rigidbody;
}

namespace engine::detail
{

/// Data a Bullet shape reads in place (mesh triangles, height samples).
struct ShapeStorage
{
    virtual ~ShapeStorage() = default;
};

/// A Bullet shape built from a collider's ShapeDescription. The shape goes before the data it
/// may point into (members are destroyed in reverse order).
struct BuiltShape
{
    std::unique_ptr<ShapeStorage> storage;
    std::unique_ptr<btCollisionShape> shape;
    /// Where the shape's origin sits in the object's local frame (center unscaled).
    Vector3 center;
    Quaternion rotation;
};

/// A component on a collider's object (or its body's) that hears contact notices.
struct ContactReceiver
{
    Ref<Component> owner;
    ICollisionHandler* collision = nullptr;
    ITriggerHandler* trigger = nullptr;
};

/// The receivers of one collider's notices, in delivery order: the collider's object first,
/// then its body's object. Looked up again when a component is added to or removed from either
/// object, or the collider moves to another body.
struct ReceiverCache
{
    bool valid = false;
    std::uint32_t ownVersion = 0;
    std::uint32_t bodyVersion = 0;
    Ref<Rigidbody> body;
    std::vector<ContactReceiver> receivers;
    std::size_t ownCount = 0; // receivers[0, ownCount) are on the collider's object
};

/// One collider in the world.
struct ColliderRecord
{
    Collider* collider = nullptr;
    BuiltShape built;
    /// The body this collider moves with, or null (static).
    Rigidbody* body = nullptr;
    /// The child index of the shape in its body's compound (also while the body uses that one
    /// shape directly), or -1 when it has its own object.
    int childIndex = -1;
    int worldIndex = -1; // slot in the world's collider list
    std::unique_ptr<btCollisionObject> ownObject; // static colliders and triggers
    Vector3 builtScale;
    Vector3 lastPosition; // object pose last pushed to Bullet
    Quaternion lastRotation;
    std::uint64_t chainKey = 0; // parent chain last seen (re-parenting)
    int lastLayer = -1;
    ReceiverCache receivers;

    /// The Bullet object this collider is part of: its own (static or trigger) object, or its
    /// body's rigid body.
    btCollisionObject* collisionObject() const;
    /// World pose of the shape's origin (center and rotation applied, scale in the shape).
    btTransform ShapeWorldTransform() const;
};

/// A body's motion state: Bullet reads a kinematic body's target from it at each step.
struct BodyMotionState final : btMotionState
{
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = pose; }
    void setWorldTransform(const btTransform& worldTrans) override { (void)worldTrans; }
};

/// One body in the world: a Bullet rigid body and the compound of its solid colliders. The
/// compound always holds every solid collider (child poses, mass properties and queries read
/// it); the rigid body collides with the compound, or with the one collider's own shape when
/// a compound would add nothing (PhysicsWorld::ChooseShape).
struct BodyRecord
{
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<BodyMotionState> motionState;
    std::unique_ptr<btRigidBody> rigidBody;
    std::vector<ColliderRecord*> colliders; // solid colliders in compound order, then triggers
    int worldIndex = -1;
    int depth = 0; // hierarchy depth, for parent-first write-back
    Vector3 bulletCenterOfMass; // the one Bullet's body frame currently sits at
    Vector3 lastPosition; // transform pose last written or pushed
    Quaternion lastRotation;
    bool massDirty = true;
    bool writeBack = false; // kinematic move to write to the transform after the step

    /// True while the rigid body uses its only collider's shape instead of the compound.
    bool direct() const { return rigidBody->getCollisionShape() != compound.get(); }

    /// Puts the Bullet body at `pose`: its current and interpolation transforms, and its
    /// kinematic target (so a kinematic body does not move back through the next step).
    void SetPose(const btTransform& pose)
    {
        rigidBody->setWorldTransform(pose);
        rigidBody->setInterpolationWorldTransform(pose);
        motionState->pose = pose;
    }
};

}
