#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine
{

/// Handle to a tween of one value (see Tween::To), a punch or shake, or a delayed call.
class Tweener final : public TweenOptions<Tweener>
{
public:
    Tweener() = default;

    /// The end value is added to the start value read when the tween starts.
    /// Set it before the tween starts; no effect on punches and shakes.
    Tweener& SetRelative(bool relative = true);
    /// Plays from the given end value to the current one: the current value is read and the
    /// given one applied at once. With `relative`, it starts from current + given.
    Tweener& From(bool relative = false);
};

}
