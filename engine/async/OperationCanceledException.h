#pragma once

#include <stdexcept>

namespace engine
{

/// Thrown where a cancelled operation is observed: awaiting (or reading the result of) a task
/// that ended cancelled, or CancellationToken::ThrowIfCancellationRequested. A task whose body
/// lets it escape ends as Cancelled, not Faulted, and a forgotten task does not log it.
class OperationCanceledException : public std::runtime_error
{
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

}
