/*
 * Creates tweens and offers the calls that act on all of them or on those of one target. A factory
 * wraps a property in getter and setter closures, builds a core around them and gives it to the
 * TweenManager, which the returned handle refers back to. The Transform factories also pass
 * through Linked, so that the calls taking a target can find their tweens. Those calls walk the
 * manager's roots and match each one with LinkedTo. The manager instance is the shared state
 * behind everything here.
 */
#include "engine/tween/Tween.h"

#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/detail/OffsetTweener.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenManager.h"
#include "engine/tween/detail/ValueTweener.h"

namespace engine
{

namespace
{

using detail::TweenManager;

// Common last step for tweeners. Duration and ease are set first because Adopt takes over the
// pointer; afterwards only the returned reference can be used. A negative duration becomes 0.
detail::TweenCore& AdoptTweener(std::unique_ptr<detail::TweenerCore> core, float duration, Ease ease)
{
    core->duration = std::max(0.0f, duration);
    core->ease = ease;
    return TweenManager::Instance().Adopt(std::move(core));
}

// The default ease is copied into the core at creation, so changing the setting later leaves
// existing tweens as they are.
template <typename T>
Tweener MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
{
    auto core = std::make_unique<detail::ValueTweener<T>>(std::move(getter), std::move(setter), endValue);
    return TweenManager::MakeHandle<Tweener>(
        AdoptTweener(std::move(core), duration, TweenManager::Instance().settings.defaultEase));
}

// Punches and shakes start out Linear whatever the default ease in the settings, unlike the tweens
// from MakeValue.
template <typename T>
Tweener MakeOffset(std::function<T()> getter, std::function<void(T)> setter, detail::OffsetShape shape,
                   float duration)
{
    auto core =
        std::make_unique<detail::OffsetTweener<T>>(std::move(getter), std::move(setter), std::move(shape));
    return TweenManager::MakeHandle<Tweener>(AdoptTweener(std::move(core), duration, Ease::Linear));
}

// Sets the Transform as the tween's target. A Transform factory that skipped this would make
// tweens that Kill and IsTweening cannot find by target.
Tweener Linked(Tweener tweener, Transform& transform)
{
    return tweener.SetTarget(transform);
}

// One component of a vector-valued transform property.
template <typename Get, typename Set>
Tweener Axis(Transform& transform, Get get, Set set, int axis, float endValue, float duration)
{
    // The closures run long after this call returns, so they capture the pointer by value. It does
    // not keep the Transform alive.
    Transform* t = &transform;
    return Linked(MakeValue<float>([t, get, axis] { return (t->*get)()[axis]; },
                                   [t, get, set, axis](float v) {
                                       // The whole vector is read again at each write and only one
                                       // component is replaced. That lets tweens on x and y of the
                                       // same property run together, and keeps changes other code
                                       // makes to the remaining components.
                                       Vector3 value = (t->*get)();
                                       value[axis] = v;
                                       (t->*set)(value);
                                   },
                                   endValue, duration),
                  transform);
}

// Does for the world position what Axis does for the local properties, with the same fresh read
// before each write. With axis 1 only value[1] changes, while x and z are written back as just
// read.
Tweener WorldAxis(Transform& transform, int axis, float endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<float>([t, axis] { return t->position()[axis]; },
                                   [t, axis](float v) {
                                       Vector3 value = t->position();
                                       value[axis] = v;
                                       t->SetPosition(value);
                                   },
                                   endValue, duration),
                  transform);
}

}

// type_identity_t keeps the getter and setter out of template deduction, so T comes from endValue
// alone. Lambdas can then be passed directly: with an end value of 1.0f, T is float and the getter
// converts to std::function<float()>.
template <TweenValue T>
Tweener Tween::To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration)
{
    return MakeValue<T>(std::move(getter), std::move(setter), endValue, duration);
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here. A further value type needs its own line.
template Tweener Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tweener Tween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tweener Tween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tweener Tween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tweener Tween::To<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>,
                                       Quaternion, float);

Tweener Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration)
{
    // Both closures need the getter. Sharing one object means they call the same function with the
    // same state, and the closures stay copyable as std::function requires.
    auto get = std::make_shared<std::function<Color()>>(std::move(getter));
    return MakeValue<float>([get] { return (*get)().a; },
                            [get, set = std::move(setter)](float a) {
                                // Reads the colour afresh so that only alpha is overwritten. Red,
                                // green and blue keep whatever they hold at that moment, even if
                                // other code changed them during the tween.
                                Color c = (*get)();
                                c.a = a;
                                set(c);
                            },
                            endAlpha, duration);
}

::engine::Sequence Tween::Sequence()
{
    auto core = std::make_unique<detail::SequenceCore>();
    // The unique_ptr is empty after the move, so the handle is made from the reference Adopt
    // returns. The default ease from the settings is not applied here.
    detail::TweenCore& ref = TweenManager::Instance().Adopt(std::move(core));
    return TweenManager::MakeHandle<::engine::Sequence>(ref);
}

