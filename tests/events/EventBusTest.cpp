#include "events/EventBus.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "events/EventBusExtensions.h"
#include "events/EventBusRegistry.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

struct PingEvent : IEvent
{
    int value = 0;
};

struct OtherEvent : IEvent
{
    int value = 0;
};

// No default member initialisers: Raise<T>() must value-initialise, not default-initialise.
struct ZeroEvent : IEvent
{
    int count;
    float ratio;
    bool flag;
    const char* name;
    std::string text;
    engine::Vector3 position;
};

PingEvent Ping(int value)
{
    PingEvent event;
    event.value = value;
    return event;
}

/// A receiver that logs every call ("name:value" or "name()") and then runs an
/// optional action, so cases can change the bus from inside a delivery.
struct Probe
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(const PingEvent&)> onEvent;
    std::function<void()> onNoArgs;

    void On(const PingEvent& event)
    {
        log->push_back(name + ":" + std::to_string(event.value));
        if (onEvent)
            onEvent(event);
    }
    void OnNoArgs()
    {
        log->push_back(name + "()");
        if (onNoArgs)
            onNoArgs();
    }
    void OnOther(const OtherEvent& event) { log->push_back(name + " other:" + std::to_string(event.value)); }

    // Built afresh on every call, as the game does at every registration and deregistration.
    EventBinding<PingEvent> WithArgs() { return Bind<&Probe::On>(this); }
    EventBinding<void> WithoutArgs() { return Bind<&Probe::OnNoArgs>(this); }
};

class EventBusTest : public tests::GameTest
{
protected:
    Probe& Make(const std::string& name)
    {
        Probe& probe = probes.emplace_back();
        probe.name = name;
        probe.log = &log;
        return probe;
    }

    static void Raise(int value) { EventBus<>::Raise(Ping(value)); }

    std::string Log() const
    {
        std::string joined;
        for (const std::string& entry : log)
            joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }

    void StartCase()
    {
        EventBusRegistry::ResetAll();
        probes.clear();
        log.clear();
    }

    std::deque<Probe> probes; // stable addresses: the bus keeps receiver pointers
    std::vector<std::string> log;
};

TEST_F(EventBusTest, DeliversByPriorityThenRegistrationOrder)
{
    struct Registration
    {
        const char* name;
        bool takesEvent;
        std::int32_t priority;
    };
    struct Case
    {
        const char* label;
        std::vector<Registration> registrations;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"equal priorities keep registration order",
         {{"a", true, 0}, {"b", true, 0}, {"c", true, 0}},
         "a:1 b:1 c:1"},
        {"higher priority registered later runs first",
         {{"a", true, 0}, {"b", true, 0}, {"c", true, 1}},
         "c:1 a:1 b:1"},
        {"mixed priorities are stable",
         {{"a", true, 0}, {"b", true, 5}, {"c", true, 0}, {"d", true, 5}, {"e", true, -1}},
         "b:1 d:1 a:1 c:1 e:1"},
        {"parameterless at 10 still runs after handlers taking the event",
         {{"x", false, 10}, {"a", true, 0}, {"y", false, 0}, {"b", true, -3}},
         "a:1 b:1 x() y()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StartCase();
        for (const Registration& r : c.registrations)
        {
            Probe& probe = Make(r.name);
            if (r.takesEvent)
                EventBus<>::Register(probe.WithArgs(), r.priority);
            else
                EventBus<>::Register<PingEvent>(probe.WithoutArgs(), r.priority);
        }
        Raise(1);
        EXPECT_EQ(Log(), c.expected);
    }
}

TEST_F(EventBusTest, LongListsStayInRegistrationOrderAcrossLazySorts)
{
    // Appending rather than "p" + ... avoids a false -Wrestrict from GCC 12 at -O2.
    const auto name = [](int i) {
        std::string text = "p";
        text += std::to_string(i);
        return text;
    };
    for (int i = 0; i < 20; ++i)
    {
        Probe& probe = Make(name(i));
        EventBus<>::Register(probe.WithArgs());
    }
    Raise(1);
    Probe& late = Make("late");
    EventBus<>::Register(late.WithArgs(), 1);
    for (int i = 20; i < 23; ++i)
        EventBus<>::Register(Make(name(i)).WithArgs());
    log.clear();
    Raise(2);

    std::string expected = "late:2";
    for (int i = 0; i < 23; ++i)
    {
        expected += ' ';
        expected += name(i);
        expected += ":2";
    }
    EXPECT_EQ(Log(), expected);
}

