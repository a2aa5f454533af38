#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The vehicle reached the finish; raised after the stop, the game over and the run report.
/// Raised only in the default form.
struct LevelCompletedEvent : IEvent
{
};

}
