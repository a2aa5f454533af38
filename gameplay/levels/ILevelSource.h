#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Templates.h"

namespace snowsling
{

/// Where level resources come from. The level file loader (level/) implements it, so the levels
/// manager loads "Levels/level_{n}" without knowing the file format; the game scene's root
/// scope registers the implementation.
class ILevelSource
{
public:
    virtual ~ILevelSource() = default;

    /// Completes on a later frame with the template of the level resource at `path` (for
    /// example "Levels/level_1"). Instantiated, the template builds the level's object tree with
    /// its LevelController on the root object. An empty template when the resource is missing or
    /// refused; the reason is already logged, naming the file and the place in it.
    virtual engine::Task<engine::Template> LoadAsync(std::string path, engine::CancellationToken token) = 0;
};

}
