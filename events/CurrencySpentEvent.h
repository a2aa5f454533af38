#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A currency was spent; the balance already holds the spend.
struct CurrencySpentEvent : IEvent
{
    /// The currency spent (always the tickets as raised); not owned.
    Currency* currency = nullptr;
    /// How much was spent.
    std::int32_t amount = 0;
    /// Why ("slingshot_launch").
    std::string reason;

    CurrencySpentEvent() = default;
    CurrencySpentEvent(Currency* currency, std::int32_t amount, std::string reason)
        : currency(currency), amount(amount), reason(std::move(reason))
    {
    }
};

}
