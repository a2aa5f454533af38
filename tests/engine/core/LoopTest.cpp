/*
 * Checks the frame loop itself: the order of its stages, how fixed steps are drawn from
 * accumulated game time, how the time scale affects the clocks, and how systems sharing a stage
 * are ordered. Small systems and a probe behaviour append to one global list or count their calls
 * while Frames advances a simulated clock. The fixture keeps a counter registered on the physics
 * stage, so a test can read how many fixed steps have run.
 */
#include "engine/core/Loop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

std::vector<std::string> g_order;

const char* StageName(LoopStage stage)
{
    // Indexed by the numeric value of the stage, so the entries must follow the enum's order and
    // cover each stage before Count. The "-stage" suffix tells a system's entry from the behaviour
    // callback of the same name.
    static constexpr const char* kNames[] = {
        "FixedUpdate-stage", "PhysicsStep", "PhysicsCallbacks", "FixedContinuations", "Input",
        "Update-stage",      "Async",       "Tweens",           "Animators",          "LateUpdate-stage",
        "CameraRig",         "Render",      "EndOfFrame"};
    return kNames[static_cast<int>(stage)];
}

class StageRecorder final : public ILoopSystem
{
public:
    void RunStage(LoopStage stage) override { g_order.push_back(StageName(stage)); }
};

class OrderProbe final : public Behaviour
{
public:
    void Start() override { g_order.push_back("Start"); }
    void FixedUpdate() override
    {
        g_order.push_back("FixedUpdate");
        // Time::deltaTime() read inside a fixed step must give the step length, 0.02, even though
        // the frame lasts only 0.01.
        fixedDeltaSeen = Time::deltaTime();
    }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    float fixedDeltaSeen = 0.0f;
};

class CountingSystem final : public ILoopSystem
{
public:
    void RunStage(LoopStage) override { ++count; }
    int count = 0;
};

class LoopTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_order.clear();
        SceneManager::CreateScene("Test");
        // The counter is reset by hand because the accumulator test calls SetUp repeatedly on one
        // fixture object.
        fixedSteps.count = 0;
        Loop::AddSystem(LoopStage::PhysicsStep, &fixedSteps);
    }

    void TearDown() override
    {
        // The loop was given a pointer to a member of this fixture, so it is unregistered before
        // the fixture goes away.
        Loop::RemoveSystem(&fixedSteps);
        EngineTest::TearDown();
    }

    CountingSystem fixedSteps;
};

TEST_F(LoopTest, StagesRunInFrameOrder)
{
    StageRecorder recorder;
    for (int s = 0; s < static_cast<int>(LoopStage::Count); ++s)
        Loop::AddSystem(static_cast<LoopStage>(s), &recorder);
    auto& probe = GameObject::Create("Probe").AddComponent<OrderProbe>();
    Frames(1, 0.01f); // no fixed step yet
    // Drops the first frame, which holds the probe's Start and no fixed step.
    g_order.clear();
    Frames(1, 0.01f); // one fixed step
    // Within a stage the behaviours' callbacks come before the systems registered for it.
    EXPECT_EQ(g_order, (std::vector<std::string>{"FixedUpdate", "FixedUpdate-stage", "PhysicsStep",
                                                 "PhysicsCallbacks", "FixedContinuations", "Input", "Update",
                                                 "Update-stage", "Async", "Tweens", "Animators", "LateUpdate",
                                                 "LateUpdate-stage", "CameraRig", "Render", "EndOfFrame"}));
    EXPECT_FLOAT_EQ(probe.fixedDeltaSeen, 0.02f);
    Loop::RemoveSystem(&recorder);
}

TEST_F(LoopTest, FixedStepsComeFromAnAccumulator)
{
    struct Case
    {
        std::vector<float> frames;
        int expectedSteps;
    };
    // With 0.02 s steps, 0.05 s gives two and leaves 0.01. Three frames of 1/60 s also total 0.05
    // and give two. The 5 s frame counts as 1/3 s, which holds 16 whole steps.
    const Case cases[] = {
        {{0.05f}, 2}, // a long frame runs several steps, keeps 0.01 over
        {{0.05f, 0.01f}, 3}, // ... which the next frame completes
        {{0.01f}, 0}, // a short frame runs none
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, 2},
        {{5.0f}, 16}, // a hitch is capped at 1/3 s of game time
    };
    for (const auto& c : cases)
    {
        // Restarts the engine so no leftover time carries between cases. TearDown comes first
        // because the test framework has already run SetUp, and the last SetUp pairs with its
        // final TearDown.
        TearDown();
        SetUp();
        for (float dt : c.frames)
            Frames(1, dt);
        EXPECT_EQ(fixedSteps.count, c.expectedSteps)
            << "frames: " << c.frames.size() << " first " << c.frames[0];
        EXPECT_EQ(Loop::fixedStepCount(), c.expectedSteps);
    }
}

TEST_F(LoopTest, TimeScaleZeroStopsGameTimeButNotRealTime)
{
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
    const int stepsBefore = fixedSteps.count;
    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(fixedSteps.count, stepsBefore);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // One frame before the pause and ten during it: 0.1 + 10 * 0.1 = 1.1 s, while game time stays
    // at 0.1.
    EXPECT_NEAR(Time::unscaledTime(), 1.1f, 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.1f, 1e-5f); // the fake clock advanced with the frames
    EXPECT_EQ(Time::frameCount(), 11);

    Time::SetTimeScale(2.0f);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
    // A 0.1 s frame at double speed is 0.2 s of game time, which is ten steps of 0.02.
    EXPECT_EQ(fixedSteps.count, stepsBefore + 10);
}

TEST_F(LoopTest, SystemsRunByOrderThenInsertion)
{
    struct Named final : ILoopSystem
    {
        explicit Named(std::string n) : name(std::move(n)) {}
        void RunStage(LoopStage) override { g_order.push_back(name); }
        std::string name;
    };
    Named late("late"), first("first"), second("second");
    // Registered first but with order 10, so it has to run after the two added later with the
    // default order.
    Loop::AddSystem(LoopStage::Update, &late, 10);
    Loop::AddSystem(LoopStage::Update, &first);
    Loop::AddSystem(LoopStage::Update, &second);
    // Adding the same system again must neither run it twice nor move it behind "second".
    Loop::AddSystem(LoopStage::Update, &first); // already there
    Frames(1);
    EXPECT_EQ(g_order, (std::vector<std::string>{"first", "second", "late"}));
    Loop::RemoveSystem(&late);
    Loop::RemoveSystem(&first);
    Loop::RemoveSystem(&second);
}

}
}
