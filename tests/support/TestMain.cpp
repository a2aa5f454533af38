#include <gtest/gtest.h>

#include "app/ProductIdentity.h"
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
    // The game's folders and variables, as the executable names them; resets keep them.
    snowsling::app::ApplyGameIdentity();
    ::testing::AddGlobalTestEnvironment(new ResetEnvironment());
    return RUN_ALL_TESTS();
}
