/*
 * Checks the upgrade tracks, the booster and the lock that can keep a track closed. The purchase
 * tests run against a small price table loaded through the database controller, set the balances
 * by hand and then read back the track's level, its announcements and the recorded transactions.
 * The lock tests need no such table: they build a config in code, read the shipped one, or point
 * the resources at a folder without one.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/upgrades/BoosterPrefsInt.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesInfo.h"
#include "economy/upgrades/UpgradesLock.h"
#include "economy/upgrades/UpgradesLockConfig.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"
#include "services/analytics/GameAnalyticsService.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// Returns null when the ID is not registered, which the fixture's SetUp checks before a test uses
// the result.
std::shared_ptr<Currency> Registered(std::string_view id)
{
    std::shared_ptr<Currency> currency;
    CurrencyManager::TryGet(id, currency);
    return currency;
}

// Hands out the recorder's live list, so each call sees the reports made up to that moment; the
// listeners below depend on that.
const std::vector<VirtualCurrencyTransactionAnalyticsData>& Reports()
{
    return GameAnalyticsService::EconomyRecorder().transactions;
}

class UpgradeTracksTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        std::vector<tests::TestDataSet> dataSets;
        // The id column is the track's level, so at level 1 the slingshot costs 40 and the sled
        // 50.
        dataSets.push_back(
            {"Prices", "id,slingshot,sled\n1,40,50\n2,60,70\n3,90,100\n", {"slingshot", "sled"}});
        dataSets.push_back({"Boosters", "id,enabled\nboostersOnboarding,1\n", {"enabled"}});
        tests::AddTestDatabase(std::move(dataSets));
        // An empty remote config and one frame let the database finish initialising. The assertion
        // guards the tests: a fatal failure in SetUp keeps the test body from running, so no track
        // is priced from a table that is not loaded.
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        ASSERT_TRUE(DatabaseController::IsInitialized());
        coins = Registered("_coins");
        gems = Registered("_hard");
        ASSERT_TRUE(coins && gems);
    }

    // The ID, default and price column are all set before Init. Building the ID from the column
    // keeps the slingshot and sled tracks apart when a test uses both.
    std::shared_ptr<SoftUpgradePrefsInt> Track(const char* name, const char* column)
    {
        auto track = std::make_shared<SoftUpgradePrefsInt>();
        track->SetID(std::string("test_") + column);
        track->SetName(name);
        track->SetDefault(OverrideInfoInt(false, 1, {}));
        track->_upgradesConfig = DatabasePath("Prices", "", column);
        track->Init();
        return track;
    }

    // The price is given directly rather than through a table column. The booster begins at level
    // 0, whose purchase is the free one.
    std::shared_ptr<BoosterPrefsInt> Booster(int price)
    {
        auto booster = std::make_shared<BoosterPrefsInt>();
        booster->SetID("test_booster");
        booster->SetName("Booster");
        booster->_price = price;
        return booster;
    }

    std::shared_ptr<Currency> coins;
    std::shared_ptr<Currency> gems;
};

TEST_F(UpgradeTracksTest, PurchaseThatCannotBePaidChangesNothingAndReportsNothing)
{
    auto sling = Track("Slingshot", "slingshot");
    auto booster = Booster(3);
    // Both balances are one short of the price, 39 of 40 coins and 2 of 3 gems, the closest a
    // purchase can come and still fail.
    coins->SetValue(39);
    gems->SetValue(2);
    booster->SetValue(1); // past the free onboarding level
    int upgrades = 0;
    const engine::Connection counted = sling->OnUpgraded.Connect([&upgrades](int, int, int) { ++upgrades; });
    const engine::Connection boosterCounted =
        booster->OnUpgraded.Connect([&upgrades](int, int, int) { ++upgrades; });

    std::vector<bool> results;
    const auto callback = [&results](bool success) { results.push_back(success); };
    // Starts as a currency the track does not use here, so finding Soft afterwards proves that
    // Purchase fills it in even when it refuses.
    CurrencyType used = CurrencyType::Ads;
    EXPECT_FALSE(sling->Purchase(used, callback, "button", "mainMenu")); // 40 coins asked
    EXPECT_EQ(used, CurrencyType::Soft);
    EXPECT_FALSE(booster->Purchase(callback, "button", "mainMenu")); // 3 gems asked

    // Both callbacks have already run with false by now, since no frame is stepped between the
    // calls and this check.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(coins->Value(), 39);
    EXPECT_EQ(gems->Value(), 2);
    EXPECT_EQ(sling->Value(), 1);
    EXPECT_EQ(booster->Value(), 1);
    EXPECT_EQ(upgrades, 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(UpgradeTracksTest, PurchaseReportsItsPaymentBeforeTheTrackRisesAndAnnouncesTheRiseTwice)
{
    auto sling = Track("Slingshot", "slingshot");
    coins->SetValue(100);
    // A snapshot taken inside the listener, at the moment the rise is announced; checking after
    // Purchase returns could not show what came first.
    struct Seen
    {
        int level, indexInCycle, cycleSize;
        std::size_t reports;
        int coins;
    };
    std::vector<Seen> seen;
    const engine::Connection watched = sling->OnUpgraded.Connect([&](int level, int index, int cycle) {
        seen.push_back({level, index, cycle, Reports().size(), coins->Value()});
    });

    CurrencyType used = CurrencyType::None;
    ASSERT_TRUE(sling->Purchase(used, nullptr, "upgrade_button", "mainMenu"));
    EXPECT_EQ(used, CurrencyType::Soft);
    EXPECT_EQ(sling->Value(), 2);
    ASSERT_EQ(seen.size(), 2u); // once through the value update, once directly
    for (const Seen& s : seen)
    {
        // Level 2 is the second step of a cycle of five. At both announcements one report exists
        // and the coins are down from 100 to 60, so payment and report come before the rise.
        EXPECT_EQ(std::tie(s.level, s.indexInCycle, s.cycleSize), std::make_tuple(2, 2, 5));
        EXPECT_EQ(s.reports, 1u);
        EXPECT_EQ(s.coins, 60);
    }
    ASSERT_EQ(Reports().size(), 1u);
    const auto& report = Reports()[0];
    EXPECT_EQ(report.buttonID(), "upgrade_button");
    // The label uses the track's name in lower case and the price paid; the reason joins the same
    // lower-case name with "_upgrade".
    EXPECT_EQ(report.buttonName(), "slingshot upgrade for 40 Coins");
    EXPECT_EQ(report.location(), "mainMenu");
    ASSERT_EQ(report.entries().size(), 1u);
    EXPECT_EQ(report.entries()[0].type, TransactionType::spend);
    EXPECT_EQ(report.entries()[0].currency, "Coins");
    EXPECT_EQ(report.entries()[0].amount, 40);
    EXPECT_EQ(report.entries()[0].balance, 60);
    EXPECT_EQ(report.entries()[0].reason, "slingshot_upgrade");
}

TEST_F(UpgradeTracksTest, GemPriceGrowsWithinARunUpToItsMaximumAndRestartsAtOne)
{
    auto sling = Track("Slingshot", "slingshot");
    auto sled = Track("Sled", "sled");
    std::vector<CurrencyType> slingCurrencies;
    std::vector<CurrencyType> sledCurrencies;
    const engine::Connection a =
        sling->OnCurrencyUpdated.Connect([&](CurrencyType type) { slingCurrencies.push_back(type); });
    const engine::Connection b =
        sled->OnCurrencyUpdated.Connect([&](CurrencyType type) { sledCurrencies.push_back(type); });

    // The coin purchase leaves 20 coins, below every track's price: that track asks for gems.
    coins->SetValue(60);
    CurrencyType used = CurrencyType::None;
    ASSERT_TRUE(sling->Purchase(used, nullptr, "b", "mainMenu"));
    // Level 2 costs 60, more than the 20 coins left, so the slingshot track switches to gems. The
    // sled's price of 50 is out of reach too, but only the track that made the purchase announces
    // a change here.
    EXPECT_EQ(slingCurrencies, std::vector<CurrencyType>{CurrencyType::Hard});
    EXPECT_TRUE(sledCurrencies.empty());

    gems->SetValue(100);
    std::vector<int> paid;
    // The coins stay at 20 throughout, so each purchase is paid in gems. The price rises by one up
    // to 5 and then holds; the seven purchases take 21 of the 100 gems.
    for (int i = 0; i < 7; ++i)
    {
        const int before = gems->Value();
        ASSERT_TRUE(sling->Purchase(used, nullptr, "b", "mainMenu"));
        EXPECT_EQ(used, CurrencyType::Hard);
        paid.push_back(before - gems->Value());
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(Reports().back().buttonName(), "slingshot upgrade for 5 gems");

    // The reset brings the gem price back to 1 and leaves Soft as the last currency announced,
    // although 20 coins still do not cover the track's coin price.
    sling->ResetHardMultiplier();
    EXPECT_EQ(sling->HardPrice(), 1);
    EXPECT_EQ(slingCurrencies.back(), CurrencyType::Soft);
}

TEST_F(UpgradeTracksTest, CoinPriceIsTheRowOfTheStoredLevelClampedToTheTable)
{
    auto sling = Track("Slingshot", "slingshot");
    struct Case
    {
        int storedLevel;
        int price;
    };
    // Rows 1..3: a level past the end pays the last row; level 0 asks for a row "0", absent.
    const Case cases[] = {{1, 40}, {2, 60}, {3, 90}, {25, 90}, {0, 0}};
    for (const Case& c : cases)
    {
        sling->SetValue(c.storedLevel);
        EXPECT_EQ(sling->Price(), c.price) << c.storedLevel;
    }
    // GetPrice takes the level as its argument: the stored level is 0 at this point, priced at 0,
    // yet row 2 still answers 60.
    EXPECT_EQ(sling->GetPrice(2), 60);
}

TEST_F(UpgradeTracksTest, BoosterFirstLevelIsFreeOnceThenPaidLevelsCostMoreWithinARun)
{
    auto booster = Booster(2);
    gems->SetValue(100);
    std::vector<int> prices;
    const engine::Connection watched =
        booster->OnPriceChanged.Connect([&](int price) { prices.push_back(price); });
    std::vector<int> paid;
    // Level 0 is free, then the price of 2 is multiplied by 1, 2 and 3, giving 2, 4 and 6.
    for (int i = 0; i < 4; ++i)
    {
        const int before = gems->Value();
        ASSERT_TRUE(booster->Purchase(nullptr, "b", "mainMenu"));
        paid.push_back(before - gems->Value());
    }
    EXPECT_EQ(paid, (std::vector<int>{0, 2, 4, 6}));
    // The free purchase is recorded under a stored key of its own, apart from the booster's level.
    EXPECT_EQ(LocalStorage::GetInt("free_booster_used", 0), 1);
    EXPECT_EQ(booster->Value(), 4);
    booster->ResetPriceMultiplier();
    EXPECT_EQ(booster->Price(), 2);
    EXPECT_EQ(prices.back(), 2);
}

TEST(IndexInCycleTest, CycleSizesIncludingTheSpecialOnes)
{
    struct Case
    {
        int level, cycleSize, expected;
    };
    // For positive sizes the results follow (level - 1) % size + 1: level 5 gives 4 + 1 = 5, level
    // 6 gives 0 + 1 = 1, level 0 gives -1 + 1 = 0 because C++ keeps the sign, and 2147483647 gives
    // 1 + 1 = 2 without overflowing.
    const Case cases[] = {
        {1, 5, 1},          {5, 5, 5}, {6, 5, 1},
        {11, 5, 1},         {0, 5, 0}, {7, 0, 7}, // 0: the level itself, no modulo by zero
        {7, -1, 1}, // -1: always 1
        {2147483647, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexInCycle(c.level, c.cycleSize), c.expected) << c.level << " in " << c.cycleSize;
}

class UpgradesLockTest : public tests::LoggedGameTest
{
};

TEST_F(UpgradesLockTest, LockedTrackOpensWhenTheRequiredTrackReachesItsLevel)
{
    auto sled = std::make_shared<PrefsInt>("test_sled", 1);
    auto booster = std::make_shared<PrefsInt>("test_booster", 0);
    auto income = std::make_shared<PrefsInt>("test_income", 1);
    UpgradesLockConfig config;
    config._requiredUpgrade = sled;
    config._requiredLevel = OverrideInfoInt(false, 5, {});
    config._lockedUpgrades = {booster};

    // Runs across the boundary: level 4 still locks the booster and level 5 opens it, so reaching
    // the required level is enough.
    for (int level = 1; level <= 6; ++level)
    {
        sled->SetValue(level);
        EXPECT_EQ(config.IsLocked(*booster), level < 5) << level;
        EXPECT_FALSE(config.IsLocked(*income)) << "a track that is not listed is never locked";
    }
    sled->SetValue(1); // the level-complete reset closes it again
    EXPECT_TRUE(config.IsLocked(*booster));
    // The sled is back at level 1, which already meets a requirement of 0, so the listed booster
    // is open.
    config._requiredLevel = OverrideInfoInt(false, 0, {});
    EXPECT_FALSE(config.IsLocked(*booster));
    // Restores the level of 5 first, so that the absent required track is the one reason left for
    // the booster to be open.
    config._requiredLevel = OverrideInfoInt(false, 5, {});
    config._requiredUpgrade = nullptr;
    EXPECT_FALSE(config.IsLocked(*booster));
}

TEST_F(UpgradesLockTest, ShippedConfigNamesTheShippedTracks)
{
    ASSERT_NE(UpgradesLock::Config(), nullptr);
    // Compares pointers, so the config has to refer to the very track object that UpgradesManager
    // hands out, not to another one with the same ID.
    EXPECT_EQ(UpgradesLock::Config()->RequiredUpgrade(), UpgradesManager::Sled());
    // IsLockable asks whether the track is listed, IsLocked whether it is closed now; the booster
    // is the first without being the second.
    EXPECT_TRUE(UpgradesLock::Config()->IsLockable(*UpgradesManager::Booster()));
    EXPECT_FALSE(UpgradesLock::IsLocked(*UpgradesManager::Booster())); // shipped without a level
    EXPECT_EQ(log->Count(engine::LogType::Warning), 0u);
}

TEST_F(UpgradesLockTest, WithoutTheAssetNothingIsLockedAndTheWarningComesOnce)
{
    // Comes before any use of UpgradesLock in this test, so the first lookup already goes to the
    // folder without a config.
    engine::Resources::SetRoot(dataDir); // an empty resources folder
    auto track = std::make_shared<PrefsInt>("test_track", 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(UpgradesLock::IsLocked(*track));
    // Asks once more before the warnings are counted: four lookups in total, and still a single
    // warning.
    EXPECT_EQ(UpgradesLock::Config(), nullptr);
    EXPECT_EQ(log->Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(
        log->Contains(engine::LogType::Warning,
                      "[UpgradesLock] No config at Resources/Upgrades/UpgradesLockConfig, lock disabled"));
}

TEST_F(UpgradesLockTest, ShippedTracksLoadWithTheirNamesAndLevels)
{
    const std::map<std::string, int> expected{
        {"slingLevel", 1}, {"carLevel", 1}, {"incomeLevel", 1}, {"rocketLevel", 0}};
    // Compares whole maps, so a missing track, an additional one or a changed starting level fails
    // the test.
    EXPECT_EQ(UpgradesInfo::GenerateDictionary(), expected);
    EXPECT_EQ(UpgradesManager::Slingshot()->Name(), "Slingshot");
    EXPECT_EQ(UpgradesManager::Booster()->Name(), "Booster");
    EXPECT_EQ(UpgradesManager::TrackAt("Upgrades/Income"), UpgradesManager::Income());
}

}
}
