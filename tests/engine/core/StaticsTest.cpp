/*
 * Exercises process-wide state that returns to its start on ResetAllStatics, using file-level
 * ProcessState objects and one plain function. These objects outlive the single tests and are
 * shared by them, so the counters are compared with a value read shortly before the reset, not
 * with fixed numbers.
 */
#include "engine/core/Statics.h"

#include "engine/core/Signal.h"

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

// A Signal cannot be assigned, so the default reset has to build the state afresh.
struct Notices
{
    Signal<> changed;
    int count = 0;
};

ProcessState<Notices> g_notices;
ProcessState<Registry> g_neverUsed;

int g_plainResets = 0;
void PlainReset()
{
    ++g_plainResets;
}

TEST(StaticsTest, ProcessStateResetsToItsStartOncePerResetHoweverOftenItIsUsed)
{
    ResetAllStatics();
    g_defaulted->names.push_back("a");
    // Three uses before one reset: if each use registered the state again, generation would rise
    // by 3 instead of 1.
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

TEST(StaticsTest, ProcessStateThatCannotBeAssignedIsBuiltAfresh)
{
    ResetAllStatics();
    int calls = 0;
    Connection connection = g_notices->changed.Connect([&] { ++calls; });
    g_notices->count = 3;

    ResetAllStatics();
    g_notices->changed.Invoke();
    EXPECT_EQ(calls, 0) << "the handler went with the old state";
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(g_notices->count, 0);
}

TEST(StaticsTest, ResetNowRestoresTheStartWithoutRegistering)
{
    // Relies on no other test here using g_neverUsed, since used() must still be false after a
    // direct reset.
    g_neverUsed.ResetNow();
    EXPECT_FALSE(g_neverUsed.used());

    g_custom->names.push_back("c");
    int generation = g_custom->generation;
    g_custom.ResetNow();
    EXPECT_TRUE(g_custom->names.empty());
    // The custom function raises generation; a freshly built Registry would have put it back to 0.
    EXPECT_EQ(g_custom->generation, generation + 1);
}

TEST(StaticsTest, PlainResetRegisteredTwiceRunsOnce)
{
    RegisterStaticReset(&PlainReset);
    RegisterStaticReset(&PlainReset);
    // Read after both registrations, so a second entry would show as before + 2.
    int before = g_plainResets;
    ResetAllStatics();
    EXPECT_EQ(g_plainResets, before + 1);
}

}
}
