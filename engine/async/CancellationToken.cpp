/*
 * Keeps the callbacks registered on a cancellation source and runs them when it is cancelled. Each
 * callback sits in a reusable slot under an ever-growing id, and a registration remembers both, so
 * removal goes straight to the slot and checks the id. Cancelling takes the whole slot table out
 * and runs it in id order. A kept registration holds the shared state strongly, a plain one
 * weakly.
 */
#include "engine/async/CancellationToken.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/core/Debug.h"

namespace engine
{

namespace detail
{

CancellationState::~CancellationState()
{
    // Letting a registration go does not remove its callback, so the ones on parent sources need
    // an explicit Dispose.
    for (auto& link : links)
        link.Dispose();
}

std::uint32_t CancellationState::Add(std::uint64_t id, std::function<void()> call)
{
    if (!freeSlots.empty())
    {
        const std::uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = {id, std::move(call)};
        return slot;
    }
    slots.push_back({id, std::move(call)});
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void CancellationState::Cancel()
{
    if (cancelled)
        return;
    // Set before any callback runs: a nested Cancel returns at once, and a Register made from a
    // callback calls straight through instead of adding a slot.
    cancelled = true;
    std::vector<Callback> list = std::move(slots);
    slots.clear();
    freeSlots.clear();
    std::vector<std::uint32_t> order;
    order.reserve(list.size());
    for (std::uint32_t i = 0; i < list.size(); ++i)
    {
        if (list[i].id != 0)
            order.push_back(i);
    }
    // Slot order is not registration order: with ids 1 and 2 in slots 0 and 1, disposing 1 lets id
    // 3 take slot 0, so slot 1 must run first.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return list[a].id < list[b].id; });
    struct RunningScope
    {
        CancellationState& state;
        ~RunningScope() { state.running = nullptr; }
    } scope{*this};
    running = &list;
    for (const std::uint32_t slot : order)
    {
        // Moved out first, so a callback that disposes its own registration does not destroy the
        // function being executed.
        std::function<void()> call = std::move(list[slot].call);
        list[slot].call = nullptr;
        if (!call)
            continue; // disposed by an earlier callback
        Guarded(call);
    }
}

void CancellationState::Remove(std::uint64_t id, std::uint32_t slot)
{
    std::vector<Callback>& list = running != nullptr ? *running : slots;
    // A stale registration whose slot now holds another callback fails the id check and changes
    // nothing.
    if (slot >= list.size() || list[slot].id != id)
        return;
    list[slot].call = nullptr;
    // During Cancel `slots` is already empty; a free entry added then would make RegistrationCount
    // compute 0 - 1.
    if (running == nullptr)
    {
        list[slot].id = 0;
        freeSlots.push_back(slot);
    }
}

void KeptRegistration::Register(const CancellationToken& token, std::function<void()> callback)
{
    Dispose();
    ENGINE_ASSERT_MSG(token.CanBeCanceled() && !token.IsCancellationRequested(),
                      "a kept registration needs a token that can still be cancelled");
    _state = token._state;
    _id = _state->nextId++;
    _slot = _state->Add(_id, std::move(callback));
}

void KeptRegistration::Dispose()
{
    if (_state == nullptr)
        return;
    _state->Remove(_id, _slot);
    _state.reset();
}

}

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)), _slot(other._slot)
{
}

CancellationTokenRegistration&
CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept
{
    if (this != &other)
    {
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
        _slot = other._slot;
    }
    return *this;
}

void CancellationTokenRegistration::Dispose()
{
    if (_id == 0)
        return;
    if (auto state = _state.lock())
        state->Remove(_id, _slot);
    _state.reset();
    _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (_state == nullptr || !callback)
        return {};
    if (_state->cancelled)
    {
        callback();
        return {};
    }
    const std::uint64_t id = _state->nextId++;
    const std::uint32_t slot = _state->Add(id, std::move(callback));
    return CancellationTokenRegistration(_state, id, slot);
}

}
