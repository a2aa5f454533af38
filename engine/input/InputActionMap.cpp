/*
 * Owns a group of actions and switches them together. The map's flag decides how an action added
 * later starts, but it does not track actions that are enabled or disabled individually.
 */
#include "engine/input/InputActionMap.h"

namespace engine
{

InputActionMap::InputActionMap(std::string name) : _name(std::move(name)) {}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputActionValueType valueType)
{
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, valueType));
    InputAction& action = *_actions.back();
    action._map = this;
    if (_enabled)
        action.Enable();
    return action;
}

InputAction* InputActionMap::FindAction(std::string_view name) const
{
    for (const auto& action : _actions)
    {
        if (action->name() == name)
            return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable()
{
    _enabled = true;
    for (const auto& action : _actions)
        action->Enable();
}

void InputActionMap::Disable()
{
    // Cleared before the loop because disabling an action can raise canceled, whose handlers then
    // already see the map as disabled.
    _enabled = false;
    for (const auto& action : _actions)
        action->Disable();
}

}
