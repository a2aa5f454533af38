/*
 * Checks the life of a coroutine task: its body runs at once up to the first suspension, is
 * resumed by the frame loop, and ends as succeeded, faulted or cancelled. Small coroutines write
 * their progress through pointers into a Trace or counters owned by the test, and the tests step
 * frames and compare. Completing a source or cancelling a token does not resume or finish a
 * waiting task inside that call; the effect shows in a later frame. A reset of the statics
 * destroys suspended frames without resuming them.
 */
#include "engine/async/Task.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

class TaskTest : public tests::EngineTest
{
};

// Coroutines write to this through a raw pointer after suspending, so it must outlive their
// unfinished frames.
struct Trace
{
    std::vector<std::string> steps;
};

Task<int> ValueAfterFrames(int frames, int value)
{
    co_await Async::DelayFrame(frames);
    co_return value;
}

// The message is taken by value so that it lives in the coroutine frame. It is read after the
// suspension, when a caller's temporary such as the one made from "boom" is already gone.
Task<> ThrowAfterFrame(std::string message)
{
    co_await Async::NextFrame();
    throw std::runtime_error(message);
}

Task<> StepsAroundAwait(Trace* trace, CancellationToken token)
{
    trace->steps.push_back("before");
    co_await Async::NextFrame(token);
    trace->steps.push_back("after");
}

TEST_F(TaskTest, BodyRunsAtOnceUpToItsFirstSuspension)
{
    Trace trace;
    Task<> task = StepsAroundAwait(&trace, {});
    EXPECT_EQ(trace.steps, std::vector<std::string>{"before"});
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
}

Task<std::string> AwaitOther(Task<int> inner)
{
    try
    {
        const int value = co_await inner;
        co_await ThrowAfterFrame("inner failed " + std::to_string(value));
    }
    catch (const std::runtime_error& e)
    {
        co_return std::string(e.what());
    }
    co_return "not thrown";
}

TEST_F(TaskTest, AwaitingATaskGivesItsValueOrRethrowsItsFailure)
{
    Task<std::string> outer = AwaitOther(ValueAfterFrames(2, 7));
    // The inner value arrives in frame 2, and only then does AwaitOther start ThrowAfterFrame,
    // which needs one more frame. The outer task is therefore unfinished after two frames and done
    // after three.
    Frames(2);
    EXPECT_FALSE(outer.IsCompleted());
    Frames(1);
    ASSERT_EQ(outer.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(outer.Result(), "inner failed 7");

    Task<> failed = ThrowAfterFrame("boom");
    Frames(1);
    EXPECT_EQ(failed.Status(), TaskStatus::Faulted);
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

Task<> AwaitAndRecord(Task<> inner, Trace* trace)
{
    try
    {
        co_await inner;
        trace->steps.push_back("done");
    }
    catch (const OperationCanceledException&)
    {
        trace->steps.push_back("canceled");
        // Rethrown so that this task ends as cancelled too; swallowing the exception here would
        // let it end as succeeded.
        throw;
    }
}

TEST_F(TaskTest, CancelledWaitEndsTheTaskWithoutResumingIt)
{
    Trace trace;
    CancellationTokenSource source;
    Task<> task = StepsAroundAwait(&trace, source.Token());
    Trace awaiter;
    Task<> outer = AwaitAndRecord(task, &awaiter);
    source.Cancel();
    EXPECT_EQ(task.Status(), TaskStatus::Pending) << "never finished inside Cancel()";
    Frames(3);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"before"});
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(awaiter.steps, std::vector<std::string>{"canceled"});
    EXPECT_EQ(outer.Status(), TaskStatus::Cancelled) << "an escaping cancellation cancels the awaiter";
    EXPECT_THROW(task.Result(), OperationCanceledException);
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);

    // A token cancelled before the await stops the task too.
    Trace early;
    // The body still runs up to its first await, so "before" is recorded even though the token was
    // cancelled from the start.
    Task<> late = StepsAroundAwait(&early, source.Token());
    Frames(1);
    EXPECT_EQ(late.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(early.steps, std::vector<std::string>{"before"});
}

Task<> FailOrCancel(bool cancel)
{
    co_await Async::NextFrame();
    if (cancel)
        throw OperationCanceledException();
    throw std::runtime_error("forgotten failure");
}

TEST_F(TaskTest, ForgetLogsAFailureWithItsMessageButNotACancellation)
{
    LogRecorder log;
    FailOrCancel(true).Forget();
    FailOrCancel(false).Forget();
    Frames(1);
    // Two routines ended by an exception, but just the runtime_error is logged; the cancellation
    // counts as a normal end.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "forgotten failure"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // Forgetting a task that has already failed logs at once.
    Task<> failed = Task<>::FromException(std::make_exception_ptr(std::runtime_error("already failed")));
    failed.Forget();
    EXPECT_TRUE(log.Contains(LogType::Exception, "already failed"));
}

