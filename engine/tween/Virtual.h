#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace engine
{

/// Tweens of values that live nowhere but in a callback.
struct Virtual
{
    Virtual() = delete;

    /// Calls `onUpdate` with a value going from `from` to `to` over `duration` seconds (default
    /// ease unless set), with exactly `to` last.
    static Tweener Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    /// The value at normalised time t (0..1) of an eased move from `from` to `to`.
    static float EasedValue(float from, float to, float t, Ease ease);
};

}
