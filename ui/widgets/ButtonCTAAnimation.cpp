/*
 * Loops a scale punch and a rotation punch on a target transform, and keeps the wish to play in a
 * flag apart from the sequence, so disabling can end the tween and enabling can build a new one.
 */
#include "ui/widgets/ButtonCTAAnimation.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

namespace snowsling
{

void ButtonCTAAnimation::Awake()
{
    if (_target.TryGet() == nullptr)
        _target = &transform();
}

void ButtonCTAAnimation::OnEnable()
{
    if (_playOnEnable || _isPlaying)
        Play();
}

void ButtonCTAAnimation::OnDisable()
{
    // _isPlaying stays set, which is what makes OnEnable start the pulse again.
    _sequence.Kill();
}

void ButtonCTAAnimation::ResetPose()
{
    if (engine::Transform* target = _target.TryGet())
    {
        target->SetLocalScale(engine::Vector3::one);
        target->SetLocalRotation(engine::Quaternion::identity);
    }
}

void ButtonCTAAnimation::Play()
{
    _isPlaying = true;
    _sequence.Kill();
    // The killed loop may have left the target in mid-punch; the new one has to start from scale 1
    // and no rotation.
    ResetPose();
    engine::Transform* target = _target.TryGet();
    if (target == nullptr)
        return;
    _sequence = engine::Tween::Sequence().SetLoops(-1).SetUpdate(true).SetTarget(*this);
    _sequence.Append(
        engine::Tween::PunchScale(*target, engine::Vector3::one * _punchScaleStrength, _punchScaleDuration));
    _sequence.AppendInterval(_delayAfterScale);
    _sequence.Append(engine::Tween::PunchRotation(
        *target, engine::Vector3(0.0f, 0.0f, _punchRotationStrength), _punchRotationDuration));
    _sequence.AppendInterval(_delayAfterRotation);
}

void ButtonCTAAnimation::Stop()
{
    _isPlaying = false;
    _sequence.Kill();
    ResetPose();
}

}
