/*
 * Raises a negative score to 0 and derives its clamped share of the level: 50 of 200 gives 0.25.
 */
#include "events/BestScoreChangedEvent.h"

namespace snowsling
{

BestScoreChangedEvent::BestScoreChangedEvent(float score, float levelLenght)
{
    const float clampedScore = score < 0.0f ? 0.0f : score;
    const float ratio = clampedScore / levelLenght;
    score01 = ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
    this->score = clampedScore;
}

}
