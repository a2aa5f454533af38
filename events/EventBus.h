#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "events/EventBusRegistry.h"
#include "events/IEvent.h"
#include "events/Subscription.h"

namespace snowsling
{

/// A handler as the bus stores and compares it: a receiver pointer plus a call
/// function. `EventBinding<T>` takes the event; `EventBinding<void>` is the
/// parameterless form. Build them with Bind<...>(); two bindings are equal when they
/// name the same operation on the same receiver, so a binding built afresh at
/// deregistration finds the registered one. The bus never owns the receiver.
template <typename T> class EventBinding
{
public:
    using Call = void (*)(void* receiver, const T& event);

    constexpr EventBinding() = default;
    /// Low-level form: any (receiver, call) pair, compared as a pair. Lets a caller give
    /// its own identity key, e.g. a context object passed to a free function.
    constexpr EventBinding(void* receiver, Call call) : _receiver(receiver), _call(call) {}

    void operator()(const T& event) const { _call(_receiver, event); }
    /// False for the empty binding (an emptied slot).
    constexpr explicit operator bool() const { return _call != nullptr; }
    constexpr void* Receiver() const { return _receiver; }
    constexpr Call Function() const { return _call; }

    friend constexpr bool operator==(const EventBinding&, const EventBinding&) = default;

private:
    void* _receiver = nullptr;
    Call _call = nullptr;
};

/// The parameterless handler form.
template <> class EventBinding<void>
{
public:
    using Call = void (*)(void* receiver);

    constexpr EventBinding() = default;
    constexpr EventBinding(void* receiver, Call call) : _receiver(receiver), _call(call) {}

    void operator()() const { _call(_receiver); }
    constexpr explicit operator bool() const { return _call != nullptr; }
    constexpr void* Receiver() const { return _receiver; }
    constexpr Call Function() const { return _call; }

    friend constexpr bool operator==(const EventBinding&, const EventBinding&) = default;

private:
    void* _receiver = nullptr;
    Call _call = nullptr;
};

namespace detail
{

template <typename F> struct HandlerTraits;

template <typename R, bool NE> struct HandlerTraits<R (*)() noexcept(NE)>
{
    using Event = void;
};

template <typename R, typename A, bool NE> struct HandlerTraits<R (*)(A) noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
};

template <typename R, typename C, bool NE> struct HandlerTraits<R (C::*)() noexcept(NE)>
{
    using Event = void;
    using Receiver = C;
};

template <typename R, typename C, bool NE> struct HandlerTraits<R (C::*)() const noexcept(NE)>
{
    using Event = void;
    using Receiver = const C;
};

template <typename R, typename C, typename A, bool NE> struct HandlerTraits<R (C::*)(A) noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
    using Receiver = C;
};

template <typename R, typename C, typename A, bool NE> struct HandlerTraits<R (C::*)(A) const noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
    using Receiver = const C;
};

// One call function per bound operation: its address is the operation's identity.
template <auto Method, typename Receiver, typename Event> void CallMember(void* receiver, const Event& event)
{
    (static_cast<Receiver*>(receiver)->*Method)(event);
}

template <auto Method, typename Receiver> void CallMemberWithoutArgs(void* receiver)
{
    (static_cast<Receiver*>(receiver)->*Method)();
}

template <auto Function, typename Event> void CallFunction(void*, const Event& event)
{
    Function(event);
}

template <auto Function> void CallFunctionWithoutArgs(void*)
{
    Function();
}

/// One registration: the handler (empty once deregistered) and its priority.
template <typename Handler> struct Binding
{
    Handler Callback;
    std::int32_t Priority = 0;

    /// -1 when this binding runs before `other` (higher priority), 0 when equal, +1 after.
    int CompareTo(const Binding& other) const
    {
        return other.Priority < Priority ? -1 : (other.Priority == Priority ? 0 : 1);
    }
};

template <typename Handler> inline ErasedHandler Erase(Handler handler)
{
    return {handler.Receiver(), reinterpret_cast<void (*)()>(handler.Function())};
}

template <typename Handler> inline Handler Unerase(ErasedHandler handler)
{
    return Handler(handler.receiver, reinterpret_cast<typename Handler::Call>(handler.call));
}

