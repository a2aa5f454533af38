#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"

namespace engine
{

/// A task finished by hand, for bridging callbacks into tasks. Copies share one task.
/// The first TrySet... wins; the awaiters resume in the next Async stage (this frame's if it
/// has not run yet), never inside the call.
template <typename T = void>
class TaskCompletionSource
{
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }

    template <typename U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) bool TrySetResult(U&& value)
    {
        if (_state->status != TaskStatus::Pending)
            return false;
        _state->value.emplace(std::forward<U>(value));
        _state->Finish(TaskStatus::Succeeded, false);
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T>
    {
        if (_state->status != TaskStatus::Pending)
            return false;
        _state->Finish(TaskStatus::Succeeded, false);
        return true;
    }
    bool TrySetException(std::exception_ptr error)
    {
        if (_state->status != TaskStatus::Pending)
            return false;
        _state->exception = std::move(error);
        _state->Finish(TaskStatus::Faulted, false);
        return true;
    }
    bool TrySetCanceled()
    {
        if (_state->status != TaskStatus::Pending)
            return false;
        _state->exception = std::make_exception_ptr(OperationCanceledException());
        _state->Finish(TaskStatus::Cancelled, false);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

}
