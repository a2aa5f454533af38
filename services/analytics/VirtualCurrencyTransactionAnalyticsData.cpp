/*
 * Builds the record of a currency transaction, asking the currency for its name and balance as
 * each entry is added, and maps transaction types to their report texts.
 */
#include "services/analytics/VirtualCurrencyTransactionAnalyticsData.h"

#include <utility>

namespace snowsling
{

VirtualCurrencyTransactionAnalyticsData::VirtualCurrencyTransactionAnalyticsData(std::string buttonID,
                                                                                 std::string buttonName,
                                                                                 std::string location)
    : _buttonID(std::move(buttonID)), _buttonName(std::move(buttonName)), _location(std::move(location))
{
}

void VirtualCurrencyTransactionAnalyticsData::AddTransaction(TransactionType type, int amount,
                                                             IAnalyticsCurrency& currency, std::string reason)
{
    // The balance is read, not computed from the amount, so it includes this movement only if the
    // caller has already applied it.
    _entries.push_back(
        {type, currency.AnalyticsName(), amount, currency.AnalyticsBalance(), std::move(reason)});
}

const char* TransactionTypeName(TransactionType type)
{
    switch (type)
    {
    case TransactionType::earn:
        return "earn";
    case TransactionType::trade:
        return "trade";
    case TransactionType::spend:
        return "spend";
    }
    // Reached only by a value that is no enumerator, such as 3 cast to the type.
    return "earn";
}

}
