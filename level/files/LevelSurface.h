#pragma once

#include <string>

#include "engine/core/Component.h"

namespace snowsling
{

/// The surface name a ground part was authored with ("Snow", "Ice"), beside its collider, for
/// the surfaces of the ride to map to their grip and effects. Holds data only.
class LevelSurface final : public engine::Component
{
public:
    std::string name;
};

}
