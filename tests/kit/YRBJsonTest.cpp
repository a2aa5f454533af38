/*
 * Fixes the exact text that YRBJson writes: compact, with keys in insertion order and enumerations
 * as plain strings. Broken UTF-8 and numbers that JSON cannot express are replaced, so such input
 * still gives valid JSON.
 */
#include "kit/YRBJson.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace kit
{
namespace
{

TEST(YRBJsonTest, NestedMapInInsertionOrderWithEnumerationsAndEscapes)
{
    const ValueMap map{
        {"a", 1},       {"b", ValueMap{{"c", ValueList{true, "x"}}, {"d", Value::Enum("PA")}}},
        {"e", 0.5},     {"q\"k", "a\"b\\c\n\t\r\b\f\x01\x1f/é"},
        {"n", nullptr}, {"empty", ValueList{}},
    };
    EXPECT_EQ(
        YRBJson::Serialize(map),
        R"({"a":1,"b":{"c":[true,"x"],"d":"PA"},"e":0.5,"q\"k":"a\"b\\c\n\t\r\b\f\u0001\u001f/é","n":null,"empty":[]})");
    EXPECT_EQ(YRBJson::Serialize(Value(map)), YRBJson::Serialize(map));
}

TEST(YRBJsonTest, IllFormedUtf8BecomesOneReplacementCharacterPerPart)
{
    // E2 82 is a proper beginning and counts as one part, while ED A0 80 already breaks after ED
    // and gives three.
    const struct
    {
        const char* name;
        std::string text;
        std::string json;
    } cases[] = {
        {"well-formed passes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"cut after the lead byte", "a\xC3", "\"a\xEF\xBF\xBD\""},
        {"cut inside a three-byte character", "\xE2\x82z", "\"\xEF\xBF\xBDz\""},
        {"stray byte", "\xFF\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong form", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(YRBJson::Serialize(Value(c.text)), c.json);
    }
}

TEST(YRBJsonTest, NumbersInInvariantShortestForm)
{
    const struct
    {
        // The value keeps its float or double kind: 0.1f widened to double would print as
        // 0.10000000149011612.
        Value value;
        const char* json;
    } cases[] = {
        {0.1f, "0.1"},          {0.1, "0.1"},
        {-2.5f, "-2.5"},        {1e20, "1E+20"},
        {100.0, "100"},         {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::nan(""), "null"}, {std::numeric_limits<float>::infinity(), "null"},
        {false, "false"},
    };
    engine::LogRecorder log;
    for (const auto& c : cases)
        EXPECT_EQ(YRBJson::Serialize(c.value), c.json);
    EXPECT_TRUE(log.messages.empty());
}

}
}
