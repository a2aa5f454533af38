/*
 * Builds the pop-in sequence on the rectangle looked up at wake; playing again kills the running
 * sequence and starts over from the start scale.
 */
#include "ui/widgets/BounceUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace snowsling
{

void BounceUI::Awake()
{
    _rectTransform = &engine::RectTransform::Of(gameObject());
}

void BounceUI::PlayBounce()
{
    engine::RectTransform* rect = _rectTransform.TryGet();
    if (rect == nullptr)
        return;
    _sequence.Kill();
    engine::Transform& target = rect->transform();
    target.SetLocalScale(engine::Vector3::one * _startScale);
    _sequence = engine::Tween::Sequence().SetTarget(*this);
    _sequence.AppendInterval(_delay);
    _sequence.Append(
        engine::Tween::Scale(target, _peakScale, kGrowShare * _duration).SetEase(engine::Ease::OutBack));
    // The two shares make up the whole duration: of 0.25 seconds the growth takes 0.15 and this
    // shrink 0.1.
    _sequence.Append(
        engine::Tween::Scale(target, 1.0f, (1.0f - kGrowShare) * _duration).SetEase(engine::Ease::InQuad));
}

}
