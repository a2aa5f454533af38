/*
 * Computes the offsets of punches and shakes. A punch is a formula evaluated directly from its
 * parameters, while a shake interpolates between random waypoints, so Prepare must run before
 * Evaluate gives a shake any movement. Drawing the waypoints again replaces the old path.
 */
#include "engine/tween/detail/OffsetShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine::detail
{

namespace
{

int Segments(int vibrato, float duration, int minimum)
{
    // Negative inputs count as zero, then `minimum` applies. A vibrato of 10 over 0.25 seconds
    // gives 2.5, rounded to 3 segments.
    const float count = std::round(static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f));
    return std::max(minimum, static_cast<int>(count));
}

}

OffsetShape OffsetShape::Punch(Vector3 punch, float duration, int vibrato, float elasticity)
{
    OffsetShape shape;
    shape._vector = punch;
    shape._segments = Segments(vibrato, duration, 1);
    shape._elasticity = Mathf::Clamp01(elasticity);
    return shape;
}

OffsetShape OffsetShape::Shake(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut)
{
    OffsetShape shape;
    shape._shake = true;
    shape._vector = strength;
    // Two segments are the least that leave an inner waypoint; with one, the loop in Prepare would
    // draw nothing.
    shape._segments = Segments(vibrato, duration, 2);
    shape._randomness = std::clamp(randomness, 0.0f, 180.0f);
    shape._fadeOut = fadeOut;
    return shape;
}

void OffsetShape::Prepare()
{
    if (!_shake)
        return;
    // One point more than there are segments. The first and last stay zero, so the path leaves
    // from and returns to the origin.
    _points.assign(static_cast<std::size_t>(_segments) + 1, Vector3::zero);
    Vector3 direction = Random::onUnitSphere();
    for (int i = 1; i < _segments; ++i)
    {
        if (i > 1)
        {
            // Turn back from the previous jolt, then stray by up to `randomness` degrees.
            const Vector3 back = -direction;
            Vector3 axis = Vector3::Cross(back, Random::onUnitSphere());
            // The cross product vanishes when both vectors are nearly parallel and would give no
            // usable rotation axis, hence the two fallbacks.
            if (axis.sqrMagnitude() < 1e-8f)
                axis = Vector3::Cross(back, Vector3::up);
            if (axis.sqrMagnitude() < 1e-8f)
                axis = Vector3::right;
            direction =
                Quaternion::AngleAxis(Random::Range(-_randomness, _randomness), Vector3::Normalize(axis)) *
                back;
        }
        // With 4 segments the inner waypoints are scaled by 0.75, 0.5 and 0.25.
        const float fade =
            _fadeOut ? static_cast<float>(_segments - i) / static_cast<float>(_segments) : 1.0f;
        _points[static_cast<std::size_t>(i)] = Vector3::Scale(direction, _vector) * fade;
    }
}

Vector3 OffsetShape::Evaluate(float t) const
{
    if (t <= 0.0f || t >= 1.0f)
        return Vector3::zero;
    if (!_shake)
    {
        // Each segment is half a sine wave, so the sign alternates. With 3 segments and elasticity
        // 0.5, t = 0.5 gives a wave of -1, a swing of -0.5 and an offset of -0.25 times the
        // vector.
        const float wave = std::sin(Mathf::PI * static_cast<float>(_segments) * t);
        const float swing = wave < 0.0f ? wave * _elasticity : wave;
        return _vector * (swing * (1.0f - t));
    }
    if (_points.empty())
        return Vector3::zero;
    const float position = t * static_cast<float>(_segments);
    // Rounding can bring `position` up to `_segments` for t just below 1; the limit keeps index +
    // 1 inside the array.
    const int index = std::min(static_cast<int>(position), _segments - 1);
    const float local = position - static_cast<float>(index);
    return Vector3::LerpUnclamped(_points[static_cast<std::size_t>(index)],
                                  _points[static_cast<std::size_t>(index) + 1], local);
}

}
