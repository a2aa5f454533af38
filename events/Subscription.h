#pragma once

#include <utility>

namespace snowsling
{

template <typename T>
class EventBus;

namespace detail
{
struct VirtualMethod;

/// What identifies a handler bound to a virtual member function whatever class it was
/// spelled through: the receiver as its most-derived object and the method's name and
/// form. Empty for every other handler (see EventBinding).
struct VirtualIdentity
{
    const void* object = nullptr;
    const VirtualMethod* method = nullptr;
};

/// A handler with its event type erased, as a Subscription keeps it. Only the channel
/// that made it turns it back into a typed handler.
struct ErasedHandler
{
    void* receiver = nullptr;
    void (*call)() = nullptr;
    VirtualIdentity identity;

    explicit operator bool() const { return call != nullptr; }
};
}

/// What every registration on the bus returns. Dispose() deregisters the handler it
/// was made for; a second Dispose() does nothing.
///
/// Destroying or discarding a Subscription does NOT deregister: owners deregister
/// through EventBus::Deregister at the moment they let go, and most callers throw the
/// subscription away. Move-only, so a registration cannot be disposed through two
/// copies (which could remove a later registration of the same handler); a moved-from
/// subscription is inert.
class Subscription
{
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _callbackWithArgs(std::exchange(other._callbackWithArgs, {})),
          _callbackWithoutArgs(std::exchange(other._callbackWithoutArgs, {})),
          _deregister(std::exchange(other._deregister, nullptr))
    {
    }
    /// Replaces this subscription without disposing the one it held.
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            _callbackWithArgs = std::exchange(other._callbackWithArgs, {});
            _callbackWithoutArgs = std::exchange(other._callbackWithoutArgs, {});
            _deregister = std::exchange(other._deregister, nullptr);
        }
        return *this;
    }
    ~Subscription() = default;

    /// Deregisters the handler from its channel (if it is still registered) and empties
    /// this subscription.
    void Dispose()
    {
        const detail::ErasedHandler withArgs = std::exchange(_callbackWithArgs, {});
        const detail::ErasedHandler withoutArgs = std::exchange(_callbackWithoutArgs, {});
        if (auto deregister = std::exchange(_deregister, nullptr))
            deregister(withArgs, withoutArgs);
    }

private:
    using DeregisterFn = void (*)(detail::ErasedHandler withArgs, detail::ErasedHandler withoutArgs);

    template <typename T>
    friend class EventBus;

    Subscription(detail::ErasedHandler withArgs, detail::ErasedHandler withoutArgs, DeregisterFn deregister)
        : _callbackWithArgs(withArgs), _callbackWithoutArgs(withoutArgs), _deregister(deregister)
    {
    }

    detail::ErasedHandler _callbackWithArgs;
    detail::ErasedHandler _callbackWithoutArgs;
    DeregisterFn _deregister = nullptr;
};

}
