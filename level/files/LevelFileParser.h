#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "level/files/LevelDocument.h"

namespace snowsling
{

/// Caps that keep a hostile or broken file from exhausting memory; each is far above what a
/// level needs.
struct LevelFileLimits
{
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    /// Samples per side of the terrain (1025 x 1025 floats, 4 MB).
    static constexpr int kMaxTerrainResolution = 1025;
    /// Entities at every depth together.
    static constexpr std::size_t kMaxEntities = 4096;
    static constexpr int kMaxEntityDepth = 16;
    static constexpr std::size_t kMaxGroundParts = 4096;
    static constexpr std::size_t kMaxMeshVertices = 65536;
    static constexpr std::size_t kMaxMeshIndices = 3 * 131072;
    static constexpr std::size_t kMaxSplines = 256;
    static constexpr std::size_t kMaxSplinePoints = 4096;
    static constexpr std::size_t kMaxBindings = 4096;
    static constexpr std::size_t kMaxCheckpoints = 256;
    static constexpr std::size_t kMaxFinishEffects = 64;
};

/// The outcome of reading a level file: a document, or the one error that refused the file.
struct LevelParseResult
{
    std::shared_ptr<const LevelDocument> document;
    /// "<file>: <JSON path>: <what is wrong>", empty when the document was made.
    std::string error;
};

/// Parses `text` (JSON with comments) and checks all of it, entity params included through
/// the registered types, before anything is built. `file` names the file in the error
/// ("Levels/level_1.json"). Logs nothing: the caller reports the error.
LevelParseResult ParseLevelFile(std::string file, std::string_view text);

}
