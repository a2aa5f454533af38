#pragma once

#include "engine/core/Signal.h"

namespace snowsling
{

/// The furthest forward position of the run: it only grows between resets.
class ProgressTracker
{
public:
    /// Stores `position` and raises OnPositionUpdated with it, only when it is strictly
    /// greater than the stored one.
    void UpdatePosition(float position);
    /// Stores 0 and raises OnPositionUpdated(0).
    void Reset();
    float Position() const { return _position; }

    engine::Signal<float> OnPositionUpdated;

private:
    float _position = 0.0f;
};

}
