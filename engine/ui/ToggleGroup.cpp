/*
 * Keeps the member toggles as handles in registration order and enforces the one-on rule by
 * calling back into Toggle::Set. Handles whose toggle is gone read as null, so the loops skip
 * them, and UnregisterToggle also clears them out.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine
{

void ToggleGroup::Start()
{
    EnsureValidState();
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    // A toggle that is already listed keeps its place, which matters because the first one on wins
    // in EnsureValidState.
    for (const Ref<Toggle>& t : _toggles)
    {
        if (t.TryGet() == &toggle)
            return;
    }
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    std::erase_if(_toggles,
                  [&](const Ref<Toggle>& t) { return t.TryGet() == &toggle || t.TryGet() == nullptr; });
}

std::vector<Toggle*> ToggleGroup::toggles() const
{
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : _toggles)
    {
        if (Toggle* toggle = t.TryGet())
            out.push_back(toggle);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback)
{
    // By handle: a listener may free toggles at once (an immediate scene load).
    const std::vector<Ref<Toggle>> all = _toggles;
    for (const Ref<Toggle>& ref : all)
    {
        Toggle* other = ref.TryGet();
        if (other != nullptr && other != &toggle && other->isOn())
            other->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
    {
        if (t->isOn())
            out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    for (const Ref<Toggle>& ref : _toggles)
    {
        if (Toggle* t = ref.TryGet(); t != nullptr && t->isOn())
            return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const Ref<ToggleGroup> self(this);
    const bool allowed = _allowSwitchOff;
    // Toggle::Set refuses to switch off the last toggle that is on, so the rule is lifted for the
    // loop. The old value is put back only if no listener has destroyed the group meanwhile.
    _allowSwitchOff = true;
    const std::vector<Ref<Toggle>> all = _toggles;
    for (const Ref<Toggle>& ref : all)
    {
        if (Toggle* t = ref.TryGet())
            t->Set(false, sendCallback);
    }
    if (self.TryGet() != nullptr)
        _allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState()
{
    // With A, B and C all off, A is switched on. With B and C on, B stays and C goes off; this
    // second step runs even when allowSwitchOff is set.
    std::vector<Toggle*> all = toggles();
    if (!_allowSwitchOff && !AnyTogglesOn() && !all.empty())
        all.front()->SetIsOn(true);
    // More than one on (e.g. values set while the group was disabled): the first one stays.
    std::vector<Toggle*> on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

}
