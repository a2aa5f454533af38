#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/physics/ITriggerHandler.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

/// What TriggerEvents and TriggerEventsLayer share: per side (enter, exit) a once-per-run
/// flag, a running count and an action; only the filter differs.
///
/// A trigger notice on a side: ignored when `oncePerRun` is on and the side has fired this
/// run, or when the filter rejects the other collider; with `oncePerRun` on the side's flag
/// is set now; the side's count goes up and, once it reaches `timesToProc`, returns to 0 and
/// the action runs with the other collider. A RestartEvent clears both flags (never the
/// counts): the component listens for it while enabled and `oncePerRun` is on.
///
/// Listeners: a callable added with AddOn...Listener stays while its Connection lives (or
/// after Release()); the Remove functions disconnect it. Member functions can also be bound
/// by identity through onEnter()/onExit().
class TriggerEventsBase : public engine::Behaviour, public engine::ITriggerHandler
{
public:
    [[nodiscard]] engine::Connection AddOnEnterListener(std::function<void(engine::Collider&)> listener);
    void RemoveOnEnterListener(engine::Connection& listener) { listener.Disconnect(); }
    [[nodiscard]] engine::Connection AddOnExitListener(std::function<void(engine::Collider&)> listener);
    void RemoveOnExitListener(engine::Connection& listener) { listener.Disconnect(); }
    engine::Signal<engine::Collider&>& onEnter() { return _onEnter; }
    engine::Signal<engine::Collider&>& onExit() { return _onExit; }

    /// Default on.
    bool oncePerRun() const { return _oncePerRun; }
    void SetOncePerRun(bool value);
    /// Default 0 (every accepted contact fires).
    int timesToProc() const { return _timesToProc; }
    void SetTimesToProc(int value) { _timesToProc = value; }

    /// Clears both triggered flags.
    void OnRestart();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    /// The filter of step 2: whether a contact with `other` counts at all.
    virtual bool Accepts(const engine::Collider& other) const = 0;

private:
    void Handle(bool& triggered, int& times, const engine::Signal<engine::Collider&>& action,
                engine::Collider& other);
    void Listen(bool on);

    bool _oncePerRun = true;
    int _timesToProc = 0;
    engine::Signal<engine::Collider&> _onEnter;
    engine::Signal<engine::Collider&> _onExit;
    bool _exitTriggered = false;
    bool _enterTriggered = false;
    int _exitTimes = 0;
    int _enterTimes = 0;
    bool _listening = false;
};

}
