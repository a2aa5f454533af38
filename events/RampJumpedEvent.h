#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// A ramp pushed a body (any body). Raised only in the default form.
struct RampJumpedEvent : IEvent
{
};

}
