/*
 * Keeps the furthest position of a run; both methods store the new value before raising the
 * signal, so a handler that calls Position() already reads it.
 */
#include "gameplay/flow/ProgressTracker.h"

namespace snowsling
{

void ProgressTracker::UpdatePosition(float position)
{
    if (position <= _position)
        return;
    _position = position;
    OnPositionUpdated(position);
}

void ProgressTracker::Reset()
{
    _position = 0.0f;
    OnPositionUpdated(0.0f);
}

}
