#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/detail/OffsetShape.h"
#include "engine/tween/detail/TweenerCore.h"

namespace engine::detail
{

/// A punch or shake: the value captured at the start plus the shape's offset. For rotations
/// the offset is Euler degrees applied on top of the start rotation. Ends at the start value.
template <typename T>
class OffsetTweener final : public TweenerCore
{
public:
    OffsetTweener(std::function<T()> getter, std::function<void(T)> setter, OffsetShape shape)
        : _getter(std::move(getter)), _setter(std::move(setter)), _shape(std::move(shape))
    {
        acceptsRelative = false;
    }

protected:
    void Capture() override
    {
        _origin = _getter();
        _shape.Prepare();
    }

    void Apply(int, float progress) override
    {
        if (progress <= 0.0f || progress >= 1.0f)
        {
            _setter(_origin);
            return;
        }
        const Vector3 offset = _shape.Evaluate(progress);
        if constexpr (std::is_same_v<T, Quaternion>)
            _setter(_origin * Quaternion::Euler(offset));
        else
            _setter(_origin + offset);
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    OffsetShape _shape;
    T _origin{};
};

}
