/*
 * Checks how AddTo ties an event subscription to a cancellation token: cancelling ends the
 * subscription, while destroying the source uncancelled leaves it in place. The counters' call
 * totals show which raises reached a handler.
 */
#include "events/EventBusExtensions.h"

#include <gtest/gtest.h>

#include "engine/async/CancellationTokenSource.h"
#include "events/EventBus.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

struct TokenEvent : IEvent
{
    int value = 0;
};

struct Counter
{
    int calls = 0;
    void On(const TokenEvent&) { ++calls; }
};

using AddToEngineTokenTest = tests::GameTest;

TEST_F(AddToEngineTokenTest, TheEngineTokenDisposesTheSubscriptionOnCancel)
{
    Counter kept;
    Counter dropped;
    engine::CancellationTokenSource source;
    EventBus<>::Register(Bind<&Counter::On>(&kept));
    // Both handlers use the same method on different objects, so cancelling must remove this one
    // alone: 1 call against 2.
    EventBusExtensions::AddTo(EventBus<>::Register(Bind<&Counter::On>(&dropped)), source.Token());

    EventBus<>::Raise(TokenEvent{});
    source.Cancel();
    EventBus<>::Raise(TokenEvent{});

    EXPECT_EQ(kept.calls, 2);
    EXPECT_EQ(dropped.calls, 1);
}

TEST_F(AddToEngineTokenTest, ASourceGoneWithoutCancelLeavesTheHandlerRegistered)
{
    Counter counter;
    {
        engine::CancellationTokenSource source;
        EventBusExtensions::AddTo(EventBus<>::Register(Bind<&Counter::On>(&counter)), source.Token());
    }
    EventBus<>::Raise(TokenEvent{});
    EXPECT_EQ(counter.calls, 1);
    // The handler points at a local counter, so it is removed before that counter goes out of
    // scope.
    EventBus<>::Deregister(Bind<&Counter::On>(&counter));
}

}
}
