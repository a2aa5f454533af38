#include <string>

#include <gtest/gtest.h>

#include "content/DatabaseScene.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "foundation/DatabaseController.h"
#include "tests/support/EngineTest.h"

namespace snowsling
{
namespace
{

class ShippedDatabaseTest : public engine::tests::EngineTest
{
};

// The shipped tables are data: a column renamed in a table but not in its asset, or an asset
// naming a missing file, only shows at run time, so load them all as the game does.
TEST_F(ShippedDatabaseTest, EveryShippedDataSetLoadsWithoutComplaint)
{
    engine::LogRecorder log;
    RegisterDatabaseScene();
    engine::SceneManager::CreateScene("Boot");
    engine::SceneManager::LoadSceneAsync(kDatabaseSceneName, engine::LoadSceneMode::Additive);
    DatabaseController::OnRemoteConfigReady("");
    Frames(3);

    ASSERT_TRUE(DatabaseController::IsInitialized());
    const DatabaseController* database = DatabaseController::instance();
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->config());
    EXPECT_FALSE(database->config()->mainDataSetId.empty());
    ASSERT_FALSE(database->config()->allDataSets.empty());
    for (const auto& dataSet : database->config()->allDataSets)
    {
        ASSERT_TRUE(dataSet);
        EXPECT_FALSE(dataSet->Keys().empty()) << dataSet->id << " expects no properties";
    }
    for (const engine::LogMessage& message : log.messages)
        EXPECT_TRUE(message.type == engine::LogType::Log) << engine::LogTypeName(message.type) << ": " << message.text;
}

}
}
