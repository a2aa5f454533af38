/*
 * Fills the game scene's container from one fixed table. The scene builder first stores pointers
 * to its components through the setters; Configure then walks the table, and each row either reads
 * a stored pointer back through its getter or registers a plain class the container makes itself.
 * Because the pointers are read while Configure runs, the setters have to be called before that. A
 * component that was not set costs one logged error and its own registration, while the later rows
 * still run.
 */
#include "content/SceneLifetimeScope.h"

#include <array>

#include "economy/currencies/EconomyRegistrationExtensions.h"
#include "economy/currencies/TicketsFeatureConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "foundation/services/AppLifecycleService.h"
#include "foundation/services/ITimeProvider.h"
#include "foundation/services/LevelSessionTracker.h"
#include "foundation/services/PlayerProvider.h"
#include "foundation/services/PlaytimeService.h"
#include "foundation/services/SystemTimeProvider.h"
#include "foundation/services/TimeProviderCheatOffset.h"
#include "foundation/toolkit/ColliderComponentService.h"
#include "foundation/toolkit/PoolSystem.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levels/LevelProgressService.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/levels/LevelsRegistrationExtensions.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "gameplay/player/PlayerController.h"
#include "level/files/LevelFileSource.h"
#include "services/VFXService.h"
#include "ui/windows/PopupManager.h"

namespace snowsling
{

namespace
{

// A scene component the scene failed to provide is left out with an error instead of
// stopping the whole container: the rest of the game can still start.
template <typename T>
void RegisterSceneComponent(T* component, std::string_view field, engine::ContainerBuilder& builder,
                            bool withInterfaces)
{
    // A getter returns what TryGet gives, so a field whose setter was never called arrives here as
    // null. The check comes before the dereference below, and returning early lets Configure go on
    // to the next row.
    if (component == nullptr)
    {
        engine::Debug::LogError(
            engine::Format("[SceneLifetimeScope] {0} is not set; it is not registered", field));
        return;
    }
    // The component already exists in the scene, so it is registered by reference instead of being
    // made by the container. T comes from the getter's return type: a ResourceLevelsManager stored
    // through SetLevelsManager is registered as a LevelsManager.
    auto registration = builder.RegisterComponent(*component);
    if (withInterfaces)
        registration.AsSelf().AsImplementedInterfaces();
}

// Rows run in array order, and the numbers play no part in that: a row moved without a new number
// still runs at its new place. The lambdas capture nothing, which is what lets them convert to the
// plain function pointer in Entry; the scope therefore comes in as an argument. The field string
// passed to RegisterSceneComponent serves the error message alone.
constexpr std::array kRegistrations{
    SceneLifetimeScope::Entry{1, "RegisterEconomyFeature",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  EconomyRegistrationExtensions::RegisterEconomyFeature(builder);
                              }},
    SceneLifetimeScope::Entry{2, "GameManager",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.gameManager(), "_gameManager", builder, false);
                              }},
    SceneLifetimeScope::Entry{3, "InputManager",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.inputManager(), "_inputManager", builder,
                                                         false);
                              }},
    SceneLifetimeScope::Entry{8, "RemoteLevelOrderProvider",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.levelOrderProvider(), "_levelOrderProvider",
                                                         builder, false);
                              }},
    SceneLifetimeScope::Entry{10, "PopupManager",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.popupManager(), "_popupManager", builder,
                                                         false);
                              }},
    SceneLifetimeScope::Entry{11, "PlayerController",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.playerController(), "_playerController",
                                                         builder, true);
                              }},
    SceneLifetimeScope::Entry{12, "PoolSystem",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.poolSystem(), "_poolSystem", builder, true);
                              }},
    SceneLifetimeScope::Entry{13, "PlaytimeService",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  // Registered under its interfaces without AsSelf, unlike
                                  // VFXService below, which asks for both.
                                  builder.Register<PlaytimeService>().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{14, "TimeProviderCheatOffset",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<TimeProviderCheatOffset>();
                              }},
    SceneLifetimeScope::Entry{15, "SystemTimeProvider",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  // Bound to the one interface named here, so code that wants the
                                  // time asks for ITimeProvider and does not depend on this class.
                                  builder.Register<SystemTimeProvider>().As<ITimeProvider>();
                              }},
    SceneLifetimeScope::Entry{16, "AppLifecycleService",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<AppLifecycleService>().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{17, "LevelSessionTracker",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<LevelSessionTracker>().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{18, "VFXService",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<VFXService>().AsSelf().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{19, "ColliderComponentService",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<ColliderComponentService>();
                              }},
    SceneLifetimeScope::Entry{20, "PlayerProvider",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  builder.Register<PlayerProvider>().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{24, "LevelProgressService",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  // Both its own type and its interfaces are named, so users can
                                  // ask for either.
                                  builder.Register<LevelProgressService>().AsSelf().AsImplementedInterfaces();
                              }},
    SceneLifetimeScope::Entry{28, "TicketsFeatureConfig",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.ticketsFeatureConfig(),
                                                         "_ticketsFeatureConfig", builder, false);
                              }},
    // The levels manager loads level files through the level source, which answers beside it.
    SceneLifetimeScope::Entry{31, "LevelsManager",
                              [](SceneLifetimeScope& scope, engine::ContainerBuilder& builder) {
                                  RegisterSceneComponent(scope.levelsManager(), "_levelsManager", builder,
                                                         true);
                                  // This runs even when the levels manager is not set: the helper
                                  // above then logs and returns, and the level source is
                                  // registered all the same.
                                  builder.Register<LevelFileSource>().As<ILevelSource>();
                              }},
    SceneLifetimeScope::Entry{32, "RegisterLevelFeatures",
                              [](SceneLifetimeScope&, engine::ContainerBuilder& builder) {
                                  LevelsRegistrationExtensions::RegisterLevelFeatures(builder);
                              }},
};

}

