/*
 * Checks when awaiting routines resume, how they fail and how cancellation ends them, by stepping
 * the engine frame by frame. Small coroutines wait and then write the frame number or an event
 * into a record, which the test compares after calling Frames. Probe components in the scene mark
 * when Update, LateUpdate and destruction happen, so a resumption can be placed within its frame
 * as well as counted. The later tests follow the registrations a routine holds on its token, which
 * must be gone once the routine ends. Tests that loop over cases run TearDown and SetUp where
 * frame numbers or time must start again.
 */
#include "engine/async/Async.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

/// Where a resumed task finds itself.
struct Moment
{
    // -1 means that the code after the wait has not run; no frame in these tests has that number.
    int frame = -1;
    bool inFixedStep = false;
    bool updateRanThisFrame = false;
    std::int64_t fixedStep = -1;
};

// Written by UpdateProbe and read by Now. SetUp resets it because frame numbers start again with
// each test, and an old value could match by chance.
int g_lastUpdateFrame = -1;

class UpdateProbe final : public Behaviour
{
public:
    void Update() override { g_lastUpdateFrame = Time::frameCount(); }
};

// Comparing the probe's last frame with the current one tells whether Update has already run in
// this frame.
Moment Now()
{
    return {Time::frameCount(), Time::inFixedTimeStep(), g_lastUpdateFrame == Time::frameCount(),
            Loop::fixedStepCount()};
}

// The wait is taken by value, so it lives in the coroutine's own frame. The caller must keep the
// Moment alive until the task has ended, because it is written only after the wait.
Task<> RecordAfter(AsyncAwaiter wait, Moment* moment)
{
    co_await wait;
    *moment = Now();
}

class AsyncTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_lastUpdateFrame = -1;
        SceneManager::CreateScene("Test");
        GameObject::Create("Probe").AddComponent<UpdateProbe>();
    }
};

class StartInUpdate final : public Behaviour
{
public:
    void Update() override
    {
        // Starts one task only. Without the flag every Update would start another, and later ones
        // would overwrite the recorded moment.
        if (!started)
            RecordAfter(Async::NextFrame(), &moment).Forget();
        started = true;
    }
    bool started = false;
    Moment moment;
};

TEST_F(AsyncTest, NextFrameResumesInTheNextFramesAsyncStage)
{
    auto& starter = GameObject::Create("Starter").AddComponent<StartInUpdate>();
    Frames(1); // frame 1 starts the task in Update
    EXPECT_EQ(starter.moment.frame, -1) << "not in the same frame";
    Frames(1);
    EXPECT_EQ(starter.moment.frame, 2);
    EXPECT_TRUE(starter.moment.updateRanThisFrame) << "after Update, in the Async stage";
    EXPECT_FALSE(starter.moment.inFixedStep);
}

TEST_F(AsyncTest, WaitForFixedUpdateResumesInsideTheNextFixedStep)
{
    Moment moment;
    Task<> task = RecordAfter(Async::WaitForFixedUpdate(), &moment);
    Frames(1, 0.01f); // too short for a fixed step
    EXPECT_FALSE(task.IsCompleted());
    // The two frames of 0.01 s add up to one fixed step, so the first step falls in frame 2.
    Frames(1, 0.01f);
    EXPECT_TRUE(moment.inFixedStep);
    EXPECT_EQ(moment.fixedStep, 1);
    EXPECT_EQ(moment.frame, 2);
}

// Shared by the probes below: each appends its event and the frame number, so the vector shows the
// order within a frame.
std::vector<std::string> g_frameOrder;

class LateProbe final : public Behaviour
{
public:
    void LateUpdate() override { g_frameOrder.push_back("LateUpdate " + std::to_string(Time::frameCount())); }
};

class Doomed final : public Behaviour
{
public:
    void OnDestroy() override { g_frameOrder.push_back("OnDestroy " + std::to_string(Time::frameCount())); }
};

class RenderProbe final : public ILoopSystem
{
public:
    void RunStage(LoopStage) override
    {
        g_frameOrder.push_back("Render " + std::to_string(Time::frameCount()));
    }
};

// Reads the component after the wait, which is valid only because marked objects are destroyed
// after this stage. A later resumption would use a dangling pointer.
Task<> EndOfFrameThenRecord(Doomed* doomed)
{
    co_await Async::WaitForEndOfFrame();
    g_frameOrder.push_back("end of frame " + std::to_string(Time::frameCount()) +
                           (doomed->IsAlive() ? " (alive)" : " (marked, not yet destroyed)"));
}