template <typename Binding>
inline bool Contains(const std::vector<Binding>& list, const decltype(Binding::Callback)& handler)
{
    for (const Binding& binding : list)
    {
        if (binding.Callback && binding.Callback == handler)
            return true;
    }
    return false;
}

template <typename Binding>
inline void EmptyFirst(std::vector<Binding>& list, const decltype(Binding::Callback)& handler)
{
    for (Binding& binding : list)
    {
        if (binding.Callback && binding.Callback == handler)
        {
            binding.Callback = {};
            return;
        }
    }
}

// Insertion sort: stable (registration order among equal priorities is always kept)
// and allocation-free. The list is a sorted prefix plus the bindings appended since
// the last sort, so this is linear when every priority is equal, as in the game.
template <typename Binding> inline void SortByPriority(std::vector<Binding>& list)
{
    for (std::size_t i = 1; i < list.size(); ++i)
    {
        if (list[i].CompareTo(list[i - 1]) >= 0)
            continue;
        const Binding moving = list[i];
        std::size_t j = i;
        for (; j > 0 && moving.CompareTo(list[j - 1]) < 0; --j)
            list[j] = list[j - 1];
        list[j] = moving;
    }
}

template <typename Binding> inline void RemoveEmptied(std::vector<Binding>& list)
{
    std::erase_if(list, [](const Binding& binding) { return !binding.Callback; });
}

}

/// Builds the handler for a member function of a receiver:
/// `Bind<&Foo::OnGameStateChanged>(this)` (takes the event, by value or const
/// reference) or `Bind<&Foo::OnRestart>(this)` (parameterless). The receiver must be
/// non-null and outlive its registration. Virtual functions dispatch to the receiver's
/// override; the identity is the member function named, so bind an operation through
/// the same class at registration and at deregistration.
template <auto Method>
requires std::is_member_function_pointer_v<decltype(Method)>
auto Bind(typename detail::HandlerTraits<decltype(Method)>::Receiver* receiver)
{
    using Traits = detail::HandlerTraits<decltype(Method)>;
    using Event = typename Traits::Event;
    using Receiver = typename Traits::Receiver;
    void* erased = const_cast<void*>(static_cast<const void*>(receiver));
    if constexpr (std::is_void_v<Event>)
        return EventBinding<void>(erased, &detail::CallMemberWithoutArgs<Method, Receiver>);
    else
        return EventBinding<Event>(erased, &detail::CallMember<Method, Receiver, Event>);
}

/// Builds the handler for a free function or a captureless lambda:
/// `Bind<&OnRestart>()`, `Bind<[](const RestartEvent&) { ... }>()`.
template <auto Function> auto Bind()
{
    using F = decltype(Function);
    if constexpr (std::is_class_v<F>)
    {
        using Event = typename detail::HandlerTraits<decltype(&F::operator())>::Event;
        if constexpr (std::is_void_v<Event>)
            return EventBinding<void>(nullptr, &detail::CallFunctionWithoutArgs<Function>);
        else
            return EventBinding<Event>(nullptr, &detail::CallFunction<Function, Event>);
    }
    else
    {
        static_assert(std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>,
                      "Bind<F>() takes a free function or a captureless lambda");
        using Event = typename detail::HandlerTraits<F>::Event;
        if constexpr (std::is_void_v<Event>)
            return EventBinding<void>(nullptr, &detail::CallFunctionWithoutArgs<Function>);
        else
            return EventBinding<Event>(nullptr, &detail::CallFunction<Function, Event>);
    }
}

