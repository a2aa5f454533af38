#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "events/GameState.h"

namespace engine
{
class Collider;
}

namespace snowsling
{

class PlayerController;

/// Base of the player modules: one concern of the ride each, found among the controller's
/// children when it is created. The controller calls the hooks below in hierarchy order, and
/// only on modules whose object is active in the hierarchy at that moment (OnInit reaches every
/// module). All hooks are empty here.
class PlayerControllerModule : public engine::Behaviour
{
public:
    /// Stores the controller and calls OnInit; the controller calls it once, at its creation.
    void Init(PlayerController& controller);

    /// The controller's answers; false without a controller.
    bool IsGrounded() const;
    bool IsCrashed() const;
    bool IsStopped() const;

    virtual void OnInit() {}
    virtual void OnRestart() {}
    /// The stick moved (never while crashed or stopped); `relativeMove` is (move.x, 0, move.y)
    /// turned and scaled by the camera.
    virtual void OnMove(engine::Vector2 /*move*/, engine::Vector3 /*relativeMove*/) {}
    /// The launch force as the game manager hands it: the slingshot's (x, y) as (x, y, 0).
    virtual void OnLaunch(engine::Vector3 /*force*/) {}
    /// `coll` may be null (no ground collider known); `impactForce` is the speed into the ground.
    virtual void OnGroundEnter(float /*impactForce*/, engine::Collider* /*coll*/, bool /*silent*/) {}
    virtual void OnGroundLeave(bool /*silent*/) {}
    virtual void OnGameStateSwitch(GameState /*state*/) {}
    virtual void OnCrash(engine::Vector3 /*crushImpact*/) {}
    /// The vehicle stopped, after the game manager has settled the run.
    virtual void OnStop() {}

protected:
    /// Null before Init or once the controller is gone.
    PlayerController* Controller() const { return _playerController.TryGet(); }

private:
    engine::Ref<PlayerController> _playerController;
};

}
