/*
 * Checks how JSON values turn into engine types through JsonReader::Read. The fixture parses a
 * literal into its own document, returns a reader over it and records the log, so a test can
 * compare the returned flag, the target variable and the messages. One test reads values in their
 * accepted shapes and expects a silent log. The other runs a table of values that do not fit and
 * expects false, an unchanged target and exactly one warning, with an explicit null as the quiet
 * exception.
 */
#include "engine/assets/JsonReader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class JsonReaderTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base SetUp cleared the log's sinks.
        Debug::AddSink(&log);
    }

    // Parses into the member so that the JSON outlives the returned reader. The next call
    // overwrites it, so only the latest reader matches the document. Malformed text makes parse
    // throw, which fails the test.
    JsonReader Reader(const char* text)
    {
        document = nlohmann::json::parse(text);
        return JsonReader(document, "Test/Asset");
    }

    nlohmann::json document;
    LogRecorder log;
};

TEST_F(JsonReaderTest, MathTypesReadFromObjectsListsAndText)
{
    JsonReader reader = Reader(R"({
        "position": {"x": 1, "z": 3}, "scale": [2, 3, 4], "size": [5, 6], "plane": [1, 2, 3, 4],
        "rotation": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068},
        "tint": {"r": 0.5}, "rgb": [1, 0.5, 0], "html": "#336699",
        "curve": [[0, 0], {"time": 1, "value": 2, "inTangent": 0.5}],
        "looped": {"keys": [[0, 1, 0, 0], [2, 3, 0, 0]], "preWrapMode": "PingPong", "postWrapMode": "Loop"},
        "limits": {"low": 1, "high": 9}, "maybe": 4, "count": 3.0
    })");

    // Starts at values the JSON lacks: "position" has no y, so (9, 8, 7) must become (1, 8, 3),
    // with y kept.
    Vector3 position(9.0f, 8.0f, 7.0f);
    Vector3 scale;
    Vector2 size;
    Vector4 plane;
    Quaternion rotation;
    Color tint = Color::white;
    Color rgb;
    Color html;
    AnimationCurve curve;
    AnimationCurve looped;
    std::map<std::string, int> limits;
    std::optional<int> maybe;
    std::optional<int> absent;
    // The JSON holds 3.0; a number with a point but no fraction still counts as whole and fits
    // this 8-bit target.
    std::uint8_t count = 0;

    EXPECT_TRUE(reader.Read("position", position));
    EXPECT_TRUE(reader.Read("scale", scale));
    EXPECT_TRUE(reader.Read("size", size));
    EXPECT_TRUE(reader.Read("plane", plane));
    EXPECT_TRUE(reader.Read("rotation", rotation));
    EXPECT_TRUE(reader.Read("tint", tint));
    EXPECT_TRUE(reader.Read("rgb", rgb));
    EXPECT_TRUE(reader.Read("html", html));
    EXPECT_TRUE(reader.Read("curve", curve));
    EXPECT_TRUE(reader.Read("looped", looped));
    EXPECT_TRUE(reader.Read("limits", limits));
    EXPECT_TRUE(reader.Read("maybe", maybe));
    // A missing key returns false without a message, which is why the log can still be empty at
    // the end.
    EXPECT_FALSE(reader.Read("absent", absent));
    EXPECT_TRUE(reader.Read("count", count));

    EXPECT_EQ(position, Vector3(1.0f, 8.0f, 3.0f));
    EXPECT_EQ(scale, Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(size, Vector2(5.0f, 6.0f));
    EXPECT_EQ(plane, Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(rotation.y, 0.7071068f);
    EXPECT_FLOAT_EQ(rotation.w, 0.7071068f);
    EXPECT_EQ(tint, Color(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(rgb, Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(html, Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve[1].value, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 0.5f);
    EXPECT_FLOAT_EQ(curve[1].outWeight, 1.0f / 3.0f);
    EXPECT_EQ(looped.preWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(looped.postWrapMode(), WrapMode::Loop);
    // The keys run from value 1 at time 0 to value 3 at time 2. Loop maps time 3 to 3 - 2 = 1, the
    // midpoint, where flat tangents give (1 + 3) / 2 = 2.
    EXPECT_FLOAT_EQ(looped.Evaluate(3.0f), 2.0f);
    EXPECT_EQ(limits, (std::map<std::string, int>{{"low", 1}, {"high", 9}}));
    EXPECT_EQ(maybe, 4);
    EXPECT_FALSE(absent.has_value());
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(JsonReaderTest, ValuesThatDoNotFitWarnAndKeepTheCurrentValue)
{
    struct Case
    {
        const char* json;
        // Returns true when the read was refused and the target kept its starting value.
        std::function<bool(const JsonReader&)> read;
        const char* warning;
    };
    // Captures by value because the returned callback outlives this call.
    auto keepsInt = [](int initial) {
        return [initial](const JsonReader& r) {
            int value = initial;
            return !r.Read("v", value) && value == initial;
        };
    };
    const Case cases[] = {
        {R"({"v": 2.5})", keepsInt(7), "field \"v\": expected a whole number, found a number"},
        {R"({"v": 3000000000})", keepsInt(7), "field \"v\": the number does not fit"},
        {R"({"v": -1})",
         [](const JsonReader& r) {
             unsigned value = 5;
             return !r.Read("v", value) && value == 5;
         },
         "field \"v\": the number does not fit"},
        {R"({"v": [1, 1e300]})",
         [](const JsonReader& r) {
             Vector2 value(4.0f, 5.0f);
             return !r.Read("v", value) && value == Vector2(4.0f, 5.0f);
         },
         "field \"v[1]\": the number does not fit"},
        {R"({"v": 1})",
         [](const JsonReader& r) {
             bool value = false;
             return !r.Read("v", value) && !value;
         },
         "field \"v\": expected true or false, found a number"},
        {R"({"v": [1, "x", 3]})",
         [](const JsonReader& r) {
             // The first element is valid, yet the target stays {9}: a list is taken whole or not
             // at all.
             std::vector<int> value{9};
             return !r.Read("v", value) && value == std::vector<int>{9};
         },
         "field \"v[1]\": expected a whole number, found a string"},
        {R"({"v": {"x": 1, "y": "up"}})",
         [](const JsonReader& r) {
             Vector3 value(4.0f, 5.0f, 6.0f);
             return !r.Read("v", value) && value == Vector3(4.0f, 5.0f, 6.0f);
         },
         "field \"v.y\": expected a number, found a string"},
        {R"({"v": "#12"})",
         [](const JsonReader& r) {
             Color value = Color::red;
             return !r.Read("v", value) && value == Color::red;
         },
         "field \"v\": \"#12\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        {R"({"v": {"keys": [[0, 1]], "postWrapMode": "Bounce"}})",
         [](const JsonReader& r) {
             // Linear gives two keys and the JSON one valid key, so a length of 2 shows that the
             // bad wrap mode stopped the keys from being stored too.
             AnimationCurve value = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
             return !r.Read("v", value) && value.length() == 2;
         },
         "field \"v.postWrapMode\": \"Bounce\" is not a wrap mode (Clamp, Loop, PingPong, ClampForever, "
         "Once)"},
        {R"({"v": [0, 1, 2]})",
         [](const JsonReader& r) {
             Keyframe value;
             return !r.Read("v", value) && value.value == 0.0f;
         },
         "field \"v\": expected [time, value] or [time, value, inTangent, outTangent], found 3 elements"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        log.Clear();
        EXPECT_TRUE(c.read(Reader(c.json)));
        // Fatal on purpose: messages[0] below needs an entry to exist.
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].type, LogType::Warning);
        EXPECT_EQ(log.messages[0].text,
                  std::string("Resources: \"Test/Asset\" ") + c.warning + "; the default is kept");
    }

    // An explicit null behaves like a missing key: false, no change and no warning.
    log.Clear();
    int untouched = 3;
    EXPECT_FALSE(Reader(R"({"v": null})").Read("v", untouched));
    EXPECT_EQ(untouched, 3);
    EXPECT_TRUE(log.messages.empty());
}

}
}