Task<> WaitAll(std::vector<Task<>> tasks, Trace* trace)
{
    // Awaited inside a coroutine so that the frame in which the awaiter is resumed can be
    // recorded.
    co_await Async::WhenAll(std::move(tasks));
    trace->steps.push_back("all at frame " + std::to_string(Time::frameCount()));
}

TEST_F(TaskTest, WhenAllEndsRightAfterTheLastTask)
{
    Trace trace;
    // The lambda captures nothing, because captures would stay in the closure object rather than
    // the coroutine frame; the parameter n is copied into the frame.
    auto frames = [](int n) -> Task<> { co_await Async::DelayFrame(n); };
    std::vector<Task<>> tasks{frames(3), frames(1), Task<>::CompletedTask()};
    // The tasks need 3, 1 and 0 frames, so the whole ends with the longest, and its awaiter
    // resumes in that same frame 3.
    Task<> all = WaitAll(tasks, &trace);
    Frames(2);
    EXPECT_TRUE(trace.steps.empty());
    Frames(1);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"all at frame 3"});

    // Results keep the order of the arguments, not of completion: the first task finishes a frame
    // later than the second, yet its 1 comes first.
    Task<std::vector<int>> values =
        Async::WhenAll(std::vector<Task<int>>{ValueAfterFrames(2, 1), ValueAfterFrames(1, 2)});
    Task<int> slow = ValueAfterFrames(1, 5);
    // Both failures happen in the same frame, and the combined task reports the earlier
    // argument's. The value of slow stays readable through its own handle although the whole has
    // faulted.
    Task<> mixed = Async::WhenAll(slow, ThrowAfterFrame("first failure"), ThrowAfterFrame("second failure"));
    Frames(2);
    EXPECT_EQ(values.Result(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(mixed.IsFaulted());
    try
    {
        mixed.Result();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "first failure");
    }
    EXPECT_EQ(slow.Result(), 5);
}

Task<> AwaitSource(Task<int> task, Trace* trace)
{
    const int value = co_await task;
    trace->steps.push_back("got " + std::to_string(value) + " at frame " +
                           std::to_string(Time::frameCount()));
}

TEST_F(TaskTest, CompletionSourceResumesAwaitersOnTheLoopNotInsideTheSetter)
{
    Trace trace;
    TaskCompletionSource<int> source;
    Task<> waiting = AwaitSource(source.GetTask(), &trace);
    Frames(1);
    // The first result wins: the second attempt returns false and leaves the 4 in place. The
    // awaiter has recorded nothing when the setters return, and resumes in frame 2.
    EXPECT_TRUE(source.TrySetResult(4));
    EXPECT_FALSE(source.TrySetResult(5));
    EXPECT_TRUE(trace.steps.empty());
    Frames(1);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"got 4 at frame 2"});
}

// Held as a local in a coroutine, it counts destroyed frames, since a suspended frame destroys its
// locals when it is destroyed.
struct DestructionCounter
{
    explicit DestructionCounter(int* counter) : count(counter) {}
    ~DestructionCounter() { ++*count; }
    int* count;
};

// The inner task decides where the frame is suspended: at the first await if it stays pending,
// otherwise at the WaitUntil, whose condition stays false. Raising resumed would mean that a frame
// ran on past both.
Task<> HoldUntilNever(int* destroyed, int* resumed, Task<> inner)
{
    DestructionCounter local(destroyed);
    co_await inner;
    co_await Async::WaitUntil([] { return false; });
    ++*resumed;
}

TEST_F(TaskTest, ResetDestroysPendingFramesWithoutResumingThem)
{
    int destroyed = 0;
    int resumed = 0;
    TaskCompletionSource<> never;
    // The three frames wait on different things: a on a source that is not completed, b on the
    // polled condition because its inner task is already done, and c on a.
    Task<> a = HoldUntilNever(&destroyed, &resumed, never.GetTask());
    Task<> b = HoldUntilNever(&destroyed, &resumed, Task<>::CompletedTask());
    Task<> c = HoldUntilNever(&destroyed, &resumed, a); // waits on another pending task
    Frames(2);
    // Just the three coroutines count as live; the source's task and the completed one do not.
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 3u);
    ResetAllStatics();
    EXPECT_EQ(AsyncScheduler::LiveTaskCount(), 0u);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(resumed, 0);
    // The handle outlives the destroyed frame and reports it as cancelled. Although c was awaiting
    // a, that end did not resume it, as the zero above shows.
    EXPECT_EQ(a.Status(), TaskStatus::Cancelled);
    // The loop still drives new tasks after a reset.
    Trace trace;
    Task<> fresh = StepsAroundAwait(&trace, {});
    Frames(1);
    EXPECT_TRUE(fresh.IsCompletedSuccessfully());
}

}
}
