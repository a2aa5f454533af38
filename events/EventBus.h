#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "events/BindingIndex.h"
#include "events/EventBusRegistry.h"
#include "events/IEvent.h"
#include "events/Subscription.h"

namespace snowsling
{

namespace detail
{

/// A virtual member function as the bus names it: its unqualified name and the form of
/// its parameter and of `this` (see FormOf). An override and the function it overrides
/// share both, whichever class a member pointer to them was spelled through. The name's
/// hash is computed here, at compile time for Bind's methods, so that it always agrees
/// with the name and registration never hashes text.
struct VirtualMethod
{
    constexpr VirtualMethod(std::string_view methodName, std::uint8_t methodForm)
        : name(methodName), form(methodForm), nameHash(TextHash(methodName))
    {
    }

    std::string_view name;
    std::uint8_t form = 0;
    std::uint32_t nameHash = 0;
};

/// Same most-derived receiver and same virtual method (by name and form): the same
/// final overrider is called, so the same handler.
constexpr bool SameVirtualMethod(const VirtualIdentity& a, const VirtualIdentity& b)
{
    if (a.method == nullptr || b.method == nullptr || a.object != b.object)
        return false;
    return a.method == b.method || (a.method->form == b.method->form && a.method->name == b.method->name);
}

}

/// A handler as the bus stores and compares it: a receiver pointer plus a call
/// function, and for a virtual member function its spelling-free identity.
/// `EventBinding<T>` takes the event; `EventBinding<void>` is the parameterless form.
/// Build them with Bind<...>(); two bindings are equal when they name the same
/// operation on the same receiver, so a binding built afresh at deregistration finds
/// the registered one. For a virtual member function that holds whatever class the
/// member pointer was spelled through (`&Derived::OnX` and `&Base::OnX` are one
/// handler). The bus never owns the receiver.
template <typename T>
class EventBinding
{
public:
    using Call = void (*)(void* receiver, const T& event);

    constexpr EventBinding() = default;
    /// Low-level form: any (receiver, call) pair, compared as a pair. Lets a caller give
    /// its own identity key, e.g. a context object passed to a free function.
    constexpr EventBinding(void* receiver, Call call) : _receiver(receiver), _call(call) {}
    /// What Bind builds for a member function (the identity is empty unless it is
    /// virtual) and a Subscription restores.
    constexpr EventBinding(void* receiver, Call call, detail::VirtualIdentity identity)
        : _receiver(receiver), _call(call), _identity(identity)
    {
    }

    void operator()(const T& event) const { _call(_receiver, event); }
    /// False for the empty binding (an emptied slot).
    constexpr explicit operator bool() const { return _call != nullptr; }
    constexpr void* Receiver() const { return _receiver; }
    constexpr Call Function() const { return _call; }
    constexpr detail::VirtualIdentity Identity() const { return _identity; }

    /// The same (receiver, call) pair, or the same virtual method of the same object.
    friend constexpr bool operator==(const EventBinding& a, const EventBinding& b)
    {
        return (a._receiver == b._receiver && a._call == b._call) ||
               detail::SameVirtualMethod(a._identity, b._identity);
    }

private:
    void* _receiver = nullptr;
    Call _call = nullptr;
    detail::VirtualIdentity _identity;
};

/// The parameterless handler form.
template <>
class EventBinding<void>
{
public:
    using Call = void (*)(void* receiver);

    constexpr EventBinding() = default;
    constexpr EventBinding(void* receiver, Call call) : _receiver(receiver), _call(call) {}
    constexpr EventBinding(void* receiver, Call call, detail::VirtualIdentity identity)
        : _receiver(receiver), _call(call), _identity(identity)
    {
    }

    void operator()() const { _call(_receiver); }
    constexpr explicit operator bool() const { return _call != nullptr; }
    constexpr void* Receiver() const { return _receiver; }
    constexpr Call Function() const { return _call; }
    constexpr detail::VirtualIdentity Identity() const { return _identity; }

