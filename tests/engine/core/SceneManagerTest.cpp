/*
 * Drives scene loading, unloading and level timing through whole frames, and compares what
 * happened with an ordered event log. The fixture registers three scenes whose builders each
 * create one root object with a Probe, and subscribes to sceneLoaded. Probe callbacks and that
 * subscription append to the same g_events, so the log shows how object lifecycle and scene
 * loading interleave. LoadScene takes effect at once, while the async calls return an operation
 * that finishes in a later Frames call. Tests therefore check the state both before and after
 * stepping.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

// Global because the probes are created inside scene builders and have no link to the fixture.
// SetUp clears it, so events do not carry over from one test to the next.
std::vector<std::string> g_events;

class Probe : public Behaviour
{
public:
    void Awake() override
    {
        // Recording the scene name here shows that a new object already belongs to its scene when
        // Awake runs.
        g_events.push_back(gameObject().name() + ".Awake in " + gameObject().scene().name());
    }
    void Start() override { g_events.push_back(gameObject().name() + ".Start"); }
    void OnDestroy() override { g_events.push_back(gameObject().name() + ".OnDestroy"); }
};

class SceneManagerTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_events.clear();
        const std::vector<std::string> names{"Boot", "Game", "Level"};
        for (std::size_t index = 0; index < names.size(); ++index)
        {
            // The name is captured by value because the builder runs long after this loop has
            // ended. The index doubles as the build index, so "Boot" is 0, "Game" is 1 and "Level"
            // is 2.
            SceneManager::RegisterScene(names[index], static_cast<int>(index), [name = names[index]](Scene&) {
                GameObject::Create(name + "Root").AddComponent<Probe>();
            });
        }
        // Kept in a member because a Connection unsubscribes when it is destroyed; a local one
        // would stop listening at the end of SetUp.
        connection = SceneManager::sceneLoaded().Connect(
            [](Scene& scene, LoadSceneMode) { g_events.push_back("loaded " + scene.name()); });
    }

    Connection connection;
};

TEST_F(SceneManagerTest, AdditiveLoadCompletesOnALaterFrame)
{
    SceneManager::LoadScene("Boot");
    auto op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    bool completed = false;
    // Connected before any frame runs, so the handler is in place when the operation finishes.
    Connection c = op->completed.Connect([&](AsyncOperation& done) { completed = done.isDone(); });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Game"), nullptr);

    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->buildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot"); // additive does not switch
    // Boot loads at once, so its Awake and loaded events precede any frame. In the frame, BootRoot
    // starts during the update phase and Game loads afterwards, which is why GameRoot has no Start
    // yet. GameRoot also lands in Game although Boot is still the active scene.
    EXPECT_EQ(g_events, (std::vector<std::string>{"BootRoot.Awake in Boot", "loaded Boot", "BootRoot.Start",
                                                  "GameRoot.Awake in Game", "loaded Game"}));
}

TEST_F(SceneManagerTest, RequestsMadeDuringAFrameWaitForTheNextOne)
{
    SceneManager::LoadScene("Boot");
    class Loader : public Behaviour
    {
    public:
        void Update() override
        {
            // Asks once, from inside a frame, and keeps the operation. Without the check every
            // Update would request another load.
            if (!op)
                op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
        }
        std::shared_ptr<AsyncOperation> op;
    };
    auto& loader = GameObject::Create("Loader").AddComponent<Loader>();
    // Update issues the request during this frame, and the operation is still pending when the
    // frame ends. The second frame completes it.
    Frames(1);
    ASSERT_NE(loader.op, nullptr);
    EXPECT_FALSE(loader.op->isDone());
    Frames(1);
    EXPECT_TRUE(loader.op->isDone());
}

TEST_F(SceneManagerTest, SwapAndUnload)
{
    Scene* boot = SceneManager::LoadScene("Boot");
    // These references turn false once their target is destroyed, so they can be tested after the
    // unload, when the raw boot pointer must no longer be used.
    Ref<Scene> bootRef(boot);
    Ref<GameObject> bootRoot(boot->GetRootGameObjects().front());
    auto load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(SceneManager::SetActiveScene(*load->scene()));

    auto unload = SceneManager::UnloadSceneAsync(*boot);
    ASSERT_NE(unload, nullptr);
    EXPECT_TRUE(bootRef);
    // Drops the events of both loads, leaving just what the unload frame produces.
    g_events.clear();
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(bootRef);
    EXPECT_FALSE(bootRoot);
    // Start runs in the update phase, before the unload in the async phase.
    EXPECT_EQ(g_events, (std::vector<std::string>{"GameRoot.Start", "BootRoot.OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // The last scene cannot be unloaded.
    LogRecorder logs;
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Game"), nullptr);
    EXPECT_EQ(logs.messages.size(), 1u);
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad)
{
    SceneManager::LoadScene("Boot");
    GameObject& kept = GameObject::Create("Kept");
    SceneManager::DontDestroyOnLoad(kept);
    // The object moves into a scene of its own, which sceneCount leaves out: after the single load
    // below the count is 1, not 2.
    EXPECT_EQ(kept.scene().name(), "DontDestroyOnLoad");
    Ref<GameObject> keptRef(kept);

    SceneManager::LoadSceneAsync("Level");
    Frames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_TRUE(keptRef);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(GameObject::Find("BootRoot"), nullptr);

    GameObject& mover = GameObject::Create("Mover");
    Scene& extra = SceneManager::CreateScene("Extra");
    SceneManager::MoveGameObjectToScene(mover, extra);
    EXPECT_EQ(&mover.scene(), &extra);
    // The one remaining Probe belongs to LevelRoot; BootRoot's went with its scene, and neither
    // Kept nor Mover has one.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadCountsScaledTimeFromTheLastSingleLoad)
{
    // Frames of 1/8 s: exact in binary, so the sums below are exact.
    constexpr float kFrame = 0.125f;
    Frames(2, kFrame);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.25); // no load yet: the game time
    SceneManager::LoadScene("Boot"); // immediate, single
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.0);
    Frames(3, kFrame);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.375);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.375f);

    // An additive load leaves it alone.
    SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    Frames(1, kFrame);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // 0.375 from the three frames before plus this frame's 0.125.
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.5);

    // A single load resets it as it finishes: its own sceneLoaded handlers read 0, and so
    // does the rest of that frame.
    double atLoaded = -1.0;
    // The initial -1 can't be mistaken for a reading, so a handler that is not called fails the
    // check for 0.
    Connection c = SceneManager::sceneLoaded().Connect(
        [&](Scene&, LoadSceneMode) { atLoaded = Time::timeSinceLevelLoadAsDouble(); });
    SceneManager::LoadSceneAsync("Level");
    Frames(1, kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_DOUBLE_EQ(atLoaded, 0.0);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.0);
    Frames(2, kFrame);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.25);

    // Scaled game time: half speed advances it half as fast; real time does not count.
    Time::SetTimeScale(0.5f);
    Frames(2, kFrame);
    // Two frames of 0.125 at half speed add 0.125 to the earlier 0.25. At scale 0, below, the same
    // two frames add nothing.
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.375);
    Time::SetTimeScale(0.0f);
    Frames(2, kFrame);
    EXPECT_DOUBLE_EQ(Time::timeSinceLevelLoadAsDouble(), 0.375);
}

TEST_F(SceneManagerTest, TimeSinceLevelLoadInsideFixedStepsFollowsTheFixedTime)
{
    SceneManager::LoadScene("Boot");
    class FixedProbe : public Behaviour
    {
    public:
        void FixedUpdate() override
        {
            readings.push_back(Time::timeSinceLevelLoadAsDouble());
            fixedTimes.push_back(Time::fixedTime());
        }
        std::vector<double> readings;
        std::vector<double> fixedTimes;
    };
    GameObject& kept = GameObject::Create("Kept");
    // The probe has to survive the single load below to take readings on both sides of it.
    SceneManager::DontDestroyOnLoad(kept);
    auto& probe = kept.AddComponent<FixedProbe>();
    Frames(3, 0.03f);
    SceneManager::LoadSceneAsync("Level");
    Frames(1, 0.03f); // loads at the end of this frame
    const double loadTime = Time::timeAsDouble();
    // Readings from before the load were measured against Boot's load time, so they are dropped.
    probe.readings.clear();
    probe.fixedTimes.clear();
    Frames(3, 0.03f);
    ASSERT_FALSE(probe.readings.empty());
    for (std::size_t i = 0; i < probe.readings.size(); ++i)
    {
        EXPECT_GE(probe.readings[i], 0.0);
        // Fixed time can trail the frame time at which the level loaded. A step at 0.10 after a
        // load at 0.12 would give -0.02, and the expected reading is then 0. The tolerance is
        // needed because 0.03 is not exact in binary.
        EXPECT_NEAR(probe.readings[i], std::max(0.0, probe.fixedTimes[i] - loadTime), 1e-6);
    }
}

TEST_F(SceneManagerTest, UnknownScenesAreReported)
{
    LogRecorder logs;
    EXPECT_TRUE(SceneManager::IsSceneLoadable("Game"));
    EXPECT_FALSE(SceneManager::IsSceneLoadable("Missing"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    // Two failed load requests, one by name and one by index, account for two messages; asking
    // IsSceneLoadable about a missing scene adds none.
    EXPECT_EQ(logs.messages.size(), 2u);
}

}
}
