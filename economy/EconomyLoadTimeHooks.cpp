/*
 * Passes UpgradesManager::Init by address to the start-up hooks, to run at their BeforeSceneLoad
 * stage.
 */
#include "economy/EconomyLoadTimeHooks.h"

#include "economy/upgrades/UpgradesManager.h"
#include "engine/core/StartupHooks.h"

namespace snowsling
{

void RegisterEconomyLoadTimeHooks()
{
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "UpgradesManager.Init",
                                   &UpgradesManager::Init, 0);
}

}
