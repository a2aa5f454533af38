/*
 * Builds a root scope, instantiates a level below it from a template, and checks which container
 * can resolve what. The level's scope has to serve its own controller and the records added by a
 * level installer, while the root must not know those records. Level installers are registered
 * first, since they run when a level's scope is built.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/LifetimeScope.h"
#include "foundation/services/IAttemptTracker.h"
#include "foundation/services/ILevelsProgressionTracker.h"
#include "gameplay/levels/LevelController.h"
#include "gameplay/levels/LevelLifetimeScope.h"
#include "gameplay/levels/LevelsRegistrationExtensions.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

struct LevelRecords
{
    int level = 0;
};

// Gives constant answers, so the root scope has a progression to register without any stored
// state.
class FixedProgression final : public ILevelsProgressionTracker
{
public:
    int OverallLevelIndex() const override { return 4; }
    int LevelIndex() const override { return 0; }
};

using LevelLifetimeScopeTest = GameTest;

TEST_F(LevelLifetimeScopeTest, ALevelScopeServesItsControllerAndWhatTheLevelInstallersAdd)
{
    int installs = 0;
    LevelLifetimeScope::RegisterLevelInstaller("records", [&installs](engine::ContainerBuilder& builder) {
        ++installs;
        builder.Register<LevelRecords>();
    });
    // The second registration under a name is ignored: if this installer ever ran, it would fail
    // the test.
    LevelLifetimeScope::RegisterLevelInstaller("records",
                                               [](engine::ContainerBuilder&) { FAIL() << "a name twice"; });

    // The installer below captures this by reference and runs only when the batch ends, so it is
    // declared outside that block.
    FixedProgression progression;
    engine::GameObject* rootObject = nullptr;
    engine::LifetimeScope* scope = nullptr;
    {
        engine::CreationBatch batch; // the scope builds as it wakes, with its installer
        rootObject = &engine::GameObject::Create("GameRoot");
        scope = &rootObject->AddComponent<engine::LifetimeScope>();
        scope->AddInstaller([&progression](engine::ContainerBuilder& builder) {
            builder.RegisterInstance(progression).As<ILevelsProgressionTracker>();
            LevelsRegistrationExtensions::RegisterLevelFeatures(builder);
        });
    }
    engine::GameObject& root = *rootObject;
    engine::LifetimeScope& rootScope = *scope;
    EXPECT_NE(rootScope.Container()->TryResolve<IAttemptTracker>(), nullptr);

    // The callback runs when the template is instantiated, so the level's components do not exist
    // before that call.
    const engine::Template level("Level", [](engine::GameObject& object) {
        object.AddComponent<LevelLifetimeScope>();
        object.AddComponent<LevelController>().Width = 64.0f;
    });
    // Placed under the root object, the level gets a scope of its own there, and its installer
    // runs once.
    engine::GameObject& instance = rootScope.Container()->Instantiate(level, &root.transform());
    auto* levelScope = instance.GetComponent<LevelLifetimeScope>();
    ASSERT_NE(levelScope->Container(), nullptr);
    EXPECT_EQ(&levelScope->Container()->Resolve<LevelController>(), instance.GetComponent<LevelController>());
    EXPECT_NE(levelScope->Container()->TryResolve<LevelRecords>(), nullptr);
    EXPECT_EQ(installs, 1);
    // TryResolve is used where a type may be absent, since it answers null.
    EXPECT_EQ(rootScope.Container()->TryResolve<LevelRecords>(), nullptr) << "per level, not in the root";
}

}
}
