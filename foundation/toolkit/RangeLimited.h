#pragma once

#include "foundation/toolkit/Range.h"

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A tunable float range kept inside authored limits: the constructor clamps `min` into
/// [limitMin, limitMax] and `max` into [the min argument, limitMax]. The operations are those of
/// Range over `min` and `max`.
///
/// Reading from JSON keeps the four fields as authored, without clamping, as a stored value
/// does; the constructor's clamping is for ranges built in code.
struct RangeLimited
{
    float min = 0.0f;
    float max = 0.0f;
    float limitMin = 0.0f;
    float limitMax = 0.0f;

    constexpr RangeLimited() = default;
    RangeLimited(float minValue, float maxValue, float limitMinValue, float limitMaxValue);

    bool IsInRange(float value) const { return AsRange().IsInRange(value); }
    float Clamp(float value) const { return AsRange().Clamp(value); }
    float GetRandom() const { return AsRange().GetRandom(); }
    int GetRandomInt() const { return AsRange().GetRandomInt(); }
    float GetLinear(float t) const { return AsRange().GetLinear(t); }
    float Normalize(float value) const { return AsRange().Normalize(value); }
    float NormalizeUnclamped(float value) const { return AsRange().NormalizeUnclamped(value); }
    float Distance() const { return AsRange().Distance(); }

    /// Reads {"min": 1, "max": 2, "limitMin": 0, "limitMax": 3}.
    friend void ReadAsset(const engine::JsonReader& reader, RangeLimited& range);

private:
    constexpr Range AsRange() const { return {min, max}; }
};

}
