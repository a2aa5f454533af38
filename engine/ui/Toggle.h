#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class ToggleGroup;

/// An on/off control. A click (left pointer) or submit flips it while it is interactable.
/// In a group, switching on switches the others off; see ToggleGroup.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    enum class ToggleTransition
    {
        None,
        /// The check graphic fades over 0.1 s of unscaled time.
        Fade,
    };

    using ToggleEvent = UiEvent<bool>;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isOn() const { return _isOn; }
    /// Sets the value and raises onValueChanged when it changed. In a group that does not allow
    /// switching off, switching off the toggle that is on is refused (no change, no notice).
    void SetIsOn(bool value) { Set(value, true); }
    /// The same without onValueChanged (the group still switches the others off, silently).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleEvent& onValueChanged() { return _onValueChanged; }

    ToggleGroup* group() const { return _group.TryGet(); }
    /// Leaves the old group and joins the new one (null: none). A toggle that is on switches the
    /// other toggles of the new group off.
    void SetGroup(ToggleGroup* group);

    /// The check mark: fully visible when on, hidden when off. Null when none.
    Graphic* graphic() const { return _graphic.TryGet(); }
    void SetGraphic(Graphic* value);
    ToggleTransition toggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition value) { _toggleTransition = value; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool sendCallback);
    void InternalToggle();
    void PlayEffect(bool instant);

    ToggleEvent _onValueChanged;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    bool _isOn = true;
    bool _registered = false;
};

}
