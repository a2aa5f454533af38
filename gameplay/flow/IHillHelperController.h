#pragma once

#include <functional>

namespace snowsling
{

/// The offer that may follow a stop; the live features' hill helper implements it.
class IHillHelperController
{
public:
    virtual ~IHillHelperController() = default;
    /// Calls `callback` exactly once: at once when nothing is offered, else when the offer is
    /// answered. Without a controller the game manager goes on at once.
    virtual void TryProposeOffer(std::function<void()> callback) = 0;
};

}
