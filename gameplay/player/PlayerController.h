#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/di/InjectMethods.h"
#include "engine/di/Injectable.h"
#include "engine/di/InterfaceList.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "events/GameState.h"
#include "foundation/services/IPlayerEntity.h"
#include "foundation/toolkit/ColliderComponentService.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/player/PlayerControllerModule.h"

namespace engine
{
class Camera;
class Collider;
class Rigidbody;
}

namespace snowsling
{

class GroundChecker;
class PlayerPhysicsBody;
class Ragdoll;

/// The root of the player vehicle and the hub the game manager drives. The ride's behaviour
/// lives in PlayerControllerModule children, to which every event of the run is forwarded in
/// hierarchy order. The controller owns what they all rely on: which body represents the
/// player (the vehicle's own, or the ragdoll's after a crash), the speed, the crash and stop
/// flags, and the rule that decides when the vehicle has come to rest.
///
/// A controller without a physics body (as the run-flow tests use it) measures nothing and
/// never stops by itself; its position is its own object's.
class PlayerController : public engine::Behaviour,
                         public IPlayerEntity,
                         public engine::Injectable<PlayerController>
{
public:
    /// What the root scope serves it as: the player entity of the player provider.
    using Interfaces = engine::InterfaceList<IPlayerEntity>;

    /// The wheel-axle stage of the car.
    enum class AxisState
    {
        None = 0,
        Front = 1,
        Full = 2
    };

    /// What the stop test probes as ground: layers 0 and 7.
    static constexpr int kStopProbeMask = 129;
    /// |v|² below which a vehicle near ground has stopped.
    static constexpr float kStopSqrSpeed = 2.0f;
    /// Game time after a launch during which no stop is detected.
    static constexpr float kStopGraceSeconds = 1.0f;

    static constexpr auto InjectMethods() { return engine::Methods(&PlayerController::Construct); }
    /// Hands the physics body on the controller's own object the collider lookup and keeps the
    /// input manager. Both may be null (not registered yet): no stick input, no pushable filing.
    void Construct(InputManager* inputManager, ColliderComponentService* colliderComponentService);

    // Editor data, set before the controller wakes (the ground checker may also be set later).
    /// The controller listens to the checker from its Awake, or at once when already awake.
    void SetGroundChecker(GroundChecker* groundChecker);
    void SetStopSpeedThreshold(float threshold) { _stopSpeedThreshold = threshold; }
    /// The vehicle's colliders that the ragdoll ignores.
    void SetColliders(const std::vector<engine::Collider*>& colliders);

    /// The game state was set: OnGameStateSwitch on the active modules.
    void OnGameStateSwitch(GameState state);
    /// Starts the ride: no longer stopped; StopStateChangedEvent {false, false}; modules' OnLaunch.
    void Launch(const engine::Vector3& force);
    /// Modules' OnRestart; the object off and on again; not crashed; stopped
    /// (StopStateChangedEvent {true, false}, even when already stopped, without the stop path).
    void Restart();
    /// Ends the ride; ignored when already stopped. Unless `finish`, the controller's own body
    /// loses its velocity. StopStateChangedEvent {true, finish}, then OnStopped(finish), inside
    /// which the game manager settles the run, then the modules' OnStop.
    void Stop(bool finish);
    /// Ignored when already crashed. The ragdoll becomes the current body, OnCrashed(collider)
    /// (may be null), then the modules' OnCrash. The run goes on until the ragdoll rests.
    void Crash(const engine::Vector3& impact, engine::Collider* collider);
    /// The stick moved: nothing while crashed or stopped, else the active modules' OnMove.
    void Move(engine::Vector2 move);
    /// Makes the ragdoll's body (crashed) or the vehicle's own body current, announcing a change
    /// with PhysicsBodyChangedEvent, and a change of the flag with CrashStateChangedEvent.
    /// Without a ragdoll body the vehicle's own body stays current. Arms the crash-delay flag.
    void SetCrashed(bool value);
    void SetRagdoll(Ragdoll* ragdoll);
    /// Above 0.1 the ice hint is shown (through the hook below).
    void SetIceFactor(float iceFactor);
    /// What SetIceFactor calls to show the ice hint; set by the economy's tutorials. Reset by
    /// engine::ResetAllStatics.
    static void SetIceTutorialHook(void (*show)());

    /// The ground checker's reports, turned into the modules' ground hooks and bus events.
    void OnGroundEnter(engine::Collider* collider, bool silent);
    void OnGroundLeave(bool silent);

    /// The first component of type T on this object or below it, depth first, inactive ones
    /// included: for modules collected at creation the same as the first T in the module list,
    /// and it also finds parts added later (a sled module put on at a restart) or that only
    /// implement an interface the game manager asks for.
    template <typename T>
    bool TryGetModule(T*& module) const
    {
        module = gameObject().GetComponentInChildren<T>(true);
        return module != nullptr;
    }

    /// World position of the current body's rigid body; the object's own without one.
    engine::Vector3 GetPosition() const;
    /// Velocity of the controller's own rigid body.
    engine::Vector3 Velocity() const;
    /// True without a ground checker.
    bool IsGrounded() const;
    /// Worked out on first read and kept: no arcade-controls module exists yet, so false.
    bool IsArcadeControls();
    /// The axle stage for the sled track's level; None until the car parts exist.
    AxisState CurrentAxisState() const { return AxisState::None; }

    bool IsStopped() const { return _isStopped; }
    bool IsCrashed() const { return _isCrashed; }
    float Speed() const { return _speed; }
    float VerticalSpeed() const { return _verticalSpeed; }
    float IceFactor() const { return _iceFactor; }
    float StopSpeedThreshold() const { return _stopSpeedThreshold; }
    PlayerPhysicsBody* ActualPhysicsBody() const;
    PlayerPhysicsBody* OwnPhysicsBody() const;
    engine::Rigidbody* rigidbody() const;
    Ragdoll* GetRagdoll() const;
    GroundChecker* GetGroundChecker() const;
    std::vector<engine::Collider*> Colliders() const;
    /// The velocities recorded in the last two physics steps, older first.
    const std::array<engine::Vector3, 2>& LastVelocities() const { return _lastVelocities; }
    /// The force of the last launch.
    const engine::Vector3& LastLaunchForce() const { return _lastLaunchForce; }
    /// The last state given to OnGameStateSwitch.
    GameState LastState() const { return _lastState; }

    engine::Vector3 Position() const override { return GetPosition(); }
    engine::Transform* GetTransform() const override;

    /// Subscribed by the game manager.
    engine::Signal<bool> OnStopped;
    engine::Signal<engine::Collider*> OnCrashed;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    /// Calls `hook` on every module whose object is active in the hierarchy, in order.
    template <typename Hook>
    void ForActiveModules(Hook&& hook)
    {
        for (const engine::Ref<PlayerControllerModule>& entry : _modules)
        {
            PlayerControllerModule* module = entry.TryGet();
            if (module != nullptr && module->gameObject().activeInHierarchy())
                hook(*module);
        }
    }
    void CollectModules();
    void ConnectGroundChecker();
    void ConnectInput(bool connect);
    void StopTest(PlayerPhysicsBody& body, const engine::Vector3& velocity);
    void BreakAndStop(PlayerPhysicsBody& body, const engine::Vector3& velocity);

    // Result buffer of the stop test's overlap query, shared by every controller.
    static std::array<engine::Collider*, 1> s_coll;

    engine::Ref<GroundChecker> _groundChecker;
    float _stopSpeedThreshold = 0.95f;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _speed = 0.0f;
    float _verticalSpeed = 0.0f;
    engine::Ref<Ragdoll> _ragdoll;
    float _iceFactor = 0.0f;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<InputManager> _inputManager;
    bool _isCrashed = false;
    bool _isStopped = true;
    engine::Ref<PlayerPhysicsBody> _actualPhysicsBody;
    std::vector<engine::Ref<PlayerControllerModule>> _modules;
    std::array<engine::Vector3, 2> _lastVelocities{};
    float _launchTime = 0.0f;
    engine::Ref<PlayerPhysicsBody> _physicsBody;
    bool _crashDelayStopFlag = false;
    bool _arcadeControlsResolved = false;
    bool _isArcadeControls = false;
    bool _inputConnected = false;
    engine::Vector3 _lastLaunchForce;
    GameState _lastState = GameState::Menu;
};

}
