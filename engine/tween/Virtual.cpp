/*
 * Builds a tween over a number held only by the tween's own callbacks, and computes single eased
 * values without any tween.
 */
#include "engine/tween/Virtual.h"

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"

namespace engine
{

Tweener Virtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    // The value lives with the tween; the getter is read once, at the start.
    auto value = std::make_shared<float>(from);
    // Both lambdas share `value`, so reading the tween's current value gives back what was last
    // written.
    return Tween::To<float>([value] { return *value; },
                            [value, update = std::move(onUpdate)](float v) {
                                *value = v;
                                if (update)
                                    update(v);
                            },
                            to, duration);
}

float Virtual::EasedValue(float from, float to, float t, Ease ease)
{
    // Only t is clamped; an ease that overshoots can still carry the result past `to`.
    return Mathf::LerpUnclamped(from, to, EvaluateEase(ease, Mathf::Clamp01(t)));
}

}
