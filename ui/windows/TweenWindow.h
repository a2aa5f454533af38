#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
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

class TweenWindow;

namespace detail
{

/// The start-up pipeline's ILoadingWindow::SetActive, answered apart from the window's own
/// tweened SetActive of the same name: the pipeline's show or hide takes effect at once, so the
/// loading screen is gone when the scene swap ends. Only TweenWindow derives from it.
class LoadingWindowSeam : public ILoadingWindow
{
private:
    void SetActive(bool value) final;
};

}

// TweenWindow's SetActive forms hide the seam's one-argument SetActive on purpose (see
// LoadingWindowSeam): a call on a window is tweened, a call through ILoadingWindow immediate.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"

/// The base of every window, popup and panel of the interface: how it becomes visible or
/// hidden. A show or hide is one short sequence over the window's opacity group and the scale
/// of a pivot, with notices around it and a report to the navigation history for tracked
/// windows. It also carries the game state for which the interface root shows it.
///
/// A show fires OnBeginShow, then OnShow(); the object is activated (from alpha 0 and the hidden
/// scale when it was inactive), alpha and scale tween to 1, then OnShowed. A hide fires
/// OnBeginHide, OnHideBegan, OnHide(); alpha and scale tween to 0 and the hidden scale, then the
/// object is deactivated and OnHided, OnHideComplete fire. A new call stops the running
/// sequence where it stands: what was still ahead of it never runs. The sequence runs in the
/// frame loop's tween stage, on real time unless SetUseUnscaledTime(false).
class TweenWindow : public engine::Behaviour, public detail::LoadingWindowSeam
{
public:
    /// The one operation that shows or hides; every other form calls it. Not delayed and not
    /// immediate unless asked. `immediately`: the end state at once, with the begin notices and
    /// OnHided/OnHideComplete of a hide, but no OnShowed. A request equal to the current state
    /// (flag and object agree) does nothing, except that a show drops the pending analytics
    /// source.
    void SetActive(bool value, float delay = 0.0f, bool immediately = false);
    void SetActive(bool value, bool immediately);
    /// Delayed by the window's own duration.
    void SetActiveDelayed(bool value);
    /// Shown when `state` is the window's state, hidden otherwise.
    void SetActive(GameState state);
    void Toggle();
    void SetBlocksRaycasts(bool value);
    /// Source reported with the next show; an empty one keeps an earlier one.
    void SetAnalyticsSource(const std::string& source);
    /// Reported to the navigation history when the window is tracked; otherwise nothing.
    void ReportInteraction(UiAnalyticsAction action);

    /// The opacity group's alpha is above 0 and the object is active; resynchronises the
    /// requested flag with what is really on screen.
    bool IsActive();
    /// Whether the object is active in the hierarchy (shown or fading).
    bool IsShown() const;

    /// The window's opacity group, found on its object at first use (added when missing).
    engine::CanvasGroup& CanvasGroup();
    bool TrackAnalytics() const { return _trackAnalytics; }
    /// The analytics name: the one set, or the snake case of the object's name.
    std::string UiName() const;
    UiAnalyticsType UiType() const { return _uiType; }
    bool AnnounceUnderlyingOnClose() const { return _announceUnderlyingOnClose; }
    bool IsIndependent() const { return _state == GameState::None; }
    GameState State() const { return _state; }
    /// The next hide is a suspension (the window comes back), not a close; consumed by it.
    bool SuspendNext = false;

    // Settings a screen builder gives each window (editor values in the original design).
    /// The pivot's scale while hidden, as (x, y, 1); (1, 1) moves only the alpha.
    void SetHiddenScale(engine::Vector2 scale) { _scale = scale; }
    /// The transform whose local scale is tweened; null means the window's own.
    void SetScalePivot(engine::Transform* pivot);
    /// The scale tween's ease; unset, the tween facility's default ease.
    void SetScaleEase(engine::Ease ease) { _scaleEase = ease; }
    void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }
    /// Seconds of the alpha and scale tweens; 0 or less: the values jump.
    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }
    void SetState(GameState state) { _state = state; }
    void SetTrackAnalytics(bool value) { _trackAnalytics = value; }
    void SetUiName(std::string name) { _uiName = std::move(name); }
    void SetUiType(UiAnalyticsType type) { _uiType = type; }
    void SetAnnounceUnderlyingOnClose(bool value) { _announceUnderlyingOnClose = value; }

    // Notices (editor-bound lists in the original design), then the two code subscriptions.
    engine::Signal<> OnBeginShow;
    /// After a tweened show has finished; never after an immediate one.
    engine::Signal<> OnShowed;
    engine::Signal<> OnBeginHide;
    /// The hide finished and the object was deactivated.
    engine::Signal<> OnHided;
    engine::Signal<> OnHideBegan;
    engine::Signal<> OnHideComplete;

protected:
    /// A show begins.
    virtual void OnShow() {}
    /// A hide begins.
    virtual void OnHide() {}

private:
    void ReportVisibilityChange(bool value);
    void Activate();
    void Deactivate();
    void BeginFade(bool value);
    void Instant(bool value);
    void Apply(float alpha, engine::Vector3 scale);
    engine::Transform& ScalePivot();
    engine::Vector3 HiddenScale() const { return {_scale.x, _scale.y, 1.0f}; }
    void BuildSequence(bool value, float delay);

    engine::Vector2 _scale{1.0f, 1.0f};
    engine::Ref<engine::Transform> _scalePivot;
    std::optional<engine::Ease> _scaleEase;
    bool _useUnscaledTime = true;
    float _duration = 0.15f;
    GameState _state = GameState::None;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Sequence _sequence;
    bool _trackAnalytics = false;
    std::string _uiName;
    UiAnalyticsType _uiType = UiAnalyticsType::GameMenu;
    bool _announceUnderlyingOnClose = true;
    std::optional<std::string> _pendingAnalyticsSource;
    bool _isActive = false;
};

#pragma GCC diagnostic pop

}
