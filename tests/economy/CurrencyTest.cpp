/*
 * Checks currencies both as the manager hands them out and as bare instances that a test builds
 * itself. Balances are read from LocalStorage under the currency's id, so a test stores them
 * before it reads. The balance and the shown value can move apart: an add may leave the shown
 * value behind until Collect is called with true. It then catches up at once, on the fountain's
 * first arrival report, or when the flight time that Collect returned has passed. A fake fountain
 * and hand-stepped frames make each of these paths repeatable.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currencies/CurrenciesBalanceInfo.h"
#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/ICurrencyFountain.h"
#include "economy/currencies/RestorableCurrency.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/toolkit/ImagePoolable.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// An unknown id only records a failure here and the test goes on, so a caller that dereferences
// the result must assert that it is not null first.
std::shared_ptr<Currency> Registered(std::string_view id)
{
    std::shared_ptr<Currency> currency;
    EXPECT_TRUE(CurrencyManager::TryGet(id, currency)) << id;
    return currency;
}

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
        std::shared_ptr<Currency> currency = Registered(c.id);
        ASSERT_NE(currency, nullptr);
        EXPECT_EQ(currency->Name(), c.name);
        // The cast gives null for a plain Currency, so the row fails both when the tickets lose
        // their restorable class and when another currency gains it.
        EXPECT_EQ(dynamic_cast<RestorableCurrency*>(currency.get()) != nullptr, c.restorable) << c.id;
    }
    // Starts out non-null on purpose: the check below then proves that a failed lookup clears the
    // output instead of leaving the old pointer in it.
    std::shared_ptr<Currency> unknown = std::make_shared<Currency>();
    EXPECT_FALSE(CurrencyManager::TryGet("_gold", unknown));
    EXPECT_EQ(unknown, nullptr);
    // The tickets are one object, however they are reached.
    EXPECT_EQ(CurrencyManager::AtPath("Currencies/Tickets"), Registered("_sledpass"));
}

TEST_F(CurrencyManagerTest, BalanceSnapshotReportsCoinsAndGemsUnderTheirKeysOnly)
{
    // Three different amounts, so that a mix-up between two keys changes a result.
    LocalStorage::SetInt("_coins", 120);
    LocalStorage::SetInt("_hard", 7);
    LocalStorage::SetInt("_diamonds", 3);
    const CurrenciesBalanceInfo info = CurrenciesBalanceInfo::Generate();
    EXPECT_EQ(info.Soft, 120);
    EXPECT_EQ(info.Hard, 7);
    EXPECT_EQ(info.SecondSoft, 3);
    // The whole map is compared, so an additional key fails too: the 3 diamonds reach SecondSoft
    // in the struct but must stay out of the dictionary.
    const std::map<std::string, int> expected{{"balance", 120}, {"hcBalance", 7}};
    EXPECT_EQ(CurrenciesBalanceInfo::GenerateDictionary(), expected);
}

class CurrencyTest : public tests::LoggedGameTest
{
protected:
    std::shared_ptr<Currency> Make()
    {
        auto currency = std::make_shared<Currency>();
        currency->SetID("_test_coins");
        currency->SetName("TestCoins");
        return currency;
    }
};

TEST_F(CurrencyTest, CountToSpawnFollowsTheDefaultCurveAndNeverDropsBelowOne)
{
    auto currency = Make();
    struct Case
    {
        int amount;
        int expected;
    };
    // Default curve (0, 1) .. (100, 50) over amount / 50.
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {50, 1}, {5000, 50}, {2147483647, 50}};
    // With the default divisor, 50 gives 50 / 50 = 1, still at the flat start of the curve, and
    // 5000 gives 100, its end. The largest int lies far beyond that end and must stay at 50. Zero
    // and negative amounts show nothing; the minimum of one applies to positive amounts only.
    for (const Case& c : cases)
        EXPECT_EQ(currency->GetCountToSpawn(c.amount), c.expected) << c.amount;

    // The field divides the amount: 50 / 1 = 50 is the middle of the curve's range, where (1 + 50)
    // / 2 = 25.5 rounds up to 26.
    currency->m_countToSpawn = 1;
    EXPECT_EQ(currency->GetCountToSpawn(50), 26); // 25.5, half way along the symmetric curve
    // A divisor of 0 cannot be used, so the curve is bypassed: a positive amount still shows one
    // item and the log names the currency by its id.
    currency->m_countToSpawn = 0;
    EXPECT_EQ(currency->GetCountToSpawn(10), 1);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "[Currency] _test_coins: m_countToSpawn 0 is not positive; one item is shown"));

    auto tickets = std::make_shared<RestorableCurrency>();
    tickets->SetID("_test_tickets");
    EXPECT_EQ(tickets->GetCountToSpawn(10), 0); // no maximum
    tickets->_maxCount = OverrideInfoInt(false, 5, {});
    EXPECT_EQ(tickets->GetCountToSpawn(10), 1);
}

TEST_F(CurrencyTest, LastEnabledLabelIsTheTargetAndDisablingItRestoresThePrevious)
{
    auto currency = Make();
    EXPECT_EQ(currency->IconRect(), nullptr);
    auto& first = engine::GameObject::Create("first").AddComponent<engine::RectTransform>();
    auto& second = engine::GameObject::Create("second").AddComponent<engine::RectTransform>();
    currency->SetIconRect(first);
    currency->SetIconRect(second);
    EXPECT_EQ(currency->IconRect(), &second);
    currency->SetIconRect(first); // enabled again: moves to the end
    EXPECT_EQ(currency->IconRect(), &first);
    currency->UnsetIconRect(first);
    EXPECT_EQ(currency->IconRect(), &second);
    // The first label was removed above, so this one is the last. Destroying it without an
    // UnsetIconRect call must still leave a null target, not a pointer to a dead object.
    engine::Object::Destroy(second.gameObject());
    Frames(1);
    EXPECT_EQ(currency->IconRect(), nullptr);
}

/// A coin pile that records what it is asked and flies for a set time.
class FakeFountain final : public engine::Behaviour, public ICurrencyFountain
{
public:
    engine::Task<> EmitStreamAsync(int totalItems, engine::Vector3, engine::Vector3,
                                   engine::CancellationToken) override
    {
        // Nothing is awaited here, so the emission needs no frames and the next Collect already
        // finds the items.
        emitted.push_back(totalItems);
        resting += totalItems;
        co_return;
    }
    float Collect() override
    {
        // Zero means that nothing flies. Otherwise the pile is emptied and the flight takes 1.5 s,
        // so a second call right after the first returns 0.
        if (resting == 0)
            return 0.0f;
        resting = 0;
        return 1.5f;
    }

    std::vector<int> emitted;
    // Items emitted since the last Collect; unlike `emitted`, which keeps the whole history.
    int resting = 0;
};

TEST_F(CurrencyTest, CollectCountsUpWhenTheFirstCoinsArriveOrWhenTheFlightEnds)
{
    engine::Templates::Register("test_fountain",
                                [](engine::GameObject& root) { root.AddComponent<FakeFountain>(); });
    auto currency = Make();
    currency->_fountainTemplate = "test_fountain";

    // Without a pile the shown balance follows at once, and only when asked to.
    currency->AddValue(100, true);
    // The balance is now 100, but the shown value stays at 0 until a Collect with true asks for
    // the count.
    EXPECT_EQ(currency->Collect(false), 0.0f);
    EXPECT_EQ(currency->ShownValue(), 0);
    EXPECT_EQ(currency->Collect(true), 0.0f);
    EXPECT_EQ(currency->ShownValue(), 100);

    currency->EmitAsync({}, 0, {0, 1, 0}).Forget(); // nothing for no amount, not even the pile
    EXPECT_EQ(currency->FountainObject(), nullptr);
    currency->EmitAsync({}, 50, {0, 1, 0}).Forget();
    ASSERT_NE(currency->FountainObject(), nullptr);
    auto* fountain = currency->FountainObject()->GetComponent<FakeFountain>();
    // An amount of 50 becomes one item on the default curve.
    EXPECT_EQ(fountain->emitted, std::vector<int>{1});

    currency->AddValue(50, true);
    // Passing false still empties the pile and returns its flight time, but starts no count: the
    // balance is 150 while 100 stays on show.
    EXPECT_EQ(currency->Collect(false), 1.5f);
    EXPECT_EQ(currency->ShownValue(), 100);

    // The first report of arrived coins starts the count.
    currency->EmitAsync({}, 50, {0, 1, 0}).Forget();
    EXPECT_EQ(currency->Collect(true), 1.5f);
    EXPECT_EQ(currency->ShownValue(), 100);
    // The shown value jumps to the full balance on the first report, whatever number of items it
    // carries: 3 are reported although one was emitted.
    fountain->ItemsCollected.Invoke(3);
    EXPECT_EQ(currency->ShownValue(), 150);

    // Without reports, the end of the flight does.
    currency->AddValue(25, true);
    currency->EmitAsync({}, 25, {0, 1, 0}).Forget();
    EXPECT_EQ(currency->Collect(true), 1.5f);
    Frames(80, 0.0125f); // 1.0 s
    EXPECT_EQ(currency->ShownValue(), 150);
    // Another 0.75 s makes 1.75 s in all, past the 1.5 s flight. The check before it, at 1.0 s,
    // shows that the count does not start early.
    Frames(60, 0.0125f);
    EXPECT_EQ(currency->ShownValue(), 175);
}

TEST_F(CurrencyTest, InterfaceBurstSpreadsOverTheCappedDuration)
{
    auto currency = Make();
    auto& rect = engine::GameObject::Create("panel").AddComponent<engine::RectTransform>();

    // One item has nothing to spread over time, so the task is complete before any frame runs.
    auto single = currency->EmitAsync(rect, 1, 0.05f, 0.3f);
    ASSERT_TRUE(single.IsCompleted());
    EXPECT_EQ(single.Result().size(), 1u);

    // 10 x 0.05 s = 0.5 s, capped at 0.3 s.
    auto burst = currency->EmitAsync(rect, 10, 0.05f, 0.3f);
    // At 0.25 s the burst is still under way, and two more frames bring it to 0.35 s. Without the
    // cap it would last 0.5 s and still be pending then.
    Frames(5, 0.05f);
    EXPECT_FALSE(burst.IsCompleted());
    Frames(2, 0.05f);
    ASSERT_TRUE(burst.IsCompleted());
    EXPECT_EQ(burst.Result().size(), 10u);
}

}
}
