/*
 * Plays a timeline of child tweens and callbacks. Goto turns the sequence's time into a cycle and
 * a position, ContentFor maps that position through yoyo and ease, and SpanTo moves the children
 * and fires the callbacks between the old and new content time. Cycles that were skipped over are
 * played through one by one, so a long frame loses no callbacks. The items own their tweens, and a
 * kill of the root stops the walk after the item that caused it.
 */
#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace engine::detail
{

void SequenceCore::Insert(Item item)
{
    const double end = item.start + (item.tween ? item.tween->FullDuration() : 0.0);
    // Stable by start time: items that share a start keep the order they were added in.
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    _items.insert(at, std::move(item));
    if (end > duration)
        SetDuration(end);
}

void SequenceCore::AddTween(double start, std::unique_ptr<TweenCore> tween)
{
    // From here the child is driven by this sequence: RootKilled looks through `parent`, and
    // kNoRoot marks it as no longer in the manager's root list.
    tween->parent = this;
    tween->rootIndex = kNoRoot;
    Item item;
    item.start = std::max(0.0, start);
    item.tween = std::move(tween);
    Insert(std::move(item));
}

void SequenceCore::AddCallback(double start, std::function<void()> callback)
{
    Item item;
    item.start = std::max(0.0, start);
    item.callback = std::move(callback);
    Insert(std::move(item));
}

void SequenceCore::Shift(double seconds)
{
    if (seconds <= 0.0)
        return;
    for (Item& item : _items)
        item.start += seconds;
    // Moved along with the items so that it still names the same place on the timeline.
    lastStart += seconds;
    SetDuration(duration + seconds);
}

double SequenceCore::ContentFor(int cycle, double position) const
{
    const double d = duration;
    if (d <= 0.0)
        return 0.0;
    // In a yoyo, odd cycles run mirrored: with a duration of 4, position 1 of cycle 1 is content
    // time 3.
    double content = (loopType == LoopType::Yoyo && (cycle % 2) == 1) ? d - position : position;
    // The clamp keeps an overshooting ease from leaving the timeline. Linear without a curve skips
    // the float round trip.
    if (curve || ease != Ease::Linear)
        content = std::clamp(static_cast<double>(Progress(static_cast<float>(content / d))) * d, 0.0, d);
    return content;
}

namespace
{

// Moves a child unless it already stands there: a finished child is not updated again.
void Move(TweenCore& child, double target, bool callbacks)
{
    target = std::clamp(target, 0.0, child.FullDuration());
    if (child.started && child.time == target)
        return;
    child.Goto(target, callbacks);
}

}

// A callback fires when its start lies in (from, content] going forward or in [content, from)
// going back. Leaving out `from` keeps a callback from firing twice when one step ends exactly on
// it.
void SequenceCore::SpanTo(double content, bool callbacks)
{
    const double from = _content;
    if (content == from)
        return;
    _content = content;
    if (content > from)
    {
        for (std::size_t i = 0; i < _items.size(); ++i)
        {
            Item& item = _items[i];
            if (item.tween)
            {
                // There is no upper limit: a child whose end was passed still has to reach it, and
                // Move clamps the target to that end.
                if (content >= item.start)
                    Move(*item.tween, content - item.start, callbacks);
            }
            else if (from < item.start && item.start <= content)
            {
                if (callbacks && item.callback)
                    item.callback();
            }
            if (RootKilled())
                return;
        }
        return;
    }
    // Backwards the items run in reverse order, so where several drive the same value the earliest
    // one writes last.
    for (std::size_t i = _items.size(); i-- > 0;)
    {
        Item& item = _items[i];
        if (item.tween)
        {
            // A child that never started has no captured start value to return to and has changed
            // nothing yet.
            if (item.tween->started)
                Move(*item.tween, content - item.start, callbacks);
        }
        else if (content <= item.start && item.start < from)
        {
            if (callbacks && item.callback)
                item.callback();
        }
        if (RootKilled())
            return;
    }
}

void SequenceCore::RewindChildren()
{
    for (std::size_t i = _items.size(); i-- > 0;)
    {
        if (_items[i].tween && _items[i].tween->started)
            _items[i].tween->Rewind();
    }
}

void SequenceCore::FinishChildren()
{
    // Forward order, so the later items have the last word on shared values, as in a normal
    // forward play.
    for (Item& item : _items)
    {
        if (item.tween)
            item.tween->Goto(item.tween->FullDuration(), false);
    }
}

void SequenceCore::Rewind()
{
    RewindChildren();
    time = 0.0;
    _cycle = 0;
    // Below zero so that callbacks at time 0 fire again on the next play. `started` is left as it
    // is, so OnStart does not repeat.
    _content = -1.0;
    completedLoops = 0;
    complete = false;
}

void SequenceCore::Goto(double newTime, bool callbacks)
{
    if (!EnterGoto(newTime, callbacks, [] {}))
        return;

    const double d = duration;
    const double t = std::max(0.0, newTime - delay);
    // A sequence of zero length counts as being at its end as soon as the delay is over, which
    // also keeps SplitCycle from dividing by zero.
    const bool atEnd = loops >= 0 && (d <= 0.0 || t >= d * loops);
    int cycle = 0;
    double position = 0.0;
    if (atEnd)
    {
        cycle = std::max(loops, 1) - 1;
        position = d;
    }
    else
    {
        SplitCycle(t, d, cycle, position);
    }

    // Finishes each cycle left behind before entering the next. With a duration of 2 and t = 5, a
    // fresh sequence plays cycles 0 and 1 to their ends, then cycle 2 up to position 1.
    while (_cycle < cycle)
    {
        SpanTo(ContentFor(_cycle, d), callbacks);
        if (RootKilled())
            return;
        ++_cycle;
        completedLoops = _cycle;
        if (!Fire(onStepComplete, callbacks))
            return;
        // A yoyo turns round where it stands, so its content time carries over; other loop types
        // jump back to the start values.
        if (loopType != LoopType::Yoyo)
        {
            RewindChildren();
            _content = -1.0;
        }
    }
    while (_cycle > cycle)
    {
        SpanTo(ContentFor(_cycle, 0.0), callbacks);
        if (RootKilled())
            return;
        --_cycle;
        completedLoops = _cycle;
        if (loopType != LoopType::Yoyo)
        {
            // Entering an earlier cycle from its end: children are put at their end values
            // silently, and the content time goes past the duration so callbacks at the very end
            // fire on the way back.
            FinishChildren();
            _content = d + 1.0;
        }
    }
    SpanTo(ContentFor(cycle, position), callbacks);
    if (RootKilled())
        return;
    const int done = atEnd ? std::max(loops, 1) : cycle;
    // The loop above reports only cycles that were left; the last one is never left, so its step
    // is reported here, once.
    if (atEnd && completedLoops < done)
    {
        completedLoops = done;
        if (!Fire(onStepComplete, callbacks))
            return;
    }
    completedLoops = done;

    if (!Fire(onUpdate, callbacks))
        return;
    if (atEnd && !complete)
    {
        complete = true;
        Fire(onComplete, callbacks);
    }
    else if (!atEnd)
        complete = false;
}

}
