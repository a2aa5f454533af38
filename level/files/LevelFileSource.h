#pragma once

#include <map>
#include <memory>
#include <string>

#include "gameplay/levels/ILevelSource.h"
#include "level/files/LevelDocument.h"

namespace snowsling
{

/// The level source of level files: "Levels/level_1" is the text resource
/// Levels/level_1.json, read through Resources, parsed and checked once per path, and handed
/// out as a template that builds the level (see BuildLevel). A refused file yields an empty
/// template, its error logged once; a missing file yields one too (Resources logs it, and a
/// file that appears later is read then).
class LevelFileSource final : public ILevelSource
{
public:
    LevelFileSource();

    engine::Task<engine::Template> LoadAsync(std::string path, engine::CancellationToken token) override;

    /// The document read for `path`, or null when it was not read or was refused.
    std::shared_ptr<const LevelDocument> Document(const std::string& path) const;

private:
    /// Path -> document, null for a refused file. Shared with the running loads, so a load
    /// that outlives the source neither touches it nor fails.
    using Cache = std::map<std::string, std::shared_ptr<const LevelDocument>, std::less<>>;
    static engine::Task<engine::Template> Load(std::shared_ptr<Cache> cache, std::string path,
                                               engine::CancellationToken token);

    std::shared_ptr<Cache> _cache;
};

}