TEST_F(EventBusTest, DuplicateRegistrationAddsNothing)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    EventBus<>::Register(b.WithArgs(), 1);
    EventBus<>::Register(a.WithArgs());
    Subscription duplicate = EventBus<>::Register(a.WithArgs(), 5); // keeps priority 0
    EventBus<>::Register<PingEvent>(a.WithoutArgs());
    EventBus<>::Register<PingEvent>(a.WithoutArgs());
    Raise(1);
    EXPECT_EQ(Log(), "b:1 a:1 a()");

    // One deregistration removes a duplicated handler entirely, through the duplicate's
    // subscription as well as through Deregister.
    duplicate.Dispose();
    EventBus<>::Deregister<PingEvent>(a.WithoutArgs());
    log.clear();
    Raise(2);
    EXPECT_EQ(Log(), "b:2");
}

struct Base
{
    virtual ~Base() = default;
    virtual void OnPing(const PingEvent&) { calls.push_back("base"); }
    void OnByValue(PingEvent event) { calls.push_back("copy:" + std::to_string(event.value)); }
    void OnConst() const { ++constCalls; }
    std::vector<std::string> calls;
    mutable int constCalls = 0;
};

struct Derived : Base
{
    void OnPing(const PingEvent&) override { calls.push_back("derived"); }
};

int g_freeCalls = 0;
void FreeHandler(const PingEvent&)
{
    ++g_freeCalls;
}

TEST_F(EventBusTest, HandlerIdentityIsReceiverAndOperation)
{
    Derived first;
    Derived second;
    g_freeCalls = 0;
    EventBus<>::Register(Bind<&Base::OnPing>(&first));
    EventBus<>::Register(Bind<&Base::OnPing>(&second)); // other receiver: a new handler
    EventBus<>::Register(Bind<&Base::OnByValue>(&first)); // other operation: a new handler
    EventBus<>::Register<PingEvent>(Bind<&Base::OnConst>(&first));
    EventBus<>::Register(Bind<&FreeHandler>());
    EventBus<>::Register(Bind<&FreeHandler>());
    Raise(3);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"derived", "copy:3"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"derived"}));
    EXPECT_EQ(first.constCalls, 1);
    EXPECT_EQ(g_freeCalls, 1);

    EventBus<>::Deregister(Bind<&Base::OnPing>(&first));
    EventBus<>::Deregister<PingEvent>(Bind<&Base::OnConst>(&first));
    EventBus<>::Deregister(Bind<&FreeHandler>());
    Raise(4);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"derived", "copy:3", "copy:4"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"derived", "derived"}));
    EXPECT_EQ(first.constCalls, 1);
    EXPECT_EQ(g_freeCalls, 1);
}

// Spellings of one handler: an override named through its own class and through the base
// that declares it. Padding comes first in Multi, so its Listener subobject does not start
// at the object's address.
struct Listener
{
    virtual ~Listener() = default;
    virtual void OnPing(const PingEvent&) { ++baseCalls; }
    virtual void OnReset() { ++baseResets; }
    virtual void OnConstPing(const PingEvent&) const { ++constCalls; }
    // Not virtual: a derived class's function of the same name hides it and is another handler.
    void OnHidden(const PingEvent&) { ++hiddenBaseCalls; }
    int baseCalls = 0;
    int baseResets = 0;
    mutable int constCalls = 0;
    int hiddenBaseCalls = 0;
};

struct SingleListener : Listener
{
    void OnPing(const PingEvent&) override { ++calls; }
    void OnReset() override { ++resets; }
    void OnConstPing(const PingEvent&) const noexcept override { ++constCalls; }
    void OnHidden(const PingEvent&) { ++hiddenCalls; }
    int calls = 0;
    int resets = 0;
    int hiddenCalls = 0;
};

struct Padding
{
    virtual ~Padding() = default;
    virtual void Unrelated() {}
    long long bytes[3] = {};
};

struct MultiListener : Padding, Listener
{
    void OnPing(const PingEvent&) override { ++calls; }
    void OnReset() override { ++resets; }
    void OnConstPing(const PingEvent&) const override { ++constCalls; }
    int calls = 0;
    int resets = 0;
};

static_assert(detail::UnqualifiedMemberName(
                  "constexpr std::string_view snowsling::detail::MethodName() [with auto Method = "
                  "&ns::Foo<ns::Bar<int> >::OnPing; std::string_view = std::basic_string_view<char>]") ==
              "OnPing");
