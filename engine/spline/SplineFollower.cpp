/*
 * Advances a normalised position along a spline each frame and places the object there. Update
 * turns speed and frame time into a fraction of the path's world length, applies the loop mode,
 * poses the object and then raises the signals. ApplyPose is shared with SetPercent.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine
{

// Keeps the current percent and does not move the object; the next pose uses the new spline.
void SplineFollower::SetContainer(SplineContainer* container, int splineIndex)
{
    _container = container;
    _splineIndex = splineIndex;
}

void SplineFollower::SetPercent(double value)
{
    // Infinities become 0 as well as NaN, which clamp alone would let through.
    _percent = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
    _direction = 1;
    ApplyPose();
}

void SplineFollower::ApplyPose()
{
    const SplineContainer* container = _container.TryGet();
    // Checked here so that an index no longer in the list is skipped quietly instead of being
    // logged by the container.
    if (container == nullptr || _splineIndex < 0 || _splineIndex >= container->splineCount())
        return;
    const SplineSample sample = container->Evaluate(static_cast<float>(_percent), _splineIndex);
    Transform& t = transform();
    t.SetPosition(sample.position);
    if (_alignment == SplineAlignment::Tangent)
    {
        const Vector3 forward = _direction > 0 ? sample.tangent : -sample.tangent;
        // Without a tangent there is no direction to look in, so the old rotation stays.
        if (forward.sqrMagnitude() > 1e-8f)
            t.SetRotation(Quaternion::LookRotation(forward, sample.up));
    }
}

void SplineFollower::Update()
{
    const SplineContainer* container = _container.TryGet();
    if (!_follow || container == nullptr || _splineIndex < 0 || _splineIndex >= container->splineCount())
        return;
    const float length = container->CalculateLength(_splineIndex);
    const double step = static_cast<double>(_followSpeed) * Time::deltaTime();
    if (length <= 0.0f || step == 0.0)
        return;
    double p = _percent + step * _direction / static_cast<double>(length);
    bool atEnd = false;
    bool atBegin = false;
    switch (_loopMode)
    {
    case SplineLoopMode::Once:
        // Testing the old percent too raises the signal on arrival only, not on each frame spent
        // resting at the end.
        atEnd = p >= 1.0 && _percent < 1.0;
        atBegin = p <= 0.0 && _percent > 0.0;
        p = std::clamp(p, 0.0, 1.0);
        break;
    case SplineLoopMode::Loop:
        atEnd = p >= 1.0;
        atBegin = p < 0.0;
        // Keeps the overshoot: 1.03 becomes 0.03, and -0.02 becomes 0.98.
        p -= std::floor(p);
        break;
    case SplineLoopMode::PingPong:
        // A frame's step is far shorter than the path: fold once at the end it passed.
        if (p > 1.0)
        {
            p = 2.0 - p;
            _direction = -_direction;
            atEnd = true;
        }
        else if (p < 0.0)
        {
            p = -p;
            _direction = -_direction;
            atBegin = true;
        }
        p = std::clamp(p, 0.0, 1.0);
        break;
    }
    _percent = p;
    // Posing comes before the signals, so listeners find the object already in its new place.
    ApplyPose();
    if (atEnd)
        _onEndReached.Invoke();
    if (atBegin)
        _onBeginReached.Invoke();
}

}