std::span<const SceneLifetimeScope::Entry> SceneLifetimeScope::Registrations()
{
    // The table has static storage, so the span stays valid for the whole run and callers may keep
    // it. It is the same array that Configure walks, so what is listed here is what gets applied,
    // in the same order.
    return kRegistrations;
}

void SceneLifetimeScope::SetGameManager(GameManager* gameManager)
{
    // Like the other setters, this stores a reference and does not touch the container. Calling it
    // again before Configure replaces the earlier component; calling it afterwards leaves the
    // registrations as they were made.
    _gameManager = engine::Ref<GameManager>(gameManager);
}

void SceneLifetimeScope::SetInputManager(InputManager* inputManager)
{
    _inputManager = engine::Ref<InputManager>(inputManager);
}

void SceneLifetimeScope::SetPoolSystem(PoolSystem* poolSystem)
{
    _poolSystem = engine::Ref<PoolSystem>(poolSystem);
}

void SceneLifetimeScope::SetLevelOrderProvider(RemoteLevelOrderProvider* provider)
{
    _levelOrderProvider = engine::Ref<RemoteLevelOrderProvider>(provider);
}

void SceneLifetimeScope::SetPlayerController(PlayerController* player)
{
    _playerController = engine::Ref<PlayerController>(player);
}

void SceneLifetimeScope::SetLevelsManager(LevelsManager* levelsManager)
{
    // Takes the base type, so the scene may pass a derived manager; the getter and the
    // registration then see it as a LevelsManager.
    _levelsManager = engine::Ref<LevelsManager>(levelsManager);
}

void SceneLifetimeScope::SetPopupManager(PopupManager* popupManager)
{
    _popupManager = engine::Ref<PopupManager>(popupManager);
}

void SceneLifetimeScope::SetTicketsFeatureConfig(TicketsFeatureConfig* config)
{
    // Read back by row 28, which registers it without its interfaces.
    _ticketsFeatureConfig = engine::Ref<TicketsFeatureConfig>(config);
}

void SceneLifetimeScope::Configure(engine::ContainerBuilder& builder)
{
    // Each row gets this scope, to read the stored components, and the builder, to register them.
    // To add a registration, add a row to the table; this loop needs no change.
    for (const Entry& entry : kRegistrations)
        entry.apply(*this, builder);
}

}
