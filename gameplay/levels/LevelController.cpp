/*
 * Answers where a level's slingshot and finish line are and passes finish calls on to its
 * LevelFinish, which has no effects to play until Awake has collected them.
 */
#include "gameplay/levels/LevelController.h"

#include "engine/core/Transform.h"

namespace snowsling
{

engine::Vector3 LevelController::SlingshotPosition() const
{
    return _slingshotPosition ? _slingshotPosition->position() : engine::Vector3::zero;
}

float LevelController::FinishPosition() const
{
    return _levelFinishFX.Position();
}

void LevelController::SetSlingshotPoint(engine::Transform* point)
{
    _slingshotPosition = point;
}

void LevelController::SetFinishLine(engine::Transform* finishLine)
{
    _levelFinishFX.SetFinishLine(finishLine);
}

void LevelController::Restart()
{
    _levelFinishFX.Restart();
}

void LevelController::Finish(const engine::Vector3& position)
{
    _levelFinishFX.Play(position);
}

int LevelController::GetMiniMissionIndex(float distance) const
{
    // With checkpoints 100, 200 and 300, a distance of 150 gives 2; exactly 100 also gives 2, as
    // the test is strict; 350 passes them all and gives 3.
    for (std::size_t i = 0; i < _checkPoints.size(); ++i)
    {
        if (_checkPoints[i] > distance)
        {
            return static_cast<int>(i) + 1;
        }
    }
    return static_cast<int>(_checkPoints.size());
}

void LevelController::Awake()
{
    _levelFinishFX.Init(transform());
}

}
