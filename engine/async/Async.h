#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine
{

/// Which clock a delay counts on.
enum class TimeKind
{
    Scaled, ///< game time (Time::time): stands still under timeScale 0
    Unscaled ///< real time (Time::unscaledTime): goes on under timeScale 0
};

/// An awaitable of Async, valid only inside a Task coroutine. When its token is cancelled
/// before it resumes, the awaiting task ends as Cancelled (see Task).
class AsyncAwaiter : public detail::AsyncWait
{
public:
    AsyncAwaiter(Kind waitKind, CancellationToken cancelToken, int frame = 0, double time = 0.0,
                 std::function<bool()> condition = {}, bool conditionValue = true)
        : AsyncWait(waitKind, std::move(cancelToken))
    {
        dueFrame = frame;
        dueTime = time;
        predicate = std::move(condition);
        awaitedValue = conditionValue;
    }

    bool await_ready();
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle)
    {
        AsyncScheduler::Suspend(*this, handle);
    }
    /// Rethrows what the condition threw.
    void await_resume();
};

/// Waits for the frame loop, to be used with co_await inside a Task.
struct Async
{
    /// Resumes in the Async stage of the next frame (never the current one, even when awaited
    /// before this frame's Async stage).
    static AsyncAwaiter NextFrame(CancellationToken token = {});
    /// The same as NextFrame.
    static AsyncAwaiter Yield(CancellationToken token = {});
    /// Resumes in the Async stage `frames` frames later (at least one).
    static AsyncAwaiter DelayFrame(int frames, CancellationToken token = {});
    /// Resumes in the FixedContinuations stage of the next fixed step to reach it: the current
    /// step's when awaited earlier in that step (from FixedUpdate or a physics callback),
    /// otherwise the next one. No fixed steps run while timeScale is 0.
    static AsyncAwaiter WaitForFixedUpdate(CancellationToken token = {});
    /// Resumes at the end of the frame: in the EndOfFrame stage, after behaviours' LateUpdate,
    /// the LateUpdate, CameraRig and Render stages and before end-of-frame destruction (objects
    /// destroyed this frame are still there, only marked). Awaited during a frame before that
    /// stage, it resumes in the same frame; otherwise (between frames, from the EndOfFrame stage
    /// itself, or from the OnDisable/OnDestroy of end-of-frame destruction) at the end of the
    /// next frame. A cancelled token ends the task as for any wait (in the next Async stage; at
    /// once for the lifecycle tokens), never at the end of the frame.
    static AsyncAwaiter WaitForEndOfFrame(CancellationToken token = {});
    /// Resumes in the Async stage of the first later frame at which `seconds` of the chosen
    /// time have passed since the await. Always costs at least one frame.
    static AsyncAwaiter Delay(float seconds, TimeKind kind = TimeKind::Scaled, CancellationToken token = {});
    static AsyncAwaiter Delay(float seconds, CancellationToken token)
    {
        return Delay(seconds, TimeKind::Scaled, std::move(token));
    }
    /// Tests `predicate` at once (true: goes on without suspending), then once per frame in
    /// the Async stage. An exception from the predicate is rethrown at the await.
    static AsyncAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
    /// WaitUntil of the negated predicate.
    static AsyncAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

    /// Ends when every task has ended, right after the last. Faulted with the first failure in
    /// argument order if any failed, else Cancelled if any was cancelled. Values stay in the
    /// given tasks (read them with Result()).
    template <typename... Ts>
    static Task<> WhenAll(Task<Ts>... tasks)
    {
        (co_await tasks.Settled(), ...);
        std::exception_ptr failure;
        (FirstFailure(failure, tasks), ...);
        if (failure)
            std::rethrow_exception(failure);
    }

    static Task<> WhenAll(std::vector<Task<>> tasks)
    {
        for (const auto& task : tasks)
            co_await task.Settled();
        std::exception_ptr failure;
        for (const auto& task : tasks)
            FirstFailure(failure, task);
        if (failure)
            std::rethrow_exception(failure);
    }

    /// The values in the order of the tasks.
    template <typename T>
    requires(!std::is_void_v<T>) static Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
    {
        for (const auto& task : tasks)
            co_await task.Settled();
        std::exception_ptr failure;
        for (const auto& task : tasks)
            FirstFailure(failure, task);
        if (failure)
            std::rethrow_exception(failure);
        std::vector<T> values;
        values.reserve(tasks.size());
        for (auto& task : tasks)
            values.push_back(co_await std::move(task));
        co_return values;
    }

private:
    /// Keeps the first fault; a cancellation only when nothing faulted.
    template <typename T>
    static void FirstFailure(std::exception_ptr& failure, const Task<T>& task)
    {
        if (task.IsFaulted() && (!failure || IsCancellation(failure)))
            failure = task.Exception();
        else if (task.IsCanceled() && !failure)
            failure = task.Exception();
    }
    static bool IsCancellation(const std::exception_ptr& failure);
};

}
