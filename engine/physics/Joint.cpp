/*
 * Keeps a joint's settings and rest pose and registers the joint with detail::JointSystem while it
 * is enabled. Changes take one of two routes. Those that affect the frames, the connection or the
 * collision switch mark the joint dirty, and it is rebuilt at the next step; break thresholds go
 * to the system at once through RefreshSettings. The rest pose comes from the current transforms,
 * so both objects should be in place before the joint is first enabled or connected.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/JointSystem.h"

namespace engine
{

namespace
{

float Threshold(float value)
{
    // NaN would never compare above; treat it (and negatives) as "breaks at any load".
    return value >= 0.0f ? value : 0.0f;
}

}

Joint::Joint() : _breakForce(Mathf::Infinity), _breakTorque(Mathf::Infinity) {}

Joint::~Joint()
{
    if (auto* system = detail::JointSystem::TryInstance())
        system->Unregister(*this);
}

void Joint::OnEnable()
{
    // Capturing again here would make whatever pose the bodies have drifted to the new rest pose.
    // SetConnectedBody also sets the flag, so a joint connected before its first enable keeps the
    // pose of that moment.
    if (!_restCaptured)
        CaptureRestPose(_autoConfigureConnectedAnchor);
    detail::JointSystem::Instance().Register(*this);
}

void Joint::OnDisable()
{
    if (auto* system = detail::JointSystem::TryInstance())
        system->Unregister(*this);
}

void Joint::SetEnabled(bool value)
{
    if (_enabled == value)
        return;
    _enabled = value;
    if (value)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    // Compares the objects, since a body on this same object would be both sides of the joint.
    // Null passes and means the world.
    if (body != nullptr && &body->gameObject() == &gameObject())
    {
        Debug::LogError("Joint on '" + name() + "' cannot connect its own body; connection unchanged");
        return;
    }
    _connectedBody = body;
    // The Ref reads null both for the world and for a body that was destroyed; this flag tells the
    // two apart.
    _hasConnectedBody = body != nullptr;
    CaptureRestPose(_autoConfigureConnectedAnchor);
    Rebuild();
}

void Joint::SetAnchor(const Vector3& value)
{
    // Stored first, because ComputeConnectedAnchor reads _anchor.
    _anchor = value;
    if (_autoConfigureConnectedAnchor)
        ComputeConnectedAnchor();
    Rebuild();
}

void Joint::SetConnectedAnchor(const Vector3& value)
{
    _connectedAnchor = value;
    Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    _autoConfigureConnectedAnchor = value;
    // Switching it off keeps the last computed anchor, so nothing needs rebuilding.
    if (value)
    {
        ComputeConnectedAnchor();
        Rebuild();
    }
}

void Joint::ResetConnectedAnchorFromPose()
{
    CaptureRestPose(true);
    Rebuild();
}

void Joint::SetAxis(const Vector3& value)
{
    _axis = value;
    Rebuild();
}

void Joint::SetBreakForce(float value)
{
    _breakForce = Threshold(value);
    RefreshSettings();
}

void Joint::SetBreakTorque(float value)
{
    _breakTorque = Threshold(value);
    RefreshSettings();
}

void Joint::SetEnableCollision(bool value)
{
    if (_enableCollision == value)
        return;
    _enableCollision = value;
    Rebuild();
}

JointDescription Joint::DefaultDescription(JointKind kind) const
{
    JointDescription description;
    description.kind = kind;
    description.frameX = _axis;
    description.frameY = Vector3::Cross(Vector3::forward, _axis);
    // An axis along forward makes the cross product vanish, so up is used. The default axis (1, 0,
    // 0) gives (0, 1, 0).
    if (description.frameY.sqrMagnitude() < 1e-8f)
        description.frameY = Vector3::up;
    return description;
}

bool Joint::IsInWorld() const
{
    return detail::JointSystem::IsBuilt(*this);
}

void Joint::Rebuild()
{
    // Just a flag, so several changes between two steps lead to one rebuild.
    _dirty = true;
}

void Joint::RefreshSettings()
{
    if (auto* system = detail::JointSystem::TryInstance())
        system->RefreshSettings(*this);
}

void Joint::CaptureRestPose(bool connectedAnchorToo)
{
    const Rigidbody* connected = _connectedBody.TryGet();
    const Quaternion connectedRotation =
        connected != nullptr ? connected->transform().rotation() : Quaternion::identity;
    // Own rotation as seen from the connected side: with this object turned 90 degrees about y and
    // the connected body 30, the rest rotation is 60. Against the world it is the object's own
    // rotation.
    _restRotation = (Quaternion::Inverse(connectedRotation) * transform().rotation()).normalized();
    _restCaptured = true;
    if (connectedAnchorToo)
        ComputeConnectedAnchor();
}

void Joint::ComputeConnectedAnchor()
{
    const Vector3 world = transform().TransformPoint(_anchor);
    const Rigidbody* connected = _connectedBody.TryGet();
    // An anchor at world (12, 0, 0) becomes (2, 0, 0) for an unrotated, unscaled body at (10, 0,
    // 0), and stays (12, 0, 0) when there is no body.
    _connectedAnchor = connected != nullptr ? connected->transform().InverseTransformPoint(world) : world;
}

}
