#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// A currency price could not be paid: open the store. Raised only in the default form.
struct OpenIAPStoreEvent : IEvent
{
};

}
