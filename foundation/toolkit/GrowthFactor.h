#pragma once

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A configurable pair of a start value and a growth factor; the formulas do not read it.
struct GrowthFactor
{
    int start = 0;
    float factor = 0.0f;

    constexpr GrowthFactor() = default;
    constexpr GrowthFactor(int i, float f) : start(i), factor(f) {}

    /// Reads {"start": 10, "factor": 1.5}.
    friend void ReadAsset(const engine::JsonReader& reader, GrowthFactor& value);
};

}
