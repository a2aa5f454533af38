#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine
{
class Graphic;
class Toggle;
}

namespace snowsling
{

/// Fades a graphic in while a toggle is on and out while it is off, on real time.
///
/// Decision: it binds OnToggle to the toggle's value change itself when it wakes (and lets go
/// when destroyed), since our screens are built in code and have no editor binding; a builder
/// therefore must not bind it again.
class ToggleEffect : public engine::Behaviour
{
public:
    /// Finds its graphic on its own object and the toggle on its object or above (unless set),
    /// and shows the toggle's value at once.
    void Awake() override;
    void OnDestroy() override;

    void OnToggle(bool value) { OnToggle(value, false); }
    /// Alpha 1 when on, 0 when off: at once when instant, else a cross-fade over `_duration`.
    void OnToggle(bool value, bool instant);

    // Editor data.
    float _duration = 0.2f;
    engine::Ref<engine::Graphic> _graphic;
    engine::Ref<engine::Toggle> _toggle;

private:
    engine::UiEvent<bool>::ListenerId _listener = 0;
};

}
