#pragma once

#include <cstdint>

#include "events/ForwardTypes.h"
#include "events/IEvent.h"

namespace snowsling
{

/// A currency pickup was collected; the currency already holds the amount.
struct CurrencyCollectableCollectedEvent : IEvent
{
    /// Not owned.
    Currency* currency = nullptr;
    /// The amount credited.
    std::int32_t count = 0;
    /// The pickup's collect-sound settings; not owned.
    const CollectableAudioSettings* audioSettings = nullptr;

    CurrencyCollectableCollectedEvent() = default;
    CurrencyCollectableCollectedEvent(Currency* currency, std::int32_t count,
                                      const CollectableAudioSettings* audioSettings)
        : currency(currency), count(count), audioSettings(audioSettings)
    {
    }
};

}
