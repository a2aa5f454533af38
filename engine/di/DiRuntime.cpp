/*
 * Drives built containers from the frame loop and holds the process-wide injection state. A loop
 * stage passes through EntryPointSystem to DiRuntime::RunStage, which visits the containers in
 * build order. While a DispatchScope is open, removed containers leave null entries and deletions
 * are queued; closing the outermost scope sweeps the list and runs the queue. InjectContextScope
 * keeps the current injection context as a stack.
 */
#include "engine/di/DiRuntime.h"

#include <algorithm>

#include "engine/core/Loop.h"
#include "engine/core/Statics.h"
#include "engine/di/InjectContext.h"
#include "engine/di/LifetimeScope.h"
#include "engine/di/ObjectResolver.h"

namespace engine
{

namespace
{

class EntryPointSystem final : public ILoopSystem
{
public:
    void RunStage(LoopStage stage) override;
};

struct DiState
{
    EntryPointSystem system;
    std::vector<ObjectResolver*> containers; // build order; null entries are tombstones
    // Spares the sweep at the end of a dispatch in which no container was removed.
    bool hasTombstones = false;
    std::vector<LifetimeScope*> scopes;
    // Counts nested dispatch scopes; only at zero may entries be erased and objects deleted at
    // once.
    int dispatchDepth = 0;
    std::vector<DiRuntime::Deletion> deferred;
    // The innermost injection in progress, null outside one; not owned.
    const InjectContext* current = nullptr;
};

void RunDeletions(std::vector<DiRuntime::Deletion>& deletions)
{
    // Taken out first: a destructor may end another container and queue more.
    std::vector<DiRuntime::Deletion> now;
    now.swap(deletions);
    for (const DiRuntime::Deletion& d : now)
        d.destroy(d.object);
}

ProcessState<DiState> g_di{[](DiState& di) {
    // Scenes were unloaded first, so their scopes are gone; a container still alive here was
    // built directly and is its owner's to end.
    di.containers.clear();
    di.hasTombstones = false;
    di.scopes.clear();
    di.dispatchDepth = 0;
    while (!di.deferred.empty())
        RunDeletions(di.deferred);
    di.current = nullptr;
}};

void EntryPointSystem::RunStage(LoopStage stage)
{
    DiRuntime::RunStage(stage);
}

}

void DiRuntime::RunStage(LoopStage stage)
{
    DispatchScope pass;
    // Containers built during this pass wait for the next one.
    const std::size_t count = g_di->containers.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Read by index each time, since a container built during the pass may make the vector
        // reallocate.
        ObjectResolver* container = g_di->containers[i];
        if (container == nullptr || !container->IsRunning())
            continue;
        switch (stage)
        {
        case LoopStage::FixedUpdate:
            container->RunFixedTicks();
            break;
        case LoopStage::Update:
            // Start comes before the ticks, so a container due to start can do both in the same
            // Update.
            container->RunStartIfDue();
            container->RunTicks();
            break;
        case LoopStage::LateUpdate:
            container->RunLateTicks();
            break;
        default:
            break;
        }
    }
}

const InjectContext* detail::CurrentInjectContext()
{
    return g_di->current;
}

// Only the address is kept, so the context must outlive this scope. Saving the previous one lets
// nested injections unwind in order.
detail::InjectContextScope::InjectContextScope(const InjectContext& context) : _previous(g_di->current)
{
    g_di->current = &context;
}

detail::InjectContextScope::~InjectContextScope()
{
    g_di->current = _previous;
}

void DiRuntime::AddContainer(ObjectResolver& container)
{
    // Adding is idempotent in the loop, and re-adding survives a loop reset on its own.
    DiState& di = *g_di;
    Loop::AddSystem(LoopStage::FixedUpdate, &di.system);
    Loop::AddSystem(LoopStage::Update, &di.system);
    Loop::AddSystem(LoopStage::LateUpdate, &di.system);
    // A container listed twice would run its ticks twice per stage.
    if (std::find(di.containers.begin(), di.containers.end(), &container) == di.containers.end())
        di.containers.push_back(&container);
}

void DiRuntime::RemoveContainer(ObjectResolver& container)
{
    DiState& di = *g_di;
    auto it = std::find(di.containers.begin(), di.containers.end(), &container);
    if (it == di.containers.end())
        return;
    // Erasing during a pass would shift the rest: with A, B, C, removing A at index 0 moves B
    // there and the loop goes on to C.
    if (di.dispatchDepth > 0)
    {
        *it = nullptr;
        di.hasTombstones = true;
    }
    else
    {
        di.containers.erase(it);
    }
}

void DiRuntime::AddScope(LifetimeScope& scope)
{
    g_di->scopes.push_back(&scope);
}

void DiRuntime::RemoveScope(LifetimeScope& scope)
{
    std::erase(g_di->scopes, &scope);
}

// Gives the first match in the order scopes were added.
LifetimeScope* DiRuntime::FindScope(bool (*matches)(const LifetimeScope& scope), const LifetimeScope* except)
{
    for (LifetimeScope* scope : g_di->scopes)
    {
        if (scope != except && scope->IsAlive() && !scope->IsDisposed() && matches(*scope))
            return scope;
    }
    return nullptr;
}

bool DiRuntime::IsDispatching()
{
    return g_di->dispatchDepth > 0;
}

void DiRuntime::Delete(std::vector<Deletion> deletions)
{
    DiState& di = *g_di;
    // An object to be deleted may still have a method running further up the call stack, so it
    // lives until the outermost scope closes.
    if (di.dispatchDepth > 0)
    {
        di.deferred.insert(di.deferred.end(), deletions.begin(), deletions.end());
        return;
    }
    RunDeletions(deletions);
}

DiRuntime::DispatchScope::DispatchScope()
{
    ++g_di->dispatchDepth;
}

DiRuntime::DispatchScope::~DispatchScope()
{
    DiState& di = *g_di;
    // A nested scope must not sweep, since the pass around it still relies on its indices.
    if (--di.dispatchDepth > 0)
        return;
    if (di.hasTombstones)
    {
        std::erase(di.containers, nullptr);
        di.hasTombstones = false;
    }
    // The depth is already zero, so a destructor that calls Delete has its batch run at once.
    while (!di.deferred.empty())
        RunDeletions(di.deferred);
}

void DiRuntime::ResetForTests()
{
    g_di.ResetNow();
}

}
