#include "engine/input/BackKey.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine
{

namespace
{

struct BackKeyState
{
    Signal<> pressed;
    int pressedFrame = -1;
    bool registered = false;
};

BackKeyState g_back;

}

bool BackKey::wasPressedThisFrame()
{
    return g_back.pressedFrame == Time::frameCount();
}

Signal<>& BackKey::pressed()
{
    if (!g_back.registered)
    {
        g_back.registered = true;
        RegisterStaticReset(&BackKey::ResetForTests);
    }
    return g_back.pressed;
}

void BackKey::Apply()
{
    g_back.pressedFrame = Time::frameCount();
    Guarded([] { g_back.pressed.Invoke(); });
}

void BackKey::ResetForTests()
{
    g_back.pressed.Clear();
    g_back.pressedFrame = -1;
    g_back.registered = false;
}

}
