#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace snowsling
{

/// Gives the mesh renderer of its own object the material `nonPenguin` when
/// "Settings" / "polishing190" / "value" is 1.
///
/// The cell is read when the component wakes, without waiting: it lives in the game scene,
/// which starts after the database is initialised (earlier, the cell reads 0 and the switch is
/// off). The renderer is looked up and changed in the first frame (Start). The material is set
/// with Renderer::SetMaterial, so the renderer's material() is `nonPenguin` itself, not a copy.
/// Without a renderer, or with no material set, nothing changes (the latter logs a warning).
class NonFrogSwitcher : public engine::Behaviour
{
public:
    /// The material used in the variant; set when the scene is built.
    std::shared_ptr<engine::Material> nonPenguin;
    /// The renderer of this object, found in Start; null before and when there is none.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// Set when the component wakes.
    bool isPolish190 = false;

protected:
    void Awake() override;
    void Start() override;
};

}
