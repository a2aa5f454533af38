/*
 * Links a module to its controller and passes the module's state questions on to it, so modules
 * keep no copy of the flags.
 */
#include "gameplay/player/PlayerControllerModule.h"

#include "gameplay/player/PlayerController.h"

namespace snowsling
{

void PlayerControllerModule::Init(PlayerController& controller)
{
    // Stored before OnInit so that a module's own setup can already use Controller() and the
    // queries below.
    _playerController = engine::Ref<PlayerController>(&controller);
    OnInit();
}

bool PlayerControllerModule::IsGrounded() const
{
    const PlayerController* controller = Controller();
    return controller != nullptr && controller->IsGrounded();
}

bool PlayerControllerModule::IsCrashed() const
{
    const PlayerController* controller = Controller();
    return controller != nullptr && controller->IsCrashed();
}

bool PlayerControllerModule::IsStopped() const
{
    const PlayerController* controller = Controller();
    return controller != nullptr && controller->IsStopped();
}

}