    friend constexpr bool operator==(const EventBinding& a, const EventBinding& b)
    {
        return (a._receiver == b._receiver && a._call == b._call) ||
               detail::SameVirtualMethod(a._identity, b._identity);
    }

private:
    void* _receiver = nullptr;
    Call _call = nullptr;
    detail::VirtualIdentity _identity;
};

namespace detail
{

template <typename F>
struct HandlerTraits;

template <typename R, bool NE>
struct HandlerTraits<R (*)() noexcept(NE)>
{
    using Event = void;
};

template <typename R, typename A, bool NE>
struct HandlerTraits<R (*)(A) noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
};

template <typename R, typename C, bool NE>
struct HandlerTraits<R (C::*)() noexcept(NE)>
{
    using Event = void;
    using Receiver = C;
    using Argument = void;
    static constexpr bool ConstMethod = false;
};

template <typename R, typename C, bool NE>
struct HandlerTraits<R (C::*)() const noexcept(NE)>
{
    using Event = void;
    using Receiver = const C;
    using Argument = void;
    static constexpr bool ConstMethod = true;
};

template <typename R, typename C, typename A, bool NE>
struct HandlerTraits<R (C::*)(A) noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
    using Receiver = C;
    using Argument = A;
    static constexpr bool ConstMethod = false;
};

template <typename R, typename C, typename A, bool NE>
struct HandlerTraits<R (C::*)(A) const noexcept(NE)>
{
    using Event = std::remove_cvref_t<A>;
    using Receiver = const C;
    using Argument = A;
    static constexpr bool ConstMethod = true;
};

/// The method's form within its channel's list (the event type is the channel's):
/// the event by lvalue reference (1) or rvalue reference (2), const (4), on a const
/// `this` (8). noexcept is left out: an override may add it.
template <typename Traits>
constexpr std::uint8_t FormOf()
{
    using A = typename Traits::Argument;
    std::uint8_t form = Traits::ConstMethod ? 8 : 0;
    if constexpr (!std::is_void_v<A>)
    {
        form |= std::is_lvalue_reference_v<A> ? 1 : 0;
        form |= std::is_rvalue_reference_v<A> ? 2 : 0;
        form |= std::is_const_v<std::remove_reference_t<A>> ? 4 : 0;
    }
    return form;
}

/// The unqualified name of the member in a pretty function name of the form GCC
/// ("... [with auto Method = &ns::Foo<int>::OnX; ...]") and Clang ("... [Method =
/// &ns::Foo<int>::OnX]") print: the part after the last "::" outside brackets. Any
/// other form gives the whole text, so spellings then never compare equal by name.
constexpr std::string_view UnqualifiedMemberName(std::string_view pretty)
{
    constexpr std::string_view marker = "Method = &";
    std::size_t i = pretty.find(marker);
    if (i == std::string_view::npos)
        return pretty;
    i += marker.size();
    std::size_t nameStart = i;
    int depth = 0;
    for (; i < pretty.size(); ++i)
    {
        const char c = pretty[i];
        if (c == '<' || c == '(' || c == '[' || c == '{')
        {
            ++depth;
        }
        else if (c == '>' || c == ')' || c == ']' || c == '}')
        {
            if (depth == 0)
                break;
            --depth;
        }
        else if (depth == 0 && c == ';')
        {
            break;
        }
        else if (depth == 0 && c == ':' && i + 1 < pretty.size() && pretty[i + 1] == ':')
        {
            nameStart = i + 2;
            ++i;
        }
    }
    return pretty.substr(nameStart, i - nameStart);
}

// The template parameter must keep the name "Method": UnqualifiedMemberName looks for it.
template <auto Method>
constexpr std::string_view MethodName()
{
    return UnqualifiedMemberName(__PRETTY_FUNCTION__);
}

template <auto Method>
inline constexpr VirtualMethod kVirtualMethod{MethodName<Method>(),
                                              FormOf<HandlerTraits<decltype(Method)>>()};

