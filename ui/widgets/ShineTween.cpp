/*
 * Runs a shine as one position tween per pass. Looping is done by the completion of a pass calling
 * Play again with a delay, so each pass measures the element's width afresh.
 */
#include "ui/widgets/ShineTween.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace snowsling
{

void ShineTween::Awake()
{
    _rectTransform = &engine::RectTransform::Of(gameObject());
}

void ShineTween::OnEnable()
{
    if (_playOnEnable)
        Play();
}

void ShineTween::OnDisable()
{
    _shineTween.Kill();
}

void ShineTween::Play(float delay)
{
    _shineTween.Kill();
    engine::RectTransform* shine = _shineRect.TryGet();
    engine::RectTransform* own = _rectTransform.TryGet();
    if (shine == nullptr || own == nullptr)
        return;
    const float width = own->rect().width;
    shine->SetAnchoredPosition(engine::Vector2(-width, 0.0f));
    _shineTween = engine::UiTweens::AnchorPos(*shine, engine::Vector2(width, 0.0f), _duration)
                      .SetEase(_ease)
                      .SetDelay(delay);
    if (_loop)
    {
        // The callback holds a Ref instead of `this`, so a completion that comes after the
        // component is gone does nothing.
        const engine::Ref<ShineTween> self(this);
        _shineTween.OnComplete([self] {
            if (ShineTween* alive = self.TryGet())
                alive->Play(alive->_loopDelay);
        });
    }
}

}
