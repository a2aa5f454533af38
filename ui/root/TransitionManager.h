#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiMaterial.h"

namespace engine
{
class Image;
}

namespace snowsling
{

/// The full-screen wipe that covers the screen before a restart and uncovers it once the next
/// level has loaded. The operations are static so that any screen can call them; they act on
/// the target image of the component that woke last, which must exist before the first call.
///
/// A cover left up for 7 seconds of game time after a FadeIn is lifted by a watchdog, with an
/// error, so a lost level load never leaves the player in front of a white screen.
class TransitionManager : public engine::Behaviour
{
public:
    static constexpr float FADE_IN_ROTATION = -0.5f;
    static constexpr float FADE_OUT_ROTATION = 0.4f;
    static constexpr float kWatchdogSeconds = 7.0f;

    /// Covers the screen over 1.5 × `duration` seconds of real time, then runs `callback` (may
    /// be empty). A running wipe is first brought to its end. Without a target the callback
    /// runs at once, with an error.
    static void FadeIn(std::function<void()> callback, float duration);
    /// Uncovers the screen over 1.75 × `duration` seconds of real time, then hides the target;
    /// does nothing when the screen is not covered. Cancels every pending watchdog.
    static void FadeOut(float duration);
    /// Whether the target image is up (covering, covered or uncovering).
    static bool IsCovered();

    /// Developer entry points.
    void FadeInTest(float duration) { FadeIn({}, duration); }
    void FadeOutTest(float duration) { FadeOut(duration); }

    /// Scene settings, read when the component wakes: the wipe's material ("_Rotation",
    /// "_OffsetX", "_OffsetY", "_Width"), copied onto the target, and the full-screen image.
    void SetMaterial(engine::UiMaterial material) { _material = std::move(material); }
    void SetTarget(engine::Image* target);

protected:
    void Awake() override;

private:
    engine::UiMaterial _material;
    engine::Ref<engine::Image> _target;
};

}
