#include "gameplay/levels/FinishFX.h"

#include "engine/core/Transform.h"

namespace snowsling
{

// Placeholder bodies: the particles and sounds come with the finish effects.
void FinishFX::Play(float) {}

void FinishFX::Play() {}

engine::Vector3 FinishFX::Position() const
{
    return transform().position();
}

void FinishFX::SetPosition(const engine::Vector3& position)
{
    transform().SetPosition(position);
}

}
