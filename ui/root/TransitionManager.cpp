/*
 * Covers and uncovers the screen by animating shader properties on one full-screen image. Awake
 * gives the image its material and publishes it in process-wide state, where the static calls also
 * keep the running sequence and the watchdogs. FadeIn activates the image and plays the wipe;
 * FadeOut plays it with another rotation and delay, then deactivates the image. The image's active
 * flag is thus the record of whether a cover is up.
 */
#include "ui/root/TransitionManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace snowsling
{

namespace
{

// Shared by the static operations: the target of the component that woke last (its image
// carries the component's copy of the material), the running wipe and the pending watchdogs.
struct TransitionState
{
    engine::Ref<engine::Image> target;
    engine::Sequence sequence;
    std::vector<engine::Tweener> watchdogs;
};

engine::ProcessState<TransitionState> g_state;

// Puts the material at the wipe's starting values, since the previous wipe left it at its end
// values. The rotation and _OffsetY are set only here and hold for the whole wipe.
void SetWipe(engine::Image& target, float rotation)
{
    engine::UiMaterial& material = target.material();
    material.SetFloat("_Rotation", rotation);
    material.SetFloat("_OffsetX", 1.0f);
    material.SetFloat("_OffsetY", -1.0f);
    material.SetFloat("_Width", 1.0f);
}

// One wipe: the offset sweeps from 1 to -1 over `duration`; the width narrows from 1 to 0.01
// over `duration`, starting `widthDelay` later. Real time, so a paused game still uncovers.
engine::Sequence BuildWipe(engine::Image& target, float duration, float widthDelay)
{
    const engine::Ref<engine::Image> image(&target);
    auto setter = [image](const char* property, float value) {
        if (engine::Image* live = image.TryGet())
            live->material().SetFloat(property, value);
    };
    engine::Sequence sequence = engine::Tween::Sequence();
    // The tween runs v from 0 to 1 and the setter maps it: v = 0.5 gives an offset of 0.
    sequence.Insert(0.0f, engine::Tween::To<float>([] { return 0.0f; },
                                                   [setter](float v) { setter("_OffsetX", 1.0f - 2.0f * v); },
                                                   1.0f, duration));
    // Halfway through, the width is 1 - 0.495 = 0.505. The delay lengthens the sequence: a
    // one-second FadeIn waits 0.5 and ends after 1.5 seconds.
    sequence.Insert(widthDelay,
                    engine::Tween::To<float>(
                        [] { return 0.0f; },
                        [setter](float v) { setter("_Width", std::clamp(1.0f - 0.99f * v, 0.01f, 1.0f)); },
                        1.0f, duration));
    sequence.SetUpdate(true);
    return sequence;
}

void CompleteRunningWipe(TransitionState& state)
{
    // Completed rather than killed, so the interrupted wipe's callback still runs.
    if (state.sequence.IsActive())
        state.sequence.Complete();
}

}

void TransitionManager::SetTarget(engine::Image* target)
{
    _target = engine::Ref<engine::Image>(target);
}

void TransitionManager::Awake()
{
    engine::Image* target = _target.TryGet();
    if (target == nullptr)
    {
        engine::Debug::LogError(
            "[TransitionManager] No target image is set; the screen transition is not shown");
        return;
    }
    target->SetMaterial(_material);
    g_state->target = _target;
}

void TransitionManager::FadeIn(std::function<void()> callback, float duration)
{
    TransitionState& state = *g_state;
    engine::Image* target = state.target.TryGet();
    if (target == nullptr)
    {
        engine::Debug::LogError("[TransitionManager] FadeIn without a transition target; going on uncovered");
        if (callback)
            callback();
        return;
    }
    CompleteRunningWipe(state);
    // Comes after the running wipe was completed, because the end of a FadeOut deactivates this
    // same object.
    target->gameObject().SetActive(true);
    SetWipe(*target, FADE_IN_ROTATION);
    state.sequence = BuildWipe(*target, duration, 0.5f * duration);
    if (callback)
        state.sequence.OnComplete(std::move(callback));
    // Kept in a list because a further FadeIn adds its own watchdog beside the earlier one;
    // FadeOut cancels them together.
    state.watchdogs.push_back(engine::Tween::DelayedCall(kWatchdogSeconds, engine::TweenTime::Scaled, [] {
        engine::Debug::LogError("White screen: auto delayed FadeOut");
        FadeOut(1.0f);
    }));
}

void TransitionManager::FadeOut(float duration)
{
    TransitionState& state = *g_state;
    engine::Image* target = state.target.TryGet();
    // An inactive target means nothing is covered, so a level load without a preceding FadeIn
    // plays no wipe.
    if (target == nullptr || !target->gameObject().activeSelf())
        return;
    for (engine::Tweener& watchdog : state.watchdogs)
        watchdog.Kill();
    state.watchdogs.clear();
    CompleteRunningWipe(state);
    SetWipe(*target, FADE_OUT_ROTATION);
    state.sequence = BuildWipe(*target, duration, 0.75f * duration);
    const engine::Ref<engine::Image> image(target);
    state.sequence.OnComplete([image] {
        if (engine::Image* live = image.TryGet())
            live->gameObject().SetActive(false);
    });
}

bool TransitionManager::IsCovered()
{
    const engine::Image* target = g_state->target.TryGet();
    return target != nullptr && target->gameObject().activeSelf();
}

}
