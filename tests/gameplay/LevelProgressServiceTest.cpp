/*
 * Checks that level progress follows the player's z position and that the best distance passes
 * through storage. The fixture owns a fake player and the provider that hands it to the service;
 * each test places the player, raises a game state event, calls Tick and reads the results back.
 * The order matters: Tick samples the position, and the sample counts only while Play is the last
 * state the service has heard of.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "events/EventBus.h"
#include "events/GameStateChangedEvent.h"
#include "foundation/services/IPlayerEntity.h"
#include "foundation/services/PlayerProvider.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/levels/LevelProgressService.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

class FakePlayer final : public IPlayerEntity
{
public:
    engine::Vector3 position;
    engine::Vector3 Position() const override { return position; }
    engine::Transform* GetTransform() const override { return nullptr; }
};

void EnterState(GameState state)
{
    EventBus<>::Raise(GameStateChangedEvent(state, GameState::Menu, false, false));
}

class LevelProgressServiceTest : public GameTest
{
protected:
    // Declared before the provider, which is given its address, so it is built first and destroyed
    // last.
    FakePlayer player;
    PlayerProvider provider{&player};
};

TEST_F(LevelProgressServiceTest, ProgressIsTheDistanceFromTheStartWithinTheLevel)
{
    struct Case
    {
        float start;
        float end;
        float playerZ;
        float distance;
        int percentage;
    };
    // The distance is |playerZ - start|, capped at the level's length: from 10 to 110, z 5 gives 5
    // and z -1000 gives 1010, cut to 100. A distance of 99.99 must read 99 %, so the percentage is
    // cut down, not rounded. The last row runs toward smaller z.
    const Case cases[] = {
        {10, 110, 60, 50, 50},          {10, 110, 10, 0, 0},      {10, 110, 5, 5, 5},
        {10, 110, 109.99f, 99.99f, 99}, {10, 110, 500, 100, 100}, {10, 110, -1000, 100, 100},
        {110, 10, 60, 50, 50},
    };
    LevelProgressService service(provider);
    EnterState(GameState::Play);
    for (const Case& c : cases)
    {
        service.Initialize(c.start, c.end);
        player.position = {0.0f, 0.0f, c.playerZ};
        service.Tick();
        EXPECT_NEAR(service.ProgressDistance(), c.distance, 1e-3f) << "z " << c.playerZ;
        EXPECT_GE(service.ProgressNormalized(), 0.0f);
        EXPECT_LE(service.ProgressNormalized(), 1.0f);
        EXPECT_EQ(service.ProgressPercentage(), c.percentage) << "z " << c.playerZ;
    }
}

TEST_F(LevelProgressServiceTest, ProgressMovesOnlyWhilePlayingWithAPlayerOnALevelWithALength)
{
    LevelProgressService service(provider);
    service.Initialize(0.0f, 100.0f);
    player.position = {0.0f, 0.0f, 40.0f};
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 0.0f) << "not playing yet";

    EnterState(GameState::Play);
    provider.SetPlayer(nullptr);
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 0.0f) << "no player";

    provider.SetPlayer(&player);
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 40.0f);
    EnterState(GameState::GameOver);
    player.position.z = 80.0f;
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 40.0f) << "stopped with the run";
    service.ResetCurrent();
    EXPECT_FLOAT_EQ(service.ProgressNormalized(), 0.0f);

    // Start and end coincide, so a plain distance / length would divide by zero; both results are
    // expected to stay 0.
    service.Initialize(5.0f, 5.0f);
    EnterState(GameState::Play);
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 0.0f) << "a level without length";
    EXPECT_EQ(service.BestPercentage(), 0);

    // Menu is raised while the service still listens, so Play is not the last state it knows. The
    // Play raised after Dispose must then go unheard, or Tick would report 40.
    EnterState(GameState::Menu);
    service.Dispose();
    service.Initialize(0.0f, 100.0f);
    EnterState(GameState::Play);
    service.Tick();
    EXPECT_FLOAT_EQ(service.ProgressDistance(), 0.0f) << "disposed: it no longer follows the state";
}

TEST_F(LevelProgressServiceTest, TheBestComesFromTheStoredBestScoreAndAFinishStartsTheNextLevelFromZero)
{
    LocalStorage::SetFloat("best_score", 30.0f);
    LevelProgressService service(provider);
    service.Initialize(0.0f, 200.0f);
    // 30 of 200 units is 15 %.
    EXPECT_FLOAT_EQ(service.BestDistance(), 30.0f);
    EXPECT_EQ(service.BestPercentage(), 15);

    service.SetBestScore(500.0f);
    EXPECT_EQ(service.BestPercentage(), 100) << "never beyond 100 %";
    service.SetBestScore(-5.0f);
    EXPECT_EQ(service.BestPercentage(), 0) << "never below 0 %";
    service.SetBestScore(42.0f);
    EnterState(GameState::Menu);
    EXPECT_FLOAT_EQ(service.BestDistance(), 42.0f) << "before a finish, Menu keeps the best";

    EnterState(GameState::Play);
    player.position = {0.0f, 0.0f, 120.0f};
    service.Tick();
    service.Finish();
    EXPECT_FLOAT_EQ(service.BestDistance(), 120.0f);
    // Finish keeps 120 as the best in memory but stores 0 for the next level. The fallback of -1
    // tells a stored 0 from a missing key.
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat("best_score", -1.0f), 0.0f);
    EnterState(GameState::Menu);
    EXPECT_FLOAT_EQ(service.BestDistance(), 0.0f) << "after a finish, Menu reads the stored best back";

    LocalStorage::SetFloat("best_score", 64.0f);
    EnterState(GameState::Menu);
    EXPECT_FLOAT_EQ(service.BestDistance(), 64.0f) << "and keeps doing so";

    EnterState(GameState::Play);
    player.position.z = 50.0f;
    service.Tick();
    service.GameOver();
    EXPECT_FLOAT_EQ(LocalStorage::GetFloat("best_score"), 50.0f);
}

}
}
