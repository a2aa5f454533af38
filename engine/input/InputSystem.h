#pragma once

#include <string_view>

#include "engine/math/Vector2.h"

namespace engine
{

class InputAction;
class InputActionAsset;

/// The process-wide input: the game's action asset and the way input gets in.
///
/// Every injection is queued and applied, in the order it was made, in the next Input stage
/// of the frame loop (after the fixed steps, before Start and Update), so the actions' notices
/// always arrive in the Input stage as a device's would. An unknown action path logs a
/// warning and is dropped. Reset by ResetAllStatics (queue, asset, pointer, back key).
struct InputSystem
{
    /// The game's actions, InputActionAsset::CreateDefault() made on first use. Its maps
    /// start disabled: enable the map ("Player") that should listen.
    static InputActionAsset& actions();

    /// A button press (value 1) or release (value 0) of an action of actions().
    static void Press(std::string_view actionPath);
    static void Release(std::string_view actionPath);
    static void SetValue(std::string_view actionPath, float value);
    static void SetValue(std::string_view actionPath, Vector2 value);
    /// The same for any action, which must outlive the next Input stage.
    static void SetValue(InputAction& action, Vector2 value);
    /// Moves the primary pointer and sets its press state; also drives "Player/PointerPosition"
    /// and "Player/PointerPress" of actions().
    static void SetPointer(Vector2 position, bool pressed);
    /// The device's back button went down (BackKey).
    static void PressBack();

    /// Applies everything queued, in order. The frame loop calls it in the Input stage; what
    /// a notice handler injects meanwhile waits for the next call.
    static void ApplyQueued();

    static void ResetForTests();
};

}
