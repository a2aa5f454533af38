#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"

namespace snowsling
{

/// The coin pile of one currency in the level: a component of the object that the currency's
/// fountain template builds (the level step provides it). The currency finds it on that object
/// with GetComponent, so the component derives from this interface.
class ICurrencyFountain
{
public:
    virtual ~ICurrencyFountain() = default;

    /// Emits `totalItems` items as a stream from `origin` along `direction`; they fall and come
    /// to rest in a pile. Ends when they rest, or early when `token` is cancelled.
    virtual engine::Task<> EmitStreamAsync(int totalItems, engine::Vector3 origin, engine::Vector3 direction,
                                           engine::CancellationToken token) = 0;
    /// Sends every resting item to the currency's icon and returns the flight time in seconds;
    /// 0, doing nothing, when already collecting or when no item rests.
    virtual float Collect() = 0;

    /// Raised during the flight with the number of items that reached the icon since the last
    /// report, only when it is positive.
    engine::Signal<int> ItemsCollected;
};

}
