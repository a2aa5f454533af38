#pragma once

#include "engine/core/Component.h"
#include "level/files/LevelDocument.h"

namespace snowsling
{

/// The fog a level was authored with, on the level's root, for the fog controller to read
/// when the level loads. Holds data only.
class LevelFog final : public engine::Component
{
public:
    LevelFogSettings settings;
};

}
