#pragma once

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// The hill-helper offer is proposed.
struct HillHelperOfferProposeEvent : IEvent
{
    /// The product the offer proposes; not owned.
    ProductData* productData = nullptr;

    HillHelperOfferProposeEvent() = default;
    explicit HillHelperOfferProposeEvent(ProductData* productData) : productData(productData) {}
};

}
