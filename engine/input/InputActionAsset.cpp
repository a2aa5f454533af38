/*
 * Owns the action maps and finds actions in them by path. Searches run in the order of adding and
 * stop at the first match, so a duplicate name added later is not found by name.
 */
#include "engine/input/InputActionAsset.h"

namespace engine
{

InputActionAsset::InputActionAsset(std::string name) : _name(std::move(name)) {}

std::unique_ptr<InputActionAsset> InputActionAsset::CreateDefault()
{
    auto asset = std::make_unique<InputActionAsset>("DefaultInputActions");
    // InputSystem finds the two pointer actions by the names given here; renaming one here alone
    // would silently stop pointer input from driving it.
    InputActionMap& player = asset->AddActionMap("Player");
    player.AddAction("Move", InputActionType::Value, InputActionValueType::Vector2);
    player.AddAction("PointerPosition", InputActionType::PassThrough, InputActionValueType::Vector2);
    player.AddAction("PointerPress", InputActionType::Button);
    player.AddAction("Jump", InputActionType::Button);
    player.AddAction("Boost", InputActionType::Button);
    return asset;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name)
{
    // Growing the vector moves only the owning pointers, so map references returned earlier stay
    // valid.
    _maps.push_back(std::make_unique<InputActionMap>(std::move(name)));
    _maps.back()->_asset = this;
    return *_maps.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const
{
    for (const auto& map : _maps)
    {
        if (map->name() == name)
            return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const
{
    // Only the first slash splits: "Player/Move" looks for "Move" in "Player". A path with a slash
    // never falls back to searching the other maps.
    const std::size_t slash = path.find('/');
    if (slash != std::string_view::npos)
    {
        const InputActionMap* map = FindActionMap(path.substr(0, slash));
        return map != nullptr ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : _maps)
    {
        if (InputAction* action = map->FindAction(path))
            return action;
    }
    return nullptr;
}

void InputActionAsset::Enable()
{
    for (const auto& map : _maps)
        map->Enable();
}

void InputActionAsset::Disable()
{
    for (const auto& map : _maps)
        map->Disable();
}

}
