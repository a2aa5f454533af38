/*
 * Settles runs by calling the game-over processor directly and checks the pay, the best score, the
 * two flags, the rating prompts and the info handed over after the coin throw. A test calls
 * Restart, which reads the stored best score and clears the run's counters, and then Emit, mostly
 * through Settle. What the processor raises is gathered in lists by the fixture, while coins are
 * compared as a difference of balances because the currency keeps its value between passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/currencies/ICurrencyFountain.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/async/Async.h"
#include "engine/core/Templates.h"
#include "events/AirTimeEndedEvent.h"
#include "events/BatteryCollectedEvent.h"
#include "kit/KitRecorder.h"
#include "tests/gameplay/RunFlowFixture.h"

namespace snowsling::tests
{
namespace
{

class GameOverProcessorTest : public RunFlowTest
{
protected:
    void SetUp() override
    {
        // Runs first, since it provides the processor used below.
        RunFlowTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so coins is set wherever a
        // test reads it.
        ASSERT_TRUE(CurrencyManager::TryGet("_coins", coins));
        flag = &engine::GameObject::Create("Flag").transform();
        bestScoreFlag = &engine::GameObject::Create("BestScoreFlag").transform();
        processor->SetFlags(flag, bestScoreFlag);
        thrownConnection =
            processor->OnCoinsThrown.Connect([this](GameOverInfo info) { thrown.push_back(info); });
        bestConnection = processor->OnBestScoreUpdated.Connect([this](float best) { bests.push_back(best); });
    }

    // Ends a run short of the finish, at z 50 whatever the score, so flag and spawn positions stay
    // the same while the score varies.
    void Settle(float score, int levelIndex = 0)
    {
        processor->Emit({0, 0, 50}, score, engine::Vector3::forward, false, levelIndex);
    }

    std::shared_ptr<Currency> coins;
    engine::Transform* flag = nullptr;
    engine::Transform* bestScoreFlag = nullptr;
    std::vector<GameOverInfo> thrown;
    std::vector<float> bests;
    // The connections are declared after the lists, so they are destroyed before the lists their
    // callbacks write to.
    engine::Connection thrownConnection;
    engine::Connection bestConnection;
};

TEST_F(GameOverProcessorTest, CoinsAndDiamondsRoundHalfToEvenWithIncomeGrowthAndTheIncomeBooster)
{
    struct Case
    {
        float score;
        int incomeLevel; // 1: x1, 3: x1.2, 6: x2
        bool boosterActive;
        float boosterMultiplier;
        int coins;
        int diamonds;
        float multiplier;
        int shownScore;
    };
    // Halves go to the even number: 2.5 pays 2 and 3.5 pays 4. Income is applied before rounding,
    // so 12.5 at x2 pays 25 while the shown score is 12, and 1.25 at x2 becomes 2.5 and pays 2.
    // Diamonds count hundreds in the same way, 250 giving 2 and 350 giving 4. Neither falls below
    // 1, even for score 0. The last case has a booster multiplier of 3 that is ignored while the
    // booster is off.
    const Case cases[] = {
        {2.5f, 1, false, 1.0f, 2, 1, 1.0f, 2},       {3.5f, 1, false, 1.0f, 4, 1, 1.0f, 4},
        {0.0f, 1, false, 1.0f, 1, 1, 1.0f, 0},       {250.0f, 1, false, 1.0f, 250, 2, 1.0f, 250},
        {350.0f, 1, false, 1.0f, 350, 4, 1.0f, 350}, {12.5f, 6, false, 1.0f, 25, 1, 2.0f, 12},
        {1.25f, 6, false, 1.0f, 2, 1, 2.0f, 1},      {10.0f, 3, false, 1.0f, 12, 1, 1.2f, 10},
        {10.0f, 6, true, 1.5f, 30, 1, 2.0f, 10},     {10.0f, 1, false, 3.0f, 10, 1, 1.0f, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", income level " << c.incomeLevel
                                        << (c.boosterActive ? ", booster on" : ", booster off"));
        UpgradesManager::Income()->SetValue(c.incomeLevel);
        booster.active = c.boosterActive;
        booster.multiplier = c.boosterMultiplier;
        processor->Restart();
        EventBus<>::Raise(AirTimeEndedEvent(3.0f, 1.0f, 7));
        EventBus<>::Raise<BatteryCollectedEvent>();
        EventBus<>::Raise<BatteryCollectedEvent>();
        // Read after the air-time event, whose reward of 7 is paid only when the run settles; the
        // difference below covers both.
        const int balance = coins->Value();
        thrown.clear();

        Settle(c.score);

        EXPECT_EQ(coins->Value() - balance, c.coins + 7);
        ASSERT_EQ(thrown.size(), 1u);
        const GameOverInfo& info = thrown[0];
        EXPECT_EQ(info.CoinsCount, c.coins);
        EXPECT_EQ(info.DiamondsCount, c.diamonds);
        EXPECT_EQ(info.Score, c.shownScore);
        // Income growth alone: the boosted case pays 10 x 2 x 1.5 = 30 but reports 2 here. The
        // booster's own multiplier is handed over even when it is off.
        EXPECT_FLOAT_EQ(info.Multiplier, c.multiplier);
        EXPECT_EQ(info.AirTimeReward, 7.0f);
        EXPECT_EQ(info.MagicBoosted, c.boosterActive);
        EXPECT_EQ(info.MagicMultiplier, c.boosterMultiplier);
        EXPECT_EQ(info.BatteriesCollected, 2);
        // The spawn point lies 3 units on from the end of the run in the given direction: 50 + 3.
        EXPECT_EQ(info.SpawnPoint, engine::Vector3(0, 0, 53)); // nothing below: the point itself
        // A new run counts afresh.
        processor->Restart();
        EXPECT_EQ(processor->AirTimeReward(), 0);
        EXPECT_EQ(processor->BatteriesCollected, 0);
    }
}

TEST_F(GameOverProcessorTest, OnlyAGreaterDistanceIsANewBestAndMovesTheBestFlag)
{
    // Stored before Restart, which reads it and raises it as the current best.
    LocalStorage::SetFloat(GameOverProcessor::BEST_SCORE_KEY, 40.0f);
    processor->Restart();
    EXPECT_EQ(bests, std::vector<float>{40.0f});
    EXPECT_FALSE(flag->gameObject().activeSelf());
    // The flags stand beside the end of the run, at (0, 0, 50) plus (1, -0.15, 1).
    const engine::Vector3 marker(1.0f, -0.15f, 51.0f);

    Settle(40.0f); // equal: no new best, the run's own flag marks the end
    EXPECT_EQ(bests.size(), 1u);
    EXPECT_TRUE(progress.bestScores.empty());
    EXPECT_TRUE(flag->gameObject().activeSelf());
    EXPECT_EQ(flag->position(), marker);
    EXPECT_EQ(bestScoreFlag->position(), engine::Vector3::zero);

    Settle(40.5f);
    EXPECT_EQ(bests, (std::vector<float>{40.0f, 40.5f}));
    EXPECT_EQ(progress.bestScores, std::vector<float>{40.5f});
    EXPECT_EQ(LocalStorage::GetFloat(GameOverProcessor::BEST_SCORE_KEY), 40.5f);
    EXPECT_EQ(LocalStorage::GetVector3(GameOverProcessor::BEST_SCORE_POSITION_KEY), marker);
    EXPECT_EQ(bestScoreFlag->position(), marker);
    // The best flag now marks this spot, so the run's own flag is hidden.
    EXPECT_FALSE(flag->gameObject().activeSelf());
    EXPECT_EQ(kit::KitRecorder::RatePrompts(), 0);
}

TEST_F(GameOverProcessorTest, ANewBestOfAThousandAsksForARatingTwiceAtMostOnTwoLevels)
{
    struct Case
    {
        float score;
        int levelIndex;
        int prompts;
    };
    // Each score beats the one before, so each is a new best. 999.9 is too low, 1000 prompts on
    // level 0, 1001 is still on that level, 1002 prompts on level 3, and 1003 finds both prompts
    // used up.
    const Case sequence[] = {
        {999.9f, 0, 0}, {1000.0f, 0, 1}, {1001.0f, 0, 1}, {1002.0f, 3, 2}, {1003.0f, 4, 2},
    };
    processor->Restart();
    for (const Case& c : sequence)
    {
        SCOPED_TRACE(testing::Message() << "best " << c.score << " on level " << c.levelIndex);
        Settle(c.score, c.levelIndex);
        EXPECT_EQ(kit::KitRecorder::RatePrompts(), c.prompts);
    }
    EXPECT_EQ(LocalStorage::GetInt(GameOverProcessor::FIRST_REVIEW_LEVEL_KEY), 0);
    EXPECT_TRUE(LocalStorage::GetBool(GameOverProcessor::SECORD_REVIEW_KEY));
}

TEST_F(GameOverProcessorTest, AFinishPaysNothingAndLeavesNoBestForTheNextLevel)
{
    LocalStorage::SetFloat(GameOverProcessor::BEST_SCORE_KEY, 30.0f);
    LocalStorage::SetVector3(GameOverProcessor::BEST_SCORE_POSITION_KEY, {1, 2, 3});
    processor->Restart();
    EXPECT_EQ(bestScoreFlag->position(), engine::Vector3(1, 2, 3)); // never placed: the stored spot
    const int balance = coins->Value();
    bests.clear();

    processor->Emit({0, 0, 100}, 100.0f, engine::Vector3::forward, true, 0);

    // A finish raises a best of 1 and keeps it in memory while 0 is stored; the Restart below
    // reads the stored 0 for the next level.
    EXPECT_EQ(bests, std::vector<float>{1.0f});
    EXPECT_EQ(processor->BestScore(), 1.0f);
    EXPECT_EQ(progress.finishes, 1);
    // The default of -1 shows that a 0 was really written and that the key is not just missing.
    EXPECT_EQ(LocalStorage::GetFloat(GameOverProcessor::BEST_SCORE_KEY, -1.0f), 0.0f);
    EXPECT_EQ(LocalStorage::GetVector3(GameOverProcessor::BEST_SCORE_POSITION_KEY), engine::Vector3::zero);
    EXPECT_EQ(coins->Value(), balance);
    EXPECT_TRUE(thrown.empty());

    processor->Restart();
    EXPECT_EQ(bests.back(), 0.0f);
}

/// A coin pile whose items take a second to come to rest.
class SlowFountain final : public engine::Behaviour, public ICurrencyFountain
{
public:
    engine::Task<> EmitStreamAsync(int, engine::Vector3, engine::Vector3,
                                   engine::CancellationToken token) override
    {
        co_await engine::Async::Delay(1.0f, token);
    }
    float Collect() override { return 0.0f; }
};

// Coins are credited as soon as the run settles, but OnCoinsThrown waits for the fountain's task.
// The info is filled in when the throw lands, so an air-time reward earned meanwhile still counts.
TEST_F(GameOverProcessorTest, TheInfoFollowsTheLandedThrowAndAProcessorGoneFirstHandsNoneOver)
{
    engine::Templates::Register("slow_fountain",
                                [](engine::GameObject& root) { root.AddComponent<SlowFountain>(); });
    coins->_fountainTemplate = "slow_fountain";
    // The pass that destroys the processor has to come last, because nothing makes a new one.
    for (bool destroyed : {false, true})
    {
        SCOPED_TRACE(destroyed ? "processor destroyed during the throw" : "throw lands");
        processor->Restart();
        const int balance = coins->Value();
        thrown.clear();

        Settle(20.0f);
        EXPECT_EQ(coins->Value() - balance, 20); // credited before the throw
        Frames(30); // half a second: still in the air
        EXPECT_TRUE(thrown.empty());
        EventBus<>::Raise(AirTimeEndedEvent(1.0f, 1.0f, 4)); // counted until the throw lands
        if (destroyed)
            engine::Object::Destroy(processor->gameObject());
        // Together with the 30 frames above this makes 1.5 s, past the fountain's one second.
        Frames(60);

        if (destroyed)
        {
            EXPECT_TRUE(thrown.empty());
            break;
        }
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].CoinsCount, 20);
        EXPECT_EQ(thrown[0].AirTimeReward, 4.0f);
    }
}

}
}