static_assert(detail::UnqualifiedMemberName("std::string_view snowsling::detail::MethodName() [Method = "
                                            "&main()::(anonymous class)::operator()()::Local::OnPing]") ==
              "OnPing");
static_assert(detail::UnqualifiedMemberName("[with auto Method = &{anonymous}::A::operator()]") ==
              "operator()");
static_assert(detail::MethodName<&SingleListener::OnPing>() == "OnPing");
static_assert(detail::MethodName<&Listener::OnPing>() == "OnPing");

/// Runs one scenario on a fresh bus for a receiver type, with the handler named through the
/// receiver's class ("derived") or through Listener ("base").
template <typename R>
struct Spellings
{
    static EventBinding<PingEvent> Ping(R& r, bool derived)
    {
        return derived ? Bind<&R::OnPing>(&r) : Bind<&Listener::OnPing>(static_cast<Listener*>(&r));
    }
    static EventBinding<void> Reset(R& r, bool derived)
    {
        return derived ? Bind<&R::OnReset>(&r) : Bind<&Listener::OnReset>(static_cast<Listener*>(&r));
    }
    static EventBinding<PingEvent> ConstPing(const R& r, bool derived)
    {
        return derived ? Bind<&R::OnConstPing>(&r)
                       : Bind<&Listener::OnConstPing>(static_cast<const Listener*>(&r));
    }
};

template <typename R>
void CheckSpellingsAreOneHandler()
{
    struct Case
    {
        const char* name;
        bool registerDerived;
        bool deregisterDerived;
    };
    const Case cases[] = {
        {"derived, then base", true, false},
        {"base, then derived", false, true},
        {"derived, then derived", true, true},
        {"base, then base", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventBusRegistry::ResetAll();
        R r;

        // Registered twice, once through each spelling: called once.
        EventBus<>::Register(Spellings<R>::Ping(r, c.registerDerived));
        EventBus<>::Register(Spellings<R>::Ping(r, !c.registerDerived), 7);
        EventBus<>::Register<PingEvent>(Spellings<R>::Reset(r, c.registerDerived));
        EventBus<>::Register<PingEvent>(Spellings<R>::Reset(r, !c.registerDerived));
        EventBus<>::Register(Spellings<R>::ConstPing(r, c.registerDerived));
        EventBus<>::Register(Spellings<R>::ConstPing(r, !c.registerDerived));
        EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 3U);
        EventBus<>::Raise(Ping(1));
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.resets, 1);
        EXPECT_EQ(r.constCalls, 1);
        EXPECT_EQ(r.baseCalls + r.baseResets, 0);

        // Deregistered through the other (or the same) spelling: never called again.
        EventBus<>::Deregister(Spellings<R>::Ping(r, c.deregisterDerived));
        EventBus<>::Deregister<PingEvent>(Spellings<R>::Reset(r, c.deregisterDerived));
        EventBus<>::Deregister(Spellings<R>::ConstPing(r, c.deregisterDerived));
        EventBus<>::Raise(Ping(2));
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.resets, 1);
        EXPECT_EQ(r.constCalls, 1);
        EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 0U);

        // The subscription of one spelling disposes the registration of the other.
        Subscription subscription = EventBus<>::Register(Spellings<R>::Ping(r, c.deregisterDerived));
        EventBus<>::Register(Spellings<R>::Ping(r, c.registerDerived)); // a duplicate: adds nothing
        subscription.Dispose();
        EventBus<>::Raise(Ping(3));
        EXPECT_EQ(r.calls, 1);
    }
}

TEST_F(EventBusTest, AnOverrideIsOneHandlerWhicheverClassNamesIt)
{
    CheckSpellingsAreOneHandler<SingleListener>();
}

TEST_F(EventBusTest, AnOverrideIsOneHandlerThroughABaseAtAnotherAddress)
{
    MultiListener probe;
    ASSERT_NE(static_cast<const void*>(static_cast<Listener*>(&probe)), static_cast<const void*>(&probe));
    CheckSpellingsAreOneHandler<MultiListener>();
}

