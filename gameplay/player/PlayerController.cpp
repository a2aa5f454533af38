/*
 * Turns stick input, ground contacts and calls from outside into module hooks, signals and bus
 * events, and watches the body's motion to decide when a ride is over. Awake gathers the
 * components and modules, and Start makes the vehicle's own body current. Launch then clears the
 * stopped flag, and each physics step records the velocity and, after a grace period, runs the
 * stop test, which may end in Stop. A crash moves measuring and position over to the ragdoll's
 * body until Restart switches back. The flags change before the matching events go out, so
 * listeners read the new state.
 */
#include "gameplay/player/PlayerController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "events/CrashStateChangedEvent.h"
#include "events/EventBus.h"
#include "events/GroundEnterEvent.h"
#include "events/GroundLeaveEvent.h"
#include "events/PhysicsBodyChangedEvent.h"
#include "events/SpeedChangedEvent.h"
#include "events/StopStateChangedEvent.h"
#include "foundation/toolkit/ColliderComponentService.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/physics/PhysicsUtility.h"
#include "gameplay/player/PlayerPhysicsBody.h"
#include "gameplay/rider/Ragdoll.h"
#include "gameplay/vehicle/GroundChecker.h"

namespace snowsling
{

namespace
{

struct IceTutorialHook
{
    void (*show)() = nullptr;
};

// The hook stays null until one is installed, so SetIceFactor checks it before calling.
engine::ProcessState<IceTutorialHook> g_iceTutorial;

}

std::array<engine::Collider*, 1> PlayerController::s_coll{};

void PlayerController::SetIceTutorialHook(void (*show)())
{
    g_iceTutorial->show = show;
}

void PlayerController::Construct(InputManager* inputManager,
                                 ColliderComponentService* colliderComponentService)
{
    _physicsBody = engine::Ref<PlayerPhysicsBody>(gameObject().GetComponent<PlayerPhysicsBody>());
    if (PlayerPhysicsBody* body = _physicsBody.TryGet())
        body->SetColliderComponentService(colliderComponentService);
    const bool wasConnected = _inputConnected;
    // The handler is taken off the old input manager while the reference still points to it; after
    // the swap it could no longer be reached.
    ConnectInput(false);
    _inputManager = engine::Ref<InputManager>(inputManager);
    // Covers both orders of arrival: a controller enabled before it had an input manager connects
    // now, and one that was already connected moves over to the new manager.
    if (wasConnected || (isActiveAndEnabled() && _inputManager.TryGet() != nullptr))
        ConnectInput(true);
}

void PlayerController::SetGroundChecker(GroundChecker* groundChecker)
{
    if (GroundChecker* old = _groundChecker.TryGet())
    {
        old->OnEntered.Disconnect<&PlayerController::OnGroundEnter>(this);
        old->OnLeft.Disconnect<&PlayerController::OnGroundLeave>(this);
    }
    _groundChecker = engine::Ref<GroundChecker>(groundChecker);
    // Before waking the controller only keeps the checker: Awake subscribes. A controller that
    // never wakes gets no OnDestroy, so a subscription made now would outlive it.
    if (IsAwake())
        ConnectGroundChecker();
}

void PlayerController::ConnectGroundChecker()
{
    if (GroundChecker* checker = _groundChecker.TryGet())
    {
        checker->OnEntered.Connect<&PlayerController::OnGroundEnter>(this);
        checker->OnLeft.Connect<&PlayerController::OnGroundLeave>(this);
    }
}

void PlayerController::SetColliders(const std::vector<engine::Collider*>& colliders)
{
    // Kept as references rather than raw pointers, so that Colliders() can leave out those that
    // have since gone.
    _colliders.assign(colliders.begin(), colliders.end());
}

void PlayerController::Awake()
{
    _camera = engine::Ref<engine::Camera>(engine::Camera::main());
    _rigidbody = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    // Without injection (a controller built by hand) the body is still the one on this object.
    if (_physicsBody.TryGet() == nullptr)
        _physicsBody = engine::Ref<PlayerPhysicsBody>(gameObject().GetComponent<PlayerPhysicsBody>());
    ConnectGroundChecker();
    CollectModules();
}

void PlayerController::CollectModules()
{
    _modules.clear();
    // Inactive children are collected as well, because ForActiveModules checks activity at each
    // call: a module switched on later then gets its hooks without a new collection.
    for (PlayerControllerModule* module : gameObject().GetComponentsInChildren<PlayerControllerModule>(true))
        _modules.emplace_back(module);
    // Init may run module code that looks modules up, so the list is complete first.
    for (const engine::Ref<PlayerControllerModule>& entry : _modules)
    {
        if (PlayerControllerModule* module = entry.TryGet())
            module->Init(*this);
    }
}

void PlayerController::Start()
{
    // No body is current before this call, so GetPosition falls back to the object's own
    // transform. The call makes the vehicle's body current and announces it, but raises no crash
    // event if the flag was already false.
    SetCrashed(false);
}

void PlayerController::OnEnable()
{
    ConnectInput(true);
}

void PlayerController::OnDisable()
{
    ConnectInput(false);
}

void PlayerController::OnDestroy()
{
    // Passing null disconnects both handlers from the checker, which may outlive this controller,
    // and connects nothing in their place.
    SetGroundChecker(nullptr);
}

void PlayerController::ConnectInput(bool connect)
{
    InputManager* input = _inputManager.TryGet();
    if (connect && input != nullptr)
        input->OnStickMoved.Connect<&PlayerController::Move>(this);
    else if (!connect && input != nullptr)
        input->OnStickMoved.Disconnect<&PlayerController::Move>(this);
    // True only when a manager was there to connect to, so Construct can tell a live subscription
    // from an attempt that found no input manager.
    _inputConnected = connect && input != nullptr;
}

void PlayerController::OnGameStateSwitch(GameState state)
{
    // Stored before the modules are told, so a module that reads LastState inside its hook gets
    // the new state.
    _lastState = state;
    ForActiveModules([state](PlayerControllerModule& module) { module.OnGameStateSwitch(state); });
}

void PlayerController::Launch(const engine::Vector3& force)
{
    // Starts the grace period in FixedUpdate: after a launch at time 10, the stop test first runs
    // at time 11. Without it the vehicle could be stopped again before it has picked up speed.
    _launchTime = engine::Time::time();
    _lastLaunchForce = force;
    _isStopped = false;
    EventBus<>::Raise(StopStateChangedEvent(false, false));
    ForActiveModules([&force](PlayerControllerModule& module) { module.OnLaunch(force); });
}

void PlayerController::Restart()
{
    // The modules restart first, while the crash flag and the current body are still those of the
    // old run. Switching the object off and on afterwards sends it through OnDisable and OnEnable,
    // which reconnects the stick input.
    ForActiveModules([](PlayerControllerModule& module) { module.OnRestart(); });
    engine::GameObject& object = gameObject();
    object.SetActive(false);
    object.SetActive(true);
    SetCrashed(false);
    _isStopped = true;
    EventBus<>::Raise(StopStateChangedEvent(true, false));
}

void PlayerController::Stop(bool finish)
{
    if (_isStopped)
        return;
    if (!finish)
    {
        // This is the vehicle's own body even after a crash; the ragdoll's velocity is left alone.
        // With `finish` set the vehicle keeps its momentum.
        if (engine::Rigidbody* body = _rigidbody.TryGet())
            body->SetVelocity(engine::Vector3::zero);
    }
    // Set before anything is announced, so a listener that calls Stop again returns at the check
    // above and the run is not settled twice.
    _isStopped = true;
    EventBus<>::Raise(StopStateChangedEvent(true, finish));
    OnStopped.Invoke(finish);
    ForActiveModules([](PlayerControllerModule& module) { module.OnStop(); });
}

void PlayerController::Crash(const engine::Vector3& impact, engine::Collider* collider)
{
    if (_isCrashed)
        return;
    // Comes first so that OnCrashed listeners and the modules already find the ragdoll's body
    // current, and so that a further impact reported from inside them is ignored.
    SetCrashed(true);
    OnCrashed.Invoke(collider);
    ForActiveModules([&impact](PlayerControllerModule& module) { module.OnCrash(impact); });
}

void PlayerController::Move(engine::Vector2 move)
{
    if (_isCrashed || _isStopped)
        return;
    const engine::Vector3 flat(move.x, 0.0f, move.y);
    const engine::Camera* camera = _camera.TryGet();
    // Stick directions follow the view: the flat vector is taken from the camera's space into the
    // world, so a tilted camera can give it a vertical part. Without a camera the stick maps
    // straight onto world x and z.
    const engine::Vector3 relativeMove = camera != nullptr ? camera->transform().TransformVector(flat) : flat;
    ForActiveModules(
        [move, relativeMove](PlayerControllerModule& module) { module.OnMove(move, relativeMove); });
}

void PlayerController::SetCrashed(bool value)
{
    PlayerPhysicsBody* wanted = _physicsBody.TryGet();
    if (value)
    {
        const Ragdoll* ragdoll = _ragdoll.TryGet();
        if (PlayerPhysicsBody* ragdollBody = ragdoll != nullptr ? ragdoll->PhysicsBody() : nullptr)
            wanted = ragdollBody;
    }
    // Armed on every call, even when neither the body nor the flag changes; StopTest uses it up at
    // the first slow step in the air.
    _crashDelayStopFlag = true;
    if (_actualPhysicsBody.TryGet() != wanted)
    {
        _actualPhysicsBody = engine::Ref<PlayerPhysicsBody>(wanted);
        // Raised before the crash flag changes, so a listener that asks IsCrashed here still gets
        // the old answer; the event's own `value` carries the new one.
        EventBus<>::Raise(PhysicsBodyChangedEvent(wanted, value));
    }
    if (_isCrashed != value)
    {
        _isCrashed = value;
        EventBus<>::Raise(CrashStateChangedEvent(value));
    }
}

void PlayerController::SetRagdoll(Ragdoll* ragdoll)
{
    _ragdoll = engine::Ref<Ragdoll>(ragdoll);
}

void PlayerController::SetIceFactor(float iceFactor)
{
    // The hook runs on each call with a factor above 0.1, not just when the value first crosses
    // it, and before the new factor is stored.
    if (iceFactor > 0.1f && g_iceTutorial->show != nullptr)
        g_iceTutorial->show();
    _iceFactor = iceFactor;
}

void PlayerController::OnGroundEnter(engine::Collider* collider, bool silent)
{
    engine::Vector3 normal = engine::Vector3::up;
    if (collider != nullptr)
    {
        engine::Vector3 hitPoint;
        normal = PhysicsUtility::GetNormalTo(*collider, transform().position(), hitPoint);
    }
    // Uses the older of the two recorded velocities, since the newer one may already be changed by
    // the contact. With an upward normal and a velocity of (0, -6, 10) the force is 6: only the
    // part into the surface counts, and moving away from it gives 0.
    const float impactForce = std::max(0.0f, -engine::Vector3::Dot(normal, _lastVelocities[0]));
    ForActiveModules([impactForce, collider, silent](PlayerControllerModule& module) {
        module.OnGroundEnter(impactForce, collider, silent);
    });
    EventBus<>::Raise<GroundEnterEvent>();
}

void PlayerController::OnGroundLeave(bool silent)
{
    ForActiveModules([silent](PlayerControllerModule& module) { module.OnGroundLeave(silent); });
    EventBus<>::Raise<GroundLeaveEvent>();
}

void PlayerController::FixedUpdate()
{
    PlayerPhysicsBody* body = _isCrashed ? _actualPhysicsBody.TryGet() : _physicsBody.TryGet();
    if (body == nullptr)
        return;
    engine::Vector3 velocity = body->Velocity();
    // An arcade vehicle rolling backwards counts as still.
    if (!_isCrashed && IsArcadeControls() && velocity.z < -0.1f)
        velocity = engine::Vector3::zero;
    // The older entry must be overwritten first, or both would end up holding the new velocity.
    _lastVelocities[0] = _lastVelocities[1];
    _lastVelocities[1] = velocity;
    _speed = body->Speed();
    _verticalSpeed = body->VerticalSpeed();
    EventBus<>::Raise(SpeedChangedEvent(_speed, _verticalSpeed));
    if (!_isStopped && engine::Time::time() - _launchTime >= kStopGraceSeconds)
        StopTest(*body, velocity);
}

void PlayerController::StopTest(PlayerPhysicsBody& body, const engine::Vector3& velocity)
{
    const engine::Vector3 position = body.Position();
    engine::RaycastHit hit;
    // The cast looks below: its sphere starts 0.25 above the body and travels 1.5 down, so its
    // centre ends 1.25 below. The overlap adds ground within 1 unit in any direction, such as a
    // slope beside the body. Its one-slot buffer is enough, because only whether something was
    // found matters.
    const bool nearGround =
        engine::Physics::SphereCast(position + engine::Vector3::up * 0.25f, 0.1f, engine::Vector3::down, hit,
                                    1.5f, kStopProbeMask) ||
        engine::Physics::OverlapSphereNonAlloc(position, 1.0f, s_coll, kStopProbeMask) > 0;
    if (nearGround)
    {
        BreakAndStop(body, velocity);
        return;
    }
    // Reached only away from the ground, where plain speed decides and no braking is applied.
    if (_speed < _stopSpeedThreshold)
    {
        // Skipped once after every crash switch, so a ragdoll thrown up slowly is not stopped
        // in the air at the moment of the crash.
        if (_crashDelayStopFlag)
            _crashDelayStopFlag = false;
        else
            Stop(false);
    }
}

void PlayerController::BreakAndStop(PlayerPhysicsBody& body, const engine::Vector3& velocity)
{
    const float sqrSpeed = velocity.sqrMagnitude();
    if (sqrSpeed < kStopSqrSpeed)
    {
        Stop(false);
        return;
    }
    // Between the two limits the vehicle is slowed rather than stopped. With a threshold of 2 this
    // covers squared speeds from 2 up to 4, and a fixed step of 0.02 s takes 2% off x and z each
    // step. The vertical part is kept so that falling is not slowed.
    if (sqrSpeed < _stopSpeedThreshold * _stopSpeedThreshold)
    {
        const float fraction = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime());
        engine::Vector3 braked = body.Velocity();
        braked.x = engine::Mathf::Lerp(braked.x, 0.0f, fraction);
        braked.z = engine::Mathf::Lerp(braked.z, 0.0f, fraction);
        body.SetVelocity(braked);
    }
}

