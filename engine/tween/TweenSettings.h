#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine
{

/// What the tween facility writes to the log.
enum class LogBehaviour
{
    /// Warnings and errors.
    Default,
    /// Also informational lines (tweens dropped with their destroyed target).
    Verbose,
    /// Errors only: every warning is suppressed.
    ErrorsOnly,
};

/// The tween facility's process-wide options (Tween::settings()). Every field has its default
/// after a reset.
struct TweenSettings
{
    /// On: an exception thrown by a getter, setter or callback is logged as a warning and kills
    /// the tween that ran it; the frame goes on. Off: it propagates out of the frame.
    /// Failed ENGINE_ASSERTs always propagate.
    bool safeMode = true;
    LogBehaviour logBehaviour = LogBehaviour::Default;
    /// Warn when a tween linked to a component or game object starts while that object is
    /// inactive in the hierarchy.
    bool warnOnDisabledTarget = true;
    /// Warn when a tween starts with an end value equal to its start value (not for relative
    /// or From tweens).
    bool warnOnEqualEndValue = true;
    /// The ease of new tweens (sequences start Linear).
    Ease defaultEase = Ease::OutQuad;
    /// Whether new tweens and sequences are killed when they complete.
    bool defaultAutoKill = true;
    /// The loop type of SetLoops(count) without one.
    LoopType defaultLoopType = LoopType::Restart;
};

}
