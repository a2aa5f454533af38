#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine
{

enum class ShadowCastingMode
{
    Off,
    On,
    TwoSided,
    ShadowsOnly
};

enum class LightProbeUsage
{
    Off,
    BlendProbes
};

enum class MotionVectorGenerationMode
{
    Camera,
    Object,
    ForceNoMotion
};

/// What one material slot of a renderer draws: a submesh of its mesh.
struct SubMeshDraw
{
    int subMesh = 0;
    std::shared_ptr<Material> material;
};

/// What draws something: materials, a property block, shadow and probe flags, and world
/// bounds. Headless, so it records what the game set for inspection and for a renderer.
///
/// Visibility: the render stage of every frame (see RenderSystem) tests each enabled
/// renderer's world bounds against the view of every enabled camera whose culling mask holds
/// the renderer's object's layer; isVisible() reports the last result. There are no
/// became-visible notices: code that cares polls isVisible().
///
/// Materials: `sharedMaterials` are the assets the renderer points at. The first call of
/// material() (or materials()) replaces the shared material of that slot by a copy of its
/// own named "<name> (Instance)" and returns it, so changes stay on this renderer; later
/// calls return the same instance. Setting shared materials drops the instances.
class Renderer : public Behaviour
{
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first slot (adds one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// The first slot made into this renderer's own instance; null when there is no material.
    std::shared_ptr<Material> material();
    /// Sets the first slot to this material, taken as the renderer's own instance.
    void SetMaterial(std::shared_ptr<Material> material);
    /// Every slot made into this renderer's own instance (null slots stay null).
    std::vector<std::shared_ptr<Material>> materials();
    /// Whether a slot holds an instance made for (or given to) this renderer.
    bool IsInstance(int index) const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    /// Copies the renderer's block (empty when none was set) into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _propertyBlock; }
    bool HasPropertyBlock() const { return !_propertyBlock.isEmpty(); }

    ShadowCastingMode shadowCastingMode() const { return _shadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { _shadowCastingMode = mode; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool value) { _receiveShadows = value; }
    LightProbeUsage lightProbeUsage() const { return _lightProbeUsage; }
    void SetLightProbeUsage(LightProbeUsage usage) { _lightProbeUsage = usage; }
    MotionVectorGenerationMode motionVectorGenerationMode() const { return _motionVectors; }
    void SetMotionVectorGenerationMode(MotionVectorGenerationMode mode) { _motionVectors = mode; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }

    /// World-space axis-aligned bounds of what is drawn.
    virtual Bounds bounds() const;
    /// True when the last render stage found the bounds inside the view of an enabled camera
    /// that draws the object's layer. False before the first render stage after enabling, and
    /// at once when the renderer is disabled or its object deactivated.
    bool isVisible() const { return _visible && isActiveAndEnabled(); }

    /// The draws of the material slots, in slot order: slot i draws submesh i; slots past the
    /// last submesh draw the last one again (one more pass); submeshes without a material, and
    /// null slots, are not drawn. Renderers without a mesh (lines, trails, text, particles)
    /// have one submesh; a mesh renderer whose mesh has no submesh draws nothing.
    std::vector<SubMeshDraw> SubMeshDraws() const;

    /// Register with the render stage's culling; overrides must call them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The world-space box around a local box carried through the object's transform.
    Bounds LocalToWorld(const Bounds& local) const;
    /// Submeshes of what is drawn, for SubMeshDraws.
    virtual int drawnSubMeshCount() const { return 1; }

private:
    friend struct RenderSystem;

    std::shared_ptr<Material> Instance(std::size_t index);

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    MaterialPropertyBlock _propertyBlock;
    ShadowCastingMode _shadowCastingMode = ShadowCastingMode::On;
    bool _receiveShadows = true;
    LightProbeUsage _lightProbeUsage = LightProbeUsage::BlendProbes;
    MotionVectorGenerationMode _motionVectors = MotionVectorGenerationMode::Object;
    int _sortingOrder = 0;
    bool _visible = false;
};

}
