#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The run reached a new furthest position (and {0, 0} at every restart).
struct ScoreChangedEvent : IEvent
{
    /// The run's progress through the level, 0 to 1.
    float score01 = 0.0f;
    /// Metres: the furthest z of the run, never below 0.
    float score = 0.0f;

    ScoreChangedEvent() = default;
    /// Takes the score first although `score01` is the first field. Clamps only the score
    /// (below 0 gives 0); `scoreClamped` is stored unchanged, the raiser having clamped it.
    ScoreChangedEvent(float score, float scoreClamped);
};

}
