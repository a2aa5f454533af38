/*
 * Runs one set of contract checks against two pool implementations, ObjectPool and LinkedPool. A
 * Journal supplies callbacks that number the items and log each call, AnyPool forwards to
 * whichever pool was built, and the test parameter picks the form. The tests cover reuse order,
 * the limit on inactive items, double release, invalid limits, a failing creation and reserved
 * capacity.
 */
#include "engine/core/ObjectPool.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

/// Items are ints numbered from 1 in creation order; every callback is logged in order.
struct Journal
{
    std::vector<std::string> calls;
    int made = 0;

    PoolCallbacks<int> Callbacks()
    {
        // The callbacks are positional: create, get, release, destroy. They capture this journal's
        // address, so it must stay in place and outlive the pool that uses them.
        return {
            [this] {
                // Logs the number the item is about to get; the increment below then returns the
                // same value, so the first item is 1.
                calls.push_back("create " + std::to_string(made + 1));
                return ++made;
            },
            [this](int& item) { calls.push_back("get " + std::to_string(item)); },
            [this](int& item) { calls.push_back("release " + std::to_string(item)); },
            [this](int& item) { calls.push_back("destroy " + std::to_string(item)); },
        };
    }
};

/// Both pool forms behind one face, so that each contract is checked on both.
struct AnyPool
{
    // Exactly one of the two pointers is expected to be set before use; the methods test this one
    // and otherwise go to the linked pool.
    std::unique_ptr<ObjectPool<int>> stack;
    std::unique_ptr<LinkedPool<int>> linked;

    int Get() { return stack ? stack->Get() : linked->Get(); }
    void Release(int item) { stack ? stack->Release(item) : linked->Release(item); }
    void Clear() { stack ? stack->Clear() : linked->Clear(); }
    int CountInactive() const { return stack ? stack->CountInactive() : linked->CountInactive(); }
    int CountAll() const { return stack ? stack->CountAll() : linked->CountAll(); }
    int CountActive() const { return stack ? stack->CountActive() : linked->CountActive(); }
};

enum class Form
{
    Stack,
    Linked
};

// Builds the requested form on the journal's callbacks. The initial capacity of 10 applies to the
// stack form only, as the linked one is given none.
AnyPool MakePool(Form form, Journal& journal, int maxSize, bool collectionCheck = true)
{
    AnyPool pool;
    if (form == Form::Stack)
        pool.stack = std::make_unique<ObjectPool<int>>(journal.Callbacks(), collectionCheck, 10, maxSize);
    else
        pool.linked = std::make_unique<LinkedPool<int>>(journal.Callbacks(), collectionCheck, maxSize);
    return pool;
}

class ObjectPoolTest : public LoggedEngineTest, public ::testing::WithParamInterface<Form>
{
protected:
    // A fixture member, so it outlives the pools that are local to the test bodies and call back
    // into it.
    Journal journal;
};

TEST_P(ObjectPoolTest, HandsOutTheMostRecentlyReturnedItemFirst)
{
    AnyPool pool = MakePool(GetParam(), journal, 20);
    const int a = pool.Get();
    const int b = pool.Get();
    // Returned as 1 then 2, so the last in, 2, has to come out first.
    pool.Release(a);
    pool.Release(b);

    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), 3); // none inactive: a new one
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"create 1", "get 1", "create 2", "get 2", "release 1",
                                                       "release 2", "get 2", "get 1", "create 3", "get 3"}));
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
}

TEST_P(ObjectPoolTest, KeepsAtMostMaxSizeInactiveAndDestroysTheRestAfterTheirRelease)
{
    AnyPool pool = MakePool(GetParam(), journal, 20);
    std::vector<int> out;
    for (int i = 0; i < 25; ++i)
        out.push_back(pool.Get());
    // Forgets the 25 creations, so that only the releases are examined.
    journal.calls.clear();
    for (int item : out)
        pool.Release(item);

    EXPECT_EQ(pool.CountInactive(), 20);
    // Destroyed items leave the total as well: of 25 made, the last five are gone.
    EXPECT_EQ(pool.CountAll(), 20);
    // The last ten entries are five items with two callbacks each. An item over the limit still
    // gets its release callback before it is destroyed.
    std::vector<std::string> tail(journal.calls.end() - 10, journal.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"release 21", "destroy 21", "release 22", "destroy 22",
                                              "release 23", "destroy 23", "release 24", "destroy 24",
                                              "release 25", "destroy 25"}));

    journal.calls.clear();
    pool.Clear();
    EXPECT_EQ(journal.calls.size(), 20u);
    EXPECT_EQ(pool.CountInactive(), 0);
    // The numbering goes on after the 25 items made earlier, so 26 proves that a new item was
    // created.
    EXPECT_EQ(pool.Get(), 26); // nothing left to reuse
}

TEST_P(ObjectPoolTest, ASecondReleaseIsLoggedAndIgnoredWithTheCheckOn)
{
    AnyPool pool = MakePool(GetParam(), journal, 20);
    const int a = pool.Get();
    pool.Release(a);
    pool.Release(a);

    EXPECT_TRUE(log->Contains(LogType::Error,
                              "Trying to release an object that has already been released to the pool."));
    // The refused release must not store the item a second time, or two later calls to Get would
    // hand the same item to two users.
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a); // handed out once, not twice
}

TEST_P(ObjectPoolTest, RefusesAMaximumBelowOne)
{
    // Zero is the boundary value and -1 stands for the negative range; the value is streamed so
    // that a failure names it.
    for (int maxSize : {0, -1})
        EXPECT_THROW(MakePool(GetParam(), journal, maxSize), std::invalid_argument) << maxSize;
}

TEST_P(ObjectPoolTest, ACreateThatThrowsLeavesTheCountsAlone)
{
    AnyPool pool;
    // Only create is set. The pools are built directly here because MakePool would install the
    // journal's callbacks.
    PoolCallbacks<int> callbacks;
    callbacks.create = []() -> int { throw std::runtime_error("no memory"); };
    if (GetParam() == Form::Stack)
        pool.stack = std::make_unique<ObjectPool<int>>(callbacks);
    else
        pool.linked = std::make_unique<LinkedPool<int>>(callbacks);

    // The exception must reach the caller of Get unchanged, and the item that was never made must
    // not be counted.
    EXPECT_THROW(pool.Get(), std::runtime_error);
    EXPECT_EQ(pool.CountAll(), 0);
}

TEST(ObjectPoolCapacityTest, ReservesTheDefaultCapacityButNeverPastTheMaximum)
{
    Journal journal;
    // A lower bound, since a container may reserve more than it is asked for.
    EXPECT_GE(ObjectPool<int>(journal.Callbacks(), true, 10, 20).Capacity(), 10u);
    // A wild configured capacity must not try to reserve storage the pool can never fill.
    EXPECT_LE(ObjectPool<int>(journal.Callbacks(), true, 2'000'000'000, 20).Capacity(), 20u);
    EXPECT_TRUE(journal.calls.empty()); // nothing is made in advance
}

// Runs each parameterised test once per form and ends the test name with "Stack" or "Linked"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Forms, ObjectPoolTest, ::testing::Values(Form::Stack, Form::Linked),
                         [](const auto& info) { return info.param == Form::Stack ? "Stack" : "Linked"; });

}
}
