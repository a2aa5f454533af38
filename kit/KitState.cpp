#include "kit/KitState.h"

#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/platform/detail/NextFrameCalls.h"

namespace kit::detail
{

namespace
{

KitState g_state;
bool g_registered = false;
// Survives resets: a posted call compares it with the value it saw when posted.
std::uint64_t g_generation = 0;

void Reset()
{
    g_state.data = KitState::Data{};
    g_state.ready.Clear();
    ++g_generation;
}

void CloseWhenDue(std::uint64_t generation, double openedAt, double seconds, std::function<void()> onClose)
{
    engine::detail::PostToNextFrame([=, onClose = std::move(onClose)]() mutable {
        if (generation != g_generation)
            return;
        if (engine::Clock::MonotonicSeconds() - openedAt < seconds)
        {
            CloseWhenDue(generation, openedAt, seconds, std::move(onClose));
            return;
        }
        g_state.data.advertOpen = false;
        if (onClose)
            engine::Guarded(onClose);
    });
}

}

KitState& State()
{
    if (!g_registered)
    {
        g_registered = true;
        engine::RegisterStaticReset(&Reset);
    }
    return g_state;
}

void PostToNextFrameGuarded(std::function<void()> call)
{
    State();
    engine::detail::PostToNextFrame([generation = g_generation, call = std::move(call)] {
        if (generation == g_generation && call)
            engine::Guarded(call);
    });
}

void OpenAdvertUntilClosed(double seconds, std::function<void()> onClose)
{
    State().data.advertOpen = true;
    CloseWhenDue(g_generation, engine::Clock::MonotonicSeconds(), seconds, std::move(onClose));
}

}
