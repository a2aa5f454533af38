#pragma once

#include "engine/math/Vector2.h"

namespace engine
{

/// The primary pointer (mouse or first touch) in screen pixels, as of this frame's Input
/// stage. Written by InputSystem::SetPointer; reset by ResetAllStatics.
struct Pointer
{
    static Vector2 position();
    static bool isPressed();
    static bool wasPressedThisFrame();
    static bool wasReleasedThisFrame();

    static void ResetForTests();

private:
    friend struct InputSystem;
    static void Apply(Vector2 position, bool pressed);
};

}
