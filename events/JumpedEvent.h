#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle jumped. Raised only in the default form.
struct JumpedEvent : IEvent
{
};

}
