#include "gameplay/GameManager.h"

#include "foundation/StartupDiagnostics.h"

namespace snowsling
{

void GameManager::Awake()
{
    StartupDiagnostics::MeasureInit();
}

}
