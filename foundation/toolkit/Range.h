#pragma once

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A tunable float range, stored as given: nothing orders `min` and `max`.
struct Range
{
    float min = 0.0f;
    float max = 0.0f;

    constexpr Range() = default;
    constexpr Range(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    /// min <= value <= max.
    bool IsInRange(float value) const;
    /// min below the range, max above it, else the value.
    float Clamp(float value) const;
    /// Uniform in [min, max], both ends included (engine::Random).
    float GetRandom() const;
    /// A uniform float in [min, max + 1] truncated toward zero, saturating at the int range.
    int GetRandomInt() const;
    /// min + (max − min) × t, not clamped.
    float GetLinear(float t) const;
    /// Position of `value` in the range clamped to 0..1; 1 when min, max and value are equal.
    float Normalize(float value) const;
    /// (value − min) / (max − min), not clamped (not finite for an empty range).
    float NormalizeUnclamped(float value) const;
    /// max − min.
    float Distance() const;

    /// Reads {"min": 1, "max": 2}.
    friend void ReadAsset(const engine::JsonReader& reader, Range& range);
};

}
