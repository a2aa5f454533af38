#pragma once

#include "engine/core/Behaviour.h"
#include "gameplay/flow/IGameStateHandler.h"

namespace snowsling
{

/// Base of scene objects that follow the game state. The game manager collects every one in
/// the loaded scenes (inactive ones included) at each level load and calls them directly,
/// inactive or not.
class GameStateHandler : public engine::Behaviour, public IGameStateHandler
{
public:
    void SetState(GameState state) override = 0;
};

}
