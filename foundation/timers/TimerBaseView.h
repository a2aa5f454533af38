#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "foundation/timers/Timer.h"

namespace snowsling
{

/// Base of the views that show a timer as "mm:ss" and switch to a ready look when it has run
/// out: `_timerGO` is shown while time remains, `_rewardGO` once it is done.
///
/// Give the view its timer (SetActiveTimer) before it is enabled; a derived view may do so in
/// its own OnEnable before calling this one. Disabling removes the view's subscriptions to the
/// timer, so a timer never calls into a disabled or destroyed view.
class TimerBaseView : public engine::Behaviour
{
public:
    engine::Ref<engine::GameObject> _timerGO;
    engine::Ref<engine::GameObject> _rewardGO;
    engine::Ref<engine::Text> _timerText;

    /// Refreshes the state without announcing readiness and the text; runs OnReady once when the
    /// timer is already done.
    void OnEnable() override;
    /// With an active timer: refreshes the text and drops both subscriptions.
    void OnDisable() override;
    /// Shows `timer`: its updates refresh the text and its completion refreshes the state. The
    /// subscriptions to a previous timer are dropped.
    virtual void SetActiveTimer(std::shared_ptr<Timer> timer);

    /// Remaining seconds rounded up to whole seconds as two-digit minutes and seconds; hours are
    /// dropped (3,725 s is "02:05") and an overdue time shows "00:00".
    static std::string FormatRemaining(float secondsRemaining);

protected:
    TimerBaseView() = default;

    /// After every state refresh.
    virtual void OnUpdatedState() {}
    /// When the timer is found done: on the step from not done to done, or at enable.
    virtual void OnReady() {}

    std::shared_ptr<Timer> _activeTimer;
    bool _isReady = false;

private:
    void RefreshState(bool announceReady);
    void RefreshText(float secondsRemaining);

    engine::Connection _updatedSubscription;
    engine::Connection _completedSubscription;
};

}
