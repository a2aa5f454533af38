#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The boost button of the in-run display was pressed. Raised only in the default form.
struct BoosterAppliedEvent : IEvent
{
};

}
