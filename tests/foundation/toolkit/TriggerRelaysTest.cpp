/*
 * Exercises the components that turn physics contacts into signals, filtered by tag or layer and
 * limited by a once-per-run flag and a contact counter. Some tests move a kinematic body through a
 * trigger volume or drop boxes on a ground and let frames deliver the contacts; others call the
 * trigger handlers directly to get an exact sequence. Listeners count or record what arrives. A
 * restart event on the shared event bus rearms the once-per-run relays, so the tests also check
 * when a relay is registered there.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "events/EventBus.h"
#include "events/RestartEvent.h"
#include "foundation/toolkit/CollisionRelay.h"
#include "foundation/toolkit/InteractionTrigger.h"
#include "foundation/toolkit/TriggerEvents.h"
#include "foundation/toolkit/TriggerEventsLayer.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kAllLayers = ~0;
constexpr int kLayer31 = static_cast<int>(1u << 31);

class TriggerRelaysTest : public GameTest
{
protected:
    // Tears the fixture down and sets it up again between the rows of a table, so that each row
    // builds its own objects and nothing from an earlier row adds to its counts. References taken
    // before the call belong to the old row.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    static BoxCollider& Box(const char* name, const Vector3& position, int layer = 0,
                            const char* tag = "Untagged")
    {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        go.SetTag(tag);
        return go.AddComponent<BoxCollider>();
    }

    /// A static trigger volume of 2 m at the origin.
    static BoxCollider& Volume()
    {
        BoxCollider& box = Box("Volume", Vector3::zero);
        // Centred on the origin, the volume reaches 1 m each way along an axis, so a visitor
        // parked at x = 10 is well outside.
        box.SetSize({2.0f, 2.0f, 2.0f});
        box.SetTrigger(true);
        return box;
    }

    /// A kinematic box far from the volume; move it in and out with its transform.
    static Rigidbody& Visitor(int layer, const char* tag = "Untagged")
    {
        BoxCollider& box = Box("Visitor", {10.0f, 0.0f, 0.0f}, layer, tag);
        return box.gameObject().AddComponent<Rigidbody>(engine::RigidbodySettings{.isKinematic = true});
    }
};

}

TEST_F(TriggerRelaysTest, LayerThirtyOnePassesTheLayerRelayButNotTheInteractionTrigger)
{
    struct Case
    {
        int layer;
        int interactionEvents; // enters + exits
        int layerRelayEvents;
    };
    // Both components get a mask with all bits set, so any difference comes from how they test it.
    // Layer 3 passes both, one enter plus one exit. Layer 31 is refused by the interaction trigger
    // and accepted by the relay.
    const Case cases[] = {{3, 2, 2}, {31, 0, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layer);
        Restart();
        BoxCollider& volume = Volume();
        auto& interaction = volume.gameObject().AddComponent<InteractionTrigger>();
        interaction.SetInteractionMask(kAllLayers);
        auto& relay = volume.gameObject().AddComponent<TriggerEventsLayer>();
        relay.SetLayerMask(kAllLayers);
        // Takes the once-per-run limit out of the comparison, leaving the layer test as the
        // deciding factor.
        relay.SetOncePerRun(false);
        int interactionEvents = 0;
        int relayEvents = 0;
        Collider* seen = nullptr;
        engine::Connection entered = interaction.Entered().Connect([&](Collider& other) {
            ++interactionEvents;
            seen = &other;
        });
        engine::Connection exited = interaction.Exited().Connect([&](Collider&) { ++interactionEvents; });
        engine::Connection onEnter = relay.AddOnEnterListener([&](Collider&) { ++relayEvents; });
        engine::Connection onExit = relay.AddOnExitListener([&](Collider&) { ++relayEvents; });

        Rigidbody& visitor = Visitor(c.layer);
        // Frames run while the visitor is still outside, so that the move to the origin is seen as
        // an entry and the move back as an exit.
        Frames(2, kStep);
        visitor.transform().SetPosition(Vector3::zero);
        Frames(3, kStep);
        visitor.transform().SetPosition({10.0f, 0.0f, 0.0f});
        Frames(3, kStep);

        EXPECT_EQ(interactionEvents, c.interactionEvents);
        EXPECT_EQ(relayEvents, c.layerRelayEvents);
        // The pointer is set only by an enter, so it stays null in the row where the interaction
        // trigger raises nothing.
        if (c.interactionEvents > 0)
        {
            EXPECT_EQ(seen, visitor.gameObject().GetComponent<Collider>());
        }
    }
}

TEST_F(TriggerRelaysTest, OncePerRunFlagsAndCountsThroughTheLoop)
{
    BoxCollider& volume = Volume();
    auto& relay = volume.gameObject().AddComponent<TriggerEvents>();
    relay.SetTag("Player");
    int enters = 0;
    int exits = 0;
    engine::Connection onEnter = relay.AddOnEnterListener([&](Collider&) { ++enters; });
    engine::Connection onExit = relay.AddOnExitListener([&](Collider&) { ++exits; });
    Rigidbody& player = Visitor(0, "Player");
    Rigidbody& stranger = Visitor(0);

    // One full visit: into the volume and out again, with frames after each move so that physics
    // notices it. Without the frames between, the body would merely be back where it started.
    const auto visit = [&](Rigidbody& body) {
        body.transform().SetPosition(Vector3::zero);
        Frames(2, kStep);
        body.transform().SetPosition({10.0f, 0.0f, 0.0f});
        Frames(2, kStep);
    };
    // The stranger carries the default tag, not the wanted one, so neither side may fire. It goes
    // first to show that a refused visit does not use up the run either.
    visit(stranger);
    EXPECT_EQ(enters + exits, 0);
    visit(player);
    visit(player);
    // The second visit adds nothing, as each side has already fired in this run. Enter and exit
    // have separate flags: with a shared one the first enter would have silenced the exit.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);

    // The restart clears both flags, so the next visit fires once more on each side and both
    // totals go from 1 to 2.
    EventBus<>::Raise(RestartEvent{});
    visit(player);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 2);
}

TEST_F(TriggerRelaysTest, RelaysFollowTheirFlagsCountsAndFilters)
{
    enum class Kind
    {
        Tag,
        Layer
    };
    // Script: 'E' a contact with the wanted object, 'o' with another one, 'R' a RestartEvent,
    // 'D' / 'N' disable / enable the relay. `fired` lists the contacts (1-based) that ran the
    // action.
    struct Case
    {
        const char* name;
        Kind kind;
        const char* tag;
        int mask;
        bool oncePerRun;
        int timesToProc;
        bool exitSide;
        const char* script;
        std::vector<int> fired;
    };
    // Restarts do not advance the contact number. In "EEEREE" contact 1 fires, 2 and 3 are
    // blocked, and after the restart 4 fires and 5 is blocked. In "ERERERE" with a count of 2, the
    // counter survives restarts, so contacts 2 and 4 fire. In "EDRNE" the restart passes unheard,
    // the flag stays set and contact 2 is blocked.
    const Case cases[] = {
        {"once per run, count 0", Kind::Tag, "", 0, true, 0, false, "EEEREE", {1, 4}},
        {"once per run, count 1", Kind::Tag, "", 0, true, 1, false, "EEEREE", {1, 4}},
        {"every third contact", Kind::Tag, "", 0, false, 3, false, "EEEEEEEEE", {3, 6, 9}},
        {"every second run", Kind::Tag, "", 0, true, 2, false, "ERERERE", {2, 4}},
        {"exit side", Kind::Tag, "", 0, true, 0, true, "EERE", {1, 3}},
        {"restart unheard while disabled", Kind::Tag, "", 0, true, 0, false, "EDRNE", {1}},
        {"rejected tag sets no flag", Kind::Tag, "Player", 0, true, 0, false, "oE", {2}},
        {"empty tag takes every object", Kind::Tag, "", 0, false, 0, false, "oE", {1, 2}},
        {"layer filter", Kind::Layer, "", 1 << 8, true, 0, false, "oE", {2}},
        {"mask 0 takes every layer", Kind::Layer, "", 0, false, 0, false, "oE", {1, 2}},
        {"layer 31 is a plain bit", Kind::Layer, "", kLayer31, false, 0, false, "oE", {2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        const bool layer31 = c.mask == (kLayer31);
        // The wanted object satisfies both kinds of filter: it has the tag "Player" and sits on
        // layer 8, or 31 for the row that masks that bit. The other object is untagged on layer 9
        // and fails both.
        Collider& wanted = Box("Wanted", {5.0f, 0.0f, 0.0f}, layer31 ? 31 : 8, "Player");
        Collider& other = Box("Other", {-5.0f, 0.0f, 0.0f}, 9);
        GameObject& host = Volume().gameObject();
        // The filter setters belong to the concrete relays, while limits, listeners and handlers
        // are reached through the base, so one script loop serves both kinds.
        TriggerEventsBase* relay = nullptr;
        if (c.kind == Kind::Tag)
        {
            auto& events = host.AddComponent<TriggerEvents>();
            events.SetTag(c.tag);
            relay = &events;
        }
        else
        {
            auto& events = host.AddComponent<TriggerEventsLayer>();
            events.SetLayerMask(c.mask);
            relay = &events;
        }
        relay->SetOncePerRun(c.oncePerRun);
        relay->SetTimesToProc(c.timesToProc);
        std::vector<int> fired;
        int contact = 0;
        // Captures the contact number by reference and reads it when the relay fires. The loop
        // raises the number before calling the handler, which makes the recorded contacts 1-based.
        const auto record = [&](Collider&) { fired.push_back(contact); };
        engine::Connection listener =
            c.exitSide ? relay->AddOnExitListener(record) : relay->AddOnEnterListener(record);

        for (const char* step = c.script; *step != '\0'; ++step)
        {
            switch (*step)
            {
            case 'E':
            case 'o':
            {
                ++contact;
                Collider& with = *step == 'E' ? wanted : other;
                // Calls the handler directly rather than moving bodies, so a script letter is
                // exactly one contact on the side under test.
                if (c.exitSide)
                    relay->OnTriggerExit(with);
                else
                    relay->OnTriggerEnter(with);
                break;
            }
            case 'R':
                EventBus<>::Raise(RestartEvent{});
                break;
            case 'D':
                relay->SetEnabled(false);
                break;
            case 'N':
                relay->SetEnabled(true);
                break;
            }
        }
        EXPECT_EQ(fired, c.fired);
    }
}

TEST_F(TriggerRelaysTest, RelaysHoldARestartHandlerOnlyWhileEnabledWithOncePerRun)
{
    // A raise drops the slots emptied by deregistration, so the count is what is registered.
    const auto registered = [] {
        EventBus<>::Raise(RestartEvent{});
        return EventBus<RestartEvent>::SlotCount();
    };
    auto& relay = Volume().gameObject().AddComponent<TriggerEventsLayer>();
    // A newly added relay is already registered, as once per run is its default. The count covers
    // all handlers of this event, so an extra listener from the fixture would break these numbers.
    EXPECT_EQ(registered(), 1u);
    relay.SetOncePerRun(false);
    EXPECT_EQ(registered(), 0u);
    // Disabling comes first on purpose: switching once per run on while disabled must not
    // register, and the later enable must then catch up.
    relay.SetEnabled(false);
    relay.SetOncePerRun(true);
    EXPECT_EQ(registered(), 0u);
    relay.SetEnabled(true);
    EXPECT_EQ(registered(), 1u);

    // Destroyed while listening: nothing is left on the bus to call the freed relay.
    engine::Object::Destroy(relay.gameObject());
    // The destroy request needs a frame to be carried out, so the count is taken after one.
    Frames(1, kStep);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(TriggerRelaysTest, InteractionTriggerSwitchesItsColliderAndRaisesByHand)
{
    BoxCollider& volume = Volume();
    auto& trigger = volume.gameObject().AddComponent<InteractionTrigger>();
    EXPECT_EQ(trigger.trigger(), &volume); // found on its object when none is set

    trigger.Hide();
    EXPECT_FALSE(volume.enabled());
    trigger.Show();
    EXPECT_TRUE(volume.enabled());
    trigger.SetInteractable(false);
    EXPECT_FALSE(volume.enabled());

    // By hand, the mask is not consulted: an empty mask and layer 31 still raise.
    Collider& stranger = Box("Stranger", {5.0f, 0.0f, 0.0f}, 31);
    std::vector<std::string> events;
    engine::Connection entered =
        trigger.Entered().Connect([&](Collider& c) { events.push_back("in " + c.name()); });
    engine::Connection exited =
        trigger.Exited().Connect([&](Collider& c) { events.push_back("out " + c.name()); });
    // The physics handler does consult the mask and stays silent, which is why just one "in" entry
    // is expected. The two calls by hand raise although the collider was switched off above.
    trigger.OnTriggerEnter(stranger);
    trigger.InvokeOnEnter(stranger);
    trigger.InvokeOnExit(stranger);
    EXPECT_EQ(events, (std::vector<std::string>{"in Stranger", "out Stranger"}));
}

TEST_F(TriggerRelaysTest, CollisionRelayFiltersByTheOtherObjectsTag)
{
    struct Case
    {
        const char* tag;
        int calls;
    };
    const Case cases[] = {{"", 2}, {"Player", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        Restart();
        // A ground 1 m thick centred at y = -0.5 has its top at y = 0, under the two boxes that
        // start at y = 1. They stand 4 m apart, so each meets the ground and not the other.
        BoxCollider& ground = Box("Ground", {0.0f, -0.5f, 0.0f});
        ground.SetSize({20.0f, 1.0f, 20.0f});
        auto& relay = ground.gameObject().AddComponent<CollisionRelay>();
        relay.SetTag(c.tag);
        std::vector<std::string> hits;
        engine::Connection listener = relay.AddListener(
            [&](const engine::Collision& collision) { hits.push_back(collision.gameObject()->tag()); });
        Box("Player", {-2.0f, 1.0f, 0.0f}, 0, "Player").gameObject().AddComponent<Rigidbody>();
        Box("Crate", {2.0f, 1.0f, 0.0f}).gameObject().AddComponent<Rigidbody>();
        // Sixty steps of 0.02 s give 1.2 s of falling and landing.
        Frames(60, kStep);

        // A fatal check, because the lines below index the first hit and need it to exist.
        ASSERT_EQ(static_cast<int>(hits.size()), c.calls);
        if (c.calls == 1)
        {
            EXPECT_EQ(hits[0], "Player");
        }
    }
}

}