TEST_F(EventBusTest, OneSpellingOnTwoObjectsOrHiddenFunctionsAreDistinctHandlers)
{
    SingleListener first;
    MultiListener second;
    EventBus<>::Register(Bind<&SingleListener::OnPing>(&first));
    EventBus<>::Register(Bind<&Listener::OnPing>(&second)); // same method, other object
    // A non-virtual function and the derived one hiding it: two handlers on one object.
    EventBus<>::Register(Bind<&Listener::OnHidden>(&first));
    EventBus<>::Register(Bind<&SingleListener::OnHidden>(&first));
    const auto calls = [&] {
        return std::vector<int>{first.calls, second.calls, first.hiddenBaseCalls, first.hiddenCalls};
    };
    Raise(1);
    EXPECT_EQ(calls(), (std::vector<int>{1, 1, 1, 1}));

    EventBus<>::Deregister(Bind<&MultiListener::OnPing>(&second));
    EventBus<>::Deregister(Bind<&SingleListener::OnHidden>(&first));
    // A virtual method of another name on the same object is not the same handler.
    EventBus<>::Deregister(Bind<&SingleListener::OnConstPing>(&first));
    Raise(2);
    EXPECT_EQ(calls(), (std::vector<int>{2, 1, 2, 1}));
}

ZeroEvent g_seenZero;
int g_zeroCalls = 0;

TEST_F(EventBusTest, DefaultRaiseDeliversTheAllZeroEvent)
{
    // Dirty the storage first so a default-initialised event could not pass by luck.
    g_seenZero.count = 7;
    g_seenZero.ratio = 1.5f;
    g_seenZero.flag = true;
    g_seenZero.name = "dirty";
    g_seenZero.text = "dirty";
    g_seenZero.position = {1.0f, 2.0f, 3.0f};
    g_zeroCalls = 0;
    EventBus<>::Register(Bind<[](const ZeroEvent& event) {
        g_seenZero = event;
        ++g_zeroCalls;
    }>());
    EventBus<>::Raise<ZeroEvent>();

    EXPECT_EQ(g_zeroCalls, 1);
    EXPECT_EQ(g_seenZero.count, 0);
    EXPECT_EQ(g_seenZero.ratio, 0.0f);
    EXPECT_FALSE(g_seenZero.flag);
    EXPECT_EQ(g_seenZero.name, nullptr);
    EXPECT_TRUE(g_seenZero.text.empty());
    EXPECT_EQ(g_seenZero.position.x, 0.0f);
    EXPECT_EQ(g_seenZero.position.y, 0.0f);
    EXPECT_EQ(g_seenZero.position.z, 0.0f);
}

