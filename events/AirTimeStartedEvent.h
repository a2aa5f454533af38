#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// An airborne stretch began. Raised only in the default form.
struct AirTimeStartedEvent : IEvent
{
};

}
