#pragma once

#include <initializer_list>
#include <memory>

#include "engine/async/CancellationToken.h"

namespace engine
{

/// Requests cancellation of the operations holding its tokens. Copies share one state
/// (a reference type); the state lives while a copy or a token names it.
class CancellationTokenSource
{
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled; }
    /// Marks the tokens cancelled and runs their callbacks at once, in registration order.
    /// Later calls do nothing. Tasks waiting on the tokens finish in a later Async stage,
    /// never inside this call.
    void Cancel();

    /// A source that is cancelled when it or any of the given tokens is (at once if one
    /// already is). Its registrations on the given tokens go away with it.
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a,
                                                           const CancellationToken& b);
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}
