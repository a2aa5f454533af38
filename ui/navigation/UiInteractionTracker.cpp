/*
 * Forwards button presses to a window's interaction report. Awake picks the window and the button
 * once, and HandleClick uses that stored window for each press, so moving the object to another
 * parent later doesn't change the target.
 */
#include "ui/navigation/UiInteractionTracker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/widgets/TweenButton.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

UiInteractionTracker::UiInteractionTracker(const UiInteractionTrackerSettings& settings)
    : _action(settings.Action), _windowOverride(settings.WindowOverride)
{
}

TweenWindow* UiInteractionTracker::Window() const
{
    return _window.TryGetAlive();
}

void UiInteractionTracker::Awake()
{
    // An override is taken without asking TrackAnalytics; only the search up the hierarchy checks
    // it.
    if (TweenWindow* window = _windowOverride.TryGetAlive())
    {
        _window = window;
    }
    else
    {
        for (TweenWindow* candidate : gameObject().GetComponentsInParent<TweenWindow>(true))
        {
            if (candidate->TrackAnalytics())
            {
                _window = candidate;
                break;
            }
        }
    }
    if (engine::Button* button = gameObject().GetComponent<engine::Button>())
    {
        _button = button;
        _clickListener = button->onClick().AddListener([this] { HandleClick(); });
    }
    else if (TweenButton* tweenButton = gameObject().GetComponent<TweenButton>())
    {
        _tweenButton = tweenButton;
        _clickListener = tweenButton->OnClick().AddListener([this] { HandleClick(); });
    }
}

void UiInteractionTracker::OnDestroy()
{
    if (engine::Button* button = _button.TryGet())
        button->onClick().RemoveListener(_clickListener);
    // At most one of the two button handles is set, so the listener id goes back to the button
    // that issued it.
    if (TweenButton* tweenButton = _tweenButton.TryGet())
        tweenButton->OnClick().RemoveListener(_clickListener);
    _button = nullptr;
    _tweenButton = nullptr;
}

void UiInteractionTracker::HandleClick()
{
    // The window may be gone by now; the press is then dropped.
    if (TweenWindow* window = _window.TryGetAlive())
        window->ReportInteraction(_action);
}

}
