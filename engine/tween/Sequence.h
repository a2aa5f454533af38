#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine
{

/// Handle to a sequence: a timeline of tweens, nested sequences, intervals and callbacks
/// (see Tween::Sequence). A sequence is built before its first update; changes after that are
/// ignored with a warning. Only a tween that has not started and belongs to no sequence can be
/// added; its own delay, loops (endless counts as one cycle) and ease play inside the
/// sequence, which then controls it. Set them before adding it.
///
/// Each item starts from the value it finds when the timeline reaches it. A callback at time t
/// fires in the update that reaches t, once per cycle; several reached in one update fire in
/// time order, interleaved with the tweens. Sequences start with the Linear ease; another ease
/// reshapes the whole timeline.
class Sequence final : public TweenOptions<Sequence>
{
public:
    Sequence() = default;

    /// Adds at the current end.
    Sequence& Append(const TweenHandle& tween);
    /// Adds at the start of the item added last by Append, Join, Insert or Prepend.
    Sequence& Join(const TweenHandle& tween);
    /// Adds at `atTime` seconds; the sequence grows if the tween ends later than it.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    /// Moves everything later by the tween's length and adds it at 0.
    Sequence& Prepend(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);

private:
    bool Add(const TweenHandle& tween, double start);
};

}
