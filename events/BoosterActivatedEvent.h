#pragma once

#include <string>
#include <utility>

#include "events/IEvent.h"

namespace snowsling
{

/// The player took a timed magic booster.
struct BoosterActivatedEvent : IEvent
{
    /// "Sling", "Sledge" or "Income".
    std::string BoosterType;
    /// "rv" or "hard_currency".
    std::string PurchaseType;

    BoosterActivatedEvent() = default;
    BoosterActivatedEvent(std::string BoosterType, std::string PurchaseType)
        : BoosterType(std::move(BoosterType)), PurchaseType(std::move(PurchaseType))
    {
    }
};

}
