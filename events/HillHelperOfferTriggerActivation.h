#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// A hard zone armed the hill-helper offer. Raised only in the default form.
struct HillHelperOfferTriggerActivation : IEvent
{
};

}
