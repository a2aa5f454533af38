/*
 * Turns physics enter and exit contacts into signal calls. Both sides go through Handle with their
 * own flag, count and signal, while the once-per-run switch and the threshold are shared.
 * Enabling, disabling and SetOncePerRun all manage the restart subscription through Listen, which
 * compares the request with `_listening` so that a handler is not registered twice.
 */
#include "foundation/toolkit/TriggerEventsBase.h"

#include "engine/physics/Collider.h"
#include "events/EventBus.h"
#include "events/RestartEvent.h"

namespace snowsling
{

engine::Connection TriggerEventsBase::AddOnEnterListener(std::function<void(engine::Collider&)> listener)
{
    return _onEnter.Connect(std::move(listener));
}

engine::Connection TriggerEventsBase::AddOnExitListener(std::function<void(engine::Collider&)> listener)
{
    return _onExit.Connect(std::move(listener));
}

void TriggerEventsBase::SetOncePerRun(bool value)
{
    _oncePerRun = value;
    // While disabled, the stored value is enough: OnEnable subscribes from it later.
    if (IsEnabledAndActive())
        Listen(value);
}

void TriggerEventsBase::OnRestart()
{
    _enterTriggered = false;
    _exitTriggered = false;
}

void TriggerEventsBase::OnEnable()
{
    Listen(_oncePerRun);
}

void TriggerEventsBase::OnDisable()
{
    Listen(false);
}

void TriggerEventsBase::Listen(bool on)
{
    if (on == _listening)
        return;
    _listening = on;
    if (on)
        EventBus<>::Register<RestartEvent>(Bind<&TriggerEventsBase::OnRestart>(this));
    else
        EventBus<>::Deregister<RestartEvent>(Bind<&TriggerEventsBase::OnRestart>(this));
}

void TriggerEventsBase::OnTriggerEnter(engine::Collider& other)
{
    Handle(_enterTriggered, _enterTimes, _onEnter, other);
}

void TriggerEventsBase::OnTriggerExit(engine::Collider& other)
{
    Handle(_exitTriggered, _exitTimes, _onExit, other);
}

void TriggerEventsBase::Handle(bool& triggered, int& times, const engine::Signal<engine::Collider&>& action,
                               engine::Collider& other)
{
    if (_oncePerRun && triggered)
        return;
    if (!Accepts(other))
        return;
    // Set before the threshold check: with a threshold of 3, a run adds one to the count and the
    // action runs in the third.
    if (_oncePerRun)
        triggered = true;
    ++times;
    if (times < _timesToProc)
        return;
    // Zeroed before the call, so a listener that causes another contact starts a new count.
    times = 0;
    action.Invoke(other);
}

}
