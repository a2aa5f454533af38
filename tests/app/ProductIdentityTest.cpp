/*
 * Checks that the engine's product identity, a process-wide setting, decides which environment
 * variables and folder names the engine looks up. The test blanks the identity, sees the game's
 * variable ignored, then applies the game's identity and sees the same lookup answer with it.
 */
#include "app/ProductIdentity.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::app
{
namespace
{

class ProductIdentityTest : public snowsling::tests::GameTest
{
protected:
    void TearDown() override
    {
        // Both the environment and the identity outlast a test, so they are put back for the tests
        // that follow.
        unsetenv("SNOWSLING_DATA_DIR");
        unsetenv("SNOWSLING_RESOURCES_DIR");
        ApplyGameIdentity();
        GameTest::TearDown();
    }
};

// The engine starts with neutral names; once the app has named the game, the engine's folders
// and variables are the ones the game has always used.
TEST_F(ProductIdentityTest, TheEngineTakesTheGamesFoldersAndVariables)
{
    engine::Application::SetProductIdentity(engine::ProductIdentity{});
    setenv("SNOWSLING_DATA_DIR", "/tmp/snowsling-from-env", 1);
    EXPECT_NE(engine::Application::ResolvePersistentDataPath(std::nullopt), "/tmp/snowsling-from-env");

    ApplyGameIdentity();
    EXPECT_EQ(engine::Application::productName(), "Snowsling");
    EXPECT_EQ(engine::Application::ResolvePersistentDataPath(std::nullopt), "/tmp/snowsling-from-env");
    // The override would win over XDG_DATA_HOME, so it goes first.
    unsetenv("SNOWSLING_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(engine::Application::ResolvePersistentDataPath(std::nullopt), "/tmp/xdg/snowsling");
    unsetenv("XDG_DATA_HOME");

    engine::Resources::ResetForTests();
    const std::filesystem::path shipped = engine::Resources::root();
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped / "audio_manager_config.json")) << shipped;
    // No second reset: root() must notice the variable by itself.
    setenv("SNOWSLING_RESOURCES_DIR", dataDir.c_str(), 1);
    EXPECT_EQ(engine::Resources::root(), dataDir);
}

}
}
