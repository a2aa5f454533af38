#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The best score on the current level, at every restart and at the end of a run.
struct BestScoreChangedEvent : IEvent
{
    /// The best score divided by the level length, clamped to [0, 1].
    float score01 = 0.0f;
    /// Metres, never below 0; 1 right after a level was finished.
    float score = 0.0f;

    BestScoreChangedEvent() = default;
    /// Clamps `score` to at least 0, then `score01` = score / levelLenght clamped to [0, 1].
    /// The raiser passes the game manager's level length, which is always at least 1.
    BestScoreChangedEvent(float score, float levelLenght);
};

}
