/*
 * Checks in what order registered startup hooks run around the loading of the first scene, and
 * what happens when a hook or the boot itself fails. Hooks and the scene's AwakeProbe write to the
 * same g_steps, so one list shows the hooks relative to the scene being built. Some tests go
 * through Boot, which runs the whole sequence, while others call Run for single stages. Failures
 * are read from the log that the fixture's base class provides.
 */
#include "engine/core/StartupHooks.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

std::vector<std::string> g_steps;

class AwakeProbe : public Behaviour
{
public:
    void Awake() override { g_steps.push_back("Awake in " + gameObject().scene().name()); }
};

class StartupHooksTest : public tests::LoggedEngineTest
{
protected:
    void SetUp() override
    {
        LoggedEngineTest::SetUp();
        g_steps.clear();
        // Build index 0 is the one Boot loads when called without an argument.
        SceneManager::RegisterScene("Boot", 0,
                                    [](Scene&) { GameObject::Create("Probe").AddComponent<AwakeProbe>(); });
    }

    static void Note(StartupStage stage, const std::string& name, int order = 0)
    {
        // The name is copied into the hook because it runs after this call has returned and the
        // caller's string may be gone.
        StartupHooks::Register(
            stage, name, [name] { g_steps.push_back(name); }, order);
    }
};

TEST_F(StartupHooksTest, BootRunsTheStagesAroundTheFirstSceneAndHooksByOrder)
{
    // Registered out of stage order, with orders out of sequence and a tie.
    Note(StartupStage::AfterSceneLoad, "after");
    Note(StartupStage::BeforeSceneLoad, "load late", 100);
    Note(StartupStage::BeforeSceneLoad, "load tie first");
    Note(StartupStage::BeforeSceneLoad, "load early", -100);
    Note(StartupStage::BeforeSceneLoad, "load tie second");
    Note(StartupStage::BeforeSplashScreen, "splash");

    ASSERT_TRUE(StartupHooks::Boot());

    // Stage comes first, then order: -100, the two at 0, then 100. The tie is settled by
    // registration order, and the scene's Awake falls between the load stages.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"splash", "load early", "load tie first", "load tie second",
                                                 "load late", "Awake in Boot", "after"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
}

TEST_F(StartupHooksTest, DuplicateNamesAreIgnoredPerStageAndAStageRunsOnce)
{
    Note(StartupStage::BeforeSceneLoad, "init");
    // Given a different body so that the log would reveal it if it replaced the first hook or ran
    // beside it.
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "init", [] { g_steps.push_back("second init"); });
    Note(StartupStage::AfterSceneLoad, "init"); // same name, other stage: its own hook

    StartupHooks::Run(StartupStage::BeforeSceneLoad);
    StartupHooks::Run(StartupStage::BeforeSceneLoad);
    StartupHooks::Run(StartupStage::AfterSceneLoad);

    // One entry comes from each stage. The repeated Run adds nothing, and "second init" does not
    // appear.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"init", "init"}));
}

TEST_F(StartupHooksTest, AThrowingHookIsLoggedAndTheNextOneRuns)
{
    StartupHooks::Register(StartupStage::BeforeSplashScreen, "broken",
                           [] { throw std::runtime_error("no disk"); });
    Note(StartupStage::BeforeSplashScreen, "next", 1);

    StartupHooks::Run(StartupStage::BeforeSplashScreen);

    // "next" is recorded although another hook of the same stage threw, so the exception stays
    // confined to the hook that raised it.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(log->Contains(LogType::Error, "Load-time hook broken failed: no disk"));
}

TEST_F(StartupHooksTest, ASecondBootLeavesTheRunningGameAlone)
{
    ASSERT_TRUE(StartupHooks::Boot());
    SceneManager::RegisterScene("Later", 1, [](Scene&) {});
    // Loaded additively to give the running game a state of its own: two scenes, which the refused
    // boot must leave in place.
    ASSERT_NE(SceneManager::LoadScene("Later", LoadSceneMode::Additive), nullptr);
    // Removes the Awake entry of the first boot, so anything found later comes from the second
    // call.
    g_steps.clear();

    EXPECT_FALSE(StartupHooks::Boot());

    EXPECT_TRUE(g_steps.empty()) << "the first scene is not built again";
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(log->Contains(LogType::Error, "Boot: the game has already booted; the call is ignored"));
}

TEST_F(StartupHooksTest, BootWithoutASceneAtTheIndexFailsBeforeTheLastStage)
{
    Note(StartupStage::BeforeSceneLoad, "load");
    Note(StartupStage::AfterSceneLoad, "after");

    // The fixture registers a scene at index 0 only. The stage before the load still runs, then
    // the lookup of index 3 fails and the stage after it is skipped.
    EXPECT_FALSE(StartupHooks::Boot(3));

    EXPECT_EQ(g_steps, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(log->Contains(LogType::Error, "Boot: no scene is registered at build index 3"));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}
}
