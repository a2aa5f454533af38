#pragma once

#include <span>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/di/LifetimeScope.h"

namespace snowsling
{

class GameManager;
class InputManager;
class LevelsManager;
class PlayerController;
class PopupManager;
class PoolSystem;
class RemoteLevelOrderProvider;
class TicketsFeatureConfig;

/// The game scene's root scope: the scene's long-lived components and the game's plain
/// services, each a single instance, registered in a fixed order when the scene wakes.
///
/// The order is the table in the .cpp file; a row joins when its class exists.
class SceneLifetimeScope : public engine::LifetimeScope
{
public:
    /// One row of the registration table: its place among the game's registrations (gaps
    /// are rows whose classes come with later features) and what it registers.
    struct Entry
    {
        int number;
        std::string_view registers;
        void (*apply)(SceneLifetimeScope& scope, engine::ContainerBuilder& builder);
    };

    /// The rows in the order Configure applies them.
    static std::span<const Entry> Registrations();

    void SetGameManager(GameManager* gameManager);
    void SetInputManager(InputManager* inputManager);
    void SetPoolSystem(PoolSystem* poolSystem);
    void SetTicketsFeatureConfig(TicketsFeatureConfig* config);
    void SetLevelOrderProvider(RemoteLevelOrderProvider* provider);
    void SetPlayerController(PlayerController* player);
    void SetLevelsManager(LevelsManager* levelsManager);
    void SetPopupManager(PopupManager* popupManager);
    GameManager* gameManager() const { return _gameManager.TryGet(); }
    InputManager* inputManager() const { return _inputManager.TryGet(); }
    RemoteLevelOrderProvider* levelOrderProvider() const { return _levelOrderProvider.TryGet(); }
    PlayerController* playerController() const { return _playerController.TryGet(); }
    LevelsManager* levelsManager() const { return _levelsManager.TryGet(); }
    PopupManager* popupManager() const { return _popupManager.TryGet(); }
    PoolSystem* poolSystem() const { return _poolSystem.TryGet(); }
    TicketsFeatureConfig* ticketsFeatureConfig() const { return _ticketsFeatureConfig.TryGet(); }

protected:
    void Configure(engine::ContainerBuilder& builder) override;

private:
    engine::Ref<GameManager> _gameManager;
    engine::Ref<InputManager> _inputManager;
    engine::Ref<PoolSystem> _poolSystem;
    engine::Ref<TicketsFeatureConfig> _ticketsFeatureConfig;
    engine::Ref<RemoteLevelOrderProvider> _levelOrderProvider;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<LevelsManager> _levelsManager;
    engine::Ref<PopupManager> _popupManager;
};

}
