/*
 * Tests layers against a mask and draws random values between a vector's x and y. Both layer tests
 * read the same masked bit, so they give opposite answers.
 */
#include "foundation/toolkit/ToolkitExtensions.h"

#include <cstdint>

#include "engine/core/Random.h"

namespace snowsling::toolkit
{

namespace
{

std::int32_t MaskedBit(engine::LayerMask mask, int layer)
{
    // Masking with 31 keeps the shift defined: layer 33 reads bit 1.
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(layer) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask.value) & bit);
}

}

bool Extensions::Includes(engine::LayerMask mask, int layer)
{
    return MaskedBit(mask, layer) > 0;
}

bool Extensions::Excludes(engine::LayerMask mask, int layer)
{
    return MaskedBit(mask, layer) < 1;
}

float Extensions::GetRandomWithinRange(engine::Vector2 range)
{
    return engine::Random::Range(range.x, range.y);
}

int Extensions::GetRandomWithinRange(engine::Vector2Int range)
{
    return engine::Random::Range(range.x, range.y);
}

}
