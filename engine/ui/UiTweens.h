#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine
{

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;

/// Tweens of UI values, built on Tween::To, Punch and Shake and linked to the component they
/// animate (destroying it kills them silently). They follow the tween facility's rules for
/// timing, eases and control (see engine/tween/README.md).
struct UiTweens
{
    UiTweens() = delete;

    static Tweener AnchorPos(RectTransform& rect, Vector2 endValue, float duration);
    static Tweener AnchorPosX(RectTransform& rect, float endValue, float duration);
    static Tweener AnchorPosY(RectTransform& rect, float endValue, float duration);
    static Tweener SizeDelta(RectTransform& rect, Vector2 endValue, float duration);
    /// Uniform local scale (z stays).
    static Tweener Scale(RectTransform& rect, float endValue, float duration);
    static Tweener Scale(RectTransform& rect, Vector2 endValue, float duration);
    static Tweener ScaleX(RectTransform& rect, float endValue, float duration);
    static Tweener ScaleY(RectTransform& rect, float endValue, float duration);
    /// Local rotation about the view axis to `endDegrees`, the shortest way.
    static Tweener Rotate(RectTransform& rect, float endDegrees, float duration);

    static Tweener Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tweener Color(Graphic& graphic, ::engine::Color endValue, float duration);
    /// The colour's alpha alone.
    static Tweener Fade(Graphic& graphic, float endAlpha, float duration);
    /// The set font size (Text::SetFontSize).
    static Tweener FontSize(Text& text, float endValue, float duration);

    static Tweener PunchAnchorPos(RectTransform& rect, Vector2 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static Tweener ShakeAnchorPos(RectTransform& rect, float duration, Vector2 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    static Tweener PunchScale(RectTransform& rect, Vector3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    static Tweener ShakeScale(RectTransform& rect, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    /// Degrees about the view axis.
    static Tweener PunchRotation(RectTransform& rect, float punchDegrees, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);
    static Tweener ShakeRotation(RectTransform& rect, float duration, float strengthDegrees, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);
};

}
