/*
 * Fills the level order from the registered scenes or from the configuration asset.
 */
#include "gameplay/levels/LevelOrderConfig.h"

#include <filesystem>
#include <optional>

#include "engine/assets/JsonReader.h"
#include "engine/core/SceneManager.h"

namespace snowsling
{

void LevelOrderConfig::ScanLevels()
{
    levelsOrder.clear();
    // Scene indices must be contiguous, as the first gap ends the scan. A name like
    // "Levels/level_1.scene" is stored as "level_1".
    for (int buildIndex = LEVEL_OFFSET;; ++buildIndex)
    {
        const std::optional<std::string> name = engine::SceneManager::SceneNameForBuildIndex(buildIndex);
        if (!name)
            break;
        levelsOrder.push_back(std::filesystem::path(*name).stem().string());
    }
}

void ReadAsset(const engine::JsonReader& reader, LevelOrderConfig& config)
{
    reader.Read("levelsOrder", config.levelsOrder);
}

}
