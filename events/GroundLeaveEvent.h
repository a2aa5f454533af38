#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle lost contact with the ground. Raised only in the default form.
struct GroundLeaveEvent : IEvent
{
};

}
