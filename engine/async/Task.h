#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"

namespace engine
{

template <typename T>
class Task;
template <typename T>
class TaskCompletionSource;

namespace detail
{

template <typename T>
struct TaskState : TaskStateBase
{
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase
{
};

struct FinalAwaiter
{
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept
    {
        // The frame is freed before the awaiters run; the state outlives it.
        std::shared_ptr<TaskStateBase> state = std::move(handle.promise().state);
        handle.destroy();
        state->FinishBody();
    }
    void await_resume() noexcept {}
};

template <typename T>
class TaskPromiseCommon : public PromiseBase
{
public:
    TaskPromiseCommon() : PromiseBase(std::make_shared<TaskState<T>>()) {}

    Task<T> get_return_object();
    /// Eager: the body runs at once, inside the call, up to its first real suspension.
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->exception = std::current_exception(); }

protected:
    TaskState<T>& typedState() { return static_cast<TaskState<T>&>(*state); }
};

template <typename T>
class TaskPromise : public TaskPromiseCommon<T>
{
public:
    void return_value(T value) { this->typedState().value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseCommon<void>
{
public:
    void return_void() {}
};

enum class AwaitMode
{
    Copy, // lvalue task: the value stays in the task
    Move, // rvalue task: the value is moved out
    Settle // wait for the end only; never throws (WhenAll)
};

/// Awaits a task: resumes right when it ends (at once if it already has).
template <typename T, AwaitMode Mode>
class TaskAwaiter : public AsyncWait
{
public:
    TaskAwaiter(std::shared_ptr<TaskState<T>> state, CancellationToken token)
        : AsyncWait(Kind::TaskDone, std::move(token)), _state(std::move(state))
    {
    }

    bool await_ready() const
    {
        return !this->token.IsCancellationRequested() &&
               (_state == nullptr || _state->status != TaskStatus::Pending);
    }

    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle)
    {
        if (_state != nullptr && _state->status == TaskStatus::Pending)
            _state->continuations.PushBack(*this);
        else
            AsyncScheduler::Post(*this); // only its cancelled token holds it back
        AsyncScheduler::Suspend(*this, handle);
    }

    decltype(auto) await_resume()
    {
        if constexpr (Mode == AwaitMode::Settle)
        {
            return;
        }
        else
        {
            if constexpr (std::is_void_v<T>)
            {
                if (_state != nullptr && _state->status != TaskStatus::Succeeded)
                    std::rethrow_exception(_state->exception);
            }
            else
            {
                ENGINE_ASSERT_MSG(_state != nullptr, "awaiting an empty task");
                if (_state->status != TaskStatus::Succeeded)
                    std::rethrow_exception(_state->exception);
                if constexpr (Mode == AwaitMode::Move)
                    return T(std::move(*_state->value));
                else
                    return static_cast<const T&>(*_state->value);
            }
        }
    }

private:
    std::shared_ptr<TaskState<T>> _state;
};

}

/// A routine on the frame loop, written as a C++20 coroutine (`co_await`, `co_return`).
///
/// Start: eager. Calling a Task function runs its body at once, inside the call, up to its first
/// suspension; from then on it is resumed only by the frame loop (or right when a task it awaits
/// ends, which also happens on the loop). A body that never suspends has finished when the call
/// returns.
///
/// The frame belongs to the scheduler, not to this handle: dropping every Task handle does not
/// stop the routine, and the frame is freed as soon as the body ends or is cancelled.
/// Handles are cheap to copy and share one result.
///
/// Cancellation: every awaitable takes an optional CancellationToken. When a token a task waits
/// on is cancelled, the task ends as Cancelled in the next Async stage without resuming its
/// body: the frame is destroyed (locals' destructors run, see engine::ScopeExit) and code after
/// the await never runs. The lifecycle tokens (GetCancellationTokenOnDestroy/OnDisable) end it
/// at once, inside the notice. Tasks awaiting it then see OperationCanceledException. A body that throws
/// OperationCanceledException also ends Cancelled.
///
/// Failures: an exception escaping the body ends the task Faulted; awaiting it or reading
/// Result() rethrows. Nobody hears of a failure of a task that is neither awaited nor forgotten.
template <typename T = void>
class [[nodiscard]] Task
{
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    /// An empty handle; for Task<> it counts as a completed task.
    Task() = default;

    static Task FromException(std::exception_ptr error)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->exception = std::move(error);
        state->status = TaskStatus::Faulted;
        return Task(std::move(state));
    }
    static Task FromCanceled()
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->exception = std::make_exception_ptr(OperationCanceledException());
        state->status = TaskStatus::Cancelled;
        return Task(std::move(state));
    }
    template <typename U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) static Task FromResult(U&& value)
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::forward<U>(value));
        state->status = TaskStatus::Succeeded;
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> { return Task(); }

    TaskStatus Status() const { return _state != nullptr ? _state->status : TaskStatus::Succeeded; }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }
    /// The failure of a Faulted task, an OperationCanceledException for a Cancelled one, else null.
    std::exception_ptr Exception() const { return _state != nullptr ? _state->exception : nullptr; }

    /// The value of a finished task; rethrows its failure (OperationCanceledException when
    /// cancelled). Reading a pending task is a programmer error.
    decltype(auto) Result() const
    {
        ENGINE_ASSERT_MSG(IsCompleted(), "Task::Result read before the task finished");
        if constexpr (std::is_void_v<T>)
        {
            if (_state != nullptr && _state->status != TaskStatus::Succeeded)
                std::rethrow_exception(_state->exception);
        }
        else
        {
            ENGINE_ASSERT_MSG(_state != nullptr, "Task::Result of an empty task");
            if (_state->status != TaskStatus::Succeeded)
                std::rethrow_exception(_state->exception);
            return static_cast<const T&>(*_state->value);
        }
    }

    /// Fire and forget: a failure (now or later) is logged with Debug::LogException, which
    /// carries the exception's message; cancellation is not logged.
    void Forget() const
    {
        if (_state == nullptr || _state->forgotten)
            return;
        _state->forgotten = true;
        if (_state->status != TaskStatus::Pending)
            _state->LogIfForgottenFailure();
    }

    /// Awaits this task, giving up when `token` is cancelled: the awaiting task then ends
    /// Cancelled, while this one goes on.
    auto WithCancellation(CancellationToken token) const&
    {
        return detail::TaskAwaiter<T, detail::AwaitMode::Copy>(_state, std::move(token));
    }
    auto WithCancellation(CancellationToken token) &&
    {
        return detail::TaskAwaiter<T, detail::AwaitMode::Move>(std::move(_state), std::move(token));
    }

    /// `co_await task` gives a const reference to the value (kept by the task);
    /// `co_await std::move(task)` or `co_await SomeAsync()` moves the value out.
    auto operator co_await() const& { return WithCancellation({}); }
    auto operator co_await() && { return std::move(*this).WithCancellation({}); }

    /// Waits for the end without taking the value or the failure.
    auto Settled() const { return detail::TaskAwaiter<T, detail::AwaitMode::Settle>(_state, {}); }

private:
    friend class detail::TaskPromiseCommon<T>;
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> _state;
};

template <typename T>
Task<T> detail::TaskPromiseCommon<T>::get_return_object()
{
    frame = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state));
}

}
