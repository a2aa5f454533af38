/*
 * Exercises the two ways to subscribe to a signal and how each ends. A handler named as a template
 * argument is identified by its function and receiver, so repeats are refused and it is removed by
 * naming it again. A lambda has no such identity and is managed by the Connection that Connect
 * returns. The tests log the calls and compare their order, also when handlers change the signal,
 * invoke it again or throw.
 */
#include "engine/core/Signal.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine
{
namespace
{

struct Listener
{
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
};

// A free function has no receiver to carry the log, so it goes through this pointer, which a test
// must set before invoking.
std::vector<std::string>* g_freeLog = nullptr;
void FreeHandler(int v)
{
    g_freeLog->push_back("free:" + std::to_string(v));
}

TEST(SignalTest, BoundHandlersHaveIdentity)
{
    std::vector<std::string> log;
    Signal<int> signal;
    Listener a{&log, "a"};
    g_freeLog = &log;

    EXPECT_TRUE(signal.Connect<&Listener::OnValue>(&a));
    EXPECT_FALSE(signal.Connect<&Listener::OnValue>(&a)); // same receiver and method: ignored
    EXPECT_TRUE(signal.Connect<&Listener::Other>(&a)); // another method is another handler
    EXPECT_TRUE(signal.Connect<&FreeHandler>());
    EXPECT_FALSE(signal.Connect<&FreeHandler>());
    signal.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a-other:1", "free:1"}));

    log.clear();
    EXPECT_TRUE(signal.Disconnect<&Listener::OnValue>(&a));
    EXPECT_FALSE(signal.Disconnect<&Listener::OnValue>(&a));
    // OnValue is already gone, so this removes the remaining handler of that receiver, Other. The
    // free function has no receiver and stays.
    signal.DisconnectAll(&a);
    signal.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"free:2"}));
}

TEST(SignalTest, RemovalAndAdditionDuringInvoke)
{
    std::vector<std::string> log;
    Signal<> signal;
    // Declared before the first handler because its lambda captures both by reference; they are
    // filled in later.
    Connection second;
    Connection added;
    Connection first = signal.Connect([&] {
        log.push_back("first");
        second.Disconnect(); // not yet reached: skipped in this delivery
        // Without this check the second Invoke would replace the connection with a new one. A
        // handler added during a delivery is first called in the next one, so the first log holds
        // just "first".
        if (!added.IsConnected())
            added = signal.Connect([&] { log.push_back("added"); });
    });
    second = signal.Connect([&] { log.push_back("second"); });

    signal.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    signal.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(SignalTest, ConnectionLifetime)
{
    int calls = 0;
    Signal<> signal;
    {
        Connection c = signal.Connect([&] { ++calls; });
        Connection moved = std::move(c);
        EXPECT_FALSE(c.IsConnected());
        EXPECT_TRUE(moved.IsConnected());
        signal.Invoke();
    }
    signal.Invoke(); // the connection went out of scope
    EXPECT_EQ(calls, 1);

    // Release gives up ownership without disconnecting. Otherwise the temporary would unsubscribe
    // at the end of this statement and the count would stay at 1.
    signal.Connect([&] { ++calls; }).Release();
    signal.Invoke();
    EXPECT_EQ(calls, 2);

    // Held by pointer so that the signal can be destroyed before its connection.
    auto owned = std::make_unique<Signal<>>();
    Connection outlives = owned->Connect([] {});
    owned.reset();
    EXPECT_FALSE(outlives.IsConnected());
    outlives.Disconnect(); // safe after the signal is gone
}

TEST(SignalTest, ReentrantInvoke)
{
    Signal<int> signal;
    std::vector<int> seen;
    Connection c = signal.Connect([&](int depth) {
        seen.push_back(depth);
        // Ends the recursion: depths 0 and 1 invoke again, depth 2 does not.
        if (depth < 2)
            signal.Invoke(depth + 1);
    });
    signal.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// A wrap that swallows one handler's exception lets the handlers after it run, bound and plain.
TEST(SignalTest, InvokeEachHandsEveryHandlerToTheWrap)
{
    Signal<int> signal;
    std::vector<std::string> log;
    Listener after{&log, "after"};
    // Connected first, so the bound handler is reached only if the exception is stopped on the
    // way.
    Connection thrower = signal.Connect([](int) { throw std::runtime_error("boom"); });
    signal.Connect<&Listener::OnValue>(&after);
    int failures = 0;
    signal.InvokeEach(
        [&](auto&& call) {
            try
            {
                // The call already carries the argument 7, so the wrap needs to know nothing about
                // the signal's parameters.
                call();
            }
            catch (const std::runtime_error&)
            {
                ++failures;
            }
        },
        7);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"after:7"}));
    EXPECT_THROW(signal.Invoke(8), std::runtime_error) << "plain Invoke passes the exception on";
}

}
}
