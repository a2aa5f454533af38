#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{

class Toggle;

/// Keeps at most one of its toggles on. Toggles join with Toggle::SetGroup and count while
/// they are enabled on active objects, in the order they joined. Without allowSwitchOff one
/// toggle stays on: the group switches its first toggle on at Start when none is, and refuses
/// to let the one that is on switch off.
class ToggleGroup final : public Behaviour
{
public:
    void Start() override;

    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    /// Switches every other toggle of the group off (their onValueChanged runs when sendCallback).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    /// The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    /// The first toggle that is on in registration order, or null.
    Toggle* GetFirstActiveToggle() const;
    /// Every toggle off, allowSwitchOff or not.
    void SetAllTogglesOff(bool sendCallback = true);
    /// The registered toggles, in registration order.
    std::vector<Toggle*> toggles() const;

    /// Toggle's bookkeeping; game code uses Toggle::SetGroup.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Without allowSwitchOff, switches the first toggle on when none is.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

}
