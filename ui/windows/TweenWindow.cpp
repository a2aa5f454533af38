/*
 * Shows and hides a window by fading its alpha and scaling a pivot. The SetActive forms lead to
 * one that records the requested flag, reports the change, fires the begin notices and stops the
 * running sequence. It then either applies the end state directly or has BuildSequence lay out
 * delay, activation, tweens and closing callback on a new sequence. Activate and Deactivate switch
 * the object itself, and Deactivate sends the hide notices that the popup manager waits for.
 */
#include "ui/windows/TweenWindow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "services/analytics/UiAnalyticsStrings.h"
#include "ui/ComponentCache.h"
#include "ui/navigation/UiNavigationHistory.h"

namespace snowsling
{
namespace
{

// Below this a value counts as already at its target: no tween is built for it.
constexpr float kSettledDistance = 0.01f;

const engine::Vector3 kShownScale{1.0f, 1.0f, 1.0f};

// Straight-line distance over the three axes. A scale of (0.995, 0.995, 1) is about 0.007 from the
// shown one, below kSettledDistance, so it gets no tween.
float Distance(engine::Vector3 a, engine::Vector3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}

void detail::LoadingWindowSeam::SetActive(bool value)
{
    // The downcast relies on TweenWindow being the one class derived from the seam. The second
    // argument selects the immediate form.
    static_cast<TweenWindow&>(*this).SetActive(value, true);
}

void TweenWindow::SetActive(bool value, float delay, bool immediately)
{
    // Flag and object must both agree. A window whose object starts active while its flag is still
    // false is therefore really hidden by a first SetActive(false).
    if (value == _isActive && value == gameObject().activeSelf())
    {
        if (value)
            _pendingAnalyticsSource.reset();
        return;
    }
    _isActive = value;
    ReportVisibilityChange(value);
    if (value)
    {
        OnBeginShow.Invoke();
        OnShow();
    }
    else
    {
        OnBeginHide.Invoke();
        OnHideBegan.Invoke();
        OnHide();
    }
    // Without this, the Deactivate at the end of an interrupted hide would switch off a window
    // that is being shown again.
    _sequence.Kill();

    const float targetAlpha = value ? 1.0f : 0.0f;
    const engine::Vector3 targetScale = value ? kShownScale : HiddenScale();
    if (immediately)
    {
        // Activate resets an inactive window to its hidden values, so the end values must be
        // applied after it.
        if (value)
            Activate();
        else
            Deactivate();
        Apply(targetAlpha, targetScale);
        return;
    }
    BuildSequence(value, delay);
}

void TweenWindow::BuildSequence(bool value, float delay)
{
    const float targetAlpha = value ? 1.0f : 0.0f;
    const engine::Vector3 targetScale = value ? kShownScale : HiddenScale();

    _sequence = engine::Tween::Sequence();
    _sequence.SetLoops(1).SetEase(engine::Ease::Linear).SetUpdate(_useUnscaledTime).SetTarget(*this);

    // Forced: Activate runs only after the delay and resets alpha and scale to the hidden
    // values then, so what is measured now says nothing about where the tweens will start.
    bool forced = false;
    float start = 0.0f;
    if (delay > 0.0f)
    {
        // Delay and tweens add up: SetActiveDelayed(true) with the default 0.15 waits until 0.15,
        // tweens until 0.30 and then fires OnShowed.
        start = delay;
        _sequence.AppendInterval(delay);
        if (value)
        {
            // An object that is already active is not reset by Activate, so its present alpha and
            // scale are valid starting points.
            forced = !gameObject().activeSelf();
            _sequence.AppendCallback([this] { Activate(); });
        }
    }
    else if (value)
    {
        // Runs before the measurements below, so they see the reset values of a window that was
        // inactive.
        Activate();
    }

    if (_duration > 0.0f)
    {
        // Placed at the start of the fade, so a hiding window stops taking input when it begins to
        // fade, not when it is gone.
        _sequence.InsertCallback(start, [this, value] { BeginFade(value); });
        if (forced || std::abs(CanvasGroup().alpha() - targetAlpha) > kSettledDistance)
        {
            _sequence.Insert(start,
                             engine::Tween::To<float>([this] { return CanvasGroup().alpha(); },
                                                      [this](float alpha) { CanvasGroup().SetAlpha(alpha); },
                                                      targetAlpha, _duration));
        }
        // A forced show starts its scale from the hidden scale; when that is the shown one
        // already, the tween would move nothing.
        const engine::Vector3 scaleFrom = forced ? HiddenScale() : ScalePivot().localScale();
        if (Distance(scaleFrom, targetScale) > kSettledDistance)
        {
            engine::Tweener scale = engine::Tween::To<engine::Vector3>(
                [this] { return ScalePivot().localScale(); },
                [this](engine::Vector3 value) { ScalePivot().SetLocalScale(value); }, targetScale, _duration);
            scale.SetEase(_scaleEase.value_or(engine::Tween::settings().defaultEase));
            _sequence.Insert(start, scale);
        }
    }
    else
    {
        _sequence.InsertCallback(start, [this, value] { Instant(value); });
    }

    // Appended after the inserted tweens, which run side by side from the same start, so it waits
    // for both.
    if (value)
        _sequence.AppendCallback([this] { OnShowed.Invoke(); });
    else
        _sequence.AppendCallback([this] { Deactivate(); });
}

void TweenWindow::ReportVisibilityChange(bool value)
{
    if (value)
    {
        // Taken even when the window is not tracked, so an old source cannot attach itself to a
        // later show. SuspendNext below is cleared the same way.
        const std::optional<std::string> source = std::exchange(_pendingAnalyticsSource, std::nullopt);
        if (_trackAnalytics)
            UiNavigationHistory::NotifyShown(*this, source ? *source : std::string());
        return;
    }
    const bool suspend = std::exchange(SuspendNext, false);
    if (_trackAnalytics)
        UiNavigationHistory::NotifyHidden(*this, suspend);
}

void TweenWindow::Activate()
{
    // Comes before the early return, so a show that interrupts a hide regains input and carries on
    // from the alpha and scale it finds.
    CanvasGroup().SetBlocksRaycasts(true);
    if (gameObject().activeSelf())
        return;
    // Applied before activation, so the object does not come up with the values of its last use.
    Apply(0.0f, HiddenScale());
    gameObject().SetActive(true);
}

void TweenWindow::Deactivate()
{
    CanvasGroup().SetBlocksRaycasts(false);
    // An object that is already inactive sends no notices, so they mark a real deactivation.
    if (!gameObject().activeSelf())
        return;
    gameObject().SetActive(false);
    OnHided.Invoke();
    OnHideComplete.Invoke();
    if (_trackAnalytics)
        UiNavigationHistory::NotifyHideCompleted(*this);
}

void TweenWindow::BeginFade(bool value)
{
    CanvasGroup().SetBlocksRaycasts(value);
}

void TweenWindow::Instant(bool value)
{
    BeginFade(value);
    Apply(value ? 1.0f : 0.0f, value ? kShownScale : HiddenScale());
}

void TweenWindow::Apply(float alpha, engine::Vector3 scale)
{
    CanvasGroup().SetAlpha(alpha);
    ScalePivot().SetLocalScale(scale);
}

engine::Transform& TweenWindow::ScalePivot()
{
    // A pivot that was not set, or has been destroyed, falls back to the window's own transform.
    if (engine::Transform* pivot = _scalePivot.TryGetAlive())
        return *pivot;
    return transform();
}

void TweenWindow::SetActive(bool value, bool immediately)
{
    // Without this overload, the true in SetActive(false, true) would convert to a delay of 1
    // second.
    SetActive(value, 0.0f, immediately);
}

void TweenWindow::SetActiveDelayed(bool value)
{
    SetActive(value, _duration, false);
}

void TweenWindow::SetActive(GameState state)
{
    SetActive(state == _state);
}

void TweenWindow::Toggle()
{
    // Flips the requested state, so toggling in the middle of a hide shows the window again.
    SetActive(!_isActive);
}

void TweenWindow::SetBlocksRaycasts(bool value)
{
    // Holds until the next show or hide sets the value anew.
    CanvasGroup().SetBlocksRaycasts(value);
}

void TweenWindow::SetAnalyticsSource(const std::string& source)
{
    if (!source.empty())
        _pendingAnalyticsSource = source;
}

void TweenWindow::ReportInteraction(UiAnalyticsAction action)
{
    if (_trackAnalytics)
        UiNavigationHistory::ReportInteraction(*this, action);
}

bool TweenWindow::IsActive()
{
    // This writes the flag that Toggle and the early return in SetActive rely on. While a delayed
    // show is waiting, the object is still inactive, so a call sets the flag back to false.
    _isActive = CanvasGroup().alpha() > 0.0f && gameObject().activeSelf();
    return _isActive;
}

bool TweenWindow::IsShown() const
{
    return gameObject().activeInHierarchy();
}

engine::CanvasGroup& TweenWindow::CanvasGroup()
{
    return CachedComponent(gameObject(), _canvasGroup);
}

std::string TweenWindow::UiName() const
{
    return _uiName.empty() ? UiAnalyticsStrings::ToSnakeCase(gameObject().name()) : _uiName;
}

void TweenWindow::SetScalePivot(engine::Transform* pivot)
{
    _scalePivot = engine::Ref<engine::Transform>(pivot);
}

}
