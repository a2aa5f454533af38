#pragma once

#include <type_traits>
#include <utility>

namespace engine
{

/// Runs a callable when it goes out of scope, unless dismissed: clean-up that must happen on
/// every way out of a block, including a routine (engine::Task) that is cancelled mid-wait,
/// whose coroutine frame is then destroyed without resuming (the frame's locals, this guard
/// among them, are destroyed and run their destructors).
///
///     auto restore = ScopeExit([this] { _renderer->SetTexture(_eyesOpened); });
///
/// Movable (the moved-from guard no longer runs anything), not copyable or assignable. The
/// callable runs from a destructor, so it must not throw: an exception escaping it ends the
/// program. Wrap game code that may throw in engine::Guarded (Debug.h).
template <typename F>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(F onExit) noexcept(std::is_nothrow_move_constructible_v<F>)
        : _onExit(std::move(onExit))
    {
    }

    ScopeExit(ScopeExit&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : _onExit(std::move(other._onExit)), _active(std::exchange(other._active, false))
    {
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ScopeExit& operator=(ScopeExit&&) = delete;

    ~ScopeExit()
    {
        if (_active)
            _onExit();
    }

    /// The callable will not run.
    void Dismiss() noexcept { _active = false; }
    /// True until dismissed or moved from.
    bool IsActive() const noexcept { return _active; }

private:
    F _onExit;
    bool _active = true;
};

template <typename F>
ScopeExit(F) -> ScopeExit<F>;

}
