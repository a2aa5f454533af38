/*
 * Registers the generic entity types, giving those with params a reader that turns them into a
 * small struct and a builder that puts matching components on the entity's object. The struct is
 * made once, while the file is parsed, and passed to the builder at each build. The events and
 * operations of "Trigger" look up the InteractionTrigger on the object when they are used, so they
 * take effect only after the builder has run.
 */
#include "level/files/LevelFileBuilders.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/toolkit/InteractionTrigger.h"
#include "level/files/LevelEntityRegistry.h"
#include "level/files/LevelLayers.h"
#include "level/files/LevelSurface.h"

namespace snowsling
{
namespace
{

struct BoxParams
{
    engine::Vector3 size;
    int layer = LevelLayers::Default;
    // Empty means that the box gets no LevelSurface.
    std::string surface;
    bool trigger = false;
};

struct TriggerParams
{
    engine::Vector3 size;
    int layer = LevelLayers::Trigger;
    // One bit per layer, so a layer numbered 3 would be 1 << 3 = 8. The default reacts to the
    // player's layer alone.
    int mask = 1 << LevelLayers::Player;
};

InteractionTrigger* TriggerOf(engine::GameObject& object)
{
    return object.GetComponent<InteractionTrigger>();
}

/// A binding's event from one of the trigger's signals (none when the trigger is gone).
template <engine::Signal<engine::Collider&>& (InteractionTrigger::*Signal)()>
engine::Connection TriggerEvent(engine::GameObject& object, std::function<void()> fire)
{
    InteractionTrigger* trigger = TriggerOf(object);
    if (trigger == nullptr)
        return {};
    // The member pointer given as template argument picks the signal, so one function serves both
    // events. The collider is dropped because a binding's callback takes no arguments.
    return (trigger->*Signal)().Connect([fire = std::move(fire)](engine::Collider&) { fire(); });
}

}

void RegisterLevelFileBuilders()
{
    // "Trigger" is the last type registered below, so finding it means the whole set is there.
    // Without this test a second call would replace all four types and log a warning for each.
    if (LevelEntityRegistry::Contains("Trigger"))
        return;

    // Nothing to build: the object is already created, named and posed, and its children are
    // attached, before any builder runs.
    LevelEntityRegistry::Register("Group", [](engine::GameObject&, LevelBuildContext&) {});
    LevelEntityRegistry::Register("Marker", [](engine::GameObject&, LevelBuildContext&) {});

    LevelEntityRegistry::Register<BoxParams>(
        "Box",
        [](LevelReader& params) {
            BoxParams box;
            box.size = params.Size("size");
            box.layer = params.Layer("layer", "Default");
            box.surface = params.String("surface", "");
            box.trigger = params.Bool("trigger", false);
            return box;
        },
        [](engine::GameObject& object, const BoxParams& box, LevelBuildContext&) {
            object.SetLayer(box.layer);
            auto& collider = object.AddComponent<engine::BoxCollider>();
            collider.SetSize(box.size);
            collider.SetTrigger(box.trigger);
            if (!box.surface.empty())
                object.AddComponent<LevelSurface>().name = box.surface;
        });

    LevelEntityRegistry::Register<TriggerParams>(
        "Trigger",
        [](LevelReader& params) {
            TriggerParams trigger;
            trigger.size = params.Size("size");
            trigger.layer = params.Layer("layer", "Trigger");
            // Passes the struct's own value as the fallback, so the default mask is written in one
            // place.
            trigger.mask = params.LayerMask("mask", trigger.mask);
            return trigger;
        },
        [](engine::GameObject& object, const TriggerParams& trigger, LevelBuildContext&) {
            object.SetLayer(trigger.layer);
            auto& collider = object.AddComponent<engine::BoxCollider>();
            collider.SetSize(trigger.size);
            collider.SetTrigger(true);
            object.AddComponent<InteractionTrigger>().SetInteractionMask(trigger.mask);
        })
        .AddEvent("Entered", TriggerEvent<&InteractionTrigger::Entered>)
        .AddEvent("Exited", TriggerEvent<&InteractionTrigger::Exited>)
        .AddOperation("Show",
                      [](engine::GameObject& object) {
                          if (InteractionTrigger* trigger = TriggerOf(object))
                              trigger->Show();
                      })
        .AddOperation("Hide", [](engine::GameObject& object) {
            if (InteractionTrigger* trigger = TriggerOf(object))
                trigger->Hide();
        });
}

}
