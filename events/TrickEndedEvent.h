#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// An air trick ended (a leave signal, not strictly paired). Raised only in the default form.
struct TrickEndedEvent : IEvent
{
};

}
