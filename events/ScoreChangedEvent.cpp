/*
 * Builds the score event; a score of -2.5 is stored as 0.
 */
#include "events/ScoreChangedEvent.h"

namespace snowsling
{

ScoreChangedEvent::ScoreChangedEvent(float score, float scoreClamped)
    : score01(scoreClamped), score(score < 0.0f ? 0.0f : score)
{
}

}
