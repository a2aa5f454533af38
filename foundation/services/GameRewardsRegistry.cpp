/*
 * Finds a reward source by scanning the list in order, so an earlier entry hides a later
 * duplicate.
 */
#include "foundation/services/GameRewardsRegistry.h"

#include "foundation/services/IRewardSource.h"

namespace snowsling
{

IRewardSource* GameRewardsRegistry::GetRewardByID(std::string_view id) const
{
    for (IRewardSource* reward : _allRewards)
    {
        if (reward != nullptr && reward->ID() == id)
            return reward;
    }
    return nullptr;
}

}
