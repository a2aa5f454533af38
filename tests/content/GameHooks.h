#pragma once

#include "content/Scenes.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "level/LevelLoadTimeHooks.h"
#include "services/ServicesLoadTimeHooks.h"

namespace snowsling::tests
{

/// The load-time hooks and scenes the game registers before it boots, so a test can boot the
/// boot scene as the executable does.
inline void RegisterGameForBoot()
{
    RegisterFoundationLoadTimeHooks();
    RegisterServicesLoadTimeHooks();
    RegisterLevelLoadTimeHooks();
    RegisterGameScenes();
}

}
