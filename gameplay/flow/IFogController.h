#pragma once

namespace snowsling
{

/// The level's distance fog as the game manager drives it; the level content's fog controller
/// implements it. Without one the run has no fog to follow it.
class IFogController
{
public:
    virtual ~IFogController() = default;
    /// `distance`: what is left to the finish, at least 1.
    virtual void UpdateDensity(float distance) = 0;
};

}
