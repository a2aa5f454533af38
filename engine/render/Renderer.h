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

/// What draws something: materials, a property block, shadow and probe flags, and world
/// bounds. Headless, so it records what the game set for inspection and for a renderer.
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
    /// Stand-in for culling: true while enabled on an active object (no camera test).
    bool isVisible() const { return isActiveAndEnabled(); }

protected:
    /// The world-space box around a local box carried through the object's transform.
    Bounds LocalToWorld(const Bounds& local) const;

private:
    std::shared_ptr<Material> Instance(std::size_t index);

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    MaterialPropertyBlock _propertyBlock;
    ShadowCastingMode _shadowCastingMode = ShadowCastingMode::On;
    bool _receiveShadows = true;
    LightProbeUsage _lightProbeUsage = LightProbeUsage::BlendProbes;
    MotionVectorGenerationMode _motionVectors = MotionVectorGenerationMode::Object;
    int _sortingOrder = 0;
};

}
