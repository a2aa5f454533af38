#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// The game's run flow lives here; for now it only marks the end of start-up when the game
/// scene wakes it.
class GameManager : public engine::Behaviour
{
public:
    void Awake() override;
};

}
