#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// A battery pickup was collected.
struct BatteryCollectedEvent : IEvent
{
};

}
