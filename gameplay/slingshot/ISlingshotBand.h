#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace engine
{
class Material;
}

namespace snowsling
{

/// The elastic band between the slingshot's poles, as the slingshot drives it. Gameplay owns
/// this seam because the band itself (a rope) is level content, which gameplay may not link;
/// the level's rope implements it and the scene hands it to the slingshot.
class ISlingshotBand
{
public:
    virtual ~ISlingshotBand() = default;
    /// The external push on the band's sag point, applied every frame until changed.
    virtual void SetOtherPhysicsFactors(const engine::Vector3& push) = 0;
    /// How fast the band's swing dies out (a velocity decay rate per second).
    virtual void SetDamping(float damping) = 0;
    /// The band's tube radius in world units.
    virtual void SetWidth(float width) = 0;
    /// The material the band is drawn with; null leaves the renderer without one.
    virtual void SetMaterial(std::shared_ptr<engine::Material> material) = 0;
};

}
