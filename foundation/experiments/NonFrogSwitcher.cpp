/*
 * Replaces a mesh's material by configuration in two steps: Awake stores the flag from the
 * database cell, then Start finds the renderer and acts on that flag.
 */
#include "foundation/experiments/NonFrogSwitcher.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/database/DatabaseController.h"

namespace snowsling
{

void NonFrogSwitcher::Awake()
{
    isPolish190 = DatabaseController::GetInt("Settings", "polishing190", "value") == 1;
}

void NonFrogSwitcher::Start()
{
    meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* renderer = meshRenderer.TryGet();
    // Tested before the material, so the warning below appears only when a switch was really due.
    if (renderer == nullptr || !isPolish190)
        return;
    // A missing material would leave the mesh without one; keep the current look instead.
    if (nonPenguin == nullptr)
    {
        engine::Debug::LogWarning("[NonFrogSwitcher] No material to switch to on " + name());
        return;
    }
    renderer->SetMaterial(nonPenguin);
}

}
