#pragma once

namespace engine
{
class JsonReader;
}

namespace snowsling
{

/// A float pair kept ordered by its constructor and setters (min <= max).
class MinMax
{
public:
    constexpr MinMax() = default;
    /// Stores the smaller argument as the minimum and the larger as the maximum.
    MinMax(float min, float max);

    float min() const { return _min; }
    /// Stores min(value, max) as the minimum and max(value, max) as the maximum: a value above
    /// the maximum becomes the new maximum and the old maximum the new minimum.
    void SetMin(float value);
    float max() const { return _max; }
    /// Stores `value` as the maximum and lowers the minimum to it when it is below.
    void SetMax(float value);
    /// (max + min) × 0.5.
    float average() const { return (_max + _min) * 0.5f; }

    /// Reads {"m_Min": 1, "m_Max": 3} as authored, without ordering them (as a stored value).
    friend void ReadAsset(const engine::JsonReader& reader, MinMax& value);

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

}
