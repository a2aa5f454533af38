#pragma once

#include <span>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/di/LifetimeScope.h"

namespace snowsling
{

class GameManager;
class PoolSystem;
class TicketsFeatureConfig;

/// The game scene's root scope: the scene's long-lived components and the game's plain
/// services, each a single instance, registered in a fixed order when the scene wakes.
///
/// The order is the table in the .cpp file; a row joins when its class exists. Two services
/// that are built (the level-session and attempt trackers) wait for the levels manager, since
/// both need the progression tracker it answers for and building the container without one
/// would fail.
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
    void SetPoolSystem(PoolSystem* poolSystem);
    void SetTicketsFeatureConfig(TicketsFeatureConfig* config);
    GameManager* gameManager() const { return _gameManager.TryGet(); }
    PoolSystem* poolSystem() const { return _poolSystem.TryGet(); }
    TicketsFeatureConfig* ticketsFeatureConfig() const { return _ticketsFeatureConfig.TryGet(); }

protected:
    void Configure(engine::ContainerBuilder& builder) override;

private:
    engine::Ref<GameManager> _gameManager;
    engine::Ref<PoolSystem> _poolSystem;
    engine::Ref<TicketsFeatureConfig> _ticketsFeatureConfig;
};

}
