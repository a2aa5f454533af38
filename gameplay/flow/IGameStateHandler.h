#pragma once

#include "events/GameState.h"

namespace snowsling
{

/// What the game manager calls on every state change, after the player and before its own
/// OnStateChanged and the bus.
class IGameStateHandler
{
public:
    virtual ~IGameStateHandler() = default;
    virtual void SetState(GameState state) = 0;
};

}
