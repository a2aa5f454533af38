#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine
{

/// Resets every process-wide state of the engine: unloads every scene (running the
/// objects' disable and destroy callbacks), then clears the loop, time, clocks,
/// logging, culture, random state, templates and application settings, and finally
/// runs every reset registered with RegisterStaticReset, in registration order.
/// Tests call this between cases so they can run in any order.
void ResetAllStatics();

/// Adds a reset function for a library above the core (physics, assets, ...).
/// Registering the same function again has no effect; the list itself survives resets.
void RegisterStaticReset(void (*reset)());

/// The same with a context pointer handed to `reset`; the pair is what counts as the same.
void RegisterStaticReset(void (*reset)(void*), void* context);

/// A process-wide state of type T whose reset is registered with ResetAllStatics once, at
/// its first use, so a library's state needs no hand-written "registered yet?" flag:
///
///     ProcessState<CanvasRegistry> g_canvases{[](CanvasRegistry& r) { r.enabled.clear(); }};
///     g_canvases->enabled.push_back(this);
///
/// The reset given brings the state back to where a fresh process starts; without one the
/// state is replaced by a default-constructed T (destroyed and built again in place when T
/// cannot be assigned, say because it holds a Signal: old connections then see it gone).
/// Keep instances at namespace scope (they are registered by address and must outlive every
/// reset).
template <class T>
class ProcessState
{
public:
    using Reset = void (*)(T&);

    constexpr ProcessState() = default;
    constexpr explicit ProcessState(Reset reset) : reset_(reset) {}
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    /// The state; the first call registers its reset.
    T& Get()
    {
        if (!registered_)
        {
            registered_ = true;
            RegisterStaticReset(&ResetThunk, this);
        }
        return value_;
    }
    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }

    /// Whether Get has run since the process started (the state may still be at its start).
    bool used() const { return registered_; }

    /// Brings the state back to its start now, as ResetAllStatics does, without registering:
    /// for a library's own ResetForTests.
    void ResetNow()
    {
        if (reset_ != nullptr)
            reset_(value_);
        else if constexpr (std::is_move_assignable_v<T>)
            value_ = T{};
        else
        {
            std::destroy_at(&value_);
            std::construct_at(&value_);
        }
    }

private:
    static void ResetThunk(void* self) { static_cast<ProcessState*>(self)->ResetNow(); }

    T value_{};
    Reset reset_ = nullptr;
    bool registered_ = false;
};

}
