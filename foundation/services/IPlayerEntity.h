#pragma once

#include "engine/math/Vector3.h"

namespace engine
{
class Transform;
}

namespace snowsling
{

/// What other systems may know of the player: where its current physics body is (the
/// vehicle, or the ragdoll after a crash). The player controller is the one implementation.
class IPlayerEntity
{
public:
    virtual ~IPlayerEntity() = default;
    virtual engine::Vector3 Position() const = 0;
    /// The current physics body's transform; may be null between bodies.
    virtual engine::Transform* GetTransform() const = 0;
};

}
