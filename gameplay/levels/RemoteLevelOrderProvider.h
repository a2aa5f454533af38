#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace snowsling
{

class LevelOrderConfig;

/// The level order: the remote data set "Levels" once the configuration database is ready and
/// every name in it is loadable, else the configured order. Once read from a ready database the
/// order is cached and does not change for the rest of the process.
///
/// A name is loadable when the configured order holds it (the levels shipped with the build) or
/// when the scene manager knows a scene of that name (level scenes loaded by name).
class RemoteLevelOrderProvider : public engine::Behaviour
{
public:
    static constexpr std::string_view DATASET_ID = "Levels";
    static constexpr std::string_view NAME_KEY = "name";
    static constexpr int MAX_LEVELS = 500;

    /// The order; before the database is ready the configured one, not cached.
    const std::vector<std::string>& GetOrder();
    /// The name at `levelId` in the order; empty outside it.
    std::string GetLevelName(int levelId);
    /// The order's length.
    int LevelsAmount() { return static_cast<int>(GetOrder().size()); }

    const std::shared_ptr<snowsling::LevelOrderConfig>& LevelOrderConfig() const { return _levelOrderConfig; }
    /// Set by the scene builder before the first read.
    void SetLevelOrderConfig(std::shared_ptr<snowsling::LevelOrderConfig> config);

private:
    const std::vector<std::string>& ConfiguredOrder() const;
    std::optional<std::vector<std::string>> ReadRemoteOrder() const;
    bool IsLoadable(std::string_view name) const;

    std::shared_ptr<snowsling::LevelOrderConfig> _levelOrderConfig;
    std::optional<std::vector<std::string>> _levelsOrder;
    /// What ConfiguredOrder gives without a configuration asset.
    std::vector<std::string> _noOrder;
};

}
