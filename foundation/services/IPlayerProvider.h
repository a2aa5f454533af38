#pragma once

namespace snowsling
{

class IPlayerEntity;

/// The current player, for systems that must not depend on the player controller itself.
class IPlayerProvider
{
public:
    virtual ~IPlayerProvider() = default;
    /// Null while no player is set.
    virtual IPlayerEntity* Player() const = 0;
    virtual void SetPlayer(IPlayerEntity* player) = 0;
};

}