#if defined(_MSC_VER)
#error "EventBus reads member function pointers in the Itanium C++ ABI layout (GCC, Clang)"
#endif

/// Whether a member function pointer names a virtual function. The Itanium C++ ABI
/// stores {ptr, adj}: the virtual flag is the low bit of ptr (a vtable offset + 1),
/// or, in the ARM variant (also MIPS and WebAssembly), the low bit of adj.
template <typename P>
inline bool IsVirtualMember(P method) noexcept
{
    struct Layout
    {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    };
    static_assert(sizeof(P) == sizeof(Layout), "an Itanium C++ ABI member function pointer was expected");
    Layout layout;
    std::memcpy(&layout, &method, sizeof layout);
#if defined(__arm__) || defined(__aarch64__) || defined(__mips__) || defined(__wasm__)
    return (layout.adj & 1) != 0;
#else
    return (layout.ptr & 1) != 0;
#endif
}

/// The identity Bind gives a member handler: for a virtual function, the receiver as
/// its most-derived object and the method by name and form; empty otherwise.
template <auto Method, typename Receiver>
inline VirtualIdentity IdentityOf(Receiver* receiver)
{
    if constexpr (std::is_polymorphic_v<Receiver>)
    {
        if (IsVirtualMember(Method))
            return {dynamic_cast<const void*>(receiver), &kVirtualMethod<Method>};
    }
    return {};
}

// One call function per bound operation: its address is the operation's identity.
template <auto Method, typename Receiver, typename Event>
void CallMember(void* receiver, const Event& event)
{
    (static_cast<Receiver*>(receiver)->*Method)(event);
}

template <auto Method, typename Receiver>
void CallMemberWithoutArgs(void* receiver)
{
    (static_cast<Receiver*>(receiver)->*Method)();
}

template <auto Function, typename Event>
void CallFunction(void*, const Event& event)
{
    Function(event);
}

template <auto Function>
void CallFunctionWithoutArgs(void*)
{
    Function();
}

template <typename Handler>
inline ErasedHandler Erase(Handler handler)
{
    return {handler.Receiver(), reinterpret_cast<void (*)()>(handler.Function()), handler.Identity()};
}

template <typename Handler>
inline Handler Unerase(ErasedHandler handler)
{
    return Handler(handler.receiver, reinterpret_cast<typename Handler::Call>(handler.call),
                   handler.identity);
}

/// What an emptied slot calls: a delivery then calls every slot it reaches instead of
/// testing each one for emptiness first.
template <typename Call>
struct NoHandler;

template <typename... Args>
struct NoHandler<void (*)(void*, Args...)>
{
    static void Call(void*, Args...) {}
};

/// One list of registrations, in two arrays of the same length and order: what a delivery
/// reads (receiver and call, 16 bytes a slot; the call is kEmptied once deregistered) and what
/// only registration, deregistration and sorting read (identity and priority). Beside them, two hash indexes
/// of the live slots, by (receiver, call) and, for virtual member handlers, by (most-derived receiver,
/// method): a handler equals a registration exactly when one of its two keys matches, so finding it takes two
/// lookups instead of a scan of the list.
template <typename Handler>
struct BindingList
{
    using Call = typename Handler::Call;

    static constexpr Call kEmptied = &NoHandler<Call>::Call;

    struct Slot
    {
        void* receiver = nullptr;
        Call call = kEmptied;
    };

    struct Info
    {
        VirtualIdentity identity;
        std::int32_t priority = 0;
    };

    std::vector<Slot> slots;
    std::vector<Info> infos;
    BindingIndex byPair;
    BindingIndex byVirtual;

    std::size_t size() const { return slots.size(); }