/// The process-wide channel of one event type, and (as `EventBus<>`) the static facade
/// that forwards to the channel of its type argument:
///   `EventBus<GameStateChangedEvent>::Raise(ev)` is the same as `EventBus<>::Raise(ev)`.
///
/// Delivery is synchronous, on the calling thread, and single-threaded (no locks):
/// every handler taking the event runs before every parameterless handler; within each
/// list higher priority runs first, and registration order among equal priorities
/// always holds (the sort is stable). A handler registered during a delivery is first
/// called by the next delivery, except a parameterless one registered by a handler
/// taking the event, which this delivery still reaches. A handler deregistered during
/// a delivery is skipped if not reached yet. Handlers may raise the type being
/// delivered. Exceptions from handlers pass through unchanged and end the delivery.
///
/// Each type's state is a set of static members, reached without lookup, created
/// empty on first use and alive for the whole process; a raise allocates nothing.
template <typename T = void> class EventBus
{
    static_assert(EventRecord<T>, "EventBus<T>: T must be a copyable value record deriving from IEvent");

public:
    using BindingWithArgs = detail::Binding<EventBinding<T>>;
    using BindingWithoutArgs = detail::Binding<EventBinding<void>>;

    EventBus() = delete;

    /// Adds a handler taking the event. A handler already registered (equal binding)
    /// keeps its place and priority; the returned subscription then deregisters that
    /// existing registration. An empty binding adds nothing and yields an inert
    /// subscription.
    static Subscription Register(EventBinding<T> binding, std::int32_t priority = 0)
    {
        EnsureRegistered();
        if (!binding)
            return {};
        if (!detail::Contains(_bindingsWithArgs, binding))
        {
            _bindingsWithArgs.push_back({binding, priority});
            _needsSortingWithArgs = true;
        }
        return Subscription(detail::Erase(binding), {}, &DisposeSubscription);
    }

    /// Adds a parameterless handler; otherwise as above.
    static Subscription Register(EventBinding<void> binding, std::int32_t priority = 0)
    {
        EnsureRegistered();
        if (!binding)
            return {};
        if (!detail::Contains(_bindingsWithoutArgs, binding))
        {
            _bindingsWithoutArgs.push_back({binding, priority});
            _needsSortingWithoutArgs = true;
        }
        return Subscription({}, detail::Erase(binding), &DisposeSubscription);
    }

    /// Empties the slot of the equal registered handler at once; the slot itself goes
    /// after a later delivery. A handler that is not registered is ignored.
    static void Deregister(EventBinding<T> binding) { detail::EmptyFirst(_bindingsWithArgs, binding); }

    static void Deregister(EventBinding<void> binding) { detail::EmptyFirst(_bindingsWithoutArgs, binding); }

    /// Delivers `event` to every handler registered before this call (handlers taking
    /// the event get a const reference to this delivery's own copy).
    static void Raise(T event)
    {
        // Never while a delivery of this type walks the lists: a pending sort waits.
        if ((_needsSortingWithArgs | _needsSortingWithoutArgs) && _deliveryDepth == 0) [[unlikely]]
            SortPending();

        {
            // Restores the depth when a handler throws, so the next raise delivers normally.
            struct DepthScope
            {
                DepthScope() { ++_deliveryDepth; }
                ~DepthScope() { --_deliveryDepth; }
                DepthScope(const DepthScope&) = delete;
                DepthScope& operator=(const DepthScope&) = delete;
            } depth;

            // By index with the count taken up front: handlers may append (and so
            // reallocate) while we walk; appended bindings wait for the next delivery.
            const std::size_t countWithArgs = _bindingsWithArgs.size();
            for (std::size_t i = 0; i < countWithArgs; ++i)
            {
                const EventBinding<T> callback = _bindingsWithArgs[i].Callback;
                if (!callback)
                {
                    _hasEmptiedWithArgs = true;
                    continue;
                }
                callback(event);
            }

            // Taken only now, so parameterless handlers added by the handlers above run too.
            const std::size_t countWithoutArgs = _bindingsWithoutArgs.size();
            for (std::size_t i = 0; i < countWithoutArgs; ++i)
            {
                const EventBinding<void> callback = _bindingsWithoutArgs[i].Callback;
                if (!callback)
                {
                    _hasEmptiedWithoutArgs = true;
                    continue;
                }
                callback();
            }
        }

        if ((_hasEmptiedWithArgs | _hasEmptiedWithoutArgs) && _deliveryDepth == 0) [[unlikely]]
            CompactPending();
    }

    /// Removes every handler of this type. During a delivery of this type the slots
    /// are emptied instead, so the running delivery calls no further handler.
    static void Clear() { Reset(); }

    /// Slots held by both lists, emptied ones included (diagnostics and tests).
    static std::size_t SlotCount() { return _bindingsWithArgs.size() + _bindingsWithoutArgs.size(); }

private:
    static void SortPending()
    {
        if (_needsSortingWithArgs)
        {
            detail::SortByPriority(_bindingsWithArgs);
            _needsSortingWithArgs = false;
        }
        if (_needsSortingWithoutArgs)
        {
            detail::SortByPriority(_bindingsWithoutArgs);
            _needsSortingWithoutArgs = false;
        }
    }

    static void CompactPending()
    {
        if (_hasEmptiedWithArgs)
        {
            detail::RemoveEmptied(_bindingsWithArgs);
            _hasEmptiedWithArgs = false;
        }
        if (_hasEmptiedWithoutArgs)
        {
            detail::RemoveEmptied(_bindingsWithoutArgs);
            _hasEmptiedWithoutArgs = false;
        }
    }

    // Only registration can give a channel something to reset, so the reset is listed
    // there, keeping the check off the raise path.
    static void EnsureRegistered()
    {
        if (!_registeredForReset) [[unlikely]]
        {
            _registeredForReset = true;
            EventBusRegistry::Add(&Reset);
        }
    }

    static void Reset()
    {
        if (_deliveryDepth > 0)
        {
            for (BindingWithArgs& binding : _bindingsWithArgs)
                binding.Callback = {};
            for (BindingWithoutArgs& binding : _bindingsWithoutArgs)
                binding.Callback = {};
            _hasEmptiedWithArgs = !_bindingsWithArgs.empty();
            _hasEmptiedWithoutArgs = !_bindingsWithoutArgs.empty();
        }
        else
        {
            _bindingsWithArgs.clear();
            _bindingsWithoutArgs.clear();
            _hasEmptiedWithArgs = false;
            _hasEmptiedWithoutArgs = false;
        }
        _needsSortingWithArgs = false;
        _needsSortingWithoutArgs = false;
    }

    static void DisposeSubscription(detail::ErasedHandler withArgs, detail::ErasedHandler withoutArgs)
    {
        if (withArgs)
            Deregister(detail::Unerase<EventBinding<T>>(withArgs));
        if (withoutArgs)
            Deregister(detail::Unerase<EventBinding<void>>(withoutArgs));
    }

    static constinit inline std::vector<BindingWithArgs> _bindingsWithArgs;
    static constinit inline std::vector<BindingWithoutArgs> _bindingsWithoutArgs;
    static constinit inline bool _needsSortingWithArgs = false;
    static constinit inline bool _needsSortingWithoutArgs = false;
    // A delivery met an emptied slot: compact when the outermost delivery ends.
    static constinit inline bool _hasEmptiedWithArgs = false;
    static constinit inline bool _hasEmptiedWithoutArgs = false;
    static constinit inline int _deliveryDepth = 0;
    static constinit inline bool _registeredForReset = false;
};

