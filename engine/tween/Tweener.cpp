/*
 * Applies the two options that affect where a tween starts. Both take effect only until the start
 * value has been captured; after that the call changes nothing and still returns the handle for
 * chaining.
 */
#include "engine/tween/Tweener.h"

#include "engine/tween/detail/TweenerCore.h"

namespace engine
{

namespace
{

detail::TweenerCore* AsTweener(detail::TweenCore* core)
{
    // The kind test has to come first, since static_cast makes no check of its own.
    if (core == nullptr || core->kind != detail::TweenCore::Kind::Tweener)
        return nullptr;
    auto* tweener = static_cast<detail::TweenerCore*>(core);
    return tweener->acceptsRelative && !tweener->captured ? tweener : nullptr;
}

}

Tweener& Tweener::SetRelative(bool relative)
{
    if (detail::TweenerCore* core = AsTweener(Core()))
        core->relative = relative;
    return *this;
}

Tweener& Tweener::From(bool relative)
{
    if (detail::TweenerCore* core = AsTweener(Core()))
    {
        core->fromRelative = relative;
        core->ApplyFromNow();
    }
    return *this;
}

}
