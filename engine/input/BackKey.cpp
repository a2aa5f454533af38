/*
 * Remembers the frame of the latest back press and raises a signal for it; the query compares that
 * frame with the current one.
 */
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
};

ProcessState<BackKeyState> g_back{[](BackKeyState& back) {
    back.pressed.Clear();
    back.pressedFrame = -1;
}};

}

bool BackKey::wasPressedThisFrame()
{
    return g_back->pressedFrame == Time::frameCount();
}

Signal<>& BackKey::pressed()
{
    return g_back->pressed;
}

void BackKey::Apply()
{
    // Stamped before the signal, so handlers already see wasPressedThisFrame() return true.
    g_back->pressedFrame = Time::frameCount();
    Guarded([] { g_back->pressed.Invoke(); });
}

void BackKey::ResetForTests()
{
    g_back.ResetNow();
}

}
