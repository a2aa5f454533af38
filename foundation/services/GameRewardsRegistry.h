#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace snowsling
{

class IRewardSource;

/// The reward sources known to the game, looked up by identifier. The entries are not owned:
/// they are configuration objects that outlive the registry.
class GameRewardsRegistry final
{
public:
    void SetRewards(std::vector<IRewardSource*> rewards) { _allRewards = std::move(rewards); }
    const std::vector<IRewardSource*>& Rewards() const { return _allRewards; }

    /// The first entry whose ID() equals `id` exactly (case-sensitive); null when none does.
    /// Null entries are skipped.
    IRewardSource* GetRewardByID(std::string_view id) const;

private:
    std::vector<IRewardSource*> _allRewards;
};

}
