#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"
#include "gameplay/player/PlayerControllerModule.h"

namespace engine
{
class Rigidbody;
}

namespace snowsling
{

/// Manages the vehicle body's state: an angular drag per ride state (ground, air, trick,
/// crash), the hold on the slingshot from a restart to the launch, and the launch impulse.
class PlayerRigidbodyStateModule : public PlayerControllerModule
{
public:
    enum class RigidbodyState
    {
        Grounded = 0,
        Airborne = 1,
        Trick = 2,
        Crush = 3
    };

    /// How long a restarted body stays kinematic before it may settle on the slingshot.
    static constexpr float kRestartHoldSeconds = 0.1f;

    void SetAngularDrags(float defaultDrag, float airborne, float trickMode, float crushMode);

    void OnInit() override;
    /// Kinematic now and dynamic again after kRestartHoldSeconds (game time); unit scale; held
    /// in x and z so it can only settle vertically until the launch.
    void OnRestart() override;
    /// Dynamic, free of constraints, detached to the scene root, then the impulse
    /// (force.x, 0, force.y): the slingshot's second component runs along world z.
    void OnLaunch(engine::Vector3 force) override;
    void OnGroundEnter(float impactForce, engine::Collider* coll, bool silent) override;
    void OnGroundLeave(bool silent) override;
    void OnCrash(engine::Vector3 crushImpact) override;

    /// The body's angular drag becomes that of `state`.
    void UpdateDrag(RigidbodyState state);
    /// On: the trick drag. Off: the airborne or grounded drag as the controller stands.
    void SetTrickMode(bool on);

    RigidbodyState CurrentState() const { return _currentState; }
    bool TrickMode() const { return _trickMode; }

protected:
    void OnDestroy() override;

private:
    engine::Rigidbody* Body() const { return _rigidbody.TryGet(); }

    float _defaultAngularDrag = 5.0f;
    float _airboneAngularDrag = 0.05f;
    float _trickModeAngularDrag = 10.0f;
    float _crushModeAngularDrag = 0.0f;
    bool _trickMode = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    RigidbodyState _currentState = RigidbodyState::Grounded;
    engine::Tweener _releaseHold;
};

}