TEST_F(EventBusTest, ChangesDuringADelivery)
{
    struct Case
    {
        const char* label;
        std::function<void()> setup;
        const char* expected; // two deliveries, values 1 and 2
    };
    const std::vector<Case> cases = {
        {"a handler that deregisters itself is called once; later ones still run",
         [this] {
             Probe& a = Make("a");
             a.onEvent = [&a](const PingEvent&) { EventBus<>::Deregister(a.WithArgs()); };
             EventBus<>::Register(a.WithArgs());
             EventBus<>::Register(Make("b").WithArgs());
         },
         "a:1 b:1 b:2"},
        {"deregistering a handler not yet reached prevents its call",
         [this] {
             Probe& a = Make("a");
             Probe& b = Make("b");
             Probe& y = Make("y");
             a.onEvent = [&b, &y](const PingEvent&) {
                 EventBus<>::Deregister(b.WithArgs());
                 EventBus<>::Deregister<PingEvent>(y.WithoutArgs());
             };
             EventBus<>::Register(a.WithArgs());
             EventBus<>::Register(b.WithArgs());
             EventBus<>::Register<PingEvent>(y.WithoutArgs());
         },
         "a:1 a:2"},
        {"a handler taking the event registered during delivery waits for the next",
         [this] {
             Probe& a = Make("a");
             Probe& n = Make("n");
             a.onEvent = [&n](const PingEvent&) { EventBus<>::Register(n.WithArgs(), 100); };
             EventBus<>::Register(a.WithArgs());
         },
         "a:1 n:2 a:2"},
        {"a parameterless handler registered by one taking the event runs in the same delivery",
         [this] {
             Probe& a = Make("a");
             Probe& n = Make("n");
             a.onEvent = [&n](const PingEvent&) { EventBus<>::Register<PingEvent>(n.WithoutArgs(), 100); };
             EventBus<>::Register(a.WithArgs());
             EventBus<>::Register<PingEvent>(Make("x").WithoutArgs());
         },
         "a:1 x() n() a:2 n() x()"},
        {"a parameterless handler registered by a parameterless one waits for the next",
         [this] {
             Probe& x = Make("x");
             Probe& n = Make("n");
             x.onNoArgs = [&n] { EventBus<>::Register<PingEvent>(n.WithoutArgs()); };
             EventBus<>::Register<PingEvent>(x.WithoutArgs());
         },
         "x() x() n()"},
        {"deregistered and registered again: not called now, moved to the end",
         [this] {
             Probe& a = Make("a");
             Probe& b = Make("b");
             a.onEvent = [&b](const PingEvent& event) {
                 if (event.value == 1)
                 {
                     EventBus<>::Deregister(b.WithArgs());
                     EventBus<>::Register(b.WithArgs());
                 }
             };
             EventBus<>::Register(a.WithArgs());
             EventBus<>::Register(b.WithArgs());
             EventBus<>::Register(Make("c").WithArgs());
         },
         "a:1 c:1 a:2 c:2 b:2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StartCase();
        c.setup();
        Raise(1);
        Raise(2);
        EXPECT_EQ(Log(), c.expected);
    }
}

TEST_F(EventBusTest, EachDeliveryHasItsOwnCopyOfTheEvent)
{
    PingEvent event = Ping(1);
    Probe& a = Make("a");
    a.onEvent = [&event](const PingEvent&) { event.value = 9; };
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register(Make("b").WithArgs());
    EventBus<>::Raise(event);
    EXPECT_EQ(Log(), "a:1 b:1");
}

TEST_F(EventBusTest, NestedRaiseOfTheSameTypeLeavesTheOuterDeliveryIntact)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& z = Make("z");
    std::size_t slotsAfterNested = 0;
    a.onEvent = [&](const PingEvent& event) {
        if (event.value == 2)
        {
            // The nested delivery meets this emptied slot; compacting when it ends
            // would shift the list under the outer walk.
            EventBus<>::Deregister(b.WithArgs());
            return;
        }
        if (event.value != 1)
            return;
        // A pending sort must wait for the outer delivery to end, or the outer walk
        // would meet "a" again at the next index.
        EventBus<>::Register(z.WithArgs(), 10);
        Raise(2);
        slotsAfterNested = EventBus<PingEvent>::SlotCount();
    };
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register(b.WithArgs());
    EventBus<>::Register(Make("c").WithArgs());
    EventBus<>::Register<PingEvent>(Make("x").WithoutArgs());

    Raise(1);
    EXPECT_EQ(Log(), "a:1 a:2 c:2 z:2 x() c:1 x()");
    EXPECT_EQ(slotsAfterNested, 5u);
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 4u); // compacted once the outer delivery ended

    log.clear();
    Raise(3);
    EXPECT_EQ(Log(), "z:3 a:3 c:3 x()");
}

TEST_F(EventBusTest, ClearDuringADeliveryStopsIt)
{
    Probe& a = Make("a");
    a.onEvent = [](const PingEvent& event) {
        if (event.value == 1)
            EventBus<PingEvent>::Clear();
    };
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register(Make("b").WithArgs());
    EventBus<>::Register<PingEvent>(Make("x").WithoutArgs());
    Raise(1);
    EXPECT_EQ(Log(), "a:1");
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 0u);

    EventBus<>::Register(a.WithArgs());
    Raise(2);
    EXPECT_EQ(Log(), "a:1 a:2");
}

TEST_F(EventBusTest, AnExceptionEndsTheDeliveryAndTheNextOneIsNormal)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    b.onEvent = [&a](const PingEvent& event) {
        if (event.value == 1)
        {
            EventBus<>::Deregister(a.WithArgs()); // an emptied slot the failed delivery leaves
            throw std::runtime_error("boom");
        }
    };
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register(b.WithArgs());
    EventBus<>::Register(Make("c").WithArgs());
    EventBus<>::Register<PingEvent>(Make("x").WithoutArgs());

    EXPECT_THROW(Raise(1), std::runtime_error);
    EXPECT_EQ(Log(), "a:1 b:1");
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 4u);

    // The depth was restored: this raise sorts the new binding first and compacts.
    EventBus<>::Register(Make("z").WithArgs(), 1);
    log.clear();
    Raise(2);
    EXPECT_EQ(Log(), "z:2 b:2 c:2 x()");
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 4u);
}

