/*
 * Slides a rectangle between two anchored positions to follow an on/off flag. Setup places it
 * once, from Awake or from an earlier SetActive; later changes go through the three-argument
 * SetActive, which replaces the running sequence.
 */
#include "ui/widgets/TweenTranslate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace snowsling
{

void TweenTranslate::Awake()
{
    Setup();
}

void TweenTranslate::Setup()
{
    if (_setUp)
        return;
    _setUp = true;
    _rectTransform = &engine::RectTransform::Of(gameObject());
    _rectTransform->SetAnchoredPosition(_initState ? _targetPosition : _startPosition);
    _isActive = _initState;
}

void TweenTranslate::OnEnable()
{
    if (!_animateOnEnable || !_isActive)
        return;
    // This flips the flag to off as well; without it the next call would find the state unchanged
    // and return without sliding.
    SetActive(false, 0.0f, true);
    SetActive(true, kEnableSlideDelay, false);
}

void TweenTranslate::SetActive(bool value, float delay, bool immediately)
{
    Setup();
    if (value == _isActive)
        return;
    // Changes before the delay and the slide, so isActive() tells the requested state, not the
    // current position.
    _isActive = value;
    _sequence.Kill();
    engine::RectTransform* rect = _rectTransform.TryGet();
    if (rect == nullptr)
        return;
    const engine::Vector2 target = value ? _targetPosition : _startPosition;
    if (immediately)
    {
        rect->SetAnchoredPosition(target);
        return;
    }
    _sequence = engine::Tween::Sequence().SetTarget(*this);
    if (delay > 0.0f)
        _sequence.AppendInterval(delay);
    _sequence.Append(engine::UiTweens::AnchorPos(*rect, target, _duration).SetEase(_ease));
}

void TweenTranslate::Toggle()
{
    SetActive(!_isActive, 0.0f, false);
}

}
