#pragma once

#include <vector>

namespace engine
{

/// One key of an AnimationCurve. Tangents are slopes in value units per time
/// unit; an infinite tangent makes the segment a step. The weights are kept
/// for data compatibility but ignored by evaluation.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float timeValue, float valueValue) : time(timeValue), value(valueValue) {}
    constexpr Keyframe(float timeValue, float valueValue, float inTangentValue, float outTangentValue)
        : time(timeValue), value(valueValue), inTangent(inTangentValue), outTangent(outTangentValue)
    {
    }
};

/// What a curve does outside its key range. ClampForever and Once behave as Clamp.
enum class WrapMode
{
    Clamp,
    Loop,
    PingPong,
    ClampForever = Clamp,
    Once = Clamp,
};

/// A piecewise cubic Hermite curve through keys sorted by time.
class AnimationCurve
{
public:
    /// An empty curve; it evaluates to 0.
    AnimationCurve() = default;
    /// Keys are sorted by time (stable for equal times).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line between two points (a single key when the times match).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// A smooth S-curve between two points, flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// Value at time. Inside the key range: Hermite interpolation using the
    /// left key's outTangent and the right key's inTangent. Outside: per the
    /// wrap modes. Empty curve: 0; one key: its value everywhere.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    /// Number of keys.
    int length() const { return static_cast<int>(_keys.size()); }
    /// index must be 0..length()-1.
    const Keyframe& operator[](int index) const;

    /// Inserts a key with zero tangents; returns its index, or -1 (and adds
    /// nothing) when a key already exists at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    /// Replaces the key at index with key, re-sorting; returns the key's new
    /// index, or -1 (curve unchanged) for a bad index or when another key
    /// already sits at key.time.
    int MoveKey(int index, const Keyframe& key);
    /// Ignores a bad index.
    void RemoveKey(int index);
    /// Sets both tangents of the key at index to the slope between its
    /// neighbours (or to its one neighbour at an end). weight is accepted for
    /// compatibility and ignored. Ignores a bad index.
    void SmoothTangents(int index, float weight);

    WrapMode preWrapMode() const { return _preWrapMode; }
    void SetPreWrapMode(WrapMode mode) { _preWrapMode = mode; }
    WrapMode postWrapMode() const { return _postWrapMode; }
    void SetPostWrapMode(WrapMode mode) { _postWrapMode = mode; }

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::Clamp;
    WrapMode _postWrapMode = WrapMode::Clamp;
};

}
