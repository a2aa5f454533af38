#include "gameplay/player/PlayerController.h"

#include "engine/core/Transform.h"
#include "events/CrashStateChangedEvent.h"
#include "events/EventBus.h"
#include "events/StopStateChangedEvent.h"

namespace snowsling
{

void PlayerController::OnGameStateSwitch(GameState state)
{
    _lastState = state;
}

engine::Vector3 PlayerController::GetPosition() const
{
    return transform().position();
}

void PlayerController::Launch(const engine::Vector3& force)
{
    _lastLaunchForce = force;
    _isStopped = false;
    EventBus<>::Raise(StopStateChangedEvent(false, false));
}

void PlayerController::Stop(bool finish)
{
    if (_isStopped)
        return;
    _isStopped = true;
    EventBus<>::Raise(StopStateChangedEvent(true, finish));
    OnStopped(finish);
}

void PlayerController::Restart()
{
    engine::GameObject& object = gameObject();
    object.SetActive(false);
    object.SetActive(true);
    SetCrashed(false);
    _isStopped = true;
    EventBus<>::Raise(StopStateChangedEvent(true, false));
}

void PlayerController::Crash(const engine::Vector3& /*impact*/, engine::Collider* collider)
{
    if (_isCrashed)
        return;
    SetCrashed(true);
    OnCrashed(collider);
}

void PlayerController::SetCrashed(bool value)
{
    if (_isCrashed == value)
        return;
    _isCrashed = value;
    EventBus<>::Raise(CrashStateChangedEvent(value));
}

}
