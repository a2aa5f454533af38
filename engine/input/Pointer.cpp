/*
 * Keeps one shared pointer state for the whole program. Apply stamps the current frame number when
 * the button state changes, and the per-frame queries compare that stamp with Time::frameCount(),
 * so nothing has to be cleared between frames.
 */
#include "engine/input/Pointer.h"

#include "engine/core/Time.h"

namespace engine
{

namespace
{

struct PointerState
{
    Vector2 position;
    bool pressed = false;
    // Starts at -1 so that a fresh state reports no press in frame 0.
    int pressedFrame = -1;
    int releasedFrame = -1;
};

PointerState g_pointer;

}

Vector2 Pointer::position()
{
    return g_pointer.position;
}

bool Pointer::isPressed()
{
    return g_pointer.pressed;
}

bool Pointer::wasPressedThisFrame()
{
    return g_pointer.pressedFrame == Time::frameCount();
}

bool Pointer::wasReleasedThisFrame()
{
    return g_pointer.releasedFrame == Time::frameCount();
}

void Pointer::Apply(Vector2 position, bool pressed)
{
    g_pointer.position = position;
    if (pressed && !g_pointer.pressed)
        g_pointer.pressedFrame = Time::frameCount();
    if (!pressed && g_pointer.pressed)
        g_pointer.releasedFrame = Time::frameCount();
    g_pointer.pressed = pressed;
}

void Pointer::ResetForTests()
{
    g_pointer = PointerState{};
}

}
