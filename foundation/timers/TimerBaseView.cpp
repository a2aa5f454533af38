#include "foundation/timers/TimerBaseView.h"

#include <cmath>
#include <cstdint>

#include "engine/core/text/Format.h"

namespace snowsling
{

void TimerBaseView::OnEnable()
{
    RefreshState(false);
    if (_activeTimer != nullptr)
        RefreshText(_activeTimer->SecondsRemaining());
    if (_isReady)
        OnReady();
}

void TimerBaseView::OnDisable()
{
    if (_activeTimer == nullptr)
        return;
    RefreshText(_activeTimer->SecondsRemaining());
    _updatedSubscription.Disconnect();
    _completedSubscription.Disconnect();
}

void TimerBaseView::SetActiveTimer(std::shared_ptr<Timer> timer)
{
    _updatedSubscription.Disconnect();
    _completedSubscription.Disconnect();
    _activeTimer = std::move(timer);
    if (_activeTimer == nullptr)
        return;
    // A destroyed view keeps its subscriptions until its OnDisable at the end of the frame; the
    // timer must not reach it in between.
    _updatedSubscription = _activeTimer->OnUpdated.Connect([this](float remaining) {
        if (IsAlive())
            RefreshText(remaining);
    });
    _completedSubscription = _activeTimer->OnCompleted.Connect([this](float) {
        if (IsAlive())
            RefreshState(true);
    });
}

std::string TimerBaseView::FormatRemaining(float secondsRemaining)
{
    const double rounded = std::ceil(static_cast<double>(secondsRemaining));
    // NaN, infinite and overdue times show zero; hours are dropped, so only the seconds of the hour count.
    const std::int64_t seconds =
        rounded > 0.0 && std::isfinite(rounded) ? static_cast<std::int64_t>(std::fmod(rounded, 3600.0)) : 0;
    return engine::Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

void TimerBaseView::RefreshState(bool announceReady)
{
    const bool done = _activeTimer != nullptr && _activeTimer->SecondsRemaining() <= 0.0f;
    if (engine::GameObject* timerObject = _timerGO.TryGet())
        timerObject->SetActive(!done);
    if (engine::GameObject* rewardObject = _rewardGO.TryGet())
        rewardObject->SetActive(done);
    if (announceReady && done && !_isReady)
        OnReady();
    _isReady = done;
    OnUpdatedState();
}

void TimerBaseView::RefreshText(float secondsRemaining)
{
    if (engine::Text* text = _timerText.TryGet())
        text->SetText(FormatRemaining(secondsRemaining));
}

}
