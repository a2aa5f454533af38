/*
 * Registers the light with RenderSystem when enabled, removes it when disabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine
{

void Light::OnEnable()
{
    RenderSystem::Add(*this);
}

void Light::OnDisable()
{
    RenderSystem::Remove(*this);
}

}
