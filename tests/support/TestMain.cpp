#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace
{

/// Leaves no state behind between test programs' cases even for tests without a fixture.
class ResetEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        engine::ResetAllStatics();
        engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override { engine::ResetAllStatics(); }
};

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Names of the test programs' own, so the engine's tests see no product's folders or
    // variables; resets keep them. The game's fixture gives the game's names instead.
    engine::ProductIdentity identity;
    identity.productName = "EngineTests";
    identity.dataFolderName = "engine-tests";
    identity.dataDirVariable = "ENGINE_TESTS_DATA_DIR";
    identity.resourcesDirVariable = "ENGINE_TESTS_RESOURCES_DIR";
    identity.defaultResourcesDir = TEST_RESOURCES_DIR;
    engine::Application::SetProductIdentity(identity);
    ::testing::AddGlobalTestEnvironment(new ResetEnvironment());
    return RUN_ALL_TESTS();
}