// A tweener that animates nothing: its duration is the delay and its completion callback is the
// call. A delay of 2 makes a two second tweener, and a negative delay counts as 0.
Tweener Tween::DelayedCall(float delay, TweenTime time, std::function<void()> callback)
{
    auto core = std::make_unique<detail::EmptyTweener>();
    core->onComplete = std::move(callback);
    core->unscaled = time == TweenTime::Real;
    return TweenManager::MakeHandle<Tweener>(AdoptTweener(std::move(core), delay, Ease::Linear));
}

Tweener Tween::Move(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
                                     endValue, duration),
                  transform);
}

Tweener Tween::MoveX(Transform& transform, float endValue, float duration)
{
    return WorldAxis(transform, 0, endValue, duration);
}

Tweener Tween::MoveY(Transform& transform, float endValue, float duration)
{
    return WorldAxis(transform, 1, endValue, duration);
}

Tweener Tween::MoveZ(Transform& transform, float endValue, float duration)
{
    return WorldAxis(transform, 2, endValue, duration);
}

Tweener Tween::LocalMove(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<Vector3>([t] { return t->localPosition(); },
                                     [t](Vector3 v) { t->SetLocalPosition(v); }, endValue, duration),
                  transform);
}

// The accessors are passed as member pointers whose types Axis deduces, so each name must stay
// without overloads; a second one would make the address ambiguous.
Tweener Tween::LocalMoveX(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localPosition, &Transform::SetLocalPosition, 0, endValue, duration);
}

Tweener Tween::LocalMoveY(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localPosition, &Transform::SetLocalPosition, 1, endValue, duration);
}

Tweener Tween::LocalMoveZ(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localPosition, &Transform::SetLocalPosition, 2, endValue, duration);
}

Tweener Tween::Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode)
{
    Transform* t = &transform;
    // Euler angles are tweened as plain numbers here, so turns beyond 360 degrees survive: from 0
    // to 720 the value passes 360 on the way. As a quaternion, 720 degrees is the same orientation
    // as 0, so the path below cannot express full turns.
    if (mode == RotateMode::FastBeyond360)
        return Linked(MakeValue<Vector3>([t] { return t->eulerAngles(); },
                                         [t](Vector3 v) { t->SetEulerAngles(v); }, endEuler, duration),
                      transform);
    return Rotate(transform, Quaternion::Euler(endEuler), duration);
}

Tweener Tween::Rotate(Transform& transform, Quaternion endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<Quaternion>([t] { return t->rotation(); },
                                        [t](Quaternion q) { t->SetRotation(q); }, endValue, duration),
                  transform);
}

// Makes the same choice as Rotate, but on the local rotation: raw angles for FastBeyond360, and
// the quaternion overload for any other mode.
Tweener Tween::LocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode)
{
    Transform* t = &transform;
    if (mode == RotateMode::FastBeyond360)
        return Linked(MakeValue<Vector3>([t] { return t->localEulerAngles(); },
                                         [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEuler, duration),
                      transform);
    return LocalRotate(transform, Quaternion::Euler(endEuler), duration);
}

Tweener Tween::LocalRotate(Transform& transform, Quaternion endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<Quaternion>([t] { return t->localRotation(); },
                                        [t](Quaternion q) { t->SetLocalRotation(q); }, endValue, duration),
                  transform);
}

Tweener Tween::Scale(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    return Linked(MakeValue<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                                     endValue, duration),
                  transform);
}

// An end value of 2 becomes (2, 2, 2). The components start from their own values, so a scale of
// (1, 2, 1) ends uniform and its proportions change on the way.
Tweener Tween::Scale(Transform& transform, float endValue, float duration)
{
    return Scale(transform, Vector3(endValue, endValue, endValue), duration);
}

Tweener Tween::ScaleX(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localScale, &Transform::SetLocalScale, 0, endValue, duration);
}

Tweener Tween::ScaleY(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localScale, &Transform::SetLocalScale, 1, endValue, duration);
}

Tweener Tween::ScaleZ(Transform& transform, float endValue, float duration)
{
    return Axis(transform, &Transform::localScale, &Transform::SetLocalScale, 2, endValue, duration);
}

// The duration is used twice, once to build the shape and once as the tweener's length, and the
// two should stay equal. No target is set, so Kill and IsTweening do not find this tween by object
// unless the caller links one.
Tweener Tween::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                     float duration, int vibrato, float elasticity)
{
    return MakeOffset<Vector3>(std::move(getter), std::move(setter),
                               detail::OffsetShape::Punch(punch, duration, vibrato, elasticity), duration);
}

