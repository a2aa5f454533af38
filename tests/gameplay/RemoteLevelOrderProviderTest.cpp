/*
 * Feeds CSV rows to a test database and checks which level order the provider then gives: the
 * remote names, or the configured ones when the rows cannot be used. A test first builds a
 * provider over a configured order, then makes the database ready and reads the order back. The
 * database controller and the scene registry are reached through static calls, so what one case
 * leaves there could reach the next unless the fixture is reset. The last test covers the config's
 * own scan of the registered scenes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/database/DatabaseController.h"
#include "gameplay/levels/LevelOrderConfig.h"
#include "gameplay/levels/RemoteLevelOrderProvider.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{
namespace
{

// Numbers from 1, so Names("Hill", 3) gives Hill1, Hill2, Hill3, and the name at index i ends in i
// + 1. A count of 0 gives an empty list.
std::vector<std::string> Names(const char* prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Rows({"A", "B"}) gives "id,name\n1,A\n2,B\n". Names go in unquoted, so they must hold no comma
// or line break.
std::string Rows(const std::vector<std::string>& names)
{
    std::string text = "id,name\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::to_string(i + 1) + "," + names[i] + "\n";
    return text;
}

class RemoteLevelOrderProviderTest : public LoggedGameTest
{
protected:
    RemoteLevelOrderProvider& Provider(std::vector<std::string> configured)
    {
        auto config = std::make_shared<LevelOrderConfig>();
        config->levelsOrder = std::move(configured);
        auto& provider = engine::GameObject::Create("LevelOrder").AddComponent<RemoteLevelOrderProvider>();
        provider.SetLevelOrderConfig(config);
        return provider;
    }

    /// A ready database whose "Levels" data set holds `rows`.
    void ReadyDatabase(std::string rows)
    {
        AddTestDatabase("Levels", std::move(rows), {"name"});
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        // ASSERT_TRUE returns without a value, so this helper has to be void. A failure leaves the
        // helper, not the test that called it.
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }
};

TEST_F(RemoteLevelOrderProviderTest, TheRemoteOrderIsTakenWholeOrNotAtAll)
{
    const std::vector<std::string> configured = {"Slope", "Ridge", "Canyon", "SevenA", "SevenB"};
    struct Case
    {
        const char* what;
        std::string rows;
        std::vector<std::string> expected;
        engine::LogType type;
        std::string text;
    };
    // A usable name is either in the configured order, like Ridge, or registered as a scene, like
    // SceneOnly; Nope and Gone are neither, and they sink the valid Slope and Ridge with them. A
    // blank name ends the list instead, so the Ridge in row 4 after a blank row 3 is dropped
    // without an error.
    const std::vector<Case> cases = {
        {"no rows", "id,name\n", configured, engine::LogType::Warning,
         "[LevelOrder] Levels dataset is empty, using LevelOrderConfig"},
        {"first row blank", "id,name\n1,  \n2,Slope\n", configured, engine::LogType::Warning,
         "[LevelOrder] Levels dataset is empty, using LevelOrderConfig"},
        {"names that cannot load", "id,name\n1,Slope\n2,Nope\n3,Ridge\n4,Gone\n", configured,
         engine::LogType::Error,
         "[LevelOrder] Levels dataset has scenes missing in Build Settings: Nope, Gone. Using "
         "LevelOrderConfig"},
        {"trimmed names",
         "id,name\n1,  Ridge \n2,\tSlope\n",
         {"Ridge", "Slope"},
         engine::LogType::Log,
         "[LevelOrder] Remote order (2): Ridge, Slope"},
        {"rows stop at the first blank",
         "id,name\n1,Canyon\n2,Slope\n3,\n4,Ridge\n",
         {"Canyon", "Slope"},
         engine::LogType::Log,
         "[LevelOrder] Remote order (2): Canyon, Slope"},
        {"a level scene the build knows",
         "id,name\n1,SceneOnly\n2,Slope\n",
         {"SceneOnly", "Slope"},
         engine::LogType::Log,
         "[LevelOrder] Remote order (2): SceneOnly, Slope"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the calls paired, the last SetUp included.
        TearDown();
        SetUp();
        engine::SceneManager::RegisterScene("SceneOnly", -1, [](engine::Scene&) {});
        RemoteLevelOrderProvider& provider = Provider(configured);
        ReadyDatabase(c.rows);
        EXPECT_EQ(provider.GetOrder(), c.expected);
        EXPECT_EQ(provider.LevelsAmount(), static_cast<int>(c.expected.size()));
        EXPECT_TRUE(log->Contains(c.type, c.text));
    }
}

TEST_F(RemoteLevelOrderProviderTest, AtMost500RowsAreRead)
{
    const std::vector<std::string> names = Names("Hill", 600);
    // Configuring the same 600 names makes every remote name acceptable, and a fall back to the
    // config would show up as 600 entries instead of 500.
    RemoteLevelOrderProvider& provider = Provider(names);
    ReadyDatabase(Rows(names));
    const std::vector<std::string>& order = provider.GetOrder();
    ASSERT_EQ(order.size(), 500u);
    EXPECT_EQ(order.back(), "Hill500");
    EXPECT_EQ(provider.GetLevelName(499), "Hill500");
    EXPECT_EQ(provider.GetLevelName(500), "");
    EXPECT_EQ(provider.GetLevelName(-1), "");
}

TEST_F(RemoteLevelOrderProviderTest, BeforeTheDatabaseIsReadyTheConfiguredOrderIsGivenWithoutBeingKept)
{
    RemoteLevelOrderProvider& provider = Provider({"Slope", "Ridge"});
    AddTestDatabase("Levels", "id,name\n1,Ridge\n", {"name"});
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(provider.GetOrder(), (std::vector<std::string>{"Slope", "Ridge"}));
    EXPECT_EQ(provider.LevelsAmount(), 2);

    DatabaseController::OnRemoteConfigReady("");
    Frames(1);
    EXPECT_EQ(provider.GetOrder(), std::vector<std::string>{"Ridge"}) << "not cached before";

    // From the first read of a ready database the order is fixed.
    provider.LevelOrderConfig()->levelsOrder = {"Other"};
    // With the database reset and the config changed, working the order out afresh could not give
    // Ridge, so this result has to come from the kept order.
    DatabaseController::ResetForTests();
    EXPECT_EQ(provider.GetOrder(), std::vector<std::string>{"Ridge"});
}

TEST_F(RemoteLevelOrderProviderTest, ScanLevelsListsTheSceneNamesFromTheFirstLevelIndex)
{
    for (int index = 0; index < 5; ++index)
        engine::SceneManager::RegisterScene("Levels/Scene" + std::to_string(index) + ".scene", index,
                                            [](engine::Scene&) {});
    LevelOrderConfig config;
    config.levelsOrder = {"Stale"};
    config.ScanLevels();
    // Of the indices 0 to 4, levels begin at 3. The folder and the extension are cut from each
    // path, and the old entry is replaced, not added to.
    EXPECT_EQ(config.levelsOrder, (std::vector<std::string>{"Scene3", "Scene4"}));
    EXPECT_EQ(config.LevelsAmount(), 2);
}

}
}
