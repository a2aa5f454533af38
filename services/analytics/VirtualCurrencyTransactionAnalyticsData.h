#pragma once

#include <string>
#include <vector>

namespace snowsling
{

/// What a virtual-currency transaction did to the player's balance.
enum class TransactionType
{
    earn = 0,
    trade = 1,
    spend = 2,
};

/// A currency as the analytics see it. Services own this seam so that they need nothing of the
/// economy: the economy's currencies implement it.
class IAnalyticsCurrency
{
public:
    virtual ~IAnalyticsCurrency() = default;
    /// The currency's name as analytics report it (its asset name, "Coins").
    virtual std::string AnalyticsName() const = 0;
    /// The balance now.
    virtual int AnalyticsBalance() = 0;
};

/// The record of one currency transaction for analytics: where it came from and one entry per
/// currency it touched. Entries copy the name and the balance at the moment they are added, so
/// the record stays valid when the currency changes or goes away later.
class VirtualCurrencyTransactionAnalyticsData
{
public:
    struct Entry
    {
        TransactionType type = TransactionType::earn;
        std::string currency;
        int amount = 0;
        /// The currency's balance when the entry was added.
        int balance = 0;
        std::string reason;
    };

    VirtualCurrencyTransactionAnalyticsData(std::string buttonID, std::string buttonName,
                                            std::string location);

    /// Appends an entry with the currency's name, the amount, its balance now and the reason.
    void AddTransaction(TransactionType type, int amount, IAnalyticsCurrency& currency, std::string reason);

    const std::string& buttonID() const { return _buttonID; }
    const std::string& buttonName() const { return _buttonName; }
    const std::string& location() const { return _location; }
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::string _buttonID;
    std::string _buttonName;
    std::string _location;
    std::vector<Entry> _entries;
};

/// The analytics text of a transaction type ("earn", "trade", "spend").
const char* TransactionTypeName(TransactionType type);

}
