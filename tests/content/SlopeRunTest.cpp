#include <optional>

#include <gtest/gtest.h>

#include "content/SceneLifetimeScope.h"
#include "content/Scenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "events/EventBus.h"
#include "foundation/settings/Settings.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "foundation/storage/LocalStorage.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameOverInfo.h"
#include "gameplay/player/PlayerController.h"
#include "level/LevelLoadTimeHooks.h"
#include "services/ServicesLoadTimeHooks.h"
#include "tests/content/GameHooks.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class SlopeRunTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        tests::RegisterGameForBoot();
    }

    /// Frames until `done` holds (at most `limit`); whether it did.
    template <typename Done>
    bool FramesUntil(Done done, int limit)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(SlopeRunTest,
       AFullPullWithAFingerSendsTheVehicleDownTheHillUntilItRestsAndTheRunIsSettledAtItsDistance)
{
    ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
    GameManager* manager = nullptr;
    ASSERT_TRUE(FramesUntil(
        [&manager] {
            auto* scope = engine::FindObjectOfType<SceneLifetimeScope>();
            manager = scope != nullptr ? scope->gameManager() : nullptr;
            return manager != nullptr && manager->LevelsManager() != nullptr &&
                   manager->LevelsManager()->CurrentLevel() != nullptr;
        },
        120));
    PlayerController* player = manager->GetPlayerController();
    ASSERT_NE(player, nullptr);
    std::optional<GameOverInfo> settled;
    manager->OnCoinsThrown.Connect([&settled](GameOverInfo info) { settled = info; }).Release();

    // The play button of the menu, once it is on screen; the vehicle settles in the slingshot.
    Frames(30);
    ASSERT_TRUE(engine::EventSystem::Click("UI/Canvas/MenuUI/PlayButton"));
    ASSERT_EQ(manager->State(), GameState::Slingshot);
    Frames(30);
    const engine::Vector3 seat = player->GetPosition();
    // A finger on the on-screen stick drawn straight down past its range, then lifted.
    tests::EventRecorder events;
    engine::EventSystem::InjectPointerDown(engine::Vector2(540.0f, 900.0f));
    for (float y : {700.0f, 500.0f, 300.0f})
    {
        Frames(1);
        engine::EventSystem::InjectPointerMove(engine::Vector2(540.0f, y));
    }
    Frames(1);
    engine::EventSystem::InjectPointerUp(engine::Vector2(540.0f, 300.0f));
    // The pull (0, range.y = 2) times the force multiplier 10 of the first slingshot level; the
    // game manager hands it on as (x, y, 0) and the vehicle takes y along the hill.
    EXPECT_TRUE(events.Contains("LaunchedEvent isSuccess=true launchForce=(0,20)")) << events.lines().size();
    ASSERT_EQ(manager->State(), GameState::Play);

    // Within two minutes of game time.
    ASSERT_TRUE(FramesUntil([manager] { return manager->State() == GameState::GameOver; }, 60 * 120));
    const engine::Vector3 rest = player->GetPosition();
    EXPECT_TRUE(player->IsStopped());
    EXPECT_FALSE(player->IsCrashed());
    EXPECT_NEAR(seat.y, 260.0f, 0.05f) << "seated on the ground at the slingshot";
    // Not behind the start: in a frame without a physics step after the launch the game
    // manager would take it for a vehicle that left the level.
    EXPECT_GE(seat.z, 0.0f);
    EXPECT_GT(manager->Score(), 30.0f) << "it left the flat top of the hill";
    EXPECT_LT(rest.y, seat.y - 2.0f) << "and went down it";
    EXPECT_NEAR(manager->Score(), rest.z, 0.05f) << "the score is the distance it came to rest at";
    ASSERT_TRUE(FramesUntil([&settled] { return settled.has_value(); }, 600));
    EXPECT_EQ(settled->Score, engine::Mathf::RoundToInt(manager->Score()));
}

}
}
