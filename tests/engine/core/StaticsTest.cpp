#include "engine/core/Statics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

struct Registry
{
    std::vector<std::string> names;
    int generation = 0;
};

ProcessState<Registry> g_defaulted;
ProcessState<Registry> g_custom{[](Registry& r) {
    r.names.clear();
    ++r.generation; // survives resets, so the test can count them
}};

int g_plainResets = 0;
void PlainReset()
{
    ++g_plainResets;
}

TEST(StaticsTest, ProcessStateResetsToItsStartOncePerResetHoweverOftenItIsUsed)
{
    ResetAllStatics();
    g_defaulted->names.push_back("a");
    for (int i = 0; i < 3; ++i)
        g_custom->names.push_back("b");
    int generation = g_custom->generation;

    ResetAllStatics();
    EXPECT_TRUE(g_defaulted->names.empty());
    EXPECT_TRUE(g_custom->names.empty());
    EXPECT_EQ(g_custom->generation, generation + 1) << "registered once, so reset once";

    ResetAllStatics();
    EXPECT_EQ(g_custom->generation, generation + 2);
}

TEST(StaticsTest, PlainResetRegisteredTwiceRunsOnce)
{
    RegisterStaticReset(&PlainReset);
    RegisterStaticReset(&PlainReset);
    int before = g_plainResets;
    ResetAllStatics();
    EXPECT_EQ(g_plainResets, before + 1);
}

}
}
