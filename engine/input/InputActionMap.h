#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine
{

class InputActionAsset;

/// A named group of actions ("Player") that is enabled and disabled together.
/// Owns its actions; their addresses stay valid for the map's lifetime.
class InputActionMap
{
public:
    explicit InputActionMap(std::string name);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return _name; }
    InputActionAsset* asset() const { return _asset; }

    /// The new action starts disabled unless the map is enabled.
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           InputActionValueType valueType = InputActionValueType::Float);
    /// Null when the map has no action of this name.
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }

    void Enable();
    void Disable();
    bool enabled() const { return _enabled; }

private:
    friend class InputActionAsset;

    std::string _name;
    InputActionAsset* _asset = nullptr;
    std::vector<std::unique_ptr<InputAction>> _actions;
    bool _enabled = false;
};

}
