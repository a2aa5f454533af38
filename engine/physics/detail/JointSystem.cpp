#include "engine/physics/detail/JointSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail
{

namespace
{

std::unique_ptr<JointSystem> g_system;

// After the contact and trigger notices of the same step.
constexpr int kCallbackOrder = 100;

constexpr int kMinJointIterations = 20;

btMatrix3x3 Basis(const Vector3& x, const Vector3& y, const Vector3& z)
{
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

/// An orthonormal frame from the joint's two axes; degenerate input falls back to sane axes.
btMatrix3x3 FrameBasis(Vector3 x, Vector3 y)
{
    x = x.sqrMagnitude() > 1e-12f ? x.normalized() : Vector3::right;
    y = y - x * Vector3::Dot(x, y);
    if (y.sqrMagnitude() < 1e-12f)
    {
        y = Vector3::Cross(std::abs(x.y) < 0.9f ? Vector3::up : Vector3::right, x);
        y = y - x * Vector3::Dot(x, y);
    }
    y = y.normalized();
    return Basis(x, y, Vector3::Cross(x, y));
}

}

JointSystem& JointSystem::Instance()
{
    if (!g_system)
    {
        // The world first, so that its reset (registered first) runs before ours.
        PhysicsWorld::Instance();
        RegisterStaticReset(&JointSystem::Reset);
        g_system.reset(new JointSystem());
    }
    return *g_system;
}

JointSystem* JointSystem::TryInstance()
{
    return g_system.get();
}

void JointSystem::Reset()
{
    g_system.reset();
}

JointSystem::JointSystem()
{
    Attach();
}

JointSystem::~JointSystem()
{
    Loop::RemoveSystem(this);
    PhysicsWorld* world = PhysicsWorld::TryInstance();
    if (world != nullptr)
        world->RemoveStepListener(this);
    // Joints outliving the system (none in practice: scenes go first) keep no Bullet state.
    for (Joint* joint : _joints)
    {
        if (joint->_constraint && world != nullptr)
            world->dynamicsWorld().removeConstraint(joint->_constraint.get());
        joint->_constraint.reset();
        joint->_builtBody = nullptr;
        joint->_builtConnected = nullptr;
    }
}

void JointSystem::Attach()
{
    // Both calls ignore repeats; the world or the loop may have been reset since.
    PhysicsWorld::Instance().AddStepListener(this);
    Loop::AddSystem(LoopStage::PhysicsCallbacks, this, kCallbackOrder);
}

void JointSystem::Register(Joint& joint)
{
    Attach();
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end())
        _joints.push_back(&joint);
    joint._dirty = true;
}

void JointSystem::Unregister(Joint& joint)
{
    RemoveConstraint(joint);
    std::erase(_joints, &joint);
}

void JointSystem::RemoveConstraint(Joint& joint)
{
    if (!joint._constraint)
        return;
    if (PhysicsWorld* world = PhysicsWorld::TryInstance())
        world->dynamicsWorld().removeConstraint(joint._constraint.get());
    // Both bodies are still in the world here (a body leaving takes its constraints first).
    if (joint._builtBody != nullptr && joint._builtBody->body() != nullptr)
        joint._builtBody->body()->activate(true);
    if (joint._builtConnected != nullptr && joint._builtConnected->body() != nullptr)
        joint._builtConnected->body()->activate(true);
    joint._constraint.reset();
    joint._builtBody = nullptr;
    joint._builtConnected = nullptr;
    joint._currentForce = Vector3::zero;
    joint._currentTorque = Vector3::zero;
}

void JointSystem::Build(Joint& joint, Rigidbody& own, Rigidbody* connected)
{
    btRigidBody* a = own.body();
    btRigidBody* b = connected != nullptr ? connected->body() : &btTypedConstraint::getFixedBody();

    Vector3 x;
    Vector3 y;
    joint.FrameAxes(x, y);
    const btMatrix3x3 basisA = FrameBasis(x, y);

    // Frames sit in the Bullet body frames: at the centre of mass, with the body's rotation.
    const Vector3 comA = own.centerOfMass();
    const Vector3 pivotA = Vector3::Scale(own.transform().lossyScale(), joint._anchor) - comA;
    Vector3 comB;
    Vector3 pivotB = joint._connectedAnchor;
    if (connected != nullptr)
    {
        comB = connected->centerOfMass();
        pivotB = Vector3::Scale(connected->transform().lossyScale(), joint._connectedAnchor) - comB;
    }
    const btTransform frameA(basisA, ToBt(pivotA));
    const btTransform frameB(btMatrix3x3(ToBt(joint._restRotation)) * basisA, ToBt(pivotB));

    joint._constraint = joint.CreateConstraint(*a, *b, frameA, frameB);
    if (!joint._constraint)
        return;
    joint.ApplySettings(*joint._constraint);
    // Ten rounds (the contacts' default) leave a visible sag on a long lever; joints get more.
    joint._constraint->setOverrideNumSolverIterations(std::max(kMinJointIterations, Settings().solverIterations));
    if (!joint._feedback)
        joint._feedback = std::make_unique<btJointFeedback>();
    joint._constraint->setJointFeedback(joint._feedback.get());

    btDiscreteDynamicsWorld& world = PhysicsWorld::Instance().dynamicsWorld();
    // The world's fixed body collides with nothing; leaving it out keeps it free of our refs.
    const bool noCollision = connected != nullptr && !joint._enableCollision;
    world.addConstraint(joint._constraint.get(), noCollision);
    if (noCollision)
    {
        // Contacts the pair already has would otherwise stay in the solver.
        if (btBroadphaseProxy* proxy = a->getBroadphaseHandle())
            world.getPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    }
    a->activate(true);
    if (connected != nullptr)
        b->activate(true);

    joint._builtBody = &own;
    joint._builtConnected = connected;
    joint._builtCom = comA;
    joint._builtConnectedCom = comB;
    joint._builtPivot = pivotA;
    joint._builtConnectedPivot = pivotB;
    joint._dirty = false;
}

void JointSystem::OnBeforeStep()
{
    // Destroying a joint only marks it, so the list is stable through this walk.
    for (std::size_t i = 0; i < _joints.size(); ++i)
    {
        Joint& joint = *_joints[i];
        if (!joint.IsAlive() || joint._broken)
        {
            RemoveConstraint(joint);
            continue;
        }
        Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
        if (own == nullptr || !own->IsAlive())
        {
            RemoveConstraint(joint);
            if (own != nullptr || joint._ownBody.RawPointer() != nullptr)
            {
                Object::Destroy(joint); // its body went
            }
            else if (!joint._warnedNoBody)
            {
                joint._warnedNoBody = true;
                Debug::LogWarning("Joint on '" + joint.name() + "' has no Rigidbody on its object and does nothing");
            }
            continue;
        }
        joint._ownBody = own;
        Rigidbody* connected = nullptr;
        if (joint._hasConnectedBody)
        {
            connected = joint._connectedBody.TryGet();
            if (connected == nullptr || !connected->IsAlive())
            {
                RemoveConstraint(joint);
                Object::Destroy(joint);
                continue;
            }
        }
        if (joint._constraint)
        {
            const bool comMoved = own->centerOfMass() != joint._builtCom ||
                                  (connected != nullptr && connected->centerOfMass() != joint._builtConnectedCom);
            if (joint._dirty || comMoved || joint._builtConnected != connected)
                RemoveConstraint(joint);
        }
        if (!joint._constraint && own->IsInWorld() && (connected == nullptr || connected->IsInWorld()))
            Build(joint, *own, connected);
        if (joint._feedback)
            *joint._feedback = btJointFeedback();
    }
}

void JointSystem::OnAfterStep()
{
    for (Joint* joint : _joints)
    {
        btTypedConstraint* constraint = joint->_constraint.get();
        if (constraint == nullptr || joint->_broken || !joint->_feedback)
            continue;
        const btJointFeedback& fb = *joint->_feedback;
        const btRigidBody& a = constraint->getRigidBodyA();
        const btRigidBody& b = constraint->getRigidBodyB();
        const Vector3 forceA = FromBt(fb.m_appliedForceBodyA);
        const Vector3 forceB = FromBt(fb.m_appliedForceBodyB);
        // Bullet's torques are about each centre of mass; the joint's own torque is what is
        // left once the lever arm of its force is taken out.
        const Vector3 armA = FromBt(a.getWorldTransform().getBasis() * ToBt(joint->_builtPivot));
        const Vector3 armB = FromBt(b.getWorldTransform().getBasis() * ToBt(joint->_builtConnectedPivot));
        const Vector3 torqueA = FromBt(fb.m_appliedTorqueBodyA) - Vector3::Cross(armA, forceA);
        const Vector3 torqueB = FromBt(fb.m_appliedTorqueBodyB) - Vector3::Cross(armB, forceB);
        joint->_currentForce = forceA;
        joint->_currentTorque = torqueA;
        // A side with frozen motion reports nothing; the other side still sees the load.
        const float force = std::max(forceA.magnitude(), forceB.magnitude());
        const float torque = std::max(torqueA.magnitude(), torqueB.magnitude());
        if (force > joint->_breakForce)
            Break(*joint, force);
        else if (torque > joint->_breakTorque)
            Break(*joint, torque);
    }
}

void JointSystem::Break(Joint& joint, float value)
{
    RemoveConstraint(joint);
    joint._broken = true;
    _breaks.push_back({Ref<Joint>(joint), value});
}

void JointSystem::OnBodyRemoved(Rigidbody& body)
{
    for (Joint* joint : _joints)
    {
        if (joint->_builtBody != &body && joint->_builtConnected != &body)
            continue;
        RemoveConstraint(*joint);
        // A body that is only disabled comes back; a destroyed one takes the joint along.
        if (!body.IsAlive())
            Object::Destroy(*joint);
    }
}

void JointSystem::RunStage(LoopStage stage)
{
    if (stage != LoopStage::PhysicsCallbacks || _breaks.empty())
        return;
    std::vector<PendingBreak> breaks;
    breaks.swap(_breaks);
    for (const PendingBreak& pending : breaks)
    {
        Joint* joint = pending.joint.TryGetAlive();
        if (joint == nullptr)
            continue;
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& component : joint->gameObject().components())
        {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                receivers.emplace_back(behaviour);
        }
        for (const Ref<Behaviour>& receiver : receivers)
        {
            Behaviour* behaviour = receiver.TryGetAlive();
            if (behaviour != nullptr && behaviour->isActiveAndEnabled())
                Guarded([&] { behaviour->OnJointBreak(pending.value); });
        }
        Object::Destroy(*joint);
    }
}

}
