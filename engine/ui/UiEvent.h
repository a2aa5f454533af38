#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Signal.h"

namespace engine
{

/// A listener list of a control (a button's onClick, a toggle's onValueChanged): listeners
/// are added and removed by the id AddListener returns, or all at once. A listener that
/// throws is logged and the ones after it still run. Removing or adding listeners from a
/// listener is safe (see Signal).
template <typename... Args>
class UiEvent
{
public:
    using ListenerId = std::uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    ListenerId AddListener(std::function<void(Args...)> listener)
    {
        const ListenerId id = _nextId++;
        Connection connection =
            _signal.Connect([call = std::move(listener)](Args... args) { Guarded([&] { call(args...); }); });
        _listeners.push_back({id, std::move(connection)});
        return id;
    }

    /// False when no listener has this id.
    bool RemoveListener(ListenerId id)
    {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
        {
            if (it->id == id)
            {
                _listeners.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() { _listeners.clear(); }

    std::size_t listenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const { _signal.Invoke(args...); }

private:
    struct Listener
    {
        ListenerId id;
        Connection connection;
    };

    Signal<Args...> _signal;
    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
};

}