    /// Calls `visit(slot)` for each slot held when called, in order. `visit` may append
    /// (and so reallocate): the array is looked up again after each visit, and what was
    /// appended is left for the next walk. The position is a byte offset, so that each
    /// slot is read at array + offset in one addressing mode (x86 scales indexes by at
    /// most 8, and a slot is 16 bytes): this is most of what a raise costs.
    template <typename Visit>
    void WalkSlots(Visit&& visit) const
    {
        const std::size_t end = slots.size() * sizeof(Slot);
        const char* bytes = reinterpret_cast<const char*>(slots.data());
        for (std::size_t offset = 0; offset < end; offset += sizeof(Slot))
        {
            const Slot slot = *reinterpret_cast<const Slot*>(bytes + offset);
            visit(slot);
            bytes = reinterpret_cast<const char*>(slots.data());
        }
    }

    bool Contains(const Handler& handler) const { return FindFirst(handler) != BindingIndex::kNotFound; }

    /// Appends the handler; true when that breaks the priority order (a sort is due).
    bool Add(const Handler& handler, std::int32_t priority)
    {
        const Slot slot{handler.Receiver(), handler.Function()};
        const VirtualIdentity identity = handler.Identity();
        const bool isVirtual = identity.method != nullptr;
        const bool breaksOrder = !infos.empty() && priority > infos.back().priority;
        const auto position = static_cast<std::uint32_t>(slots.size());
        // Room first, so that nothing below the two push_backs can throw.
        byPair.Reserve(byPair.size() + 1);
        if (isVirtual)
            byVirtual.Reserve(byVirtual.size() + 1);
        infos.push_back({identity, priority});
        try
        {
            slots.push_back(slot);
        }
        catch (...)
        {
            infos.pop_back();
            throw;
        }
        byPair.Insert(position, PairHash(slot));
        if (isVirtual)
            byVirtual.Insert(position, VirtualHash(identity));
        return breaksOrder;
    }

    /// Empties the first slot equal to the handler; false when there is none.
    bool EmptyFirst(const Handler& handler)
    {
        const std::uint32_t position = FindFirst(handler);
        if (position == BindingIndex::kNotFound)
            return false;
        Empty(position);
        return true;
    }

    void EmptyAll()
    {
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            slots[i] = {};
            infos[i].identity = {};
        }
        byPair.Clear();
        byVirtual.Clear();
    }

    void Clear()
    {
        slots.clear();
        infos.clear();
        byPair.Clear();
        byVirtual.Clear();
    }

    // Insertion sort: stable (registration order among equal priorities is always kept)
    // and allocation-free. The list is a sorted prefix plus the bindings appended since
    // the last sort, so this is linear when every priority is equal, as in the game.
    void SortByPriority() noexcept
    {
        bool moved = false;
        for (std::size_t i = 1; i < slots.size(); ++i)
        {
            if (!(infos[i].priority > infos[i - 1].priority))
                continue;
            const Slot slot = slots[i];
            const Info info = infos[i];
            std::size_t j = i;
            for (; j > 0 && info.priority > infos[j - 1].priority; --j)
            {
                slots[j] = slots[j - 1];
                infos[j] = infos[j - 1];
            }
            slots[j] = slot;
            infos[j] = info;
            moved = true;
        }
        if (moved)
            Reindex();
    }

    void RemoveEmptied() noexcept
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            if (slots[i].call == kEmptied)
                continue;
            slots[kept] = slots[i];
            infos[kept] = infos[i];
            ++kept;
        }
        if (kept == slots.size())
            return;
        slots.resize(kept);
        infos.resize(kept);
        Reindex();
    }

