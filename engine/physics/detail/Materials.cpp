// Material mixing per contact point.

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldInternals.h"

namespace engine::detail
{

namespace
{

// Sets the friction and restitution of a contact point from the materials of the two colliders
// that touch. The callback looks up the collider on each side, falls back to a default material
// where there is none, and mixes friction and bounciness separately, since each has its own
// combine mode. Where the two sides name different modes, a fixed ranking picks one, so swapping
// the objects does not change the result.
int Priority(PhysicMaterialCombine mode)
{
    switch (mode)
    {
    case PhysicMaterialCombine::Average:
        return 0;
    case PhysicMaterialCombine::Minimum:
        return 1;
    case PhysicMaterialCombine::Multiply:
        return 2;
    case PhysicMaterialCombine::Maximum:
        return 3;
    }
    return 0;
}

float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB)
{
    // The higher rank wins: Average against Maximum gives Maximum, so 0.2 and 0.8 mix to 0.8
    // rather than 0.5. Equal ranks mean equal modes, so taking modeA on a tie loses nothing.
    const PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode)
    {
    case PhysicMaterialCombine::Average:
        return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return 0.5f * (a + b);
}

const PhysicMaterial kDefaultMaterial{};

}

/// Bullet calls this for every new contact point of objects with CF_CUSTOM_MATERIAL_CALLBACK
/// (all of ours), with the leaf shapes, so compound children mix their own materials.
bool MixMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int)
{
    const Collider* a = PhysicsWorld::ColliderOf(wrap0);
    const Collider* b = PhysicsWorld::ColliderOf(wrap1);
    const PhysicMaterial& ma = a != nullptr ? a->sharedMaterial() : kDefaultMaterial;
    const PhysicMaterial& mb = b != nullptr ? b->sharedMaterial() : kDefaultMaterial;
    cp.m_combinedFriction =
        Combine(ma.dynamicFriction, mb.dynamicFriction, ma.frictionCombine, mb.frictionCombine);
    cp.m_combinedRestitution = Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine);
    return true;
}

}
