/*
 * Builds the awaiters that coroutines wait on and defines how a wait starts and ends. Each factory
 * packs a kind, a token and, where needed, a target frame, a due time or a predicate into an
 * AsyncAwaiter; co_await then calls await_ready to decide whether to suspend, and await_resume to
 * continue or throw.
 */
#include "engine/async/Async.h"

#include <algorithm>
#include <cmath>

#include "engine/async/OperationCanceledException.h"
#include "engine/core/Time.h"

namespace engine
{

bool AsyncAwaiter::await_ready()
{
    // A cancelled token forces a suspension and skips the predicate, even if the condition already
    // holds.
    if (token.IsCancellationRequested())
        return false;
    // Other kinds suspend every time; a condition already met continues at once.
    return kind == Kind::Condition && predicate() == awaitedValue;
}

void AsyncAwaiter::await_resume()
{
    if (error)
        std::rethrow_exception(error);
}

AsyncAwaiter Async::NextFrame(CancellationToken token)
{
    return DelayFrame(1, std::move(token));
}

AsyncAwaiter Async::Yield(CancellationToken token)
{
    return DelayFrame(1, std::move(token));
}

AsyncAwaiter Async::DelayFrame(int frames, CancellationToken token)
{
    // Zero or negative counts become 1: at frame 100, 3 targets frame 103 and 0 targets 101.
    return AsyncAwaiter(AsyncAwaiter::Kind::Frames, std::move(token),
                        Time::frameCount() + std::max(frames, 1));
}

AsyncAwaiter Async::WaitForFixedUpdate(CancellationToken token)
{
    return AsyncAwaiter(AsyncAwaiter::Kind::FixedStep, std::move(token));
}

AsyncAwaiter Async::WaitForEndOfFrame(CancellationToken token)
{
    return AsyncAwaiter(AsyncAwaiter::Kind::EndOfFrame, std::move(token));
}

AsyncAwaiter Async::Delay(float seconds, TimeKind kind, CancellationToken token)
{
    const bool scaled = kind == TimeKind::Scaled;
    // Negative, NaN and infinite spans become 0, which still targets the next frame through the
    // frame argument below.
    const double span = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    const double now = scaled ? Time::timeAsDouble() : Time::unscaledTimeAsDouble();
    return AsyncAwaiter(scaled ? AsyncAwaiter::Kind::ScaledDelay : AsyncAwaiter::Kind::UnscaledDelay,
                        std::move(token), Time::frameCount() + 1, now + span);
}

AsyncAwaiter Async::WaitUntil(std::function<bool()> predicate, CancellationToken token)
{
    // The last argument is the predicate result that ends the wait; WaitWhile passes false.
    return AsyncAwaiter(AsyncAwaiter::Kind::Condition, std::move(token), 0, 0.0, std::move(predicate), true);
}

AsyncAwaiter Async::WaitWhile(std::function<bool()> predicate, CancellationToken token)
{
    return AsyncAwaiter(AsyncAwaiter::Kind::Condition, std::move(token), 0, 0.0, std::move(predicate), false);
}

// An exception_ptr reveals its type by being rethrown, so `failure` must not be null. Types
// derived from OperationCanceledException count too.
bool Async::IsCancellation(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const OperationCanceledException&)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

}
