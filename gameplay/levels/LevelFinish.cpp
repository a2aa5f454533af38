#include "gameplay/levels/LevelFinish.h"

#include "engine/core/Transform.h"

namespace snowsling
{

// Placeholder bodies: the effects come with the level step's finish work.
void LevelFinish::Init(engine::Transform&) {}

void LevelFinish::Restart() {}

void LevelFinish::Play(const engine::Vector3&) {}

float LevelFinish::Position() const
{
    return _finishline ? _finishline->position().z : 0.0f;
}

void LevelFinish::SetFinishLine(engine::Transform* finishLine)
{
    _finishline = finishLine;
}

}
