#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// An air trick began (an enter signal for the trick view). Raised only in the default form.
struct TrickStartedEvent : IEvent
{
};

}
