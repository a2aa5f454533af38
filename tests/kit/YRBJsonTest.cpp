#include "kit/YRBJson.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace kit
{
namespace
{

TEST(YRBJsonTest, NestedMapInInsertionOrderWithEnumerationsAndEscapes)
{
    const ValueMap map{
        {"a", 1},
        {"b", ValueMap{{"c", ValueList{true, "x"}}, {"d", Value::Enum("PA")}}},
        {"e", 0.5},
        {"q\"k", "a\"b\\c\n\t\r\b\f\x01\x1f/é"},
        {"n", nullptr},
        {"empty", ValueList{}},
    };
    EXPECT_EQ(YRBJson::Serialize(map),
              R"({"a":1,"b":{"c":[true,"x"],"d":"PA"},"e":0.5,"q\"k":"a\"b\\c\n\t\r\b\f\u0001\u001f/é","n":null,"empty":[]})");
    EXPECT_EQ(YRBJson::Serialize(Value(map)), YRBJson::Serialize(map));
}

TEST(YRBJsonTest, NumbersInInvariantShortestForm)
{
    const struct
    {
        Value value;
        const char* json;
    } cases[] = {
        {0.1f, "0.1"},
        {0.1, "0.1"},
        {-2.5f, "-2.5"},
        {1e20, "1E+20"},
        {100.0, "100"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::nan(""), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {false, "false"},
    };
    engine::LogRecorder log;
    for (const auto& c : cases)
        EXPECT_EQ(YRBJson::Serialize(c.value), c.json);
    EXPECT_TRUE(log.messages.empty());
}

}
}
