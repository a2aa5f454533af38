#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSettings.h"
#include "engine/tween/Tweener.h"

namespace engine
{

class Object;
class Transform;

/// The value types a tween can animate.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
    std::same_as<T, Color> || std::same_as<T, Quaternion>;

/// How a rotation tween given in Euler angles turns.
enum class RotateMode
{
    /// The shortest way to the end rotation (never more than 180 degrees).
    Fast,
    /// The Euler angles themselves are interpolated, so (0, 360, 0) is one full turn.
    FastBeyond360,
};

/// The tween facility. Tweens advance in the frame's Tweens stage, after the Async stage:
/// on Time::deltaTime, or on Time::unscaledDeltaTime with SetUpdate(true) (TweenTime::Real). A tween's first
/// advance is in the first frame that begins after it was created: one created between frames
/// moves in the next frame; one created during a frame (in Update, in a routine, in another
/// tween's callback) waits for the frame after. A tween reads its start value when its delay
/// has passed, at its first advance.
///
/// New tweens use TweenSettings::defaultEase (OutQuad unless changed), auto-kill, one cycle.
/// Transform forms, punches and shakes are linked to their transform (SetTarget): destroying
/// it kills them silently. Everything is reset by ResetAllStatics: every tween is dropped
/// without callbacks.
struct Tween
{
    Tween() = delete;

    /// A tween of the value behind getter/setter to `endValue` over `duration` seconds. Floats,
    /// vectors and colours interpolate linearly (unclamped, so Back and Elastic overshoot);
    /// rotations take the shortest arc. The setter receives exactly `endValue` at the end.
    template <TweenValue T>
    static Tweener To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);
    /// A colour tween of the alpha alone.
    static Tweener ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                           float duration);

    /// A new, empty sequence.
    static ::engine::Sequence Sequence();

    /// Calls `callback` once after `delay` seconds of the clock `time`: TweenTime::Scaled (game
    /// time: stopped by time scale 0; what most game code wants) or TweenTime::Real. There is no
    /// default. The callback is the tween's OnComplete: Kill() cancels it; Complete(),
    /// CompleteWithoutCallbacks() and Kill(true) call it now.
    static Tweener DelayedCall(float delay, TweenTime time, std::function<void()> callback);

    static Tweener Move(Transform& transform, Vector3 endValue, float duration);
    static Tweener MoveX(Transform& transform, float endValue, float duration);
    static Tweener MoveY(Transform& transform, float endValue, float duration);
    static Tweener MoveZ(Transform& transform, float endValue, float duration);
    static Tweener LocalMove(Transform& transform, Vector3 endValue, float duration);
    static Tweener LocalMoveX(Transform& transform, float endValue, float duration);
    static Tweener LocalMoveY(Transform& transform, float endValue, float duration);
    static Tweener LocalMoveZ(Transform& transform, float endValue, float duration);
    /// World rotation to Euler angles (degrees).
    static Tweener Rotate(Transform& transform, Vector3 endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
    static Tweener Rotate(Transform& transform, Quaternion endValue, float duration);
    static Tweener LocalRotate(Transform& transform, Vector3 endEuler, float duration,
                               RotateMode mode = RotateMode::Fast);
    static Tweener LocalRotate(Transform& transform, Quaternion endValue, float duration);
    /// Local scale.
    static Tweener Scale(Transform& transform, Vector3 endValue, float duration);
    static Tweener Scale(Transform& transform, float endValue, float duration);
    static Tweener ScaleX(Transform& transform, float endValue, float duration);
    static Tweener ScaleY(Transform& transform, float endValue, float duration);
    static Tweener ScaleZ(Transform& transform, float endValue, float duration);

    /// Punches swing from the start value towards start + punch and back, `vibrato` swings per
    /// second (at least one), each smaller than the last; `elasticity` (0..1) sets how far the
    /// swings go past the start. They end exactly at the start value and use the Linear ease.
    static Tweener Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                         float duration, int vibrato = 10, float elasticity = 1.0f);
    /// Local position.
    static Tweener PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);
    /// Local rotation; the punch is in Euler degrees on top of the start rotation.
    static Tweener PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);
    /// Local scale.
    static Tweener PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);

    /// Shakes jolt around the start value, `vibrato` jolts per second (at least two), `strength`
    /// per axis, each jolt turning back from the last by up to `randomness` degrees (0..180),
    /// shrinking to nothing with `fadeOut`. They end exactly at the start value, use the Linear
    /// ease and draw their jolts from engine::Random when they start.
    static Tweener Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                         Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakePosition(Transform& transform, float duration, float strength = 1.0f,
                                 int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeRotation(Transform& transform, float duration, float strength = 90.0f,
                                 int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    static Tweener ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);

    /// Kills the tweens and sequences linked to `target` (SetTarget); returns how many. With
    /// `complete`, each is first completed with its callbacks (TweenHandle::Kill(true)).
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    /// TweenHandle::Complete() (with callbacks) on every root tween that can complete; returns how many.
    static int CompleteAll();
    /// True when a live tween is linked to `target`.
    static bool IsTweening(const Object& target);
    /// Tweens and sequences alive that are not inside a sequence.
    static int ActiveCount();

    static TweenSettings& settings();
    /// Room for this many live tweens and sequences (nested ones count). More are allowed:
    /// the capacity doubles with a warning each time it is exceeded.
    static void SetTweensCapacity(int tweeners, int sequences);
    static int tweenersCapacity();
    static int sequencesCapacity();
};

}
