#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/RestorableCurrency.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class CurrencyManagerTest : public tests::LoggedGameTest
{
};

TEST_F(CurrencyManagerTest, ShippedCurrenciesLoadAsTheirClassesUnderTheirNames)
{
    struct Case
    {
        const char* id;
        const char* name;
        bool restorable;
    };
    const Case cases[] = {
        {"_coins", "Coins", false},
        {"_hard", "gems", false},
        {"_diamonds", "Diamonds", false},
        {"_sledpass", "Tickets", true},
    };
    for (const Case& c : cases)
    {
        std::shared_ptr<Currency> currency;
        ASSERT_TRUE(CurrencyManager::TryGet(c.id, currency)) << c.id;
        EXPECT_EQ(currency->Name(), c.name);
        EXPECT_EQ(dynamic_cast<RestorableCurrency*>(currency.get()) != nullptr, c.restorable) << c.id;
    }
    std::shared_ptr<Currency> unknown = std::make_shared<Currency>();
    EXPECT_FALSE(CurrencyManager::TryGet("_gold", unknown));
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(CurrencyManager::AtPath("Currencies/Tickets").get(),
              [] {
                  std::shared_ptr<Currency> tickets;
                  CurrencyManager::TryGet("_sledpass", tickets);
                  return tickets.get();
              }());
}

}
}
