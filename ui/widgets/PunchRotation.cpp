#include "ui/widgets/PunchRotation.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

float PunchRotation::RandomSign() const
{
    return engine::Random::value() < 0.5f ? -1.0f : 1.0f;
}

void PunchRotation::Apply()
{
    transform().SetLocalRotation(engine::Quaternion::identity);
    engine::Tween::PunchRotation(transform(), engine::Vector3(0.0f, 0.0f, RandomSign() * _force), _duration);
}

void PunchRotation::PlayIdle()
{
    _punchSequence.Kill();
    transform().SetLocalRotation(engine::Quaternion::identity);
    _punchSequence = engine::Tween::Sequence().SetLoops(-1).SetTarget(*this);
    _punchSequence.Append(engine::Tween::PunchRotation(
        transform(), engine::Vector3(0.0f, 0.0f, RandomSign() * _force), _duration));
    _punchSequence.AppendCallback([this] {
        if (_shinyTweener.IsActive())
            _shinyTweener.PlayBackwards();
    });
    _punchSequence.AppendInterval(_repeatInterval);
}

void PunchRotation::OnDisable()
{
    // An endless loop stops with its element, like the other attention loops; left running it
    // would keep punching and replaying the shine unseen. Only the loop's own pose is restored.
    if (!_punchSequence.IsActive())
        return;
    _punchSequence.Kill();
    transform().SetLocalRotation(engine::Quaternion::identity);
}

void PunchRotation::StopIdle()
{
    _punchSequence.Kill();
    transform().SetRotation(engine::Quaternion::identity);
}

}