private:
    static std::uint32_t PairHash(const Slot& slot)
    {
        return MixHash(reinterpret_cast<std::uintptr_t>(slot.receiver) +
                       0x9e3779b97f4a7c15ULL * reinterpret_cast<std::uintptr_t>(slot.call));
    }

    static std::uint32_t VirtualHash(const VirtualIdentity& identity)
    {
        const std::uint64_t method = (std::uint64_t{identity.method->nameHash} << 8) | identity.method->form;
        return MixHash(reinterpret_cast<std::uintptr_t>(identity.object) + 0x9e3779b97f4a7c15ULL * method);
    }

    // The first live slot equal to the handler: at most one slot matches each key (an
    // equal handler is never added twice), so it is the earlier of the two matches.
    std::uint32_t FindFirst(const Handler& handler) const
    {
        const Slot key{handler.Receiver(), handler.Function()};
        std::uint32_t first = byPair.Find(PairHash(key), [&](std::uint32_t position) {
            return slots[position].receiver == key.receiver && slots[position].call == key.call;
        });
        const VirtualIdentity identity = handler.Identity();
        if (identity.method != nullptr)
        {
            const std::uint32_t other = byVirtual.Find(VirtualHash(identity), [&](std::uint32_t position) {
                return SameVirtualMethod(infos[position].identity, identity);
            });
            first = std::min(first, other); // kNotFound is the largest position
        }
        return first;
    }

    void Empty(std::uint32_t position)
    {
        byPair.Erase(position, PairHash(slots[position]));
        if (infos[position].identity.method != nullptr)
            byVirtual.Erase(position, VirtualHash(infos[position].identity));
        slots[position] = {};
        infos[position].identity = {};
    }

    // After the slots moved (sort, compaction): the live slots are at most as many as the
    // indexes were sized for, so this allocates nothing.
    void Reindex() noexcept
    {
        byPair.Clear();
        byVirtual.Clear();
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            if (slots[i].call == kEmptied)
                continue;
            const auto position = static_cast<std::uint32_t>(i);
            byPair.Insert(position, PairHash(slots[i]));
            if (infos[i].identity.method != nullptr)
                byVirtual.Insert(position, VirtualHash(infos[i].identity));
        }
    }
};

}

/// Builds the handler for a member function of a receiver:
/// `Bind<&Foo::OnGameStateChanged>(this)` (takes the event, by value or const
/// reference) or `Bind<&Foo::OnRestart>(this)` (parameterless). The receiver must be
/// non-null and outlive its registration. Virtual functions dispatch to the receiver's
/// override, and a virtual function is one handler whichever class names it
/// (`&Derived::OnX`, `&Base::OnX`): the identity is then the receiver's most-derived
/// object and the method's name and form. That needs the receiver to be its whole
/// self: in a base class's constructor or destructor it is only the base, so bind
/// there through the same class as at registration. A non-virtual function is
/// identified by the member pointer itself (a derived class's function hiding a
/// base's of the same name is another handler).
template <auto Method>
requires std::is_member_function_pointer_v<decltype(Method)>
auto Bind(typename detail::HandlerTraits<decltype(Method)>::Receiver* receiver)
{
    using Traits = detail::HandlerTraits<decltype(Method)>;
    using Event = typename Traits::Event;
    using Receiver = typename Traits::Receiver;
    void* erased = const_cast<void*>(static_cast<const void*>(receiver));
    const detail::VirtualIdentity identity = detail::IdentityOf<Method>(receiver);
    if constexpr (std::is_void_v<Event>)
        return EventBinding<void>(erased, &detail::CallMemberWithoutArgs<Method, Receiver>, identity);
    else
        return EventBinding<Event>(erased, &detail::CallMember<Method, Receiver, Event>, identity);
}

/// Builds the handler for a free function or a captureless lambda:
/// `Bind<&OnRestart>()`, `Bind<[](const RestartEvent&) { ... }>()`.
template <auto Function>
auto Bind()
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
template <typename T = void>
class EventBus
{
    static_assert(EventRecord<T>, "EventBus<T>: T must be a copyable value record deriving from IEvent");

public:
    EventBus() = delete;

    /// Adds a handler taking the event. A handler already registered (equal binding)
    /// keeps its place and priority; the returned subscription then deregisters that
    /// existing registration. An empty binding adds nothing and yields an inert
    /// subscription. Constant time (amortised), however many handlers are registered.
    static Subscription Register(EventBinding<T> binding, std::int32_t priority = 0)
    {
        EnsureRegistered();
        if (!binding)
            return {};
        if (!_bindingsWithArgs.Contains(binding) && _bindingsWithArgs.Add(binding, priority))
            _state |= kSortWithArgs;
        return Subscription(detail::Erase(binding), {}, &DisposeSubscription);
    }

