#include "ui/widgets/AttentionNotification.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

void AttentionNotification::OnEnable()
{
    // Play() activating the badge comes through here too; it builds the one sequence itself.
    if (_playOnEnable && !_inPlay)
        Play();
    OnStateUpdated.Invoke(true);
}

void AttentionNotification::OnDisable()
{
    ResetPose();
    OnStateUpdated.Invoke(false);
}

void AttentionNotification::ResetPose()
{
    _sequence.Kill();
    transform().SetLocalScale(engine::Vector3::zero);
    transform().SetLocalRotation(engine::Quaternion::identity);
}

void AttentionNotification::Play()
{
    _inPlay = true;
    ResetPose();
    if (!gameObject().activeSelf())
        gameObject().SetActive(true);
    _inPlay = false;
    // Under an inactive parent the badge is now active only in itself; its cycle is built
    // anyway and runs on (the tween facility warns of the hidden target).
    engine::Transform& target = transform();
    target.SetLocalScale(engine::Vector3::zero);
    _sequence = engine::Tween::Sequence().SetLoops(doRepeat ? -1 : 1).SetUpdate(true).SetTarget(*this);
    _sequence.Append(engine::Tween::Scale(target, 1.0f, 0.25f).SetEase(engine::Ease::OutBack));
    _sequence.AppendInterval(0.5f);
    _sequence.Append(engine::Tween::PunchScale(target, engine::Vector3::one * 0.15f, 1.0f));
    _sequence.AppendInterval(0.5f);
    _sequence.Append(engine::Tween::PunchRotation(target, engine::Vector3(0.0f, 0.0f, 30.0f), 1.0f));
    _sequence.AppendInterval(2.0f);
}

void AttentionNotification::Stop()
{
    ResetPose();
    gameObject().SetActive(false);
}

}
