/*
 * Copies each balance out of the registry once, at construction, so a snapshot keeps its numbers
 * while the live currencies change.
 */
#include "economy/currencies/CurrenciesBalanceInfo.h"

#include <memory>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"

namespace snowsling
{

namespace
{

int BalanceOf(std::string_view id)
{
    std::shared_ptr<Currency> currency;
    // A failed lookup resets the pointer, so the result is tested before Value() is called.
    return CurrencyManager::TryGet(id, currency) ? currency->Value() : 0;
}

}

CurrenciesBalanceInfo::CurrenciesBalanceInfo()
    : Soft(BalanceOf(SOFT_CURRENCY_ID)), SecondSoft(BalanceOf(SECONDS_SOFT_CURRENCY_ID)),
      Hard(BalanceOf(HARD_CURRENCY_ID)), Tickets(BalanceOf(TICKETS_CURRENCY_ID))
{
}

std::map<std::string, int> CurrenciesBalanceInfo::ToDictionary() const
{
    return {{"balance", Soft}, {"hcBalance", Hard}};
}

}
