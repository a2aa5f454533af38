#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine
{
class GameObject;
class Material;
}

namespace snowsling
{

/// A flat-coloured material for the scene builders' simple shapes.
std::shared_ptr<engine::Material> ColouredMaterial(const engine::Color& colour);

/// A box of `size` centred at `centre` under `parent`, drawn with `material`: the look of the
/// placeholder shapes (poles, the slide vehicle) until the game's art is built.
engine::GameObject& AddBox(engine::GameObject& parent, std::string name, const engine::Vector3& size,
                           const engine::Vector3& centre, std::shared_ptr<engine::Material> material);

}
