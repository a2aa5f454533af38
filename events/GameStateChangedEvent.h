#pragma once

#include "events/GameState.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The game state has been set (also when it is set again to the same value).
struct GameStateChangedEvent : IEvent
{
    /// The state just entered.
    GameState state = GameState::Menu;
    /// The state held before; equal to `state` when a state is set again.
    GameState previousState = GameState::Menu;
    /// True only when the first restart after start-up enters Slingshot directly.
    bool cut = false;
    /// Always false; no handler reads it.
    bool finish = false;

    GameStateChangedEvent() = default;
    GameStateChangedEvent(GameState state, GameState previousState, bool cut, bool finish)
        : state(state), previousState(previousState), cut(cut), finish(finish)
    {
    }
};

}
