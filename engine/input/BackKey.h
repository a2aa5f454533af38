#pragma once

#include "engine/core/Signal.h"

namespace engine
{

/// The device's back button (Escape on a keyboard). Written by InputSystem::PressBack;
/// reset by ResetAllStatics.
struct BackKey
{
    /// True in the frame whose Input stage received the press.
    static bool wasPressedThisFrame();
    /// Raised in that Input stage, once per press.
    static Signal<>& pressed();

    static void ResetForTests();

private:
    friend struct InputSystem;
    static void Apply();
};

}
