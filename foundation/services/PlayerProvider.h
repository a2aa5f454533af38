#pragma once

#include "engine/di/Ctor.h"
#include "engine/di/InterfaceList.h"
#include "foundation/services/IPlayerEntity.h"
#include "foundation/services/IPlayerProvider.h"

namespace snowsling
{

/// Holds the current player entity. The constructor takes it optionally: the container passes
/// null while no player entity is registered, and the player can be set later with SetPlayer.
/// The entity is not owned; whoever destroys it must clear it here first.
class PlayerProvider final : public IPlayerProvider
{
public:
    using Inject = engine::Ctor<IPlayerEntity*>;
    using Interfaces = engine::InterfaceList<IPlayerProvider>;

    explicit PlayerProvider(IPlayerEntity* player = nullptr);

    IPlayerEntity* Player() const override { return _player; }
    void SetPlayer(IPlayerEntity* player) override { _player = player; }

private:
    IPlayerEntity* _player = nullptr;
};

}
