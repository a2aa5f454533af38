#pragma once

#include "gameplay/levels/LevelsManager.h"

namespace snowsling
{

/// A levels manager over level scenes: loads the scene named by the level order additively,
/// makes it the active scene and takes the level controller from the container of the first
/// root object carrying a LevelLifetimeScope. A level that is left has its scene unloaded.
///
/// The level scene's builder gives its LevelLifetimeScope the game scene's root scope as parent
/// (SetParentType), since the scope lies in another scene than its parent.
class SceneLevelsManager : public LevelsManager
{
protected:
    engine::Task<LevelController*> LoadLevelAsync(int index, int actualIndex) override;
    engine::Task<> UnloadLevelAsync(LevelController& level) override;
};

}