engine::Vector3 PlayerController::GetPosition() const
{
    const PlayerPhysicsBody* body = _actualPhysicsBody.TryGet();
    // A body without a rigid body is passed over here, while GetTransform returns its transform
    // all the same.
    if (body != nullptr && body->PushableRigidbody() != nullptr)
        return body->Position();
    return transform().position();
}

engine::Transform* PlayerController::GetTransform() const
{
    if (const PlayerPhysicsBody* body = _actualPhysicsBody.TryGet())
        return &body->transform();
    return &transform();
}

engine::Vector3 PlayerController::Velocity() const
{
    const engine::Rigidbody* body = _rigidbody.TryGet();
    return body != nullptr ? body->velocity() : engine::Vector3::zero;
}

bool PlayerController::IsGrounded() const
{
    const GroundChecker* checker = _groundChecker.TryGet();
    return checker == nullptr || checker->IsOnGround();
}

bool PlayerController::IsArcadeControls()
{
    if (!_arcadeControlsResolved)
    {
        _arcadeControlsResolved = true;
        _isArcadeControls = false;
    }
    return _isArcadeControls;
}

PlayerPhysicsBody* PlayerController::ActualPhysicsBody() const
{
    return _actualPhysicsBody.TryGet();
}

PlayerPhysicsBody* PlayerController::OwnPhysicsBody() const
{
    return _physicsBody.TryGet();
}

engine::Rigidbody* PlayerController::rigidbody() const
{
    return _rigidbody.TryGet();
}

Ragdoll* PlayerController::GetRagdoll() const
{
    return _ragdoll.TryGet();
}

GroundChecker* PlayerController::GetGroundChecker() const
{
    return _groundChecker.TryGet();
}

std::vector<engine::Collider*> PlayerController::Colliders() const
{
    std::vector<engine::Collider*> live;
    // The result can be shorter than the list given to SetColliders, and it never holds null.
    for (const engine::Ref<engine::Collider>& collider : _colliders)
    {
        if (engine::Collider* found = collider.TryGet())
            live.push_back(found);
    }
    return live;
}

}
