#pragma once

#include <vector>

#include "engine/core/Loop.h"

namespace engine
{

class LifetimeScope;
class ObjectResolver;

/// The container library's process-wide state: the built containers whose entry points the
/// frame loop drives (FixedUpdate, Update and LateUpdate stages), the live scopes (for
/// parent lookup by type), the resolution in progress, and deletions deferred until an
/// entry-point pass is over. Cleared by ResetAllStatics.
struct DiRuntime
{
    /// Drives the container's Start and ticks from the next stage on (in build order).
    static void AddContainer(ObjectResolver& container);
    static void RemoveContainer(ObjectResolver& container);

    static void AddScope(LifetimeScope& scope);
    static void RemoveScope(LifetimeScope& scope);
    /// The first live scope (in creation order) other than `except` that matches.
    static LifetimeScope* FindScope(bool (*matches)(const LifetimeScope& scope), const LifetimeScope* except);

    /// True while entry points run; objects deleted then are kept until the pass ends.
    static bool IsDispatching();
    struct Deletion
    {
        void* object = nullptr;
        void (*destroy)(void* object) = nullptr;
    };
    /// Deletes now, or when the current entry-point pass ends.
    static void Delete(std::vector<Deletion> deletions);

    /// Marks an entry-point pass (a stage, or the initialisation of a new container).
    class DispatchScope
    {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    /// The entry points of every running container for one stage; called by the frame loop.
    static void RunStage(LoopStage stage);

    static void ResetForTests();
};

}
