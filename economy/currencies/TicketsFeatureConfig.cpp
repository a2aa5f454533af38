/*
 * Decides whether tickets are active on a level and what completing it pays, from values that
 * Awake takes from the configuration database.
 */
#include "economy/currencies/TicketsFeatureConfig.h"

#include <algorithm>

#include "foundation/database/DatabaseController.h"

namespace snowsling
{

bool TicketsFeatureConfig::IsActiveOnLevel(int levelNumber) const
{
    return _isTicketsFeatureEnabled && levelNumber >= _ticketsFeatureActivationLevel;
}

int TicketsFeatureConfig::GetLevelCompleteReward(int completedLevelNumber) const
{
    if (!IsActiveOnLevel(completedLevelNumber))
        return 0;
    // A negative configured reward pays nothing instead of taking tickets away.
    return std::max(0, _ticketsForLevelComplete);
}

void TicketsFeatureConfig::Awake()
{
    _isTicketsFeatureEnabled = DatabaseController::GetInt(DATA_SET, "activity", "value") != 0;
    _ticketsFeatureActivationLevel = DatabaseController::GetInt(DATA_SET, "start_level", "value");
    _ticketsForLevelComplete = DatabaseController::GetInt(DATA_SET, "tickets_for_level_complete", "value");
}

}
