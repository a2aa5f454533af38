#pragma once

#include <optional>

namespace snowsling
{

/// The sled module as the game manager sees it: every restart hands it the current level's
/// car. The sled module of the player implements it; a player without one gets no car.
class ISledModule
{
public:
    virtual ~ISledModule() = default;
    /// `car`: the catalogue ID of the level's car; none when the level gives none or there is
    /// no current level.
    virtual void SetCar(std::optional<int> car) = 0;
};

}
