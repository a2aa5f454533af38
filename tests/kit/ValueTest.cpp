/*
 * Pins down the value semantics of the kit's data type: copies share nothing with their source, a
 * map is an ordered list of unique keys, and two values are equal only if kind, content and order
 * all match.
 */
#include "kit/Value.h"

#include <gtest/gtest.h>

namespace kit
{
namespace
{

TEST(ValueTest, CopiesAreDeepAndEqualUntilChanged)
{
    ValueMap original{{"list", ValueList{1, "x"}}, {"map", ValueMap{{"n", 2}}}};
    ValueMap copy = original;
    EXPECT_EQ(copy, original);

    // Both changes reach into nested containers, so a copy that shared its inner list or map would
    // alter the original too.
    copy["list"].AsList().push_back(true);
    copy["map"].AsMap().Set("n", 3);

    EXPECT_EQ(original.Find("list")->AsList().size(), 2u);
    EXPECT_EQ(original.Find("map")->AsMap().Find("n")->AsInt(), 2);
    EXPECT_NE(copy, original);
}

TEST(ValueTest, KeysKeepInsertionOrderAndReplaceInPlace)
{
    // The second "b" overwrites the first in its old slot, which leaves b=3, a=2.
    ValueMap map{{"b", 1}, {"a", 2}, {"b", 3}};
    map.Set("c", 4);
    map.Set("a", "two");
    // Indexing an absent key inserts it with a null value.
    map["d"];

    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(map.Find("b")->AsInt(), 3);
    EXPECT_EQ(map.Find("a")->AsString(), "two");
    EXPECT_TRUE(map.Find("d")->IsNull());

    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_EQ((ValueMap{{"b", 3}, {"c", 4}, {"d", nullptr}}), map);
    EXPECT_NE((ValueMap{{"c", 4}, {"b", 3}, {"d", nullptr}}), map) << "order is part of equality";
}

TEST(ValueTest, KindsNeverEqualEachOther)
{
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value("PA"), Value::Enum("PA"));
    EXPECT_EQ(Value::Enum("PA").AsString(), "PA");
    EXPECT_EQ(Value(2).AsDouble(), 2.0);
    const char* missing = nullptr;
    EXPECT_TRUE(Value(missing).IsNull()) << "a null text pointer is no text, not a crash";
}

}
}
