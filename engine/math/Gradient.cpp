/*
 * Evaluates a colour gradient from two independent key lists, one for colour and one for alpha.
 * SetKeys passes both through Normalise, which leaves them non-empty, sorted and within 0..1, and
 * EvaluateKeys relies on that when Evaluate samples each list at the same clamped time.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cstddef>

#include "engine/math/Mathf.h"

namespace engine
{

namespace
{

/// Cuts, fills, clamps and sorts one key list; false when it had to cut or fill.
template <typename Key>
bool Normalise(std::vector<Key>& keys, const Key& fallback)
{
    bool kept = true;
    if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys))
    {
        // Cutting comes before sorting, so the keys dropped are the last ones given, not those
        // with the latest times.
        keys.resize(static_cast<std::size_t>(Gradient::kMaxKeys));
        kept = false;
    }
    if (keys.empty())
    {
        keys.push_back(fallback);
        kept = false;
    }
    // Must come before the sort. Moving a time into range does not count as a change in the
    // result.
    for (Key& key : keys)
        key.time = Mathf::Clamp01(key.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return kept;
}

/// The value of a sorted, non-empty key list at t (already clamped to 0..1).
template <typename Key, typename Value, typename Lerp>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value (*value)(const Key&),
                   Lerp lerp)
{
    // The first key later than t; a key exactly at t counts as passed.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& key) { return time < key.time; });
    if (after == keys.end())
        return value(keys.back());
    // Fixed mode takes the key ahead: with keys at 0.5 and 1, t = 0.2 gives the first and t = 0.5
    // the second. In both modes, times before the first key get its value.
    if (mode == GradientMode::Fixed || after == keys.begin())
        return value(*after);
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
    const float f = span > 0.0f ? (t - before.time) / span : 1.0f;
    return lerp(value(before), value(*after), f);
}

Color ColorOf(const GradientColorKey& key)
{
    return key.color;
}
float AlphaOf(const GradientAlphaKey& key)
{
    return key.alpha;
}

}

Gradient::Gradient()
    : _colorKeys{{Color::white, 0.0f}, {Color::white, 1.0f}}, _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}}
{
}

bool Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    const bool colorsKept = Normalise(colorKeys, GradientColorKey(Color::white, 0.0f));
    const bool alphasKept = Normalise(alphaKeys, GradientAlphaKey(1.0f, 0.0f));
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    // False still means the adjusted lists were stored.
    return colorsKept && alphasKept;
}

Color Gradient::Evaluate(float t) const
{
    const float at = Mathf::Clamp01(t);
    Color color = EvaluateKeys(_colorKeys, at, _mode, &ColorOf,
                               [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
    // Replaces whatever alpha the colour keys carried.
    color.a = EvaluateKeys(_alphaKeys, at, _mode, &AlphaOf,
                           [](float a, float b, float f) { return a + (b - a) * f; });
    return color;
}

}
