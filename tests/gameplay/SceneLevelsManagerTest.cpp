/*
 * Takes one levels manager through three loads in a row: the first level, which comes up without
 * being asked for, a switch to the second, and a scene that turns out to hold no level. The order
 * provider supplies the scene name for an index, and the function registered under that name fills
 * the scene. Outcomes are read from the loaded scenes, the recorded events, the log and a count of
 * progress initialisations. The steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "gameplay/levels/ILevelProgressService.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLifetimeScope.h"
#include "gameplay/levels/LevelOrderConfig.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "gameplay/levels/SceneLevelsManager.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

class CountingProgress final : public ILevelProgressService
{
public:
    // Goes up once per level put in play: 1 after Alps, 2 after Fjord, and still 2 after the scene
    // that is no level.
    int initialised = 0;
    float ProgressDistance() const override { return 0.0f; }
    float ProgressNormalized() const override { return 0.0f; }
    int ProgressPercentage() const override { return 0; }
    float BestDistance() const override { return 0.0f; }
    int BestPercentage() const override { return 0; }
    void Initialize(float, float) override { ++initialised; }
};

/// A level scene: a decoration root first, then the root with the level scope and controller.
void BuildLevelScene(engine::Scene&)
{
    // Having a root without level components come first means that looking at the first root alone
    // would not find the level.
    engine::GameObject::Create("Decoration");
    auto& root = engine::GameObject::Create("Level");
    root.AddComponent<LevelLifetimeScope>();
    root.AddComponent<LevelController>();
}

using SceneLevelsManagerTest = LoggedGameTest;

TEST_F(SceneLevelsManagerTest, LoadsTheNamedSceneAdditivelyAndUnloadsItWhenTheLevelIsLeft)
{
    engine::SceneManager::RegisterScene("Game", 1, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Alps", -1, BuildLevelScene);
    engine::SceneManager::RegisterScene("Fjord", -1, BuildLevelScene);
    engine::SceneManager::RegisterScene("Empty", -1,
                                        [](engine::Scene&) { engine::GameObject::Create("Prop"); });
    engine::SceneManager::LoadScene("Game");

    auto config = std::make_shared<LevelOrderConfig>();
    config->levelsOrder = {"Alps", "Fjord", "Empty"};
    auto& provider = engine::GameObject::Create("LevelOrder").AddComponent<RemoteLevelOrderProvider>();
    provider.SetLevelOrderConfig(config);
    CountingProgress progress;
    auto& manager = engine::GameObject::Create("LevelsManager").AddComponent<SceneLevelsManager>();
    manager.Construct(progress);
    // The progress service and the order must be in place before the first frames run, because
    // those frames load index 0 with no LoadLevel call.
    manager.SetLevelOrderProvider(&provider);
    EventRecorder recorder;

    Frames(3);
    // Stops the test here on null, since the next line dereferences the level.
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->gameObject().scene().name(), "Alps");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Alps");
    EXPECT_TRUE(recorder.Contains("LevelLoadingEndEvent index=0 actualIndex=0"));

    manager.LoadLevel(1);
    Frames(4);
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->gameObject().scene().name(), "Fjord");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Alps"), nullptr) << "the left level's scene is unloaded";
    EXPECT_EQ(progress.initialised, 2);

    // A scene without a level scope is no level: it is not kept, and no level is in play.
    manager.LoadLevel(2);
    Frames(6);
    EXPECT_EQ(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Empty"), nullptr);
    // The level left behind is gone too: a failed load does not bring Fjord back.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Fjord"), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "No level controller"));
    EXPECT_FALSE(recorder.Contains("LevelLoadingEndEvent index=2 actualIndex=2"));
    EXPECT_EQ(progress.initialised, 2);
}

}
}
