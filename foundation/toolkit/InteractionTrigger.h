#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/physics/ITriggerHandler.h"
#include "engine/physics/LayerMask.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

/// Turns the trigger notices of its object into `Entered` and `Exited`, for colliders whose
/// layer is in `interactionMask` (toolkit::Extensions::Includes: layer 31 never passes).
///
/// `trigger` is the trigger collider the component switches with SetInteractable, Show and
/// Hide; when none is set it is the collider on the same object, found when the component
/// wakes.
class InteractionTrigger : public engine::Behaviour, public engine::ITriggerHandler
{
public:
    engine::LayerMask interactionMask() const { return _interactionMask; }
    void SetInteractionMask(engine::LayerMask mask) { _interactionMask = mask; }
    engine::Collider* trigger() const { return _trigger.TryGet(); }
    void SetTrigger(engine::Collider* collider);

    /// Each takes the other collider.
    engine::Signal<engine::Collider&>& Entered() { return _entered; }
    engine::Signal<engine::Collider&>& Exited() { return _exited; }

    /// Raise the events by hand, without the mask test.
    void InvokeOnEnter(engine::Collider& collider) { _entered.Invoke(collider); }
    void InvokeOnExit(engine::Collider& collider) { _exited.Invoke(collider); }

    /// Switches `trigger` on or off.
    void SetInteractable(bool on);
    virtual void Show() { SetInteractable(true); }
    virtual void Hide() { SetInteractable(false); }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::LayerMask _interactionMask;
    engine::Ref<engine::Collider> _trigger;
    engine::Signal<engine::Collider&> _entered;
    engine::Signal<engine::Collider&> _exited;
};

}
