/*
 * Boots the game through its start-up hooks, waits for the game scene and checks the slingshot
 * found there. One test sets upgrade levels and reads back the force, the tier and its rope; the
 * other pulls and releases through Press and Move, then checks the launch event and the game
 * state. Both depend on the fixture having run the scene's first frames.
 */
#include <gtest/gtest.h>

#include "content/SceneLifetimeScope.h"
#include "content/Scenes.h"
#include "economy/upgrades/SoftUpgradePrefsInt.h"
#include "economy/upgrades/UpgradesManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "foundation/startup/FoundationLoadTimeHooks.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/player/PlayerController.h"
#include "gameplay/slingshot/SlingshotController.h"
#include "level/LevelLoadTimeHooks.h"
#include "level/ropes/Rope.h"
#include "services/ServicesLoadTimeHooks.h"
#include "tests/content/GameHooks.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

/// The game scene booted as the executable boots it, with the slingshot found in it.
class SlingshotSceneTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        tests::RegisterGameForBoot();
        ASSERT_TRUE(engine::StartupHooks::Boot(kBootSceneBuildIndex));
        // The game scene becomes active some frames after Boot, so this polls for at most 30 of
        // them; the assertion after the loop turns a scene that never arrives into a failure
        // instead of an endless wait.
        for (int frame = 0; frame < 30 && !InGameScene(); ++frame)
            Frames(1);
        ASSERT_TRUE(InGameScene());
        Frames(5);
        slingshot = engine::FindObjectOfType<SlingshotController>();
        ASSERT_NE(slingshot, nullptr);
    }

    static bool InGameScene()
    {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active != nullptr && active->name() == kGameSceneName;
    }

    SlingshotController* slingshot = nullptr;
};

TEST_F(SlingshotSceneTest, TheShippedTuningGivesTheForceTableAndTheFirstTierWithItsBand)
{
    struct Case
    {
        int slingshot;
        int sled;
        float force;
    };
    // The force cannot be worked out from the first steps: at slingshot 6, sled 0 gives 14 and
    // sled 3 gives 17, but sled 12 gives 24, not 26.
    const Case cases[] = {{1, 1, 10.0f}, {6, 3, 17.0f}, {6, 0, 14.0f}, {6, 12, 24.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slingshot " << c.slingshot << ", sled " << c.sled);
        UpgradesManager::Slingshot()->SetValue(c.slingshot, false, true);
        UpgradesManager::Sled()->SetValue(c.sled, false, true);
        EXPECT_NEAR(slingshot->ForceMultiplier(), c.force, 1e-4f);
    }

    // The loop ends at slingshot level 6, so level 1 is set again before its tier and band are
    // checked.
    UpgradesManager::Slingshot()->SetValue(1, false, true);
    ASSERT_NE(slingshot->CurrentUpdate.TryGet(), nullptr);
    EXPECT_EQ(slingshot->CurrentUpdate.TryGet()->Name, "Wooden slingshot");
    Rope* band = engine::FindObjectOfType<Rope>();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->AreEndPointsValid());
    EXPECT_FLOAT_EQ(band->_ropeWidth, 1.5f * 0.045f);
    ASSERT_NE(band->Renderer().mesh(), nullptr);
    EXPECT_EQ(band->Renderer().mesh()->vertexCount(), RopeRenderer::VertexCount(15, 8));

    for (const engine::LogMessage& entry : log->messages)
        EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception)
            << entry.text;
}

TEST_F(SlingshotSceneTest, AFullPullFromTheSeatLaunchesTheRunWithTheFullForce)
{
    tests::EventRecorder events;
    GameManager* gameManager = engine::FindObjectOfType<SceneLifetimeScope>()->gameManager();
    ASSERT_NE(gameManager, nullptr);
    gameManager->SetState(GameState::Slingshot);
    PlayerController* player = engine::FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform().parent(), &slingshot->PlayerPosition());

    Frames(10); // past the quarter second after start-up that a launch waits for
    slingshot->Press(true);
    // The stick goes down and the force comes out positive: (0, -1) in, (0, 20) out.
    slingshot->Move({0.0f, -1.0f});
    Frames(3);
    // No frame runs between the release and the checks, so the launch has to happen inside this
    // call.
    slingshot->Press(false);

    // Full pull of range y 2 times the force scale 10 of level 1 with sled 1.
    EXPECT_TRUE(events.Contains("LaunchedEvent isSuccess=true launchForce=(0,20)"));
    EXPECT_EQ(gameManager->State(), GameState::Play);
}

}
}
