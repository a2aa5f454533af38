#include "gameplay/slingshot/SlingshotController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameplay/player/PlayerController.h"

namespace snowsling
{

void SlingshotController::Restart(PlayerController& playerController)
{
    engine::Transform& vehicle = playerController.transform();
    vehicle.SetParent(nullptr);
    vehicle.SetLocalScale(engine::Vector3::one);
    vehicle.SetParent(&PlayerPosition());
    vehicle.SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

void SlingshotController::SetPlayerPosition(engine::Transform* seat)
{
    _playerPosition = engine::Ref<engine::Transform>(seat);
}

engine::Transform& SlingshotController::PlayerPosition() const
{
    if (engine::Transform* seat = _playerPosition.TryGet())
        return *seat;
    return transform();
}

}
