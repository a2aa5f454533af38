/*
 * Shows that a new entity type joins the level files through one registration, made of a parameter
 * reader, a builder and named operations. A lamp goes the whole way: the file is parsed and
 * checked against the registered types, the document becomes a template, instantiating that runs
 * the builders, and a trigger calls the bound operation. The lamp's callbacks write what they see
 * to a LampLog, which the test reads at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/toolkit/InteractionTrigger.h"
#include "level/files/LevelBuilder.h"
#include "level/files/LevelDocument.h"
#include "level/files/LevelEntityRegistry.h"
#include "level/files/LevelFileParser.h"
#include "tests/level/LevelFileTestSupport.h"

namespace snowsling::tests
{
namespace
{

using LevelEntityRegistryTest = LevelFileTest;

struct LampParams
{
    float brightness = 1.0f;
};

/// What the lamp's builder saw.
struct LampLog
{
    std::vector<float> brightness;
    // Holds the id of the last lamp that has one; lamp B has none and must not wipe the id of A.
    std::optional<SerializableGuid> id;
    bool foundLaterEntity = false;
    int switches = 0;
};

void RegisterLamp(LampLog& log)
{
    // Both the builder and the operation capture the log by reference, and a read document keeps
    // them even after the registry is reset. The log must therefore outlive every document and
    // object made from it.
    LevelEntityRegistry::Register<LampParams>(
        "Lamp", [](LevelReader& params) { return LampParams{params.Float("brightness", 1.0f, 0.0f, 10.0f)}; },
        [&log](engine::GameObject&, const LampParams& lamp, LevelBuildContext& context) {
            log.brightness.push_back(lamp.brightness);
            if (context.entity().id)
                log.id = context.entity().id;
            // The switch stands after the lamps in the file, so finding it here proves that a
            // builder can look up entities listed later.
            log.foundLaterEntity = context.FindEntity("Switch") != nullptr;
        })
        .AddOperation("Toggle", [&log](engine::GameObject&) { ++log.switches; });
}

TEST_F(LevelEntityRegistryTest, ALaterTypeAddsItselfWithOneRegistration)
{
    LampLog lamp;
    RegisterLamp(lamp);
    const std::string guid = "b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e51";

    const LevelParseResult refused = ParseLevelFile(
        "L.json",
        LevelText(R"({"entities": [{"type": "Lamp", "name": "A", "params": {"brightness": 11}}]})"));
    EXPECT_EQ(refused.error, "L.json: entities[0].params.brightness: must be between 0 and 10, found 11");
    // A misspelled key is refused; if it were skipped, the lamp would quietly get the default
    // brightness of 1.
    const LevelParseResult typo = ParseLevelFile(
        "L.json", LevelText(R"({"entities": [{"type": "Lamp", "name": "A", "params": {"brightnes": 2}}]})"));
    EXPECT_EQ(typo.error, "L.json: entities[0].params.brightnes: unknown field");
    // The operation name is checked during parsing, so a wrong binding does not wait for the
    // trigger to fire.
    const LevelParseResult noOperation = ParseLevelFile(
        "L.json",
        LevelText(R"({"entities": [{"type": "Lamp", "name": "A"}, {"type": "Trigger", "name": "Switch",
            "params": {"size": [1, 1, 1]}}], "bindings": [{"source": "Switch", "event": "Entered", "target": "A",
            "operation": "Dim"}]})"));
    EXPECT_EQ(noOperation.error,
              R"(L.json: bindings[0].operation: the entity "A" (Lamp) has no operation "Dim")");

    const LevelParseResult parsed = ParseLevelFile(
        "L.json", LevelText(R"({"entities": [{"type": "Lamp", "name": "A", "id": ")" + guid +
                            R"(", "params": {"brightness": 2.5}}, {"type": "Lamp", "name": "B"},
            {"type": "Trigger", "name": "Switch", "params": {"size": [1, 1, 1]}}],
            "bindings": [{"source": "Switch", "event": "Entered", "target": "B", "operation": "Toggle"}]})"));
    ASSERT_NE(parsed.document, nullptr) << parsed.error;
    // A reset of the registry leaves read documents buildable: they keep their types.
    LevelEntityRegistry::ResetForTests();
    engine::GameObject& root = engine::Instantiate(MakeLevelTemplate(parsed.document));
    // Lamp A brings 2.5, while B has no params and gets the reader's default of 1; the order is
    // that of the file.
    EXPECT_EQ(lamp.brightness, (std::vector<float>{2.5f, 1.0f}));
    ASSERT_TRUE(lamp.id.has_value());
    EXPECT_EQ(lamp.id->ToString(), guid);
    EXPECT_TRUE(lamp.foundLaterEntity);

    auto* trigger = root.GetComponentInChildren<InteractionTrigger>();
    ASSERT_NE(trigger, nullptr);
    engine::GameObject& visitor = engine::GameObject::Create("Visitor");
    // Raises the enter event directly, without a physics step. The binding names only B, so one
    // switch is counted although there are two lamps.
    trigger->InvokeOnEnter(visitor.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(lamp.switches, 1);
}

}
}