Tweener Tween::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                             float elasticity)
{
    Transform* t = &transform;
    return Linked(Punch([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, punch,
                        duration, vibrato, elasticity),
                  transform);
}

// Goes to MakeOffset directly because the general Punch handles only Vector3 properties. The
// strength is still a Vector3, while the value read and written is a quaternion.
Tweener Tween::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                             float elasticity)
{
    Transform* t = &transform;
    return Linked(MakeOffset<Quaternion>(
                      [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                      detail::OffsetShape::Punch(punch, duration, vibrato, elasticity), duration),
                  transform);
}

Tweener Tween::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    Transform* t = &transform;
    return Linked(Punch([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch,
                        duration, vibrato, elasticity),
                  transform);
}

// Counterpart of Punch with the same double use of the duration. It too leaves the tween without a
// target, which is why ShakePosition and ShakeScale wrap it in Linked.
Tweener Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato, float randomness, bool fadeOut)
{
    return MakeOffset<Vector3>(std::move(getter), std::move(setter),
                               detail::OffsetShape::Shake(strength, duration, vibrato, randomness, fadeOut),
                               duration);
}

Tweener Tween::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                             float randomness, bool fadeOut)
{
    Transform* t = &transform;
    return Linked(Shake([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                        duration, strength, vibrato, randomness, fadeOut),
                  transform);
}

// Spreads one strength over the three axes, so 0.5 becomes (0.5, 0.5, 0.5). Passing a Vector3
// selects the other overload, which does the linking.
Tweener Tween::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                             float randomness, bool fadeOut)
{
    return ShakePosition(transform, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         fadeOut);
}

// Like PunchRotation, this needs the quaternion form of MakeOffset and so cannot reuse the general
// Shake.
Tweener Tween::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                             float randomness, bool fadeOut)
{
    Transform* t = &transform;
    return Linked(MakeOffset<Quaternion>(
                      [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                      detail::OffsetShape::Shake(strength, duration, vibrato, randomness, fadeOut), duration),
                  transform);
}

Tweener Tween::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                             float randomness, bool fadeOut)
{
    return ShakeRotation(transform, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         fadeOut);
}

Tweener Tween::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato,
                          float randomness, bool fadeOut)
{
    Transform* t = &transform;
    return Linked(Shake([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, duration,
                        strength, vibrato, randomness, fadeOut),
                  transform);
}

Tweener Tween::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut)
{
    return ShakeScale(transform, duration, Vector3(strength, strength, strength), vibrato, randomness,
                      fadeOut);
}

namespace
{

// Equal addresses are not enough: TryGet must still return the target, so a link whose object is
// gone does not match a new object at the same address.
bool LinkedTo(const detail::TweenCore& core, const Object& target)
{
    return core.hasTarget && core.target.RawPointer() == &target && core.target.TryGet() != nullptr;
}

// A null target matches every root. Only the root's own target is compared, so a sequence is not
// matched through the targets of the tweens inside it. The result counts the matching roots,
// whether they are completed first or just killed.
int KillWhere(bool complete, const Object* target)
{
    TweenManager& manager = TweenManager::Instance();
    int count = 0;
    manager.ForEachRoot([&](detail::TweenCore& core) {
        if (target != nullptr && !LinkedTo(core, *target))
            return;
        ++count;
        if (complete)
            manager.CompleteAndKill(core);
        else
            manager.Kill(core, true);
    });
    return count;
}

}

int Tween::Kill(const Object& target, bool complete)
{
    return KillWhere(complete, &target);
}

int Tween::KillAll(bool complete)
{
    return KillWhere(complete, nullptr);
}

int Tween::CompleteAll()
{
    TweenManager& manager = TweenManager::Instance();
    int count = 0;
    manager.ForEachRoot([&](detail::TweenCore& core) {
        // Endless tweens have no end to jump to, and completed ones are already there. Neither is
        // counted: of five roots with one endless and one complete, the result is 3.
        if (core.complete || core.IsEndless())
            return;
        ++count;
        manager.Complete(core, true);
    });
    return count;
}

bool Tween::IsTweening(const Object& target)
{
    bool found = false;
    // Whether the tween is paused or complete is not looked at, so any linked root the manager
    // still visits counts. The walk goes on after a match, but LinkedTo is no longer called.
    TweenManager::Instance().ForEachRoot(
        [&](detail::TweenCore& core) { found = found || LinkedTo(core, target); });
    return found;
}

int Tween::ActiveCount()
{
    return TweenManager::Instance().ActiveRootCount();
}

// Returns the live settings, not a copy. A new defaultEase applies to value tweens created from
// then on.
TweenSettings& Tween::settings()
{
    return TweenManager::Instance().settings;
}

void Tween::SetTweensCapacity(int tweeners, int sequences)
{
    TweenManager::Instance().SetCapacity(tweeners, sequences);
}

int Tween::tweenersCapacity()
{
    return TweenManager::Instance().tweenersCapacity();
}

int Tween::sequencesCapacity()
{
    return TweenManager::Instance().sequencesCapacity();
}

}
