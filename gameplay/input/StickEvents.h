#pragma once

#include <functional>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"

namespace snowsling
{

/// A stick's value with its press derived from it: leaving zero presses, returning to zero
/// releases. Plain object; its owner keeps it alive as long as its handlers.
class StickEvents
{
public:
    /// Zero to non-zero raises OnPressed, non-zero to zero OnReleased; then the value is kept
    /// and OnUpdated raised, so a press always comes before its first value and a release
    /// before the final zero.
    void SetValue(engine::Vector2 value);
    /// Adds a handler of OnUpdated; the Connection removes it.
    [[nodiscard]] engine::Connection AddListener(std::function<void(engine::Vector2)> callback);

    /// The last value set.
    engine::Vector2 value() const { return _value; }

    engine::Signal<engine::Vector2> OnUpdated;
    engine::Signal<> OnPressed;
    engine::Signal<> OnReleased;

private:
    engine::Vector2 _value;
};

}
