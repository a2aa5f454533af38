#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine
{

/// The sizes of the sprites the UI names by id (there are no images headless). Filled by
/// content code; cleared by ResetAllStatics.
struct Sprites
{
    Sprites() = delete;

    /// Registers or replaces a sprite's size in pixels (canvas units at scale 1).
    static void Register(std::string id, Vector2 size);
    /// The registered size, or nothing for an unknown id.
    static std::optional<Vector2> TryGetSize(std::string_view id);
    static bool Has(std::string_view id) { return TryGetSize(id).has_value(); }
};

}
