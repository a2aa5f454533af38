#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "events/UiAnalyticsType.h"

namespace engine
{
class Button;
}

namespace snowsling
{

class TweenButton;
class TweenWindow;

/// What a screen builder gives a tracker (editor values in the original design).
struct UiInteractionTrackerSettings
{
    UiAnalyticsAction Action = UiAnalyticsAction::Close;
    /// The window to report for; null: the nearest tracked window up the hierarchy.
    TweenWindow* WindowOverride = nullptr;
};

/// Reports the presses of the button on its object as interactions of its window. At creation
/// it picks the window (the override, else the nearest window with analytics on, starting with
/// its own object; none when there is no such window) and listens to the button on its own
/// object (the plain button, else the tween button); without a window or a button it reports
/// nothing. It stops listening when destroyed.
/// The window and its analytics switch must be set up before the tracker wakes.
class UiInteractionTracker : public engine::Behaviour
{
public:
    UiInteractionTracker() = default;
    explicit UiInteractionTracker(const UiInteractionTrackerSettings& settings);

    UiAnalyticsAction Action() const { return _action; }
    /// The window reported for, or null.
    TweenWindow* Window() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick();

    UiAnalyticsAction _action = UiAnalyticsAction::Close;
    engine::Ref<TweenWindow> _windowOverride;
    engine::Ref<TweenWindow> _window;
    engine::Ref<engine::Button> _button;
    engine::Ref<TweenButton> _tweenButton;
    std::uint64_t _clickListener = 0;
};

}
