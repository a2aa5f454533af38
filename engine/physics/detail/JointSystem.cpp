#include "engine/physics/detail/JointSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/IJointBreakHandler.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail
{

namespace
{

ProcessState<std::unique_ptr<JointSystem>> g_system;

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

std::unique_ptr<btTypedConstraint> CreateConstraint(const JointDescription& description, btRigidBody& a,
                                                    btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB)
{
    switch (description.kind)
    {
    case JointKind::Fixed:
        break;
    case JointKind::Hinge:
        return std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
    case JointKind::ConeTwist:
    {
        // Bullet's twist range is symmetric: turn the connected frame to the middle of ours, so
        // that the span about it covers the range.
        btTransform centred = frameB;
        centred.setBasis(frameB.getBasis() *
                         btMatrix3x3(btQuaternion(btVector3(1, 0, 0), description.twistMiddle)));
        return std::make_unique<btConeTwistConstraint>(a, b, frameA, centred);
    }
    }
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

void ApplyLimits(btTypedConstraint& constraint, const JointDescription& description)
{
    switch (description.kind)
    {
    case JointKind::Fixed:
        return;
    case JointKind::Hinge:
    {
        auto& hinge = static_cast<btHingeConstraint&>(constraint);
        if (description.useLimits)
            hinge.setLimit(description.lowLimit, description.highLimit);
        else
            hinge.setLimit(1.0f, -1.0f); // low above high: Bullet's "no limit"
        hinge.enableAngularMotor(description.useMotor, description.motorVelocity, description.motorImpulse);
        return;
    }
    case JointKind::ConeTwist:
        static_cast<btConeTwistConstraint&>(constraint)
            .setLimit(description.swing1, description.swing2, description.twistSpan);
        return;
    }
}

/// Enabled and on an active object: a behaviour by its switch, another component by its
/// enable state.
bool IsEnabledReceiver(const Component& component)
{
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component))
        return behaviour->isActiveAndEnabled();
    return component.IsEnabledAndActive();
}

void Wake(Rigidbody* body)
{
    if (body != nullptr && body->worldRecord() != nullptr)
        body->worldRecord()->rigidBody->activate(true);
}

}

JointSystem& JointSystem::Instance()
{
    if (TryInstance() == nullptr)
    {
        // The world first, so that its reset (registered first) runs before ours.
        PhysicsWorld::Instance();
        *g_system = std::unique_ptr<JointSystem>(new JointSystem());
    }
    return **g_system;
}

