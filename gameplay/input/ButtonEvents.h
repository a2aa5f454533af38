#pragma once

#include <functional>

#include "engine/core/Signal.h"

namespace snowsling
{

/// A button's state as three notices: OnUpdated with every value, then OnPressed for true or
/// OnReleased for false. Plain object; its owner keeps it alive as long as its handlers.
class ButtonEvents
{
public:
    /// OnUpdated(pressed), then OnPressed or OnReleased.
    void SetValue(bool pressed);
    /// Adds a handler of OnUpdated; the Connection removes it.
    [[nodiscard]] engine::Connection AddListener(std::function<void(bool)> callback);

    engine::Signal<bool> OnUpdated;
    engine::Signal<> OnPressed;
    engine::Signal<> OnReleased;
};

}
