/*
 * Builds a sequence's timeline by placing tweens, gaps and callbacks at times on its SequenceCore.
 * Tweens go through Add, which has the TweenManager nest them, while gaps and callbacks go
 * straight to the core. Both paths pass Editable, so a started sequence is left unchanged. Calls
 * return the handle even when they did nothing, so a chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenManager.h"

namespace engine
{

namespace
{

// Null means "do nothing" to the callers. A missing core or one of another kind is refused
// silently, and only a started sequence logs a warning. The kind test must precede the unchecked
// cast.
detail::SequenceCore* Editable(detail::TweenCore* core)
{
    if (core == nullptr || core->kind != detail::TweenCore::Kind::Sequence)
        return nullptr;
    if (core->started)
    {
        detail::TweenManager::Warn("A sequence cannot be changed once it has started");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core);
}

}

bool Sequence::Add(const TweenHandle& tween, double start)
{
    detail::SequenceCore* sequence = Editable(Core());
    detail::TweenCore* child = detail::TweenManager::CoreOf(tween);
    if (sequence == nullptr || child == nullptr)
        return false;
    if (!detail::TweenManager::Instance().Nest(*sequence, *child, start))
        return false;
    // Recorded only after Nest accepts, so a Join that follows a refused tween still lines up with
    // the last accepted one.
    sequence->lastStart = start;
    return true;
}

Sequence& Sequence::Append(const TweenHandle& tween)
{
    if (detail::TweenCore* core = Core())
        Add(tween, core->duration);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween)
{
    // The kind is checked here as well because lastStart is read before Add gets to run Editable.
    if (detail::TweenCore* core = Core(); core != nullptr && core->kind == detail::TweenCore::Kind::Sequence)
        Add(tween, static_cast<detail::SequenceCore*>(core)->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween)
{
    Add(tween, atTime);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween)
{
    detail::SequenceCore* sequence = Editable(Core());
    detail::TweenCore* child = detail::TweenManager::CoreOf(tween);
    // Tested before Shift, so a started or already nested tween does not push the existing items
    // later.
    if (sequence == nullptr || child == nullptr || child->IsEndless() || child->started ||
        child->parent != nullptr)
    {
        if (sequence != nullptr && child != nullptr)
            Add(tween, 0.0); // lets Nest report why it refuses
        return *this;
    }
    const double length = child->FullDuration();
    sequence->Shift(length);
    Add(tween, 0.0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (detail::SequenceCore* sequence = Editable(Core()); sequence != nullptr && seconds > 0.0f)
        sequence->Lengthen(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (detail::SequenceCore* sequence = Editable(Core()); sequence != nullptr && seconds > 0.0f)
        sequence->Shift(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (detail::SequenceCore* sequence = Editable(Core()))
        sequence->AddCallback(sequence->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback)
{
    if (detail::SequenceCore* sequence = Editable(Core()))
        sequence->AddCallback(atTime, std::move(callback));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback)
{
    // No Shift here: a callback takes no room, so the existing items keep their times.
    if (detail::SequenceCore* sequence = Editable(Core()))
        sequence->AddCallback(0.0, std::move(callback));
    return *this;
}

}
