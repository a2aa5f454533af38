#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

class PlayerController;

/// The launcher at the start of every level. For now a stand-in with what the game manager
/// calls: the seat of the vehicle and the level index; aiming and the launch come with the
/// slingshot itself (until then a test or the scripted player raises LaunchedEvent).
class SlingshotController : public engine::Behaviour
{
public:
    /// Seats the vehicle for a new run: its transform is detached, given unit scale, put
    /// under the seat (PlayerPosition) at local zero with no rotation.
    void Restart(PlayerController& playerController);
    /// The overall index of the current level, set at every level load.
    void SetLevelIndex(int index) { _levelIndex = index; }
    int LevelIndex() const { return _levelIndex; }
    /// Where the vehicle sits before launch; the slingshot's own transform unless set.
    void SetPlayerPosition(engine::Transform* seat);
    engine::Transform& PlayerPosition() const;

private:
    engine::Ref<engine::Transform> _playerPosition;
    int _levelIndex = 0;
};

}
