#pragma once

#include <string>
#include <vector>

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// The level order shipped with the game (configuration asset "Levels/LevelOrderConfig"): the
/// names of the levels in play order. It is the fallback of the remote order, and its names are
/// the levels the build knows it can load.
class LevelOrderConfig
{
public:
    /// Build index of the first level scene; the scenes before it are boot, game and database.
    static constexpr int LEVEL_OFFSET = 3;

    std::vector<std::string> levelsOrder;

    int LevelsAmount() const { return static_cast<int>(levelsOrder.size()); }
    /// Tooling: levelsOrder = the names (without folder and extension) of the registered scenes
    /// from build index LEVEL_OFFSET up to the first index without a scene.
    void ScanLevels();

    friend void ReadAsset(const engine::JsonReader& reader, LevelOrderConfig& config);
};

}
