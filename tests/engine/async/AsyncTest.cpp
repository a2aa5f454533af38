#include "engine/async/Async.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

/// Where a resumed task finds itself.
struct Moment
{
    int frame = -1;
    bool inFixedStep = false;
    bool updateRanThisFrame = false;
    std::int64_t fixedStep = -1;
};

int g_lastUpdateFrame = -1;

class UpdateProbe final : public Behaviour
{
public:
    void Update() override { g_lastUpdateFrame = Time::frameCount(); }
};

Moment Now()
{
    return {Time::frameCount(), Time::inFixedTimeStep(), g_lastUpdateFrame == Time::frameCount(),
            Loop::fixedStepCount()};
}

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
    Frames(1, 0.01f);
    EXPECT_TRUE(moment.inFixedStep);
    EXPECT_EQ(moment.fixedStep, 1);
    EXPECT_EQ(moment.frame, 2);
}

TEST_F(AsyncTest, DelaysCountGameOrRealTime)
{
    struct Case
    {
        TimeKind kind;
        float timeScale;
        bool resumesAfterOneSecond;
    };
    const Case cases[] = {
        {TimeKind::Unscaled, 0.0f, true},
        {TimeKind::Scaled, 0.0f, false},
        {TimeKind::Scaled, 1.0f, true},
        {TimeKind::Scaled, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " scale " << c.timeScale);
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
    Task<> immediate = RecordAfter(Async::WaitUntil(
                                       [&]
                                       {
                                           ++calls;
                                           return ready;
                                       }),
                                   &moment);
    EXPECT_TRUE(immediate.IsCompleted());
    EXPECT_EQ(calls, 1);

    calls = 0;
    ready = false;
    Task<> waiting = RecordAfter(Async::WaitUntil(
                                     [&]
                                     {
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
    Task<> task = RecordAfter(Async::WaitUntil(
                                  [&]
                                  {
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
    const auto makers = std::vector<AsyncAwaiter (*)(CancellationToken)>{
        [](CancellationToken t) { return Async::NextFrame(std::move(t)); },
        [](CancellationToken t) { return Async::WaitForFixedUpdate(std::move(t)); },
        [](CancellationToken t) { return Async::Delay(0.05f, TimeKind::Unscaled, std::move(t)); },
        [](CancellationToken t)
        { return Async::WaitUntil([] { return Time::frameCount() >= 1; }, std::move(t)); },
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
        Frames(5, 0.05f);
        EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
        EXPECT_EQ(moment.frame, -1) << "code after the await never ran";
    }
}

}
}
