#pragma once

#include "engine/math/AnimationCurve.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A speed pad changes the ground pull for a while.
struct CarPullModifierEvent : IEvent
{
    /// The factor when the effect starts.
    float Multiplier = 0.0f;
    /// Physics seconds the factor takes to come back to 1.
    float Duration = 0.0f;
    /// Elapsed fraction of Duration to how far the factor has come back (0..1);
    /// the pad's setting, not owned.
    const engine::AnimationCurve* Curve = nullptr;

    CarPullModifierEvent() = default;
    CarPullModifierEvent(float Multiplier, float Duration, const engine::AnimationCurve* Curve)
        : Multiplier(Multiplier), Duration(Duration), Curve(Curve)
    {
    }
};

}
