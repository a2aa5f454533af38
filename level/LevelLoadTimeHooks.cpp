/*
 * Registers the level layer and level file builder functions as engine start-up hooks for the
 * stage before a scene loads; nothing is built in this call itself.
 */
#include "level/LevelLoadTimeHooks.h"

#include "engine/core/StartupHooks.h"
#include "level/files/LevelFileBuilders.h"
#include "level/files/LevelLayers.h"

namespace snowsling
{

void RegisterLevelLoadTimeHooks()
{
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "LevelLayers", &RegisterLevelLayers,
                                   0);
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "LevelFileBuilders",
                                   &RegisterLevelFileBuilders, 0);
}

}
