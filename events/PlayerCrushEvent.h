#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle crashed (at most once per run). Raised only in the default form.
struct PlayerCrushEvent : IEvent
{
};

}
