#pragma once

#include <utility>
#include <vector>

#include "services/analytics/VirtualCurrencyTransactionAnalyticsData.h"

namespace snowsling
{

/// The economy module of the game's analytics: what purchases and refills report.
class IEconomyAnalytics
{
public:
    virtual ~IEconomyAnalytics() = default;
    /// Sends one transaction record (and releases it: the record is taken by value).
    virtual void VirtualCurrencyTransaction(VirtualCurrencyTransactionAnalyticsData data) = 0;
};

/// Keeps every record it is sent, in order: the stand-in until the analytics are built, and
/// what tests and the sim read.
class RecordingEconomyAnalytics final : public IEconomyAnalytics
{
public:
    void VirtualCurrencyTransaction(VirtualCurrencyTransactionAnalyticsData data) override
    {
        transactions.push_back(std::move(data));
    }

    std::vector<VirtualCurrencyTransactionAnalyticsData> transactions;
};

}