JointSystem* JointSystem::TryInstance()
{
    return g_system.used() ? g_system->get() : nullptr;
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
    for (const auto& record : _joints)
    {
        if (record->constraint && world != nullptr)
            world->dynamicsWorld().removeConstraint(record->constraint.get());
        record->joint->_record = nullptr;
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
    if (joint._record == nullptr)
    {
        _joints.push_back(std::make_unique<JointRecord>());
        _joints.back()->joint = &joint;
        joint._record = _joints.back().get();
    }
    joint._dirty = true;
}

void JointSystem::Unregister(Joint& joint)
{
    if (joint._record == nullptr)
        return;
    RemoveConstraint(*joint._record);
    JointRecord* record = joint._record;
    joint._record = nullptr;
    std::erase_if(_joints, [record](const auto& r) { return r.get() == record; });
}

bool JointSystem::IsBuilt(const Joint& joint)
{
    return joint._record != nullptr && joint._record->constraint != nullptr;
}

float JointSystem::HingeAngle(const Joint& joint)
{
    if (!IsBuilt(joint))
        return 0.0f;
    return static_cast<btHingeConstraint&>(*joint._record->constraint).getHingeAngle();
}

void JointSystem::RefreshSettings(Joint& joint)
{
    JointRecord* record = joint._record;
    if (record == nullptr || !record->constraint)
        return;
    ApplyLimits(*record->constraint, joint.DescribeJoint());
    Wake(record->builtBody);
    Wake(record->builtConnected);
}

void JointSystem::RemoveConstraint(JointRecord& record)
{
    if (!record.constraint)
        return;
    if (PhysicsWorld* world = PhysicsWorld::TryInstance())
        world->dynamicsWorld().removeConstraint(record.constraint.get());
    // Both bodies are still in the world here (a body leaving takes its constraints first).
    Wake(record.builtBody);
    Wake(record.builtConnected);
    record.constraint.reset();
    record.builtBody = nullptr;
    record.builtConnected = nullptr;
    record.joint->_currentForce = Vector3::zero;
    record.joint->_currentTorque = Vector3::zero;
}

void JointSystem::Build(JointRecord& record, Rigidbody& own, Rigidbody* connected)
{
    Joint& joint = *record.joint;
    btRigidBody* a = own.worldRecord()->rigidBody.get();
    btRigidBody* b =
        connected != nullptr ? connected->worldRecord()->rigidBody.get() : &btTypedConstraint::getFixedBody();

    const JointDescription description = joint.DescribeJoint();
    const btMatrix3x3 basisA = FrameBasis(description.frameX, description.frameY);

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

    record.constraint = CreateConstraint(description, *a, *b, frameA, frameB);
    ApplyLimits(*record.constraint, description);
    // Ten rounds (the contacts' default) leave a visible sag on a long lever; joints get more.
    record.constraint->setOverrideNumSolverIterations(
        std::max(kMinJointIterations, Settings().solverIterations));
    if (!record.feedback)
        record.feedback = std::make_unique<btJointFeedback>();
    record.constraint->setJointFeedback(record.feedback.get());

    btDiscreteDynamicsWorld& world = PhysicsWorld::Instance().dynamicsWorld();
    // The world's fixed body collides with nothing; leaving it out keeps it free of our refs.
    const bool noCollision = connected != nullptr && !joint._enableCollision;
    world.addConstraint(record.constraint.get(), noCollision);
    if (noCollision)
    {
        // Contacts the pair already has would otherwise stay in the solver.
        if (btBroadphaseProxy* proxy = a->getBroadphaseHandle())
            world.getPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    }
    a->activate(true);
    if (connected != nullptr)
        b->activate(true);

    record.builtBody = &own;
    record.builtConnected = connected;
    record.builtCom = comA;
    record.builtConnectedCom = comB;
    record.builtPivot = pivotA;
    record.builtConnectedPivot = pivotB;
    joint._dirty = false;
}

void JointSystem::OnBeforeStep()
{
    // Destroying a joint only marks it, so the list is stable through this walk.
    for (std::size_t i = 0; i < _joints.size(); ++i)
    {
        JointRecord& record = *_joints[i];
        Joint& joint = *record.joint;
        if (!joint.IsAlive() || joint._broken)
        {
            RemoveConstraint(record);
            continue;
        }
        Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
        if (own == nullptr || !own->IsAlive())
        {
            RemoveConstraint(record);
            if (own != nullptr || joint._ownBody.RawPointer() != nullptr)
            {
                Object::Destroy(joint); // its body went
            }
            else if (!joint._warnedNoBody)
            {
                joint._warnedNoBody = true;
                Debug::LogWarning("Joint on '" + joint.name() +
                                  "' has no Rigidbody on its object and does nothing");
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
                RemoveConstraint(record);
                Object::Destroy(joint);
                continue;
            }
        }
        if (record.constraint)
        {
            const bool comMoved =
                own->centerOfMass() != record.builtCom ||
                (connected != nullptr && connected->centerOfMass() != record.builtConnectedCom);
            if (joint._dirty || comMoved || record.builtConnected != connected)
                RemoveConstraint(record);
        }
        if (!record.constraint && own->IsInWorld() && (connected == nullptr || connected->IsInWorld()))
            Build(record, *own, connected);
        if (record.feedback)
            *record.feedback = btJointFeedback();
    }
}

void JointSystem::OnAfterStep()
{
    for (const auto& record : _joints)
    {
        Joint* joint = record->joint;
        btTypedConstraint* constraint = record->constraint.get();
        if (constraint == nullptr || joint->_broken || !record->feedback)
            continue;
        const btJointFeedback& fb = *record->feedback;
        const btRigidBody& a = constraint->getRigidBodyA();
        const btRigidBody& b = constraint->getRigidBodyB();
        const Vector3 forceA = FromBt(fb.m_appliedForceBodyA);
        const Vector3 forceB = FromBt(fb.m_appliedForceBodyB);
        // Bullet's torques are about each centre of mass; the joint's own torque is what is
        // left once the lever arm of its force is taken out.
        const Vector3 armA = FromBt(a.getWorldTransform().getBasis() * ToBt(record->builtPivot));
        const Vector3 armB = FromBt(b.getWorldTransform().getBasis() * ToBt(record->builtConnectedPivot));
        const Vector3 torqueA = FromBt(fb.m_appliedTorqueBodyA) - Vector3::Cross(armA, forceA);
        const Vector3 torqueB = FromBt(fb.m_appliedTorqueBodyB) - Vector3::Cross(armB, forceB);
        joint->_currentForce = forceA;
        joint->_currentTorque = torqueA;
        // A side with frozen motion reports nothing; the other side still sees the load.
        const float force = std::max(forceA.magnitude(), forceB.magnitude());
        const float torque = std::max(torqueA.magnitude(), torqueB.magnitude());
        if (force > joint->_breakForce)
            Break(*record, force);
        else if (torque > joint->_breakTorque)
            Break(*record, torque);
    }
}

void JointSystem::Break(JointRecord& record, float value)
{
    RemoveConstraint(record);
    record.joint->_broken = true;
    _breaks.push_back({Ref<Joint>(record.joint), value});
}

void JointSystem::OnBodyRemoved(Rigidbody& body)
{
    for (const auto& record : _joints)
    {
        if (record->builtBody != &body && record->builtConnected != &body)
            continue;
        RemoveConstraint(*record);
        // A body that is only disabled comes back; a destroyed one takes the joint along.
        if (!body.IsAlive())
            Object::Destroy(*record->joint);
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
        // Gathered first: a handler may add or remove components.
        _receivers.clear();
        for (const auto& component : joint->gameObject().components())
        {
            if (auto* handler = dynamic_cast<IJointBreakHandler*>(component.get()))
                _receivers.push_back({Ref<Component>(component.get()), handler});
        }
        for (const BreakReceiver& receiver : _receivers)
        {
            Component* component = receiver.owner.TryGetAlive();
            if (component != nullptr && IsEnabledReceiver(*component))
                Guarded([&] { receiver.handler->OnJointBreak(pending.value); });
        }
        Object::Destroy(*joint);
    }
}

}
