#include "engine/async/DisableCancellation.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

std::vector<std::string> g_events;

/// A blink loop like the rider's eyes: started in OnEnable, bound to the period.
class Blinker final : public Behaviour
{
public:
    void OnEnable() override
    {
        ++enables;
        Blink(GetCancellationTokenOnDisable(*this)).Forget();
    }
    void OnDisable() override { g_events.push_back("OnDisable"); }

    Task<> Blink(CancellationToken token)
    {
        const int period = enables;
        eyesOpen = true;
        // Cancelled mid-wait, the frame is destroyed: the eyes are opened again.
        auto reopen = ScopeExit(
            [this]
            {
                eyesOpen = true;
                g_events.push_back("reopened");
            });
        for (;;)
        {
            co_await Async::NextFrame(token);
            eyesOpen = !eyesOpen;
            g_events.push_back("blink " + std::to_string(period));
        }
    }

    int enables = 0;
    bool eyesOpen = true;
};

class DisableCancellationTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_events.clear();
        SceneManager::CreateScene("Test");
    }

    int CountOf(const std::string& event) const
    {
        return static_cast<int>(std::count(g_events.begin(), g_events.end(), event));
    }
};

TEST_F(DisableCancellationTest, ARoutineStartedInOnEnableRunsOnceAfterADisableAndEnable)
{
    auto& blinker = GameObject::Create("Rider").AddComponent<Blinker>();
    Frames(2);
    ASSERT_EQ(g_events, (std::vector<std::string>{"blink 1", "blink 1"}));

    g_events.clear();
    blinker.SetEnabled(false);
    blinker.SetEnabled(true); // the same frame: the old loop has not resumed since
    Frames(3);
    EXPECT_EQ(blinker.enables, 2);
    EXPECT_EQ(CountOf("blink 1"), 0) << "the first period's loop ended";
    EXPECT_EQ(CountOf("blink 2"), 3) << "one loop, not two";
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 1u);
}

TEST_F(DisableCancellationTest, ARoutineCancelledMidWaitRunsItsScopeGuard)
{
    auto& blinker = GameObject::Create("Rider").AddComponent<Blinker>();
    Frames(1);
    ASSERT_FALSE(blinker.eyesOpen) << "closed after one blink";

    g_events.clear();
    blinker.SetEnabled(false);
    // The loop ends at the disable, before OnDisable, without resuming: its frame is
    // destroyed, and the guard runs while the behaviour is whole.
    EXPECT_EQ(g_events, (std::vector<std::string>{"reopened", "OnDisable"}));
    EXPECT_TRUE(blinker.eyesOpen);
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
    Frames(2);
    EXPECT_EQ(g_events.size(), 2u) << "never resumed";
}

class Watcher final : public Behaviour
{
public:
    void OnEnable() override { loop = Loop(GetCancellationTokenOnDisable(*this)); }
    Task<> Loop(CancellationToken token)
    {
        for (;;)
            co_await Async::NextFrame(token);
    }
    Task<> loop;
};

Task<> AwaitAndRecord(Task<> task, std::string* outcome)
{
    try
    {
        co_await task;
        *outcome = "completed";
    }
    catch (const OperationCanceledException&)
    {
        *outcome = "cancelled at frame " + std::to_string(Time::frameCount());
    }
}

TEST_F(DisableCancellationTest, AwaitersOfAnEndedRoutineHearOfItInTheNextAsyncStage)
{
    auto& watcher = GameObject::Create("Watcher").AddComponent<Watcher>();
    std::string outcome;
    Task<> awaiting = AwaitAndRecord(watcher.loop, &outcome);
    Frames(1);
    watcher.SetEnabled(false);
    EXPECT_EQ(watcher.loop.Status(), TaskStatus::Cancelled) << "ended at the disable";
    EXPECT_TRUE(outcome.empty()) << "not inside the disable";
    Frames(1);
    EXPECT_EQ(outcome, "cancelled at frame 2");
    EXPECT_TRUE(awaiting.IsCompleted());
}

TEST_F(DisableCancellationTest, DeactivatingTheObjectOrAParentCancelsToo)
{
    for (const bool parent : {false, true})
    {
        SCOPED_TRACE(parent ? "parent" : "own object");
        TearDown();
        SetUp();
        GameObject& root = GameObject::Create("Root");
        GameObject& rider = GameObject::Create("Rider", &root.transform());
        auto& blinker = rider.AddComponent<Blinker>();
        const CancellationToken token = GetCancellationTokenOnDisable(blinker);
        Frames(1);
        (parent ? root : rider).SetActive(false);
        EXPECT_TRUE(blinker.enabled()) << "the behaviour's own switch stays on";
        EXPECT_TRUE(token.IsCancellationRequested());
        Frames(2);
        EXPECT_EQ(CountOf("blink 1"), 1);
        EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);

        (parent ? root : rider).SetActive(true);
        EXPECT_FALSE(GetCancellationTokenOnDisable(blinker).IsCancellationRequested()) << "a fresh period";
        Frames(1);
        EXPECT_EQ(CountOf("blink 2"), 1);
    }
}

TEST_F(DisableCancellationTest, TheTokenOfADestroyedBehaviourIsCancelled)
{
    for (const bool destroyObject : {false, true})
    {
        SCOPED_TRACE(destroyObject ? "game object" : "component");
        TearDown();
        SetUp();
        GameObject& object = GameObject::Create("Rider");
        auto& blinker = object.AddComponent<Blinker>();
        const CancellationToken token = GetCancellationTokenOnDisable(blinker);
        Frames(1);
        if (destroyObject)
            Object::Destroy(object);
        else
            Object::Destroy(blinker);
        EXPECT_FALSE(token.IsCancellationRequested()) << "only marked until the end of the frame";
        Frames(1); // resumes once more, then the end of the frame ends the period
        EXPECT_TRUE(token.IsCancellationRequested());
        EXPECT_EQ(g_events, (std::vector<std::string>{"blink 1", "blink 1", "reopened", "OnDisable"}));
        EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
        Frames(2);
        EXPECT_EQ(g_events.size(), 4u);
    }
}

TEST_F(DisableCancellationTest, OneTokenPerPeriodAndACancelledOneOutsideAPeriod)
{
    GameObject& object = GameObject::Create("Rider");
    auto& blinker = object.AddComponent<Blinker>();
    const CancellationToken first = GetCancellationTokenOnDisable(blinker);
    EXPECT_TRUE(first == GetCancellationTokenOnDisable(blinker));

    bool calledBack = false;
    bool cancelledInsideCallback = false;
    first.Register(
        [&]
        {
            calledBack = true;
            cancelledInsideCallback = GetCancellationTokenOnDisable(blinker).IsCancellationRequested();
        });
    blinker.SetEnabled(false);
    EXPECT_TRUE(calledBack) << "at the disable, before OnDisable";
    EXPECT_TRUE(cancelledInsideCallback) << "the period is over while its callbacks run";
    EXPECT_TRUE(GetCancellationTokenOnDisable(blinker).IsCancellationRequested()) << "disabled: no period";

    blinker.SetEnabled(true);
    const CancellationToken second = GetCancellationTokenOnDisable(blinker);
    EXPECT_FALSE(second.IsCancellationRequested());
    EXPECT_FALSE(second == first);
}

}
}
