/*
 * Turns a tween's absolute time into a cycle number and a progress within it, then passes the
 * eased result to the subclass's Apply. Goto captures the values on first entry, applies the
 * value, and only then raises the update and completion callbacks. Capture and Apply are skipped
 * once the target is gone, while the time and callback logic still runs.
 */
#include "engine/tween/detail/TweenerCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine::detail
{

bool TweenerCore::TargetAlive() const
{
    return !hasTarget || target.TryGetAlive() != nullptr;
}

void TweenerCore::CaptureOnce()
{
    if (captured)
        return;
    // Set even when the target is gone, so the capture is never retried.
    captured = true;
    if (TargetAlive())
        Capture();
}

void TweenerCore::ApplyFromNow()
{
    if (captured)
        return;
    isFrom = true;
    CaptureOnce();
    if (TargetAlive())
        Apply(0, 0.0f);
}

void TweenerCore::WarnAtStart() const
{
    if (!hasTarget || !TweenManager::Instance().settings.warnOnDisabledTarget)
        return;
    const Object* object = target.TryGetAlive();
    const GameObject* owner = dynamic_cast<const GameObject*>(object);
    if (owner == nullptr)
    {
        if (const auto* component = dynamic_cast<const Component*>(object))
            owner = &component->gameObject();
    }
    if (owner != nullptr && !owner->activeInHierarchy())
        TweenManager::Warn("Tween started on an inactive target: " + owner->name());
}

void TweenerCore::Goto(double newTime, bool callbacks)
{
    const bool entered = EnterGoto(newTime, callbacks, [this] {
        // False for a tween already captured by ApplyFromNow, which therefore skips the start
        // warning.
        const bool firstCapture = !captured;
        CaptureOnce();
        if (firstCapture)
            WarnAtStart();
    });
    if (!entered)
        return;

    const double t = std::max(0.0, newTime - delay);
    const double cycles = static_cast<double>(duration) * loops;
    // Negative loops never end; a zero duration with finite loops ends at once, even at t = 0.
    const bool atEnd = loops >= 0 && (duration <= 0.0f || t >= cycles);
    int cycle = 0;
    float p = 1.0f;
    // The last cycle, not one past it: a yoyo with 2 loops ends in cycle 1, where p flips from 1
    // to 0.
    if (atEnd)
        cycle = std::max(loops, 1) - 1;
    else
    {
        // Within the first cycle SplitCycle gives cycle 0 at position t exactly: skip its
        // division. This also keeps an infinite duration at progress 0 (its t - 0 * d is NaN).
        const double d = duration;
        double position = t;
        if (t > d)
            SplitCycle(t, d, cycle, position);
        p = static_cast<float>(position / d);
    }

    const int done = atEnd ? std::max(loops, 1) : cycle;
    const int previous = completedLoops;
    completedLoops = done;
    // Fires once per cycle passed, so a jump from 1 to 3 completed loops fires twice; moving
    // backwards fires nothing.
    for (int i = previous; i < done && callbacks && onStepComplete; ++i)
    {
        if (!Fire(onStepComplete, true))
            return;
    }

    if (loopType == LoopType::Yoyo && (cycle % 2) == 1)
        p = 1.0f - p;
    if (TargetAlive())
        Apply(loopType == LoopType::Incremental ? cycle : 0, Progress(p));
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

void TweenerCore::Rewind()
{
    if (started && captured && TargetAlive())
        Apply(0, Progress(0.0f));
    time = 0.0;
    completedLoops = 0;
    complete = false;
}

}
