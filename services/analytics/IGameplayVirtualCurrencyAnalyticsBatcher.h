#pragma once

#include <string>

#include "services/analytics/VirtualCurrencyTransactionAnalyticsData.h"

namespace snowsling
{

/// The in-run batch of currency movements (the launch ticket, pickups, trick rewards, the
/// game-over payout) that analytics send as one transaction at the end of a run. A seam until
/// the batcher itself is built: callers hold it as an optional dependency and skip the report
/// without one.
class IGameplayVirtualCurrencyAnalyticsBatcher
{
public:
    virtual ~IGameplayVirtualCurrencyAnalyticsBatcher() = default;
    /// Adds one movement of `amount` of `currency` for `reason` ("slingshot_launch").
    virtual void AddToBatch(TransactionType type, int amount, IAnalyticsCurrency& currency,
                            const std::string& reason) = 0;
};

}
