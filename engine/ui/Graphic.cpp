/*
 * Computes how a graphic looks and whether a point hits it: cross-fades change only the tint,
 * which drawColor combines with the set colour and the group alpha on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine
{

void Graphic::Awake()
{
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() const
{
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const
{
    return gameObject().GetComponentInParent<Canvas>(true);
}

Tweener Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    // A new cross-fade replaces the running one, as state transitions follow each other.
    _crossFade.Kill();
    Color end = target;
    // Ending at the alpha the tint has now keeps the tween from changing it, whatever alpha the
    // target carries.
    if (!useAlpha)
        end.a = _tint.a;
    if (duration <= 0.0f)
    {
        // Nothing is left to animate, so the caller gets an empty Tweener.
        _tint = end;
        return Tweener();
    }
    _crossFade =
        Tween::To<Color>([this] { return _tint; }, [this](Color value) { _tint = value; }, end, duration)
            .SetEase(Ease::Linear)
            .SetUpdate(ignoreTimeScale)
            .SetTarget(*this);
    return _crossFade;
}

Tweener Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    Color end = _tint;
    end.a = alpha;
    return CrossFadeColor(end, duration, ignoreTimeScale, true);
}

Color Graphic::drawColor() const
{
    Color result = _color * _tint;
    // A colour alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 draw at 0.2.
    result.a *= EffectiveAlpha(gameObject());
    return result;
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    return isActiveAndEnabled() && _raycastTarget &&
           RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint) &&
           IsRaycastLocationValid(screenPoint);
}

}
