#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "events/Subscription.h"

namespace snowsling
{

/// Helpers over subscriptions that need nothing but the bus.
class EventBusExtensions
{
public:
    EventBusExtensions() = delete;

    /// Disposes `subscription` when `token` is cancelled. `Token` is any cancellation
    /// token offering `Register(callable)` with a copyable `void()` callable (so the
    /// bus stays free of the async layer); if the token is already cancelled, what
    /// happens is the token's Register contract (typically: called at once).
    /// Whatever Register returns (a registration handle) is kept with the
    /// subscription, so a handle that unregisters on destruction stays alive until
    /// the token drops the callback.
    template <typename Token>
    static void AddTo(Subscription subscription, Token&& token)
    {
        using Registration = decltype(token.Register(std::declval<Disposer<void>>()));
        using Held =
            std::conditional_t<std::is_void_v<Registration>, void, std::remove_cvref_t<Registration>>;
        // Shared because the token may copy its callbacks; AddTo is rare, so one
        // allocation here is fine.
        auto holder = std::make_shared<Holder<Held>>();
        holder->subscription = std::move(subscription);
        if constexpr (std::is_void_v<Registration>)
            token.Register(Disposer<Held>{holder});
        else
            holder->registration.emplace(token.Register(Disposer<Held>{holder}));
    }

private:
    template <typename Registration>
    struct Holder
    {
        Subscription subscription;
        std::optional<Registration> registration;
    };

    template <typename Registration>
    requires std::is_void_v<Registration>
    struct Holder<Registration>
    {
        Subscription subscription;
    };

    template <typename Registration>
    struct Disposer
    {
        std::shared_ptr<Holder<Registration>> holder;

        void operator()() const
        {
            if (holder)
                holder->subscription.Dispose();
        }
    };
};

}
