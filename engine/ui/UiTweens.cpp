/*
 * Builds tweens of UI values from a getter that reads the current value and a setter that writes
 * each step, and hands both to the general tween facility. Scale and rotation live on the
 * Transform, so most of those go through the facility's own Transform shortcuts. The lambdas hold
 * plain references, so every tween is also linked by SetTarget to the component the caller passed;
 * that link ends it when the component is destroyed.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
// Lifts a 2D value into the Vector3 that Punch and Shake work on. The setters drop z again, so (3,
// 4) travels as (3, 4, 0) and is written back as (3, 4).
Vector3 Flat(Vector2 v)
{
    return Vector3(v.x, v.y, 0.0f);
}
}

Tweener UiTweens::AnchorPos(RectTransform& rect, Vector2 endValue, float duration)
{
    return Tween::To<Vector2>([&rect] { return rect.anchoredPosition(); },
                              [&rect](Vector2 value) { rect.SetAnchoredPosition(value); }, endValue, duration)
        .SetTarget(rect);
}

// Reads y afresh at each write instead of keeping the starting one, so something else may move y
// meanwhile. With y at 40, a step of 10 writes (10, 40).
Tweener UiTweens::AnchorPosX(RectTransform& rect, float endValue, float duration)
{
    return Tween::To<float>(
               [&rect] { return rect.anchoredPosition().x; },
               [&rect](float value) { rect.SetAnchoredPosition(Vector2(value, rect.anchoredPosition().y)); },
               endValue, duration)
        .SetTarget(rect);
}

// Reads x afresh at each write, so it can run beside AnchorPosX on the same rect without either
// undoing the other.
Tweener UiTweens::AnchorPosY(RectTransform& rect, float endValue, float duration)
{
    return Tween::To<float>(
               [&rect] { return rect.anchoredPosition().y; },
               [&rect](float value) { rect.SetAnchoredPosition(Vector2(rect.anchoredPosition().x, value)); },
               endValue, duration)
        .SetTarget(rect);
}

Tweener UiTweens::SizeDelta(RectTransform& rect, Vector2 endValue, float duration)
{
    return Tween::To<Vector2>([&rect] { return rect.sizeDelta(); },
                              [&rect](Vector2 value) { rect.SetSizeDelta(value); }, endValue, duration)
        .SetTarget(rect);
}

Tweener UiTweens::Scale(RectTransform& rect, float endValue, float duration)
{
    // A single factor becomes a pair, 1.5 giving (1.5, 1.5), so a rect that starts with uneven x
    // and y ends even.
    return Scale(rect, Vector2(endValue, endValue), duration);
}

Tweener UiTweens::Scale(RectTransform& rect, Vector2 endValue, float duration)
{
    // The lambdas work on the Transform, while the tween is linked to the RectTransform like the
    // others here.
    Transform& transform = rect.transform();
    return Tween::To<Vector2>(
               [&transform] {
                   const Vector3 s = transform.localScale();
                   return Vector2(s.x, s.y);
               },
               [&transform](Vector2 value) {
                   // z is taken from the live scale at each write, so this tween never changes it.
                   transform.SetLocalScale(Vector3(value.x, value.y, transform.localScale().z));
               },
               endValue, duration)
        .SetTarget(rect);
}

Tweener UiTweens::ScaleX(RectTransform& rect, float endValue, float duration)
{
    return Tween::ScaleX(rect.transform(), endValue, duration).SetTarget(rect);
}

Tweener UiTweens::ScaleY(RectTransform& rect, float endValue, float duration)
{
    return Tween::ScaleY(rect.transform(), endValue, duration).SetTarget(rect);
}

Tweener UiTweens::Rotate(RectTransform& rect, float endDegrees, float duration)
{
    // x and y are read once, when the tween is built, and become part of the end value: from (10,
    // 0, 30) with endDegrees 90 the end is (10, 0, 90). Unlike in AnchorPosX, later changes to
    // them are not picked up.
    const Vector3 euler = rect.transform().localEulerAngles();
    return Tween::LocalRotate(rect.transform(), Vector3(euler.x, euler.y, endDegrees), duration)
        .SetTarget(rect);
}

Tweener UiTweens::Fade(CanvasGroup& group, float endAlpha, float duration)
{
    return Tween::To<float>([&group] { return group.alpha(); },
                            [&group](float value) { group.SetAlpha(value); }, endAlpha, duration)
        .SetTarget(group);
}

Tweener UiTweens::Color(Graphic& graphic, ::engine::Color endValue, float duration)
{
    // The type is spelled ::engine::Color because inside UiTweens the plain name Color means this
    // method.
    return Tween::To<::engine::Color>([&graphic] { return graphic.color(); },
                                      [&graphic](::engine::Color value) { graphic.SetColor(value); },
                                      endValue, duration)
        .SetTarget(graphic);
}

Tweener UiTweens::Fade(Graphic& graphic, float endAlpha, float duration)
{
    // Getter and setter pass the whole colour, though only the alpha has an end value.
    return Tween::ToAlpha([&graphic] { return graphic.color(); },
                          [&graphic](::engine::Color value) { graphic.SetColor(value); }, endAlpha, duration)
        .SetTarget(graphic);
}

Tweener UiTweens::FontSize(Text& text, float endValue, float duration)
{
    return Tween::To<float>([&text] { return text.fontSizeSet(); },
                            [&text](float value) { text.SetFontSize(value); }, endValue, duration)
        .SetTarget(text);
}

Tweener UiTweens::PunchAnchorPos(RectTransform& rect, Vector2 punch, float duration, int vibrato,
                                 float elasticity)
{
    // The punch is flattened too, so its z is 0 and the motion stays in the rect's plane.
    return Tween::Punch([&rect] { return Flat(rect.anchoredPosition()); },
                        [&rect](Vector3 value) { rect.SetAnchoredPosition(Vector2(value.x, value.y)); },
                        Flat(punch), duration, vibrato, elasticity)
        .SetTarget(rect);
}

Tweener UiTweens::ShakeAnchorPos(RectTransform& rect, float duration, Vector2 strength, int vibrato,
                                 float randomness, bool fadeOut)
{
    return Tween::Shake([&rect] { return Flat(rect.anchoredPosition()); },
                        [&rect](Vector3 value) { rect.SetAnchoredPosition(Vector2(value.x, value.y)); },
                        duration, Flat(strength), vibrato, randomness, fadeOut)
        .SetTarget(rect);
}

Tweener UiTweens::PunchScale(RectTransform& rect, Vector3 punch, float duration, int vibrato,
                             float elasticity)
{
    return Tween::PunchScale(rect.transform(), punch, duration, vibrato, elasticity).SetTarget(rect);
}

Tweener UiTweens::ShakeScale(RectTransform& rect, float duration, Vector3 strength, int vibrato,
                             float randomness, bool fadeOut)
{
    return Tween::ShakeScale(rect.transform(), duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(rect);
}

Tweener UiTweens::PunchRotation(RectTransform& rect, float punchDegrees, float duration, int vibrato,
                                float elasticity)
{
    // The angle goes into z alone: 15 degrees becomes (0, 0, 15), with no punch about x or y.
    return Tween::PunchRotation(rect.transform(), Vector3(0.0f, 0.0f, punchDegrees), duration, vibrato,
                                elasticity)
        .SetTarget(rect);
}

Tweener UiTweens::ShakeRotation(RectTransform& rect, float duration, float strengthDegrees, int vibrato,
                                float randomness, bool fadeOut)
{
    // As in PunchRotation, only z gets a strength, so the shake does not tilt the rect out of its
    // plane.
    return Tween::ShakeRotation(rect.transform(), duration, Vector3(0.0f, 0.0f, strengthDegrees), vibrato,
                                randomness, fadeOut)
        .SetTarget(rect);
}

}
