#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "events/GameState.h"
#include "events/UiAnalyticsType.h"
#include "foundation/startup/ILoadingWindow.h"

namespace engine
{
class CanvasGroup;
class Transform;
}

namespace snowsling
{

/// The base of every window, popup and panel of the interface: how it becomes visible or
/// hidden. A show or hide is one short sequence over the window's opacity group and the scale
/// of a pivot, with notices around it and a report to the navigation history for tracked
/// windows. It also carries the game state for which the interface root shows it.
///
/// Public API fixed here so that popups, the interface root and the features can build on it;
/// the tweened sequence is the window base's own business.
class TweenWindow : public engine::Behaviour, public ILoadingWindow
{
public:
    /// The one operation that shows or hides; every other form calls it.
    void SetActive(bool value, float delay, bool immediately);
    /// Not delayed, not immediate.
    void SetActive(bool value) override;
    void SetActive(bool value, bool immediately);
    /// Delayed by the window's own duration.
    void SetActiveDelayed(bool value);
    /// Shown when `state` is the window's state, hidden otherwise.
    void SetActive(GameState state);
    void Toggle();
    void SetBlocksRaycasts(bool value);
    /// Source reported with the next show; an empty one keeps an earlier one.
    void SetAnalyticsSource(const std::string& source);
    void ReportInteraction(UiAnalyticsAction action);

    /// The opacity group's alpha is above 0 and the object is active; resynchronises the
    /// requested flag with what is really on screen.
    bool IsActive();
    /// Whether the object is active in the hierarchy (shown or fading).
    bool IsShown() const;

    engine::CanvasGroup& CanvasGroup();
    bool TrackAnalytics() const { return _trackAnalytics; }
    std::string UiName() const;
    UiAnalyticsType UiType() const { return _uiType; }
    bool AnnounceUnderlyingOnClose() const { return _announceUnderlyingOnClose; }
    bool IsIndependent() const { return _state == GameState::None; }
    GameState State() const { return _state; }
    /// The next hide is a suspension (the window comes back), not a close; consumed by it.
    bool SuspendNext = false;

    // Settings a screen builder gives each window (editor values in the original design).
    void SetHiddenScale(engine::Vector2 scale) { _scale = scale; }
    void SetScalePivot(engine::Transform* pivot);
    void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }
    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }
    void SetState(GameState state) { _state = state; }
    void SetTrackAnalytics(bool value) { _trackAnalytics = value; }
    void SetUiName(std::string name) { _uiName = std::move(name); }
    void SetUiType(UiAnalyticsType type) { _uiType = type; }
    void SetAnnounceUnderlyingOnClose(bool value) { _announceUnderlyingOnClose = value; }

    // Notices (editor-bound lists in the original design), then the two code subscriptions.
    engine::Signal<> OnBeginShow;
    engine::Signal<> OnShowed;
    engine::Signal<> OnBeginHide;
    engine::Signal<> OnHided;
    engine::Signal<> OnHideBegan;
    engine::Signal<> OnHideComplete;

protected:
    /// A show begins.
    virtual void OnShow() {}
    /// A hide begins.
    virtual void OnHide() {}

private:
    engine::Vector2 _scale{1.0f, 1.0f};
    engine::Ref<engine::Transform> _scalePivot;
    bool _useUnscaledTime = true;
    float _duration = 0.15f;
    GameState _state = GameState::None;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _trackAnalytics = false;
    std::string _uiName;
    UiAnalyticsType _uiType = UiAnalyticsType::GameMenu;
    bool _announceUnderlyingOnClose = true;
    std::optional<std::string> _pendingAnalyticsSource;
    bool _isActive = false;
};

}
