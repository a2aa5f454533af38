#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class CancellationTokenRegistration;

namespace detail
{

class KeptRegistration;

/// Shared by a source and its tokens.
struct CancellationState
{
    struct Callback
    {
        std::uint64_t id = 0; // 0: free slot
        std::function<void()> call;
    };

    ~CancellationState();
    /// Returns the slot index.
    std::uint32_t Add(std::uint64_t id, std::function<void()> call);
    void Cancel();
    void Remove(std::uint64_t id, std::uint32_t slot);
    /// Gives a live callback a new id, so that Cancel runs it after every callback registered
    /// so far, as if it had been disposed and registered again. Nothing when it is not there.
    void Renew(std::uint64_t& id, std::uint32_t slot)
    {
        if (cancelled || slot >= slots.size() || slots[slot].id != id)
            return;
        id = nextId++;
        slots[slot].id = id;
    }
    std::size_t RegistrationCount() const { return slots.size() - freeSlots.size(); }

    bool cancelled = false;
    std::uint64_t nextId = 1;
    /// Slots reused through freeSlots, so an await's register and dispose cost O(1) whatever
    /// the order; Cancel restores registration order from the ids.
    std::vector<Callback> slots;
    std::vector<std::uint32_t> freeSlots;
    /// The slots being run by Cancel, so a callback can still dispose one not yet run.
    std::vector<Callback>* running = nullptr;
    /// A linked source's registrations on its parents; disposed with it.
    std::vector<CancellationTokenRegistration> links;
};

}

/// One callback registered on a token. Dispose() removes it if it has not run yet.
/// Unlike a signal Connection, letting this go out of scope does NOT remove the callback:
/// it stays until the token is cancelled or its source is gone, so `token.Register(...)`
/// may be called for its effect alone.
class CancellationTokenRegistration
{
public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id,
                                  std::uint32_t slot)
        : _state(std::move(state)), _id(id), _slot(slot)
    {
    }
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    ~CancellationTokenRegistration() = default;

    /// Removes the callback; safe to call more than once, after it ran, or after the source is gone.
    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
    std::uint32_t _slot = 0;
};

/// Observes cancellation requested through a CancellationTokenSource. Cheap to copy.
/// A default-constructed token (None) is never cancelled.
class CancellationToken
{
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state != nullptr && _state->cancelled; }
    /// False for None: such a token can never be cancelled.
    bool CanBeCanceled() const { return _state != nullptr; }
    /// Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    /// Calls `callback` once, on the thread (and inside the call) that requests cancellation;
    /// at once, before returning, if cancellation was already requested. Does nothing for None.
    /// An exception thrown by a callback is logged and the remaining callbacks still run.
    CancellationTokenRegistration Register(std::function<void()> callback) const;
    /// Callbacks registered on this token's source that have neither run nor been disposed
    /// (0 for None and once cancelled). For diagnostics and tests.
    std::size_t RegistrationCount() const { return _state != nullptr ? _state->RegistrationCount() : 0; }

    friend bool operator==(const CancellationToken& a, const CancellationToken& b)
    {
        return a._state == b._state;
    }

private:
    friend class CancellationTokenSource;
    friend class detail::KeptRegistration;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> _state;
};

namespace detail
{

/// One callback kept on a token across many uses, for a routine that waits on the same token
/// again and again. Register once; Renew at each later use moves the callback behind every
/// callback registered so far, which is the order a dispose and a fresh registration would
/// give, without allocating or searching. The callback goes when this is disposed, destroyed,
/// or registered on another token. It keeps the token's state alive while registered.
class KeptRegistration
{
public:
    KeptRegistration() = default;
    KeptRegistration(const KeptRegistration&) = delete;
    KeptRegistration& operator=(const KeptRegistration&) = delete;
    ~KeptRegistration() { Dispose(); }

    /// Registered (and not disposed) on the source of `token`; the callback may have run.
    bool IsOn(const CancellationToken& token) const { return _state != nullptr && _state == token._state; }
    /// Replaces any earlier registration. `token` must be cancellable and not yet cancelled.
    void Register(const CancellationToken& token, std::function<void()> callback);
    /// Inline: it runs at every wait of a routine.
    void Renew()
    {
        if (_state != nullptr)
            _state->Renew(_id, _slot);
    }
    void Dispose();

private:
    std::shared_ptr<CancellationState> _state;
    std::uint64_t _id = 0;
    std::uint32_t _slot = 0;
};

}

}