    /// Adds a parameterless handler; otherwise as above.
    static Subscription Register(EventBinding<void> binding, std::int32_t priority = 0)
    {
        EnsureRegistered();
        if (!binding)
            return {};
        if (!_bindingsWithoutArgs.Contains(binding) && _bindingsWithoutArgs.Add(binding, priority))
            _state |= kSortWithoutArgs;
        return Subscription({}, detail::Erase(binding), &DisposeSubscription);
    }

    /// Empties the slot of the equal registered handler at once; the slot itself goes
    /// when the next (or the running) outermost delivery ends. A handler that is not
    /// registered is ignored. Constant time, like Register.
    static void Deregister(EventBinding<T> binding)
    {
        if (_bindingsWithArgs.EmptyFirst(binding))
            _state |= kCompactWithArgs;
    }

    static void Deregister(EventBinding<void> binding)
    {
        if (_bindingsWithoutArgs.EmptyFirst(binding))
            _state |= kCompactWithoutArgs;
    }

    /// Delivers `event` to every handler registered before this call (handlers taking
    /// the event get a const reference to this delivery's own copy).
    static void Raise(T event)
    {
        // _state is zero unless a sort or compaction is pending or a delivery of this type
        // runs, so the common raise tests one word here and one after the walk. It then
        // stores the depth as a constant rather than adding to it: a load-add-store would
        // chain each raise to the one before through memory (some 10 cycles a raise).
        if (_state == 0) [[likely]]
            _state = kDepthUnit;
        else
            EnterDelivery();

        {
            // Leaves the delivery also when a handler throws, so the next raise is normal.
            struct DepthScope
            {
                DepthScope() = default;
                ~DepthScope() { _state -= kDepthUnit; }
                DepthScope(const DepthScope&) = delete;
                DepthScope& operator=(const DepthScope&) = delete;
            } depth;

            // The count is taken up front: bindings that handlers append wait for the
            // next delivery. Each slot (receiver and call, all a delivery reads) is
            // copied before its call.
            _bindingsWithArgs.WalkSlots([&event](const auto& slot) { slot.call(slot.receiver, event); });

            // Taken only now, so parameterless handlers added by the handlers above run too.
            if (!_bindingsWithoutArgs.slots.empty()) [[unlikely]]
                DeliverWithoutArgs();
        }

        if (_state != 0) [[unlikely]]
            AfterDelivery();
    }

    /// Removes every handler of this type. During a delivery of this type the slots
    /// are emptied instead, so the running delivery calls no further handler.
    static void Clear() { Reset(); }

    /// Slots held by both lists, emptied ones included (diagnostics and tests).
    static std::size_t SlotCount() { return _bindingsWithArgs.size() + _bindingsWithoutArgs.size(); }

private:
    // The bits of _state: pending work per list, and above them the delivery depth.
    // The slow paths below are kept out of line (and cold), so that Raise stays small
    // enough for the compiler to inline it at its call sites.
    static constexpr std::uint32_t kSortWithArgs = 1;
    static constexpr std::uint32_t kSortWithoutArgs = 2;
    static constexpr std::uint32_t kCompactWithArgs = 4;
    static constexpr std::uint32_t kCompactWithoutArgs = 8;
    static constexpr std::uint32_t kPendingMask = 15;
    static constexpr std::uint32_t kDepthUnit = 16;

    [[gnu::noinline]] static void DeliverWithoutArgs()
    {
        _bindingsWithoutArgs.WalkSlots([](const auto& slot) { slot.call(slot.receiver); });
    }

