#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace engine
{

/// A set of action maps. Owns its maps; their addresses stay valid for its lifetime.
class InputActionAsset
{
public:
    explicit InputActionAsset(std::string name = "InputActions");
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    /// The actions the game binds: map "Player" with "Move" (Value, Vector2),
    /// "PointerPosition" (PassThrough, Vector2), "PointerPress", "Jump" and "Boost" (Buttons).
    static std::unique_ptr<InputActionAsset> CreateDefault();

    const std::string& name() const { return _name; }
    InputActionMap& AddActionMap(std::string name);
    /// Null when absent.
    InputActionMap* FindActionMap(std::string_view name) const;
    /// "Map/Action", or an action name looked up in every map in order. Null when absent.
    InputAction* FindAction(std::string_view path) const;
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }

    void Enable();
    void Disable();

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
};

}
