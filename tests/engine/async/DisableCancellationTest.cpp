/*
 * Checks the token that lasts for one enabled period of a behaviour: it is cancelled when the
 * behaviour, its object or a parent is switched off, or when the component is freed, and enabling
 * again gives a new one. Routines started in OnEnable wait on that token, so they end inside the
 * disable, ahead of OnDisable, unless their own predicate caused it. Code awaiting such a routine
 * hears of the end one frame later. Behaviours and scope guards share a global event list that
 * SetUp clears, and the tests compare its exact order.
 */
#include "engine/async/DisableCancellation.h"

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
        // Counted before Blink is called, because Blink's body runs at once up to its first await
        // and copies the number.
        ++enables;
        Blink(GetCancellationTokenOnDisable(*this)).Forget();
    }
    void OnDisable() override { g_events.push_back("OnDisable"); }

    Task<> Blink(CancellationToken token)
    {
        // A copy, so each loop keeps the number of the period that started it. A loop that
        // outlived its period would go on recording "blink 1" and be told apart from the new one.
        const int period = enables;
        eyesOpen = true;
        // Cancelled mid-wait, the frame is destroyed: the eyes are opened again.
        auto reopen = ScopeExit([this] {
            eyesOpen = true;
            g_events.push_back("reopened");
        });
        for (;;)
        {
            // Cancelling the token ends the routine here, which destroys its frame and so runs the
            // guard above.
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
};

using Events = std::vector<std::string>;

TEST_F(DisableCancellationTest, ARoutineStartedInOnEnableRunsOnceAfterADisableAndEnable)
{
    auto& blinker = GameObject::Create("Rider").AddComponent<Blinker>();
    // AddComponent has already run OnEnable, so the loop is waiting before the first frame and two
    // frames give two blinks.
    Frames(2);
    ASSERT_EQ(g_events, (Events{"blink 1", "blink 1"}));

    g_events.clear();
    blinker.SetEnabled(false);
    blinker.SetEnabled(true); // the same frame: the old loop has not resumed since
    Frames(3);
    // The first period's loop ended at the disable; one loop, not two, blinks after.
    EXPECT_EQ(g_events, (Events{"reopened", "OnDisable", "blink 2", "blink 2", "blink 2"}));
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
    EXPECT_EQ(g_events, (Events{"reopened", "OnDisable"}));
    EXPECT_TRUE(blinker.eyesOpen);
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u) << "its frame is gone";
    Frames(2);
    EXPECT_EQ(g_events, (Events{"reopened", "OnDisable"})) << "never resumed";
}

class Watcher final : public Behaviour
{
public:
    // The task is kept rather than forgotten, so that a test can await it and read its status
    // after the disable.
    void OnEnable() override { loop = Loop(GetCancellationTokenOnDisable(*this)); }
    Task<> Loop(CancellationToken token)
    {
        for (;;)
            co_await Async::NextFrame(token);
    }
    Task<> loop;
};

// Turns the way a task ends into text that a test can compare, with the frame in which the awaiter
// was resumed. The outcome is written through a pointer after a suspension, so the string must
// outlive the returned task.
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
    // The task is passed by value and watcher.loop is still used below: both handles refer to the
    // same routine.
    Task<> awaiting = AwaitAndRecord(watcher.loop, &outcome);
    Frames(1);
    watcher.SetEnabled(false);
    EXPECT_EQ(watcher.loop.Status(), TaskStatus::Cancelled) << "ended at the disable";
    EXPECT_TRUE(outcome.empty()) << "not inside the disable";
    Frames(1);
    // The disable came after frame 1 had run, so the awaiter is resumed in frame 2.
    EXPECT_EQ(outcome, "cancelled at frame 2");
    EXPECT_TRUE(awaiting.IsCompleted());
}

