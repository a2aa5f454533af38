/*
 * Feeds level texts to ParseLevelFile and checks its two outcomes: a null document with a single
 * error text, or a document with its fields read. LevelText supplies most inputs by merging a
 * small patch into a minimal valid level, so an error comes from the patch and not from the rest
 * of the level. The fixture registers the layer table and the entity types before each test, so
 * that Marker and Group are known names and misspelt ones are not.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/SerializableGuid.h"
#include "foundation/saves/Base64.h"
#include "level/files/LevelFileParser.h"
#include "tests/level/LevelFileTestSupport.h"

namespace snowsling::tests
{
namespace
{

using LevelFileParserTest = LevelFileTest;

// The whole error text is compared, so a second error appended to the first, or a path that points
// one step too high, fails the case.
TEST_F(LevelFileParserTest, RefusesABrokenFileWithOneErrorNamingTheFileAndThePlace)
{
    struct Case
    {
        std::string text;
        // Without the file name in front, which the loop below adds.
        std::string error;
    };
    // Differs from the id in the LevelText level, so the clash is between the two entities that
    // share it.
    const std::string guid = "b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e51";
    // Broken JSON and the overflowing 1e999 are written out whole, because LevelText parses its
    // patch itself and would throw before the parser under test ran. The first text has 13
    // characters, hence the end of input at column 14. Ground boxes and nested entities share one
    // set of names, and the later use is reported with the place of the first. The terrain of
    // resolution 100000 also has an empty height list, yet the range is what must be reported: the
    // size is refused before a height count is derived from it.
    const Case cases[] = {
        {R"({"format": 1,)",
         "malformed JSON: parse error at line 1, column 14: syntax error while parsing object key - "
         "unexpected end of input; expected string literal"},
        {"[]", "expected an object, found a list"},
        {LevelText(R"({"format": 2})"), "format: unsupported format 2 (this game reads 1)"},
        {LevelText(R"({"name": null})"), "name: required field is missing"},
        {LevelText(R"({"name": ""})"), "name: must not be empty"},
        {LevelText(R"({"id": "not-a-guid"})"), R"(id: not an identifier: "not-a-guid")"},
        {LevelText(R"({"id": "AAAAAAAAAAAAAAAAAAAAAA!="})"),
         R"(id: not an identifier: "AAAAAAAAAAAAAAAAAAAAAA!=")"},
        {LevelText(R"({"id": "AAAAAAAAAAAAAAAAAAAA===="})"),
         R"(id: not an identifier: "AAAAAAAAAAAAAAAAAAAA====")"},
        {LevelText(R"({"id": "00000000-0000-0000-0000-000000000000"})"),
         "id: must not be the empty identifier"},
        {LevelText(R"({"width": "wide"})"), "width: expected a number, found a string"},
        {LevelText(R"({"renderDistance": -5})"), "renderDistance: must be between 1 and 1e+06, found -5"},
        {LevelText(R"({"car": 1.5})"), "car: expected a whole number, found a number"},
        {LevelText(R"({"widht": 300})"), "widht: unknown field"},
        {LevelText(R"({"slingshot": {"position": [0, 1]}})"),
         "slingshot.position: expected [x, y, z], found a list"},
        {R"({"format": 1, "width": 1e999})", "malformed JSON: number overflow parsing '1e999'"},
        {LevelText(R"({"checkpoints": [100, 50]})"),
         "checkpoints[1]: must be greater than the checkpoint before it"},
        {LevelText(R"({"entities": {}})"), "entities: expected a list, found an object"},
        {LevelText(R"({"entities": [{"type": "Group", "name": "A"}, {"type": "Group", "name": "B"},
                                    {"type": "Marker", "name": "C"}, {"type": "Tre", "name": "D"}]})"),
         R"(entities[3].type: unknown entity type "Tre")"},
        {LevelText(R"({"entities": [{"type": "Marker"}]})"), "entities[0].name: required field is missing"},
        {LevelText(
             R"({"entities": [{"type": "Group", "name": "A", "children": [{"type": "Marker", "name": "A"}]}]})"),
         R"(entities[0].children[0].name: duplicate name "A" (first at entities[0].name))"},
        {LevelText(
             R"({"ground": {"boxes": [{"name": "A", "size": [1, 1, 1]}]}, "entities": [{"type": "Marker", "name": "A"}]})"),
         R"(entities[0].name: duplicate name "A" (first at ground.boxes[0].name))"},
        {LevelText(R"({"entities": [{"type": "Marker", "name": "A", "id": ")" + guid +
                   R"("}, {"type": "Marker", "name": "B", "id": ")" + guid + R"("}]})"),
         R"(entities[1].id: duplicate id ")" + guid + R"(" (first at entities[0].id))"},
        {LevelText(R"({"entities": [{"type": "Marker", "name": "A", "id": ""}]})"),
         "entities[0].id: must not be empty"},
        {LevelText(R"({"ground": {"boxes": [{"name": "R", "size": [1, 1, 1], "layer": "Grund"}]}})"),
         R"(ground.boxes[0].layer: unknown layer "Grund")"},
        {LevelText(R"({"ground": {"terrain": {"cellSize": 8, "resolution": 3, "heights": [0, 0, 0, 0]}}})"),
         "ground.terrain.heights: holds 4 heights; a grid of 3 x 3 needs 9"},
        {LevelText(R"({"ground": {"terrain": {"cellSize": 8, "resolution": 100000, "heights": []}}})"),
         "ground.terrain.resolution: must be between 2 and 1025, found 100000"},
        {LevelText(R"({"entities": [{"type": "Box", "name": "B", "params": {"size": [1, 0, 1]}}]})"),
         "entities[0].params.size: every edge must be longer than 0 and at most 100000"},
        {LevelText(R"({"entities": [{"type": "Marker", "name": "M", "params": {"size": 1}}]})"),
         "entities[0].params.size: unknown field"},
        {LevelText(
             R"({"entities": [{"type": "Trigger", "name": "T", "params": {"size": [1, 1, 1], "mask": ["Playr"]}}]})"),
         R"(entities[0].params.mask[0]: unknown layer "Playr")"},
        {LevelText(R"({"entities": [{"type": "Marker", "name": "M"}],
                       "bindings": [{"source": "M", "event": "Entered", "target": "M", "operation": "Activate"}]})"),
         R"(bindings[0].event: the entity "M" (Marker) has no event "Entered")"},
        {LevelText(R"({"entities": [{"type": "Trigger", "name": "T", "params": {"size": [1, 1, 1]}}],
                       "bindings": [{"source": "T", "event": "Entered", "target": "Gate", "operation": "Activate"}]})"),
         R"(bindings[0].target: no entity is named "Gate")"},
    };
    for (const Case& c : cases)
    {
        const LevelParseResult result = ParseLevelFile("Levels/level_1.json", c.text);
        // A refused file gives no partly filled document.
        EXPECT_EQ(result.document, nullptr) << c.text;
        EXPECT_EQ(result.error, "Levels/level_1.json: " + c.error) << c.text;
    }
}

// The Base64 text is made from the parsed value's own bytes, so the test follows the byte order of
// ToByteArray instead of fixing one of its own.
TEST_F(LevelFileParserTest, ReadsAnIdentifierAsGuidTextOrAsTheBase64TextOfItsBytes)
{
    SerializableGuid expected;
    ASSERT_TRUE(SerializableGuid::TryParse("b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e51", expected));
    const std::string base64 = Base64::Encode(expected.ToByteArray());
    // The literal is wrapped in std::string because both elements of the braced list must have one
    // type for the loop to deduce it.
    for (const std::string& text : {std::string("b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e51"), base64})
    {
        const LevelParseResult result = ParseLevelFile("L.json", LevelText(R"({"id": ")" + text + R"("})"));
        // Stops here on a refusal, since the next line dereferences the document.
        ASSERT_NE(result.document, nullptr) << text << ": " << result.error;
        EXPECT_EQ(result.document->id, expected) << text;
    }
}

// Goes one step past the nesting limit and the entity limit, then checks that a huge token does
// not end up whole in the error text.
TEST_F(LevelFileParserTest, CapsWhatAHostileFileCanMake)
{
    // Built from the inside out: G0 is the innermost group, and 16 wraps around it give 17 levels,
    // one more than allowed.
    std::string nested = R"({"type": "Group", "name": "G0"})";
    for (int depth = 1; depth <= 16; ++depth)
        nested =
            R"({"type": "Group", "name": "G)" + std::to_string(depth) + R"(", "children": [)" + nested + "]}";
    const LevelParseResult deep = ParseLevelFile("L.json", LevelText(R"({"entities": [)" + nested + "]}"));
    std::string path = "entities[0]";
    // The top list is level 1, so 15 steps down lead to the group on level 16. Its own children
    // would be level 17, and the error points at that list.
    for (int depth = 1; depth < 16; ++depth)
        path += ".children[0]";
    EXPECT_EQ(deep.error, "L.json: " + path + ".children: entities nest deeper than 16 levels");

    nlohmann::json many = nlohmann::json::array();
    // The <= makes one entry too many: with a limit of 4096 the list holds M0 to M4096. The names
    // differ so that the duplicate check has nothing to report.
    for (std::size_t i = 0; i <= LevelFileLimits::kMaxEntities; ++i)
        many.push_back({{"type", "Marker"}, {"name", "M" + std::to_string(i)}});
    const LevelParseResult wide = ParseLevelFile("L.json", LevelText(R"({"entities": )" + many.dump() + "}"));
    EXPECT_EQ(wide.error, "L.json: entities: more than 4096 entries");

    // The JSON parser quotes the token it stopped at; the error keeps only its start.
    const LevelParseResult token = ParseLevelFile("L.json", R"({"name": ")" + std::string(50000, 'a'));
    // The string of 50000 letters is never closed, so the parser stops on all of it. The bound
    // covers the complete message, with the file name and the position.
    EXPECT_LT(token.error.size(), 400u);
    EXPECT_TRUE(token.error.starts_with("L.json: malformed JSON: parse error at line 1, column "))
        << token.error;
    // The dots show that the quoted token was cut.
    EXPECT_TRUE(token.error.ends_with("...")) << token.error;
}

}
}
