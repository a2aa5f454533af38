#pragma once

#include "engine/core/Behaviour.h"

namespace snowsling
{

/// A one-off scale punch of its element, on game time: feedback for a success. A second Apply
/// while the first punch still runs adds to it (neither stops the other).
class PunchScale : public engine::Behaviour
{
public:
    void Apply();

    // Editor data.
    float _force = 0.1f;
    float _duration = 0.25f;
};

}
