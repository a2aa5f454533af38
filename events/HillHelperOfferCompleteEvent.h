#pragma once

#include "events/IEvent.h"

namespace snowsling
{

/// The hill-helper offer window started hiding.
struct HillHelperOfferCompleteEvent : IEvent
{
    /// True when the product was bought during that showing.
    bool accepted = false;

    HillHelperOfferCompleteEvent() = default;
    explicit HillHelperOfferCompleteEvent(bool accepted) : accepted(accepted) {}
};

}
