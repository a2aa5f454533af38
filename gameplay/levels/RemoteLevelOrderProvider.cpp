/*
 * Chooses between two lists of level names and answers lookups from the chosen one. GetLevelName
 * and LevelsAmount both go through GetOrder, so before the database is ready their answers follow
 * the configured names and may change once the remote ones are read. The remote list is taken
 * whole or not at all, and when it is turned down the fallback is cached just the same.
 */
#include "gameplay/levels/RemoteLevelOrderProvider.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/text/Format.h"
#include "foundation/database/DatabaseController.h"
#include "gameplay/levels/LevelOrderConfig.h"

namespace snowsling
{
namespace
{

// Returns a view into the caller's characters, which must outlive it. For " a b \n" first is 1 and
// last is 3, so the three characters "a b" remain.
std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
    {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

}

const std::vector<std::string>& RemoteLevelOrderProvider::GetOrder()
{
    if (_levelsOrder)
        return *_levelsOrder;
    if (!DatabaseController::IsInitialized())
        return ConfiguredOrder();
    std::optional<std::vector<std::string>> remote = ReadRemoteOrder();
    // The configured names are copied here, so a later SetLevelOrderConfig no longer changes the
    // order.
    _levelsOrder = remote ? std::move(*remote) : ConfiguredOrder();
    return *_levelsOrder;
}

std::string RemoteLevelOrderProvider::GetLevelName(int levelId)
{
    const std::vector<std::string>& order = GetOrder();
    // Also covers an empty order, for which WrapLevelIndex gives 0.
    if (levelId < 0 || levelId >= static_cast<int>(order.size()))
        return {};
    return order[static_cast<std::size_t>(levelId)];
}

void RemoteLevelOrderProvider::SetLevelOrderConfig(std::shared_ptr<snowsling::LevelOrderConfig> config)
{
    _levelOrderConfig = std::move(config);
}

const std::vector<std::string>& RemoteLevelOrderProvider::ConfiguredOrder() const
{
    return _levelOrderConfig ? _levelOrderConfig->levelsOrder : _noOrder;
}

std::optional<std::vector<std::string>> RemoteLevelOrderProvider::ReadRemoteOrder() const
{
    std::vector<std::string> names;
    // Rows count from 1 but positions from 0, and the first blank name ends the list: with rows 1,
    // 2 and 4 filled, only two names are read.
    for (int i = 1; i <= MAX_LEVELS; ++i)
    {
        const std::string_view name =
            Trimmed(DatabaseController::GetString(DATASET_ID, std::to_string(i), NAME_KEY));
        if (name.empty())
            break;
        names.emplace_back(name);
    }
    if (names.empty())
    {
        engine::Debug::LogWarning("[LevelOrder] Levels dataset is empty, using LevelOrderConfig");
        return std::nullopt;
    }
    std::vector<std::string> missing;
    for (const std::string& name : names)
    {
        if (!IsLoadable(name))
            missing.push_back(name);
    }
    if (!missing.empty())
    {
        engine::Debug::LogError("[LevelOrder] Levels dataset has scenes missing in Build Settings: " +
                                Joined(missing) + ". Using LevelOrderConfig");
        return std::nullopt;
    }
    engine::Debug::Log(engine::Format("[LevelOrder] Remote order ({0}): {1}", static_cast<int>(names.size()),
                                      Joined(names)));
    return names;
}

bool RemoteLevelOrderProvider::IsLoadable(std::string_view name) const
{
    const std::vector<std::string>& configured = ConfiguredOrder();
    return std::find(configured.begin(), configured.end(), name) != configured.end() ||
           engine::SceneManager::IsSceneLoadable(name);
}

}
