/*
 * Runs an on/off control. Clicks and submits go through InternalToggle to Set, which lets the
 * group refuse the change, stores the value, has the group switch the others off, updates the
 * graphic and then raises onValueChanged. _registered records whether the group's list holds this
 * toggle, so enabling, disabling, destroying and SetGroup each know if there is an entry to add or
 * remove.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine
{
namespace
{
constexpr float kFadeSeconds = 0.1f;
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* g = group(); g != nullptr && !_registered)
    {
        g->RegisterToggle(*this);
        _registered = true;
    }
    // Instant, so a toggle that has just been enabled shows its state without a visible fade.
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    if (ToggleGroup* g = group(); g != nullptr && _registered)
        g->UnregisterToggle(*this);
    _registered = false;
    Selectable::OnDisable();
}

void Toggle::OnDestroy()
{
    if (ToggleGroup* g = group(); g != nullptr && _registered)
        g->UnregisterToggle(*this);
    _registered = false;
}

void Toggle::SetGroup(ToggleGroup* newGroup)
{
    ToggleGroup* old = group();
    if (old == newGroup)
        return;
    if (old != nullptr && _registered)
        old->UnregisterToggle(*this);
    _registered = false;
    _group = newGroup;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (newGroup == nullptr || !IsActive())
        return;
    newGroup->RegisterToggle(*this);
    _registered = true;
    if (_isOn)
        newGroup->NotifyToggleOn(*this);
}

void Toggle::SetGraphic(Graphic* value)
{
    _graphic = value;
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (_isOn == value)
        return;
    ToggleGroup* g = group();
    const bool inGroup = g != nullptr && _registered && g->isActiveAndEnabled() && IsActive();
    // With only A on, switching A off finds no other toggle on and is refused. When B is switched
    // on instead, B has already stored its value before the group calls A's Set(false), so B
    // counts as the other one and A may go off.
    if (!value && inGroup && !g->allowSwitchOff())
    {
        // The last toggle that is on stays on.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            otherOn = otherOn || t != this;
        if (!otherOn)
            return;
    }
    _isOn = value;
    if (_isOn && inGroup)
    {
        const Ref<Toggle> self(this);
        g->NotifyToggleOn(*this, sendCallback);
        // The others' listeners may have freed this toggle (an immediate scene load).
        if (self.TryGet() == nullptr)
            return;
    }
    PlayEffect(_toggleTransition == ToggleTransition::None);
    if (sendCallback)
        _onValueChanged.Invoke(_isOn);
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

void Toggle::PlayEffect(bool instant)
{
    Graphic* check = _graphic.TryGet();
    if (check == nullptr)
        return;
    check->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData& eventData)
{
    (void)eventData;
    InternalToggle();
}

}
