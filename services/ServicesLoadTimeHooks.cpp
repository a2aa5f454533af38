/*
 * Hands the audio manager's initialiser to the start-up hooks as a function pointer instead of
 * calling it here.
 */
#include "services/ServicesLoadTimeHooks.h"

#include "engine/core/StartupHooks.h"
#include "services/AudioManager.h"

namespace snowsling
{

void RegisterServicesLoadTimeHooks()
{
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "AudioManager.Initialize",
                                   &AudioManager::Initialize, 0);
}

}