TEST_F(EventBusTest, HarmlessCallsChangeNothing)
{
    Probe& a = Make("a");
    Probe& stranger = Make("stranger");
    Raise(0); // a type with no handler
    EventBus<OtherEvent>::Raise(OtherEvent{});

    Subscription subscription = EventBus<>::Register(a.WithArgs());
    EventBus<>::Deregister(stranger.WithArgs());
    EventBus<>::Deregister<PingEvent>(stranger.WithoutArgs());
    EventBus<>::Deregister(EventBinding<PingEvent>{}); // the empty handler matches no emptied slot
    Subscription inert = EventBus<>::Register(EventBinding<PingEvent>{});
    inert.Dispose();
    Raise(1);
    EXPECT_EQ(Log(), "a:1");

    // A second Dispose must not remove a later registration of the same handler; nor
    // may a moved-from subscription.
    subscription.Dispose();
    EventBus<>::Register(a.WithArgs());
    subscription.Dispose();
    Subscription moved = std::move(subscription);
    moved.Dispose();
    Raise(2);
    EXPECT_EQ(Log(), "a:1 a:2");
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 1u);
}

TEST_F(EventBusTest, TypesAreIsolated)
{
    Probe& a = Make("a");
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register<PingEvent>(a.WithoutArgs());
    EventBus<>::Register(Bind<&Probe::OnOther>(&a));

    OtherEvent other;
    other.value = 5;
    EventBus<>::Raise(other);
    EXPECT_EQ(Log(), "a other:5");

    EventBus<>::Clear<OtherEvent>();
    Raise(1);
    EventBus<OtherEvent>::Raise(other);
    EXPECT_EQ(Log(), "a other:5 a:1 a()");
}

TEST_F(EventBusTest, ResetAllEmptiesEveryUsedChannel)
{
    Probe& a = Make("a");
    EventBus<>::Register(a.WithArgs());
    EventBus<>::Register(Bind<&Probe::OnOther>(&a));
    EventBusRegistry::ResetAll();
    Raise(1);
    EventBus<>::Raise(OtherEvent{});
    EXPECT_EQ(Log(), "");

    EventBus<>::Register(a.WithArgs());
    Raise(2);
    EXPECT_EQ(Log(), "a:2");
}

/// One of many receivers for the cases with thousands of handlers: a virtual handler (so
/// it can be named through either class), a non-virtual one, and an optional action.
struct NumberedBase
{
    virtual ~NumberedBase() = default;
    virtual void OnPing(const PingEvent&) = 0;
};

struct Numbered : Padding, NumberedBase
{
    int id = 0;
    std::vector<int>* calls = nullptr;
    std::function<void()> action;

    void OnPing(const PingEvent&) override
    {
        calls->push_back(id);
        if (action)
            action();
    }
    void OnPlain(const PingEvent&) { calls->push_back(-id - 1); }

    EventBinding<PingEvent> AsDerived() { return Bind<&Numbered::OnPing>(this); }
    EventBinding<PingEvent> AsBase() { return Bind<&NumberedBase::OnPing>(static_cast<NumberedBase*>(this)); }
    EventBinding<PingEvent> Plain() { return Bind<&Numbered::OnPlain>(this); }
};

class EventBusManyHandlersTest : public tests::GameTest
{
protected:
    static constexpr int kCount = 3000;

    void SetUp() override
    {
        tests::GameTest::SetUp();
        Add(kCount);
    }

    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Numbered& receiver = receivers.emplace_back();
            receiver.id = static_cast<int>(receivers.size()) - 1;
            receiver.calls = &calls;
        }
    }

    std::vector<int> Raise()
    {
        calls.clear();
        EventBus<>::Raise(Ping(1));
        return calls;
    }

    static std::vector<int> Range(int first, int end)
    {
        std::vector<int> ids;
        for (int i = first; i < end; ++i)
            ids.push_back(i);
        return ids;
    }

    std::deque<Numbered> receivers; // stable addresses: the bus keeps receiver pointers
    std::vector<int> calls;
};

