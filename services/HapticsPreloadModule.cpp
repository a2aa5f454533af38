/*
 * Runs haptic initialisation as a start-up step that completes within the call.
 */
#include "services/HapticsPreloadModule.h"

#include "services/HapticFeedback.h"

namespace snowsling
{

void HapticsPreloadModule::PreloadExplicit()
{
    HapticFeedback::Init();
    SetIsReady(true);
}

}
