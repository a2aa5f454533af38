#pragma once

#include <cstdint>

#include "engine/physics/LayerMask.h"

namespace snowsling::LayerMaskExtensions
{

/// The game's layer test: the mask's bit for `layer` (shift taken modulo 32), read as a
/// signed 32-bit value, is greater than 0. So layer 31 (the sign bit) never counts as
/// included, even in a mask of every layer; callers that need layer 31 test the bit instead.
inline bool Includes(engine::LayerMask mask, int layer)
{
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(layer) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask.value) & bit) > 0;
}

}