TEST_F(EventBusManyHandlersTest, EqualHandlersAreRecognisedAmongThousands)
{
    // Each receiver once through each spelling of its virtual handler (a duplicate), and
    // every third also with its non-virtual handler (another handler).
    std::vector<int> expected;
    for (Numbered& r : receivers)
    {
        EventBus<>::Register(r.id % 2 == 0 ? r.AsDerived() : r.AsBase());
        expected.push_back(r.id);
        if (r.id % 3 == 0)
        {
            EventBus<>::Register(r.Plain());
            expected.push_back(-r.id - 1);
        }
    }
    for (Numbered& r : receivers)
    {
        EventBus<>::Register(r.id % 2 == 0 ? r.AsBase() : r.AsDerived(), 5); // keeps priority 0
        if (r.id % 3 == 0)
            EventBus<>::Register(r.Plain(), 5);
    }
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), static_cast<std::size_t>(kCount + kCount / 3));
    EXPECT_EQ(Raise(), expected);

    // Through the other spelling again: every virtual handler goes, the plain ones stay.
    for (Numbered& r : receivers)
        EventBus<>::Deregister(r.id % 2 == 0 ? r.AsBase() : r.AsDerived());
    std::vector<int> plain;
    for (const int id : expected)
    {
        if (id < 0)
            plain.push_back(id);
    }
    EXPECT_EQ(Raise(), plain);
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), plain.size());
}

TEST_F(EventBusManyHandlersTest, DeregisteringAmongThousandsKeepsTheOrderOfTheRest)
{
    struct Case
    {
        const char* label;
        std::vector<int> removed; // in the order they are deregistered
    };
    std::vector<int> everyThirdShuffled;
    for (int i = 0; i < kCount; i += 3)
        everyThirdShuffled.push_back(i);
    std::shuffle(everyThirdShuffled.begin(), everyThirdShuffled.end(), std::mt19937(7U));
    const std::vector<Case> cases = {
        {"the middle one", {kCount / 2}},
        {"the first and the last", {kCount - 1, 0}},
        {"every third, shuffled", everyThirdShuffled},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EventBusRegistry::ResetAll();
        for (Numbered& r : receivers)
            EventBus<>::Register(r.AsDerived());
        Raise();

        for (const int id : c.removed)
            EventBus<>::Deregister(receivers[static_cast<std::size_t>(id)].AsBase());
        std::vector<int> expected;
        for (int i = 0; i < kCount; ++i)
        {
            if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end())
                expected.push_back(i);
        }
        EXPECT_EQ(Raise(), expected);
        EXPECT_EQ(EventBus<PingEvent>::SlotCount(), expected.size());

        // The raise compacted the list and a higher priority moved it all: the index must
        // follow both. A removed handler comes back at the end, a kept one is a duplicate,
        // and the next deregistration still finds its handler.
        Numbered& first = receivers[static_cast<std::size_t>(expected.front())];
        Numbered& back = receivers[static_cast<std::size_t>(c.removed.front())];
        EventBus<>::Register(first.Plain(), 1);
        EventBus<>::Register(back.AsDerived());
        EventBus<>::Register(receivers[static_cast<std::size_t>(expected.back())].AsBase());
        Raise();
        const int gone = expected[expected.size() / 2];
        EventBus<>::Deregister(receivers[static_cast<std::size_t>(gone)].AsDerived());
        std::vector<int> next = {-first.id - 1};
        for (const int id : expected)
        {
            if (id != gone)
                next.push_back(id);
        }
        next.push_back(back.id);
        EXPECT_EQ(Raise(), next);
    }
}

TEST_F(EventBusManyHandlersTest, ChangesDuringARaiseAmongThousands)
{
    constexpr int kFirst = 200;
    Numbered& changer = receivers[0];
    bool changed = false;
    changer.action = [&] {
        if (changed)
            return;
        changed = true;
        // Enough new handlers to grow the slots and the index while the walk goes on.
        for (int i = kFirst; i < kCount; ++i)
            EventBus<>::Register(receivers[static_cast<std::size_t>(i)].AsDerived());
        for (int i = 100; i < 150; ++i)
            EventBus<>::Deregister(receivers[static_cast<std::size_t>(i)].AsBase());
        EventBus<>::Register(receivers[120].AsBase()); // back, at the end
        EventBus<>::Register(receivers[10].AsDerived(), 9); // already there: nothing
        EventBus<>::Register(receivers[kCount - 1].AsBase()); // just added: nothing
    };
    for (int i = 0; i < kFirst; ++i)
        EventBus<>::Register(receivers[static_cast<std::size_t>(i)].AsDerived());

    std::vector<int> expected = Range(0, 100);
    for (const int id : Range(150, kFirst))
        expected.push_back(id);
    EXPECT_EQ(Raise(), expected);

    for (const int id : Range(kFirst, kCount))
        expected.push_back(id);
    expected.push_back(120);
    EXPECT_EQ(Raise(), expected);
    EXPECT_EQ(EventBus<PingEvent>::SlotCount(), expected.size());

    // A raise from inside a handler: the nested walk sees the emptied slot, the outer one
    // skips it too, and both the index and the list are right once the outer one ends.
    receivers[1].action = [&] {
        if (calls.size() == 2)
        {
            EventBus<>::Deregister(receivers[kFirst + 1].AsBase());
            EventBus<>::Raise(Ping(2));
        }
    };
    const std::vector<int> outer = Raise();
    EXPECT_EQ(std::count(outer.begin(), outer.end(), kFirst + 1), 0);
    EXPECT_EQ(outer.size(), 2 * (expected.size() - 1)); // each twice but the deregistered one
    receivers[1].action = nullptr;
    EventBus<>::Register(receivers[kFirst + 1].AsDerived());
    EventBus<>::Register(receivers[kFirst + 2].AsBase());
    expected.erase(std::find(expected.begin(), expected.end(), kFirst + 1));
    expected.push_back(kFirst + 1);
    EXPECT_EQ(Raise(), expected);
}

