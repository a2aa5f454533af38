#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle came into contact with the ground. Raised only in the default form.
struct GroundEnterEvent : IEvent
{
};

}