    // Sorts what is pending, but never while a delivery of this type walks the lists (a
    // nested raise walks them as they stand), then counts this delivery in.
    [[gnu::cold, gnu::noinline]] static void EnterDelivery()
    {
        if (_state < kDepthUnit)
        {
            if (TakePending(kSortWithArgs))
                _bindingsWithArgs.SortByPriority();
            if (TakePending(kSortWithoutArgs))
                _bindingsWithoutArgs.SortByPriority();
        }
        _state += kDepthUnit;
    }

    // Emptied slots go when the outermost delivery ends; a sort asked for by a
    // registration during the delivery waits for the next raise.
    [[gnu::cold, gnu::noinline]] static void AfterDelivery()
    {
        if (_state >= kDepthUnit)
            return;
        if (TakePending(kCompactWithArgs))
            _bindingsWithArgs.RemoveEmptied();
        if (TakePending(kCompactWithoutArgs))
            _bindingsWithoutArgs.RemoveEmptied();
    }

    // Whether the work of `bit` is pending; it no longer is. The sort and the compaction
    // that follow cannot throw, so clearing first loses nothing.
    static bool TakePending(std::uint32_t bit)
    {
        const bool pending = (_state & bit) != 0;
        _state &= ~bit;
        return pending;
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
        std::uint32_t pending = 0;
        if (_state >= kDepthUnit)
        {
            _bindingsWithArgs.EmptyAll();
            _bindingsWithoutArgs.EmptyAll();
            pending |= _bindingsWithArgs.size() > 0 ? kCompactWithArgs : 0;
            pending |= _bindingsWithoutArgs.size() > 0 ? kCompactWithoutArgs : 0;
        }
        else
        {
            _bindingsWithArgs.Clear();
            _bindingsWithoutArgs.Clear();
        }
        _state = (_state & ~kPendingMask) | pending;
    }

    static void DisposeSubscription(detail::ErasedHandler withArgs, detail::ErasedHandler withoutArgs)
    {
        if (withArgs)
            Deregister(detail::Unerase<EventBinding<T>>(withArgs));
        if (withoutArgs)
            Deregister(detail::Unerase<EventBinding<void>>(withoutArgs));
    }

    static constinit inline detail::BindingList<EventBinding<T>> _bindingsWithArgs;
    static constinit inline detail::BindingList<EventBinding<void>> _bindingsWithoutArgs;
    // Pending work (bits in kPendingMask) plus the delivery depth times kDepthUnit.
    static constinit inline std::uint32_t _state = 0;
    static constinit inline bool _registeredForReset = false;
};

/// The static facade: the same operations as generic functions, each forwarding to
/// `EventBus<T>`, plus Raise<T>(), which raises the value-initialised (all-zero) `T{}`.
template <>
class EventBus<void>
{
public:
    EventBus() = delete;

    template <EventRecord T>
    static void Raise(T event)
    {
        EventBus<T>::Raise(std::move(event));
    }

    template <EventRecord T>
    requires std::default_initializable<T>
    static void Raise() { EventBus<T>::Raise(T{}); }

    /// `EventBus<>::Register(Bind<&Foo::OnLaunched>(this))`: the type comes from the handler.
    template <EventRecord T>
    static Subscription Register(EventBinding<T> binding, std::int32_t priority = 0)
    {
        return EventBus<T>::Register(binding, priority);
    }

    /// `EventBus<>::Register<RestartEvent>(Bind<&Foo::OnRestart>(this))`.
    template <EventRecord T>
    static Subscription Register(EventBinding<void> binding, std::int32_t priority = 0)
    {
        return EventBus<T>::Register(binding, priority);
    }

    template <EventRecord T>
    static void Deregister(EventBinding<T> binding)
    {
        EventBus<T>::Deregister(binding);
    }

    template <EventRecord T>
    static void Deregister(EventBinding<void> binding)
    {
        EventBus<T>::Deregister(binding);
    }

    template <EventRecord T>
    static void Clear()
    {
        EventBus<T>::Clear();
    }
};

}