/// A binding given without its virtual identity (the low-level form) and one with it can be
/// two registrations that a third binding equals both: deregistering it removes the one
/// delivered first.
TEST_F(EventBusTest, AHandlerEqualToTwoRegistrationsRemovesTheFirstDelivered)
{
    struct Case
    {
        const char* label;
        bool identityLessFirst;
    };
    const Case cases[] = {{"identity-less one first", true}, {"virtual one first", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EventBusRegistry::ResetAll();
        MultiListener r;
        const EventBinding<PingEvent> viaBase = Bind<&Listener::OnPing>(static_cast<Listener*>(&r));
        const EventBinding<PingEvent> identityLess(viaBase.Receiver(), viaBase.Function());
        const EventBinding<PingEvent> viaDerived = Bind<&MultiListener::OnPing>(&r);
        ASSERT_FALSE(identityLess == viaDerived);
        EventBus<>::Register(c.identityLessFirst ? identityLess : viaDerived);
        EventBus<>::Register(c.identityLessFirst ? viaDerived : identityLess);
        EXPECT_EQ(EventBus<PingEvent>::SlotCount(), 2U);

        EventBus<>::Deregister(viaBase);
        EventBus<>::Raise(Ping(1));
        EXPECT_EQ(r.calls, 1);
        // The one left is the second registration: only its own spelling finds it now.
        EventBus<>::Deregister(c.identityLessFirst ? identityLess : viaDerived);
        EventBus<>::Raise(Ping(2));
        EXPECT_EQ(r.calls, 2);
        EventBus<>::Deregister(c.identityLessFirst ? viaDerived : identityLess);
        EventBus<>::Raise(Ping(3));
        EXPECT_EQ(r.calls, 2);
    }
}

/// A cancellation token reduced to what AddTo needs; its registration handle drops the
/// callback when destroyed, the strictest form a real token may take.
class FakeToken
{
public:
    class Registration
    {
    public:
        Registration(FakeToken* token, std::size_t index) : _token(token), _index(index) {}
        Registration(Registration&& other) noexcept
            : _token(std::exchange(other._token, nullptr)), _index(other._index)
        {
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        Registration& operator=(Registration&&) = delete;
        ~Registration()
        {
            if (_token != nullptr && _index < _token->_callbacks.size())
                _token->_callbacks[_index] = nullptr;
        }

    private:
        FakeToken* _token;
        std::size_t _index;
    };

    Registration Register(std::function<void()> callback)
    {
        _callbacks.push_back(std::move(callback));
        return Registration(this, _callbacks.size() - 1);
    }

    void Cancel()
    {
        std::vector<std::function<void()>> callbacks = std::move(_callbacks);
        _callbacks.clear();
        for (auto& callback : callbacks)
        {
            if (callback)
                callback();
        }
    }

private:
    std::vector<std::function<void()>> _callbacks;
};

TEST_F(EventBusTest, AddToDisposesTheSubscriptionWhenTheTokenIsCancelled)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    FakeToken token;
    EventBusExtensions::AddTo(EventBus<>::Register(a.WithArgs()), token);
    EventBusExtensions::AddTo(EventBus<>::Register<PingEvent>(a.WithoutArgs()), token);
    EventBus<>::Register(b.WithArgs());
    Raise(1);
    token.Cancel();
    Raise(2);
    EXPECT_EQ(Log(), "a:1 b:1 a() b:2");
}

}
}
