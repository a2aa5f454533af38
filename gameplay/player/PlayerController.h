#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/di/InterfaceList.h"
#include "engine/math/Vector3.h"
#include "events/GameState.h"
#include "foundation/services/IPlayerEntity.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

/// The root of the player vehicle: the hub the game manager drives. For now a stand-in with
/// only what the run flow calls: the stopped and crashed flags, the stop and crash reports and
/// the position (the object's own); the modules, the physics body and the stop test come with
/// the vehicle.
class PlayerController : public engine::Behaviour, public IPlayerEntity
{
public:
    /// What the root scope serves it as: the player entity of the player provider.
    using Interfaces = engine::InterfaceList<IPlayerEntity>;

    /// The game state was set; the modules follow it once there are any.
    void OnGameStateSwitch(GameState state);
    /// World position of the body that represents the player.
    engine::Vector3 GetPosition() const;
    /// Starts the ride: no longer stopped; raises StopStateChangedEvent {false, false}.
    void Launch(const engine::Vector3& force);
    /// Ends the ride; ignored when already stopped. Raises StopStateChangedEvent {true, finish},
    /// then OnStopped(finish), inside which the game manager settles the run.
    void Stop(bool finish);
    /// Back to the start of a run: the object is switched off and on again, not crashed,
    /// stopped (StopStateChangedEvent {true, false}, without the stop path).
    void Restart();
    /// The vehicle crashed into `collider` (may be null); ignored when already crashed.
    /// Raises CrashStateChangedEvent {true}, then OnCrashed(collider). The run goes on.
    void Crash(const engine::Vector3& impact, engine::Collider* collider);

    /// The first component of type T on this object or below it, inactive ones included.
    template <typename T>
    bool TryGetModule(T*& module) const
    {
        module = gameObject().GetComponentInChildren<T>(true);
        return module != nullptr;
    }

    bool IsStopped() const { return _isStopped; }
    bool IsCrashed() const { return _isCrashed; }
    /// The force of the last launch.
    const engine::Vector3& LastLaunchForce() const { return _lastLaunchForce; }
    /// The last state given to OnGameStateSwitch.
    GameState LastState() const { return _lastState; }

    engine::Vector3 Position() const override { return GetPosition(); }
    engine::Transform* GetTransform() const override { return &transform(); }

    engine::Signal<bool> OnStopped;
    engine::Signal<engine::Collider*> OnCrashed;

private:
    void SetCrashed(bool value);

    bool _isStopped = true;
    bool _isCrashed = false;
    engine::Vector3 _lastLaunchForce;
    GameState _lastState = GameState::Menu;
};

}
