/*
 * Takes the start-up measurement when this component wakes.
 */
#include "gameplay/GameManager.h"

#include "foundation/startup/StartupDiagnostics.h"

namespace snowsling
{

void GameManager::Awake()
{
    StartupDiagnostics::MeasureInit();
}

}
