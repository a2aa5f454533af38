#pragma once

#include <memory>
#include <vector>

#include "economy/upgrades/UpgradeInfo.h"
#include "engine/core/Ref.h"

namespace engine
{
class Material;
class ParticleSystem;
class Transform;
}

namespace snowsling
{

/// One visual tier of the slingshot: its poles, the band's look, and the particles and reveal
/// effect played when the tier is reached.
class SlingshotUpgradeInfo : public UpgradeInfo
{
public:
    /// The band's material with this tier; null keeps the band's renderer without one.
    std::shared_ptr<engine::Material> RopeMaterial;
    /// The band's radius before the slingshot's width multiplier.
    float RopeWidth = 0.045f;
    /// This tier's poles; the slingshot's pole animation punches them once the tier is shown.
    engine::Ref<engine::Transform> LeftPole;
    engine::Ref<engine::Transform> RightPole;
    /// The band's reveal effect, played when the tier is shown with effects; may be unset.
    engine::Ref<CarUpgradeEffect> RopeUpgradeEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> PolesParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> RopeParticles;

protected:
    /// Each pole particle system moves under the tier object's grandparent (keeping its world
    /// pose, so it outlives the hidden tier) and plays.
    void OnPreApply() override;
    /// The base step; with fx every rope particle system plays and the band's reveal runs.
    void OnApply(bool fx) override;
};

}
