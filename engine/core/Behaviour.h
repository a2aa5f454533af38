#pragma once

#include <concepts>
#include <cstdint>

#include "engine/core/Component.h"

namespace engine
{

/// A type that declares an execution order key: a public static member `kExecutionOrder`
/// convertible to int (see Behaviour).
template <typename T>
concept DeclaresExecutionOrder = requires
{
    {
        T::kExecutionOrder
        } -> std::convertible_to<int>;
};

/// The execution order key of type T: its `kExecutionOrder` (declared or inherited), else 0.
template <typename T>
constexpr int ExecutionOrderOf()
{
    if constexpr (DeclaresExecutionOrder<T>)
        return static_cast<int>(T::kExecutionOrder);
    else
        return 0;
}

/// Bits naming the per-frame callbacks of a Behaviour (see CallbacksOf).
struct BehaviourCallbacks
{
    static constexpr std::uint8_t kFixedUpdate = 1;
    static constexpr std::uint8_t kUpdate = 2;
    static constexpr std::uint8_t kLateUpdate = 4;
    static constexpr std::uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate;
};

/// A component with an enabled switch and per-frame callbacks.
///
/// Per frame (see Loop): FixedUpdate in every fixed step, Update once, LateUpdate once.
/// None of them runs before Start, and none runs while the behaviour is disabled, its
/// object inactive, or after it was destroyed. Start runs once, at the first frame in
/// which the behaviour is enabled and active, before that frame's Update.
/// Time::deltaTime() reads fixedDeltaTime inside FixedUpdate.
///
/// Execution order. Every pass (Start, FixedUpdate, Update, LateUpdate, the application
/// notices) goes through the behaviours by ascending execution order key; behaviours with
/// equal keys go in wake order (the order of their Awake). The key is a type-level
/// declaration, a public static member of the behaviour class:
///
///     class WheelSuspension : public engine::Behaviour
///     {
///     public:
///         static constexpr int kExecutionOrder = -200; // before the ground checker (-100)
///         ...
///     };
///
/// Without the member the key is 0; negative keys run before the default, positive after.
/// A derived class inherits its base's key unless it declares its own. GameObject::AddComponent<T>
/// reads T's key once, when the component is added (a private member is not seen; only a
/// Behaviour may declare one). The update list is kept sorted as behaviours wake, so nothing
/// is sorted per frame. A behaviour woken while a pass is walking the list keeps the rule of
/// that pass (FixedUpdate, Update, LateUpdate and the notices do not reach it in that pass;
/// Start does, after the behaviours already listed); it takes its place by key once the walk
/// is over.
///
/// A pass visits only the behaviours whose type overrides its callback (see CallbacksOf); the
/// others would get the empty default, so skipping them changes nothing but the cost.
class Behaviour : public Component
{
public:
    Behaviour() { _isBehaviour = true; }

    /// This behaviour's execution order key (its type's kExecutionOrder when it was added, else 0).
    int executionOrder() const { return _executionOrder; }

    bool enabled() const { return _enabled; }
    /// Runs OnEnable / OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool value);

    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool IsEnabledSelf() const override { return _enabled; }
    bool HasStarted() const { return _started; }
    /// The per-frame callbacks (BehaviourCallbacks bits) the passes call on this behaviour:
    /// those its type overrides (CallbacksOf, read when it was added).
    std::uint8_t callbacks() const { return _callbacks; }

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    /// Application notices, delivered to behaviours that are enabled and active.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    // Other layers' notices (physics contacts, UI events) come through handler interfaces
    // that those layers own, implemented by the components that want them.

private:
    friend class Lifecycle;
    friend class GameObject;

    bool _enabled = true;
    bool _started = false;
    std::uint8_t _callbacks = BehaviourCallbacks::kAll; // until AddComponent reads the type's own
    int _executionOrder = 0;
};

/// The per-frame callbacks that behaviour type T overrides, read once per type when a T is
/// added, so that the passes skip the behaviours whose callback would be the empty default.
/// A callback counts as not overridden only when `&T::Callback` is plainly Behaviour's own;
/// one that is overridden, or that cannot be named from here (declared private or protected,
/// ambiguous in a multiple base), counts as overridden, so at worst an empty default is called.
template <typename T>
constexpr std::uint8_t CallbacksOf()
{
    using Default = void (Behaviour::*)();
    std::uint8_t callbacks = 0;
    if constexpr (!requires {
                      {
                          &T::FixedUpdate
                          } -> std::same_as<Default>;
                  })
        callbacks |= BehaviourCallbacks::kFixedUpdate;
    if constexpr (!requires {
                      {
                          &T::Update
                          } -> std::same_as<Default>;
                  })
        callbacks |= BehaviourCallbacks::kUpdate;
    if constexpr (!requires {
                      {
                          &T::LateUpdate
                          } -> std::same_as<Default>;
                  })
        callbacks |= BehaviourCallbacks::kLateUpdate;
    return callbacks;
}

}
