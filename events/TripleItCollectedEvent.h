#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// A reward was tripled (rewarded video or automatic tripling). Raised only in the default form.
struct TripleItCollectedEvent : IEvent
{
};

}