/// The static facade: the same operations as generic functions, each forwarding to
/// `EventBus<T>`, plus Raise<T>(), which raises the value-initialised (all-zero) `T{}`.
template <> class EventBus<void>
{
public:
    EventBus() = delete;

    template <EventRecord T> static void Raise(T event) { EventBus<T>::Raise(std::move(event)); }

    template <EventRecord T>
    requires std::default_initializable<T>
    static void Raise() { EventBus<T>::Raise(T{}); }

    /// `EventBus<>::Register(Bind<&Foo::OnLaunched>(this))`: the type comes from the handler.
    template <EventRecord T> static Subscription Register(EventBinding<T> binding, std::int32_t priority = 0)
    {
        return EventBus<T>::Register(binding, priority);
    }

    /// `EventBus<>::Register<RestartEvent>(Bind<&Foo::OnRestart>(this))`.
    template <EventRecord T>
    static Subscription Register(EventBinding<void> binding, std::int32_t priority = 0)
    {
        return EventBus<T>::Register(binding, priority);
    }

    template <EventRecord T> static void Deregister(EventBinding<T> binding)
    {
        EventBus<T>::Deregister(binding);
    }

    template <EventRecord T> static void Deregister(EventBinding<void> binding)
    {
        EventBus<T>::Deregister(binding);
    }

    template <EventRecord T> static void Clear() { EventBus<T>::Clear(); }
};

}
