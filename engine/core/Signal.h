#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

namespace detail
{
struct SignalCoreBase
{
    virtual ~SignalCoreBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}

/// A live registration on a Signal. Move-only; disconnects when destroyed unless
/// Release() was called. Outliving the signal is safe.
class Connection
{
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCoreBase> core, std::uint64_t id) : _core(std::move(core)), _id(id)
    {
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _core(std::move(other._core)), _id(std::exchange(other._id, 0))
    {
    }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            Disconnect();
            _core = std::move(other._core);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (_id == 0)
            return;
        if (auto core = _core.lock())
            core->Remove(_id);
        _id = 0;
        _core.reset();
    }

    /// Keeps the registration alive for the signal's lifetime without this object.
    void Release()
    {
        _id = 0;
        _core.reset();
    }

    bool IsConnected() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<detail::SignalCoreBase> _core;
    std::uint64_t _id = 0;
};

/// A multicast callback list (the engine's form of an event with += and -=).
///
/// Handlers bound as (receiver, member function) or as a free function have an
/// identity: binding the same pair again adds nothing, and Disconnect removes it.
/// Handlers given as plain callables are identified only by their Connection.
/// During Invoke, a handler removed before it is reached is skipped, and a handler
/// added is first called by the next Invoke; Invoke may be re-entered.
template <typename... Args>
class Signal
{
    using Thunk = void (*)(void*, Args...);

    struct Slot
    {
        std::uint64_t id = 0;
        void* receiver = nullptr;
        Thunk thunk = nullptr;
        std::function<void(Args...)> callable;
        bool removed = false;
    };

    struct Core final : detail::SignalCoreBase
    {
        std::vector<Slot> slots;
        std::uint64_t nextId = 1;
        int depth = 0;
        bool dirty = false;

        void Remove(std::uint64_t id) override
        {
            for (Slot& slot : slots)
            {
                if (slot.id == id && !slot.removed)
                {
                    slot.removed = true;
                    slot.callable = nullptr;
                    dirty = true;
                }
            }
            Compact();
        }

        void Compact()
        {
            if (depth > 0 || !dirty)
                return;
            std::erase_if(slots, [](const Slot& s) { return s.removed; });
            dirty = false;
        }
    };

    template <auto Method, typename C>
    static void MemberThunk(void* receiver, Args... args)
    {
        (static_cast<C*>(receiver)->*Method)(args...);
    }

    template <auto Function>
    static void FreeThunk(void*, Args... args)
    {
        Function(args...);
    }

public:
    Signal() : _core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Adds a callable; the returned Connection removes it.
    [[nodiscard]] Connection Connect(std::function<void(Args...)> callable)
    {
        Slot slot;
        slot.id = _core->nextId++;
        slot.callable = std::move(callable);
        _core->slots.push_back(std::move(slot));
        return Connection(_core, _core->slots.back().id);
    }

    /// Adds receiver->*Method unless that pair is already connected. Returns false for a duplicate.
    template <auto Method, typename C>
    bool Connect(C* receiver)
    {
        return AddIdentified(receiver, &MemberThunk<Method, C>);
    }

    template <auto Method, typename C>
    bool Disconnect(C* receiver)
    {
        return RemoveIdentified(receiver, &MemberThunk<Method, C>);
    }

    template <auto Function>
    bool Connect()
    {
        return AddIdentified(nullptr, &FreeThunk<Function>);
    }

    template <auto Function>
    bool Disconnect()
    {
        return RemoveIdentified(nullptr, &FreeThunk<Function>);
    }

    /// Removes every handler bound to this receiver, whatever the member function.
    void DisconnectAll(const void* receiver)
    {
        for (Slot& slot : _core->slots)
        {
            if (!slot.removed && slot.receiver == receiver && slot.thunk != nullptr)
            {
                slot.removed = true;
                _core->dirty = true;
            }
        }
        _core->Compact();
    }

    void Invoke(Args... args) const
    {
        InvokeEach([](auto&& call) { call(); }, args...);
    }

    /// As Invoke, but each handler's call is handed to `wrap` (a callable taking a
    /// parameterless callable), so a caller can, say, log a handler's exception and go on
    /// with the next handler: `InvokeEach([](auto&& call) { Guarded(call); }, args...)`.
    template <typename Wrap>
    void InvokeEach(Wrap&& wrap, Args... args) const
    {
        // Keep the core alive even if a handler destroys the signal's owner.
        std::shared_ptr<Core> core = _core;
        const std::size_t count = core->slots.size();
        ++core->depth;
        struct DepthGuard
        {
            Core* core;
            ~DepthGuard()
            {
                --core->depth;
                core->Compact();
            }
        } guard{core.get()};
        for (std::size_t i = 0; i < count; ++i)
        {
            // Copy what we call: a handler may add slots and reallocate the vector.
            Slot& slot = core->slots[i];
            if (slot.removed)
                continue;
            if (slot.thunk != nullptr)
            {
                Thunk thunk = slot.thunk;
                void* receiver = slot.receiver;
                wrap([&] { thunk(receiver, args...); });
            }
            else
            {
                std::function<void(Args...)> callable = slot.callable;
                wrap([&] { callable(args...); });
            }
        }
    }

    void operator()(Args... args) const { Invoke(args...); }

    void Clear()
    {
        for (Slot& slot : _core->slots)
        {
            slot.removed = true;
        }
        _core->dirty = true;
        _core->Compact();
    }

    std::size_t Count() const
    {
        std::size_t n = 0;
        for (const Slot& slot : _core->slots)
        {
            if (!slot.removed)
                ++n;
        }
        return n;
    }

    bool Empty() const { return Count() == 0; }

private:
    bool AddIdentified(void* receiver, Thunk thunk)
    {
        for (const Slot& slot : _core->slots)
        {
            if (!slot.removed && slot.receiver == receiver && slot.thunk == thunk)
                return false;
        }
        Slot slot;
        slot.id = _core->nextId++;
        slot.receiver = receiver;
        slot.thunk = thunk;
        _core->slots.push_back(std::move(slot));
        return true;
    }

    bool RemoveIdentified(void* receiver, Thunk thunk)
    {
        for (Slot& slot : _core->slots)
        {
            if (!slot.removed && slot.receiver == receiver && slot.thunk == thunk)
            {
                slot.removed = true;
                _core->dirty = true;
                _core->Compact();
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Core> _core;
};

}
