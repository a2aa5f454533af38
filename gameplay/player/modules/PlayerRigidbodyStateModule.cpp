/*
 * Switches the vehicle body between held and free, and picks its angular drag from ride events.
 * OnInit takes the body from the controller; until then the other calls leave physics alone.
 * OnRestart freezes the body and schedules its release, while OnLaunch cancels that timer and
 * frees the body itself. Ground, crash and trick changes all go through UpdateDrag, where the
 * latest call decides the drag.
 */
#include "gameplay/player/modules/PlayerRigidbodyStateModule.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "gameplay/player/PlayerController.h"

namespace snowsling
{

void PlayerRigidbodyStateModule::SetAngularDrags(float defaultDrag, float airborne, float trickMode,
                                                 float crushMode)
{
    // The values are only stored; the body takes them at the next UpdateDrag.
    _defaultAngularDrag = defaultDrag;
    _airboneAngularDrag = airborne;
    _trickModeAngularDrag = trickMode;
    _crushModeAngularDrag = crushMode;
}

void PlayerRigidbodyStateModule::OnInit()
{
    if (const PlayerController* controller = Controller())
        _rigidbody = engine::Ref<engine::Rigidbody>(controller->rigidbody());
}

void PlayerRigidbodyStateModule::OnDestroy()
{
    _releaseHold.Kill();
}

void PlayerRigidbodyStateModule::OnRestart()
{
    engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    body->SetKinematic(true);
    // A restart inside the hold starts the hold again rather than releasing the body early.
    _releaseHold.Kill();
    // The callback captures its own handle instead of the module, and checks it when the delay
    // ends, as the body may be gone by then.
    engine::Ref<engine::Rigidbody> held = _rigidbody;
    _releaseHold = engine::Tween::DelayedCall(kRestartHoldSeconds, engine::TweenTime::Scaled, [held] {
        if (engine::Rigidbody* live = held.TryGet())
            live->SetKinematic(false);
    });
    body->transform().SetLocalScale(engine::Vector3::one);
    // Height and rotation stay free, so the body can drop and tilt but not slide.
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezePositionZ);
}

void PlayerRigidbodyStateModule::OnLaunch(engine::Vector3 force)
{
    engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    // A launch may come inside the hold. The body must be dynamic and unconstrained before the
    // impulse, which could not move it otherwise.
    _releaseHold.Kill();
    body->SetKinematic(false);
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->transform().SetParent(nullptr, true);
    // A force of (1, 20, 0) becomes the impulse (1, 0, 20).
    body->AddForce(engine::Vector3(force.x, 0.0f, force.y), engine::ForceMode::Impulse);
}

void PlayerRigidbodyStateModule::OnGroundEnter(float, engine::Collider*, bool)
{
    UpdateDrag(RigidbodyState::Grounded);
}

void PlayerRigidbodyStateModule::OnGroundLeave(bool)
{
    UpdateDrag(RigidbodyState::Airborne);
}

void PlayerRigidbodyStateModule::OnCrash(engine::Vector3)
{
    UpdateDrag(RigidbodyState::Crush);
}

void PlayerRigidbodyStateModule::UpdateDrag(RigidbodyState state)
{
    // Recorded before the body check, so CurrentState is right even without a body.
    _currentState = state;
    engine::Rigidbody* body = Body();
    if (body == nullptr)
        return;
    switch (state)
    {
    case RigidbodyState::Airborne:
        body->SetAngularDrag(_airboneAngularDrag);
        break;
    case RigidbodyState::Trick:
        body->SetAngularDrag(_trickModeAngularDrag);
        break;
    case RigidbodyState::Crush:
        body->SetAngularDrag(_crushModeAngularDrag);
        break;
    case RigidbodyState::Grounded:
    default:
        body->SetAngularDrag(_defaultAngularDrag);
        break;
    }
}

void PlayerRigidbodyStateModule::SetTrickMode(bool on)
{
    _trickMode = on;
    // No earlier state is remembered, so leaving the trick asks the controller whether it is on
    // the ground.
    if (on)
        UpdateDrag(RigidbodyState::Trick);
    else
        UpdateDrag(IsGrounded() ? RigidbodyState::Grounded : RigidbodyState::Airborne);
}

}