class StartEndOfFrameInUpdate final : public Behaviour
{
public:
    // Acts in frame 2 alone, so that frame 1 can pass as a warm-up whose entries the test
    // discards.
    void Update() override
    {
        if (Time::frameCount() != 2)
            return;
        Object::Destroy(*doomed); // destroyed at the end of this frame, after the wait resumed
        task = EndOfFrameThenRecord(doomed);
    }
    Doomed* doomed = nullptr;
    Task<> task;
};

TEST_F(AsyncTest, WaitForEndOfFrameResumesAfterLateUpdateAndRenderInTheSameFrame)
{
    g_frameOrder.clear();
    RenderProbe render;
    Loop::AddSystem(LoopStage::Render, &render);
    auto& starter = GameObject::Create("Starter").AddComponent<StartEndOfFrameInUpdate>();
    starter.doomed = &GameObject::Create("Doomed").AddComponent<Doomed>();
    GameObject::Create("Late").AddComponent<LateProbe>();
    Frames(1);
    // Removes what frame 1 recorded, so the comparison covers frame 2 alone.
    g_frameOrder.clear();
    Frames(1);
    EXPECT_TRUE(starter.task.IsCompleted());
    EXPECT_EQ(g_frameOrder,
              (std::vector<std::string>{"LateUpdate 2", "Render 2",
                                        "end of frame 2 (marked, not yet destroyed)", "OnDestroy 2"}));
    // The loop holds a pointer to a local object, so it must be taken out before the test returns.
    Loop::RemoveSystem(&render);
}

