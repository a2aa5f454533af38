/*
 * Counts how often a guard's callable runs when its scope ends normally, by exception, after
 * Dismiss and after a move. Inner braces end the guard's life early so the count can be read
 * afterwards.
 */
#include "engine/core/ScopeExit.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(ScopeExitTest, RunsOnceAtScopeEnd)
{
    int runs = 0;
    {
        auto guard = ScopeExit([&] { ++runs; });
        EXPECT_TRUE(guard.IsActive());
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(ScopeExitTest, RunsWhenAnExceptionLeavesTheScope)
{
    int runs = 0;
    try
    {
        auto guard = ScopeExit([&] { ++runs; });
        // Unwinding destroys the guard before the handler is entered.
        throw 42;
    }
    catch (int)
    {
    }
    EXPECT_EQ(runs, 1);
}

TEST(ScopeExitTest, ADismissedGuardRunsNothing)
{
    int runs = 0;
    {
        auto guard = ScopeExit([&] { ++runs; });
        guard.Dismiss();
        EXPECT_FALSE(guard.IsActive());
    }
    EXPECT_EQ(runs, 0);
}

TEST(ScopeExitTest, MovingHandsTheCallOver)
{
    std::vector<int> order;
    {
        auto first = ScopeExit([&] { order.push_back(1); });
        {
            // The inner scope ends before first does, so the two destructors can be told apart by
            // when the entry appears.
            auto moved = std::move(first);
            EXPECT_FALSE(first.IsActive()); // NOLINT(bugprone-use-after-move)
            EXPECT_TRUE(moved.IsActive());
        }
        EXPECT_EQ(order, std::vector<int>{1}) << "ran when the new owner went";
    }
    EXPECT_EQ(order, std::vector<int>{1}) << "and not again from the moved-from guard";
}

}
}
