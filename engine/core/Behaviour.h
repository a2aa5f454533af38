#pragma once

#include "engine/core/Component.h"

namespace engine
{

class Collider;
class Collision;

/// A component with an enabled switch and per-frame callbacks.
///
/// Per frame (see Loop): FixedUpdate in every fixed step, Update once, LateUpdate once.
/// None of them runs before Start, and none runs while the behaviour is disabled, its
/// object inactive, or after it was destroyed. Start runs once, at the first frame in
/// which the behaviour is enabled and active, before that frame's Update.
/// Time::deltaTime() reads fixedDeltaTime inside FixedUpdate.
class Behaviour : public Component
{
public:
    Behaviour() { _isBehaviour = true; }

    bool enabled() const { return _enabled; }
    /// Runs OnEnable / OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool value);

    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool IsEnabledSelf() const override { return _enabled; }
    bool HasStarted() const { return _started; }

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    /// Application notices, delivered to behaviours that are enabled and active.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    /// Physics notices, delivered after each physics step (see engine/physics/README.md):
    /// to the behaviours of both objects, and of the body's object for colliders under a body.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// A joint on this object broke; `breakForce` is the force that broke it.
    virtual void OnJointBreak(float breakForce) { (void)breakForce; }

private:
    friend class Lifecycle;

    bool _enabled = true;
    bool _started = false;
};

}
