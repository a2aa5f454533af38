#pragma once

#include "engine/di/LifetimeScope.h"

namespace snowsling
{

/// The scope of one loaded level, a child of the game scene's root scope. Its registrations (the
/// level controller, the level's collectables and its toy-soldier records) come with the levels.
class LevelLifetimeScope : public engine::LifetimeScope
{
protected:
    void Configure(engine::ContainerBuilder& builder) override;
};

}
