/*
 * Binds the generic tween timing to a concrete value type through a getter and a setter. Capture
 * reads the getter once to fix both ends, and each Apply interpolates between them and writes
 * through the setter. The unclamped interpolation lets an eased progress outside 0 to 1 overshoot
 * the ends.
 */
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/detail/TweenManager.h"
#include "engine/tween/detail/TweenerCore.h"

namespace engine::detail
{

inline float Interpolate(float a, float b, float t)
{
    return Mathf::LerpUnclamped(a, b, t);
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t)
{
    return Vector2::LerpUnclamped(a, b, t);
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t)
{
    return Vector3::LerpUnclamped(a, b, t);
}
inline Color Interpolate(Color a, Color b, float t)
{
    return Color::LerpUnclamped(a, b, t);
}
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t)
{
    return Quaternion::SlerpUnclamped(a, b, t);
}

/// A tween of one value of type T from a getter to a setter.
template <typename T>
class ValueTweener final : public TweenerCore
{
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _given(endValue)
    {
    }

protected:
    void Capture() override
    {
        const T current = _getter();
        if (isFrom)
        {
            _end = current;
            // A From tween swaps the roles: the current value becomes the end and the given one
            // the start. With current 10 and given 3, it runs from 3 to 10, or from 13 to 10 when
            // fromRelative.
            _start = fromRelative ? Offset(current, _given) : _given;
        }
        else
        {
            _start = current;
            _end = relative ? Offset(current, _given) : _given;
            if (!relative && _start == _end && TweenManager::Instance().settings.warnOnEqualEndValue)
                TweenManager::Warn("Tween end value equals the start value");
        }
    }

    void Apply(int cycle, float progress) override
    {
        // Returns the stored ends exactly at 0 and 1, with no rounding from the interpolation.
        T value = progress == 1.0f ? _end : progress == 0.0f ? _start : Interpolate(_start, _end, progress);
        if constexpr (!std::is_same_v<T, Quaternion>)
        {
            // Each incremental cycle shifts by the full range: from 0 to 10, cycle 2 at progress
            // 0.5 gives 5 + 20 = 25. Quaternions repeat the first cycle instead.
            if (cycle > 0)
                value = value + (_end - _start) * static_cast<float>(cycle);
        }
        _setter(value);
    }

private:
    static T Offset(const T& base, const T& by)
    {
        if constexpr (std::is_same_v<T, Quaternion>)
            return base * by;
        else
            return base + by;
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _given;
    T _start{};
    T _end{};
};

}
