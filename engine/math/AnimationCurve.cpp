/*
 * Evaluates a piecewise cubic curve over keys kept sorted by time. SetKeys sorts, while AddKey and
 * MoveKey insert at the sorted position, because Evaluate finds its segment by binary search.
 * Evaluate first brings an out-of-range time back through WrapTime, then hands the two surrounding
 * keys to Hermite. Equal key times can enter through SetKeys, but AddKey and MoveKey refuse them.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{

bool EarlierThan(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

float Hermite(const Keyframe& left, const Keyframe& right, float time)
{
    float duration = right.time - left.time;
    if (duration <= 0.0f)
        return right.value;
    // A step holds the left value for the whole segment. The jump comes exactly at the right key,
    // since Evaluate then treats that key as passed.
    if (!std::isfinite(left.outTangent) || !std::isfinite(right.inTangent))
        return left.value;
    float s = (time - left.time) / duration;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are slopes per time unit, so they are scaled by duration to match s, which runs
    // from 0 to 1. Halfway, h00 and h01 are 0.5 and h10 and h11 are 0.125 and -0.125: flat keys
    // (0, 0) and (2, 10) give 5 at time 1.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * left.value + h10 * left.outTangent * duration + h01 * right.value +
           h11 * right.inTangent * duration;
}

}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe{timeStart, valueStart}});
    // With both inner tangents equal to the chord's slope, the cubic reduces to a straight line.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe{timeStart, valueStart}});
    return AnimationCurve({Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    if (timeStart == timeEnd)
        return AnimationCurve({Keyframe{timeStart, value}});
    return AnimationCurve({Keyframe{timeStart, value}, Keyframe{timeEnd, value}});
}

float AnimationCurve::WrapTime(float time) const
{
    float first = _keys.front().time;
    float last = _keys.back().time;
    float span = last - first;
    // Evaluate calls this only for times outside the key range, so a time not before the first key
    // is past the last one.
    WrapMode mode = time < first ? _preWrapMode : _postWrapMode;
    if (span <= 0.0f || mode == WrapMode::Clamp)
        return Mathf::Clamp(time, first, last);
    // With keys from 1 to 3, time 3.5 lies 2.5 past the first key: Loop maps it to 1.5, PingPong
    // to 2.5.
    if (mode == WrapMode::Loop)
        return first + Mathf::Repeat(time - first, span);
    return first + Mathf::PingPong(time - first, span);
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0.0f;
    if (_keys.size() == 1)
        return _keys.front().value;
    if (time < _keys.front().time || time > _keys.back().time)
        time = WrapTime(time);

    // The first key strictly later than time closes the segment.
    auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    // Reached at the last key's own time, which is also where clamping puts later times.
    if (right == _keys.end())
        return _keys.back().value;
    if (right == _keys.begin())
        return _keys.front().value;
    return Hermite(*(right - 1), *right, time);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    _keys = std::move(keys);
    // For keys sharing a time, the given order decides: Evaluate at that time returns the last
    // one's value, so the curve jumps there.
    std::stable_sort(_keys.begin(), _keys.end(), EarlierThan);
}

const Keyframe& AnimationCurve::operator[](int index) const
{
    assert(index >= 0 && index < length());
    return _keys[static_cast<std::size_t>(index)];
}

int AnimationCurve::AddKey(float time, float value)
{
    return AddKey(Keyframe{time, value});
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    auto position = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierThan);
    // lower_bound stops at the first key not earlier than the new one, so a key with the same time
    // can only be here.
    if (position != _keys.end() && position->time == key.time)
        return -1;
    auto index = position - _keys.begin();
    _keys.insert(position, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= length())
        return -1;
    // Checked before the erase so that a refusal leaves the curve unchanged. The key being moved
    // is skipped, so it may keep its own time.
    for (int i = 0; i < length(); ++i)
        if (i != index && _keys[static_cast<std::size_t>(i)].time == key.time)
            return -1;
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index)
{
    if (index < 0 || index >= length())
        return;
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float /*weight*/)
{
    if (index < 0 || index >= length() || length() < 2)
        return;
    auto i = static_cast<std::size_t>(index);
    // At either end the key stands in for its missing neighbour. For the middle of (0, 0), (1, 5),
    // (4, 8) the slope is 8 / 4 = 2.
    const Keyframe& previous = _keys[i == 0 ? 0 : i - 1];
    const Keyframe& next = _keys[i + 1 == _keys.size() ? i : i + 1];
    float duration = next.time - previous.time;
    float slope = duration > 0.0f ? (next.value - previous.value) / duration : 0.0f;
    _keys[i].inTangent = slope;
    _keys[i].outTangent = slope;
}

}
