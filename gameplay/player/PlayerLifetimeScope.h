#pragma once

#include "engine/di/LifetimeScope.h"

namespace snowsling
{

/// The player vehicle's scope, a child of the game scene's root scope. Its registrations (the
/// pickup and magnet systems, each when its settings are given) come with the player.
class PlayerLifetimeScope : public engine::LifetimeScope
{
protected:
    void Configure(engine::ContainerBuilder& builder) override;
};

}
