#include "engine/async/CancellationTokenSource.h"

namespace engine
{

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel()
{
    // Held here: a callback may drop the last other reference to the state.
    std::shared_ptr<detail::CancellationState> state = _state;
    state->Cancel();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a,
                                                                         const CancellationToken& b)
{
    return CreateLinkedTokenSource({a, b});
}

CancellationTokenSource
CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens)
{
    CancellationTokenSource linked;
    // Weak, so a parent that lives long does not keep every linked source alive.
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    for (const CancellationToken& token : tokens)
    {
        if (linked.IsCancellationRequested())
            break;
        linked._state->links.push_back(token.Register([weak] {
            if (auto state = weak.lock())
                state->Cancel();
        }));
    }
    return linked;
}

}
