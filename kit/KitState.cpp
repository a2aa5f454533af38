/*
 * Owns the kit's process-wide state and defers calls to later frames. A deferred call carries the
 * generation number seen when it was posted; a reset raises that number, so older calls find a
 * mismatch and do nothing.
 */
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

// Survives resets: a posted call compares it with the value it saw when posted.
std::uint64_t g_generation = 0;

engine::ProcessState<KitState> g_state{[](KitState& state) {
    state.data = KitState::Data{};
    state.ready.Clear();
    ++g_generation;
}};

void CloseWhenDue(std::uint64_t generation, double openedAt, double seconds, std::function<void()> onClose)
{
    // Reposts itself once a frame until the time is up. Even with 0 seconds the advert closes in a
    // later call, not inside the one that opened it.
    engine::detail::PostToNextFrame([=, onClose = std::move(onClose)]() mutable {
        if (generation != g_generation)
            return;
        if (engine::Clock::MonotonicSeconds() - openedAt < seconds)
        {
            CloseWhenDue(generation, openedAt, seconds, std::move(onClose));
            return;
        }
        // Cleared before the callback, which therefore already sees the advert as closed.
        g_state->data.advertOpen = false;
        if (onClose)
            engine::Guarded(onClose);
    });
}

}

KitState& State()
{
    return *g_state;
}

void PostToNextFrameGuarded(std::function<void()> call)
{
    // Makes sure the reset is registered before the generation is captured.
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