TEST_F(DisableCancellationTest, TheBehavioursSwitchItsObjectOrAParentEndsThePeriod)
{
    enum class Off
    {
        Behaviour,
        Object,
        Parent
    };
    for (const Off off : {Off::Behaviour, Off::Object, Off::Parent})
    {
        SCOPED_TRACE(static_cast<int>(off));
        // Starts each round with an empty event list; the new Blinker also counts its periods from
        // 1 again.
        TearDown();
        SetUp();
        GameObject& root = GameObject::Create("Root");
        GameObject& rider = GameObject::Create("Rider", &root.transform());
        auto& blinker = rider.AddComponent<Blinker>();
        const CancellationToken token = GetCancellationTokenOnDisable(blinker);
        // The first case flips the behaviour's own switch. The other two leave that switch alone
        // and deactivate a game object, either the rider or the root above it.
        auto set = [&](bool on) {
            if (off == Off::Behaviour)
                blinker.SetEnabled(on);
            else
                (off == Off::Parent ? root : rider).SetActive(on);
        };
        Frames(1);
        set(false);
        EXPECT_TRUE(token.IsCancellationRequested());
        EXPECT_EQ(blinker.enabled(), off != Off::Behaviour) << "deactivating leaves the switch on";
        Frames(2);
        set(true);
        const CancellationToken next = GetCancellationTokenOnDisable(blinker);
        EXPECT_FALSE(next.IsCancellationRequested()) << "a fresh period";
        EXPECT_FALSE(next == token);
        Frames(1);
        // One frame before the switch gives "blink 1", the two frames spent off add nothing, and
        // the frame after it gives "blink 2" from the second period's loop.
        EXPECT_EQ(g_events, (Events{"blink 1", "reopened", "OnDisable", "blink 2"}));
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
        // The second "blink 1" comes from the frame in which the component was already marked. The
        // period ends when that frame does, with the guard ahead of OnDisable.
        const Events ended{"blink 1", "blink 1", "reopened", "OnDisable"};
        EXPECT_EQ(g_events, ended);
        Frames(2);
        EXPECT_EQ(g_events, ended) << "never resumed after the component was freed";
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
    first.Register([&] {
        calledBack = true;
        // Asks for the token again from within the cancellation. It must get a cancelled one here,
        // since a fresh token would let a routine start in a period that is already over.
        cancelledInsideCallback = GetCancellationTokenOnDisable(blinker).IsCancellationRequested();
    });
    blinker.SetEnabled(false);
    EXPECT_TRUE(calledBack) << "at the disable, before OnDisable";
    EXPECT_TRUE(cancelledInsideCallback) << "the period is over while its callbacks run";
    // Outside a period the caller still gets a token, but a cancelled one, so a routine bound to
    // it stops at its first wait on it.
    EXPECT_TRUE(GetCancellationTokenOnDisable(blinker).IsCancellationRequested()) << "disabled: no period";

    blinker.SetEnabled(true);
    const CancellationToken second = GetCancellationTokenOnDisable(blinker);
    EXPECT_FALSE(second.IsCancellationRequested());
    EXPECT_FALSE(second == first);
}

/// Waits for a condition whose test switches the behaviour off: the routine bound to the period
/// is ended by its own predicate, whose wait lives in the routine's frame.
class SelfStopper final : public Behaviour
{
public:
    void OnEnable() override { Watch(GetCancellationTokenOnDisable(*this)).Forget(); }
    void OnDisable() override { g_events.push_back("OnDisable"); }

    Task<> Watch(CancellationToken token)
    {
        auto ended = ScopeExit([] { g_events.push_back("ended"); });
        // The predicate runs from inside this routine's own wait, so the frame cannot be destroyed
        // until it returns. That is why "ended" follows OnDisable here, while a loop disabled from
        // outside runs its guard first.
        co_await Async::WaitUntil(
            [this] {
                // The first test, made at the await, counts 1 and returns false. The second, in
                // the next frame, counts 2 and disables the behaviour, which cancels the token
                // while the predicate is still running; it then reads tests once more, so the
                // behaviour and the closure must still be there.
                if (++tests == 2)
                    SetEnabled(false);
                return tests >= 2;
            },
            token);
        g_events.push_back("resumed");
    }

    int tests = 0;
};

TEST_F(DisableCancellationTest, APredicateThatEndsThePeriodEndsItsRoutineAfterItReturns)
{
    auto& stopper = GameObject::Create("Rider").AddComponent<SelfStopper>();
    EXPECT_EQ(stopper.tests, 1) << "tested at the await";
    Frames(1);
    EXPECT_EQ(stopper.tests, 2);
    // Ended without resuming although its predicate came back true.
    EXPECT_EQ(g_events, (Events{"OnDisable", "ended"}));
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
    Frames(2);
    EXPECT_EQ(g_events, (Events{"OnDisable", "ended"}));
}

}
}