TEST_F(AsyncTest, WaitForEndOfFrameOutsideAFrameOrFromTheStageItselfMeansTheNextFrame)
{
    std::vector<int> frames;
    // Takes the vector as a parameter and captures nothing: parameters are copied into the
    // coroutine's frame, while captures stay in the lambda object.
    auto twice = [](std::vector<int>* seen) -> Task<> {
        co_await Async::WaitForEndOfFrame();
        seen->push_back(Time::frameCount());
        co_await Async::WaitForEndOfFrame();
        seen->push_back(Time::frameCount());
    };
    Task<> task = twice(&frames); // between frames
    EXPECT_TRUE(frames.empty());
    Frames(1);
    // The second wait begins inside the end-of-frame stage of frame 1. It must not resume in that
    // same pass, so only one entry is present until frame 2.
    EXPECT_EQ(frames, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AsyncTest, DelaysCountGameOrRealTime)
{
    struct Case
    {
        TimeKind kind;
        float timeScale;
        bool resumesAfterOneSecond;
    };
    // Ten frames of 0.1 s make one real second. At scale 0.5 only 0.5 s of game time has passed,
    // and at scale 0 none, so those scaled delays are still pending.
    const Case cases[] = {
        {TimeKind::Unscaled, 0.0f, true},
        {TimeKind::Scaled, 0.0f, false},
        {TimeKind::Scaled, 1.0f, true},
        {TimeKind::Scaled, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " scale " << c.timeScale);
        // Restarts the frame count and the clock for each case; the check for frame 10 depends on
        // it.
        TearDown();
        SetUp();
        Time::SetTimeScale(c.timeScale);
        Moment moment;
        Task<> task = RecordAfter(Async::Delay(1.0f, c.kind), &moment);
        Frames(9, 0.1f);
        EXPECT_FALSE(task.IsCompleted()) << "not early";
        Frames(1, 0.1f);
        EXPECT_EQ(task.IsCompleted(), c.resumesAfterOneSecond);
        if (c.resumesAfterOneSecond)
        {
            EXPECT_EQ(moment.frame, 10);
        }
    }
}

TEST_F(AsyncTest, WaitUntilTestsOncePerFrameAndCostsNoFrameWhenAlreadyTrue)
{
    int calls = 0;
    bool ready = true;
    Moment moment;
    Task<> immediate = RecordAfter(Async::WaitUntil([&] {
                                       ++calls;
                                       return ready;
                                   }),
                                   &moment);
    // The condition is tested at the await itself. As it already holds, the task finishes inside
    // the call without any frame being run.
    EXPECT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(calls, 1);

    calls = 0;
    ready = false;
    Task<> waiting = RecordAfter(Async::WaitUntil([&] {
                                     ++calls;
                                     return ready;
                                 }),
                                 &moment);
    Frames(3);
    EXPECT_EQ(calls, 4); // at the await, then once in each frame
    ready = true;
    Frames(1);
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(moment.frame, 4);

    bool busy = true;
    // The mirror image of WaitUntil: it resumes once the condition turns false.
    Task<> whileBusy = RecordAfter(Async::WaitWhile([&] { return busy; }), &moment);
    Frames(1);
    EXPECT_FALSE(whileBusy.IsCompleted());
    busy = false;
    Frames(1);
    EXPECT_TRUE(whileBusy.IsCompleted());
}

TEST_F(AsyncTest, ConditionThatThrowsFaultsTheTask)
{
    bool fail = false;
    Moment moment;
    // Returns false at the await and throws only when tested in the next frame. The exception must
    // then end up in the task and not escape from Frames.
    Task<> task = RecordAfter(Async::WaitUntil([&] {
                                  if (fail)
                                      throw std::runtime_error("bad condition");
                                  return false;
                              }),
                              &moment);
    fail = true;
    Frames(1);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(moment.frame, -1);
}

TEST_F(AsyncTest, EveryAwaitableStopsOnItsToken)
{
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // hold every kind of wait.
    const auto makers = std::vector<AsyncAwaiter (*)(CancellationToken)>{
        [](CancellationToken t) { return Async::NextFrame(std::move(t)); },
        [](CancellationToken t) { return Async::WaitForFixedUpdate(std::move(t)); },
        [](CancellationToken t) { return Async::WaitForEndOfFrame(std::move(t)); },
        [](CancellationToken t) { return Async::Delay(0.05f, TimeKind::Unscaled, std::move(t)); },
        [](CancellationToken t) {
            return Async::WaitUntil([] { return Time::frameCount() >= 1; }, std::move(t));
        },
    };
    for (std::size_t i = 0; i < makers.size(); ++i)
    {
        SCOPED_TRACE(i);
        TearDown();
        SetUp();
        CancellationTokenSource source;
        Moment moment;
        Task<> task = RecordAfter(makers[i](source.Token()), &moment);
        source.Cancel(); // each would be due in the next frame
        // Five frames leave room for each wait to come due, so an unchanged moment is the work of
        // the cancellation and not of too short a run.
        Frames(5, 0.05f);
        EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
        EXPECT_EQ(moment.frame, -1) << "code after the await never ran";
    }
}

/// What a long-running routine did: the frames its body ran in after a wait, and the frame
/// its frame was destroyed in (-1: not yet).
struct Ticks
{
    int count = 0;
    int lastResumed = -1;
    int ended = -1;

    // EXPECT_EQ needs the comparison, and the stream operator makes a failed case print its
    // numbers.
    friend bool operator==(const Ticks&, const Ticks&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Ticks& t)
    {
        return out << "{count " << t.count << ", lastResumed " << t.lastResumed << ", ended " << t.ended
                   << "}";
    }
};

enum class Waits
{
    NextFrameWithToken,
    TokenOnOddWaitsOnly, // the even waits have none
    ThreeFramesWithToken,
};

Task<> Ticker(CancellationToken token, Waits waits, Ticks* ticks)
{
    // Runs whenever the coroutine's frame goes away, cancellation included. The loop below has no
    // exit of its own, so this is how the end gets recorded.
    auto ended = ScopeExit([ticks] { ticks->ended = Time::frameCount(); });
    for (int i = 0;; ++i)
    {
        if (waits == Waits::NextFrameWithToken)
            co_await Async::NextFrame(token);
        else if (waits == Waits::TokenOnOddWaitsOnly)
        {
            // A named token: GCC 12 destroys a conditional's temporary inside co_await twice.
            const CancellationToken thisWait = i % 2 == 1 ? token : CancellationToken::None();
            co_await Async::NextFrame(thisWait);
        }
        else
            co_await Async::DelayFrame(3, token);
        // Reached only when a wait completes; the wait that is cancelled is not counted.
        ++ticks->count;
        ticks->lastResumed = Time::frameCount();
    }
}

enum class CancelAt
{
    BetweenFrames, // after frame 40
    AtOnceBetweenFrames, // as the lifecycle tokens do, after frame 40
    InUpdate, // of frame 41
    ByARoutineResumedBefore, // in the Async stage of frame 41
};

class CancelInUpdate final : public Behaviour
{
public:
    void Update() override
    {
        if (Time::frameCount() == frame)
            source.Cancel();
    }
    CancellationTokenSource source;
    int frame = 0;
};

// Takes the source by value so that it stays valid across the wait. Copies share one state, so
// cancelling this copy cancels the tokens of the caller's source.
Task<> CancelAfterFrames(CancellationTokenSource source, int frames)
{
    co_await Async::DelayFrame(frames);
    source.Cancel();
}

TEST_F(AsyncTest, ATokenCancelledAfterManyFramesEndsItsRoutineAtTheSameFrame)
{
    struct Case
    {
        Waits waits;
        CancelAt at;
        Ticks expected;
    };
    // Each row expects {count, lastResumed, ended}. With three-frame waits, 39 / 3 = 13 have ended
    // by frame 39 and the next is due in 42, so a cancellation ends it in 40 or 41. With tokens on
    // odd waits, wait 40 has none and completes in frame 41; wait 41 then meets the cancelled
    // token and ends the routine in that same frame, giving {41, 41, 41}.
    const Case cases[] = {
        {Waits::NextFrameWithToken, CancelAt::BetweenFrames, {40, 40, 41}},
        {Waits::NextFrameWithToken, CancelAt::AtOnceBetweenFrames, {40, 40, 40}},
        {Waits::NextFrameWithToken, CancelAt::InUpdate, {40, 40, 41}},
        {Waits::NextFrameWithToken, CancelAt::ByARoutineResumedBefore, {40, 40, 41}},
        // Cancelled while the routine waits without the token: it goes on to its next wait
        // with the token, which ends it.
        {Waits::TokenOnOddWaitsOnly, CancelAt::BetweenFrames, {41, 41, 41}},
        {Waits::TokenOnOddWaitsOnly, CancelAt::AtOnceBetweenFrames, {41, 41, 41}},
        {Waits::TokenOnOddWaitsOnly, CancelAt::InUpdate, {41, 41, 41}},
        {Waits::TokenOnOddWaitsOnly, CancelAt::ByARoutineResumedBefore, {41, 41, 41}},
        {Waits::ThreeFramesWithToken, CancelAt::BetweenFrames, {13, 39, 41}},
        {Waits::ThreeFramesWithToken, CancelAt::AtOnceBetweenFrames, {13, 39, 40}},
        {Waits::ThreeFramesWithToken, CancelAt::InUpdate, {13, 39, 41}},
        {Waits::ThreeFramesWithToken, CancelAt::ByARoutineResumedBefore, {13, 39, 41}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "waits " << static_cast<int>(c.waits) << ", cancelled " << static_cast<int>(c.at));
        TearDown();
        SetUp();
        // Its frame stays 0 unless the case asks for a cancellation in Update, and no Update runs
        // in frame 0.
        auto& inUpdate = GameObject::Create("Canceller").AddComponent<CancelInUpdate>();
        CancellationTokenSource source = inUpdate.source;
        if (c.at == CancelAt::InUpdate)
            inUpdate.frame = 41;
        // Must start before the ticker, so that in frame 41 it resumes first and cancels while the
        // ticker is still waiting.
        if (c.at == CancelAt::ByARoutineResumedBefore)
            CancelAfterFrames(source, 41).Forget();
        Ticks ticks;
        Task<> ticker = Ticker(source.Token(), c.waits, &ticks);
        Frames(40);
        if (c.at == CancelAt::BetweenFrames)
            source.Cancel();
        else if (c.at == CancelAt::AtOnceBetweenFrames)
            AsyncScheduler::CancelAndEndAtOnce(source);
        // Runs past frame 42, when a three-frame wait would have resumed had the cancellation been
        // missed.
        Frames(3);
        EXPECT_EQ(ticks, c.expected);
        EXPECT_EQ(ticker.Status(), TaskStatus::Cancelled);
        EXPECT_EQ(source.Token().RegistrationCount(), 0u);
    }
}

// Passes the token to a new wait in every frame, so a registration left behind by each wait would
// show up as a growing count.
Task<> WaitFrames(int frames, CancellationToken token)
{
    for (int i = 0; i < frames; ++i)
        co_await Async::NextFrame(token);
}

Task<> FailAfterFrames(int frames, CancellationToken token)
{
    co_await WaitFrames(frames, token);
    throw std::runtime_error("failed");
}

// After the first part the routine no longer waits on the first token, so its registration there
// must be gone even though the routine itself goes on.
Task<> SwitchTokens(int frames, CancellationToken first, CancellationToken second)
{
    co_await WaitFrames(frames, first);
    co_await WaitFrames(frames, second);
}

TEST_F(AsyncTest, ARoutineHoldsOneRegistrationOnItsTokenAndNoneOnceItEnds)
{
    CancellationTokenSource source;
    const CancellationToken token = source.Token();
    std::vector<Task<>> routines;
    for (int i = 0; i < 3; ++i)
        routines.push_back(WaitFrames(50, token));
    Frames(30);
    EXPECT_EQ(token.RegistrationCount(), 3u) << "one per waiting routine, however many waits it made";
    // Brings the total to 60 frames, past the 50 that each routine waits.
    Frames(30);
    EXPECT_EQ(token.RegistrationCount(), 0u) << "they returned";

    struct Case
    {
        const char* name;
        Task<> (*start)(CancellationToken token, CancellationToken other);
        TaskStatus status;
    };
    const Case cases[] = {
        {"returns", [](CancellationToken t, CancellationToken) { return WaitFrames(10, t); },
         TaskStatus::Succeeded},
        {"throws", [](CancellationToken t, CancellationToken) { return FailAfterFrames(10, t); },
         TaskStatus::Faulted},
        {"moves to another token, which is cancelled",
         [](CancellationToken t, CancellationToken o) { return SwitchTokens(10, t, o); },
         TaskStatus::Cancelled},
        {"awaits a task with the token, then returns",
         [](CancellationToken t, CancellationToken) -> Task<> {
             // The inner task gets no token, so the only tie to the tested token is the
             // cancellable await on the next line.
             Task<> inner = WaitFrames(10, {});
             co_await inner.WithCancellation(t);
         },
         TaskStatus::Succeeded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CancellationTokenSource kept;
        CancellationTokenSource other;
        Task<> task = c.start(kept.Token(), other.Token());
        // Twelve frames get past the first ten waits. The case that switches tokens is then about
        // two waits into its second ten, so cancelling the other token catches it while it is
        // suspended.
        Frames(12);
        other.Cancel();
        Frames(12);
        EXPECT_EQ(task.Status(), c.status);
        EXPECT_EQ(kept.Token().RegistrationCount(), 0u);
        EXPECT_EQ(other.Token().RegistrationCount(), 0u);
        kept.Cancel(); // nothing left to call into a freed frame
    }

    CancellationTokenSource reset;
    WaitFrames(100, reset.Token()).Forget();
    Frames(5);
    // The routine is 5 waits into 100, so the reset destroys a suspended frame. That path must
    // give up the registration just as a normal return does.
    ResetAllStatics();
    EXPECT_EQ(reset.Token().RegistrationCount(), 0u) << "a frame destroyed by the reset";
}

// The name is taken by value because the coroutine outlives the call's temporary string, and the
// exit action keeps its own copy.
Task<> LogEnd(AsyncAwaiter (*wait)(CancellationToken), CancellationToken token, std::string name,
              std::vector<std::string>* ends)
{
    auto ended = ScopeExit([ends, name] { ends->push_back(name); });
    for (;;)
        co_await wait(token);
}

TEST_F(AsyncTest, ATokenEndsItsRoutinesInTheOrderOfTheirLatestWaits)
{
    CancellationTokenSource source;
    std::vector<std::string> ends;
    // "each frame" waits anew in every frame, so its latest wait comes after the long one's.
    Task<> eachFrame = LogEnd([](CancellationToken t) { return Async::NextFrame(std::move(t)); },
                              source.Token(), "each frame", &ends);
    Task<> longWait = LogEnd([](CancellationToken t) { return Async::DelayFrame(1000, std::move(t)); },
                             source.Token(), "long wait", &ends);
    Frames(20);
    // Ends both routines within the call, so no further frame is needed before comparing. "each
    // frame" was started first but renewed its wait in each of the 20 frames, so it now stands
    // behind "long wait", whose only wait began at the start.
    AsyncScheduler::CancelAndEndAtOnce(source);
    EXPECT_EQ(ends, (std::vector<std::string>{"long wait", "each frame"}));
}

}
}
