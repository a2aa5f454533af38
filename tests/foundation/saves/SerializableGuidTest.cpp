/*
 * Checks how a GUID value moves between its four 32-bit words, its 16 bytes, its text forms and
 * its JSON form. A fixed value whose sixteen bytes all differ serves as the reference, so a
 * swapped word or byte shows up as a mismatch. Reading JSON is lenient about what a string says,
 * falling back to the empty value, but strict about the kind of token, where a wrong one throws.
 * Null stays apart from the empty value when it is read as an optional.
 */
#include <any>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "events/SerializableGuid.h"
#include "foundation/saves/SerializableGuidConverter.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using nlohmann::json;

// 00112233-4455-6677-8899-aabbccddeeff: its bytes in the Microsoft order are
// 33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff.
const SerializableGuid kKnown(0x00112233u, 0x66774455u, 0xbbaa9988u, 0xffeeddccu);
constexpr const char* kKnownText = "00112233-4455-6677-8899-aabbccddeeff";
// Sixteen bytes make 24 Base64 characters: five full groups of three bytes, and one byte left over
// that is padded with "==".
constexpr const char* kKnownBase64 = "MyIRAFVEd2aImaq7zN3u/w==";

class SerializableGuidTest : public tests::GameTest
{
};

TEST_F(SerializableGuidTest, BytesTextAndBase64FollowTheMicrosoftByteOrder)
{
    const SerializableGuid::Bytes bytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                           0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(SerializableGuid(bytes), kKnown);
    EXPECT_EQ(kKnown.ToByteArray(), bytes);
    EXPECT_EQ(kKnown.ToString(), kKnownText);
    EXPECT_EQ(json(kKnown), json(kKnownBase64));
    EXPECT_EQ(json(SerializableGuid()), json("AAAAAAAAAAAAAAAAAAAAAA=="));
}

TEST_F(SerializableGuidTest, TryParseReadsEveryStandardTextForm)
{
    // The last form shows that hex fields may drop leading zeros (0x112233 is 0x00112233), use an
    // upper-case 0X and have spaces around them.
    const char* forms[] = {
        "00112233445566778899aabbccddeeff",
        "00112233-4455-6677-8899-AABBCCDDEEFF",
        "{00112233-4455-6677-8899-aabbccddeeff}",
        "(00112233-4455-6677-8899-aabbccddeeff)",
        "  00112233-4455-6677-8899-aabbccddeeff\t",
        "{0x00112233,0x4455,0x6677,{0x88,0x99,0xaa,0xbb,0xcc,0xdd,0xee,0xff}}",
        "{ 0x112233, 0X4455 ,0x6677,{0x88,0x99,0xAA,0xbb,0xcc,0xdd,0xee,0xff} }",
    };
    for (const char* text : forms)
    {
        SerializableGuid parsed;
        EXPECT_TRUE(SerializableGuid::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, kKnown) << text;
    }

    // The near misses are 31 digits, a g among 32 characters, an underscore for a hyphen,
    // unmatched brackets, braces round the form without hyphens, seven trailing bytes, a
    // nine-digit first field and a first field without 0x.
    const char* rubbish[] = {
        "",
        "not a guid",
        "00112233445566778899aabbccddeef",
        "00112233445566778899aabbccddeefg",
        "00112233-4455-6677-8899_aabbccddeeff",
        "{00112233-4455-6677-8899-aabbccddeeff)",
        "{00112233445566778899aabbccddeeff}",
        "{0x00112233,0x4455,0x6677,{0x88,0x99,0xaa,0xbb,0xcc,0xdd,0xee}}",
        "{0x001122334,0x4455,0x6677,{0x88,0x99,0xaa,0xbb,0xcc,0xdd,0xee,0xff}}",
        "{00112233,0x4455,0x6677,{0x88,0x99,0xaa,0xbb,0xcc,0xdd,0xee,0xff}}",
    };
    for (const char* text : rubbish)
    {
        // Starting from a non-empty value proves that a failed parse resets its output instead of
        // leaving the old value there.
        SerializableGuid parsed = kKnown;
        EXPECT_FALSE(SerializableGuid::TryParse(text, parsed)) << text;
        EXPECT_TRUE(parsed.IsEmpty()) << text;
    }
}

TEST_F(SerializableGuidTest, JsonReadingsOfStrings)
{
    struct Case
    {
        json token;
        SerializableGuid expected;
    };
    // In the second bad Base64 case x is a legal letter, but its value 49 sets one of the four
    // bits that the last byte leaves unused; w is 48 and leaves them clear. The third case has 23
    // characters, so it is not taken as Base64 either.
    const Case cases[] = {
        {json(""), SerializableGuid()},
        {json(kKnownBase64), kKnown},
        {json(kKnownText), kKnown},
        {json("{00112233-4455-6677-8899-aabbccddeeff}"), kKnown},
        // 24 characters ending in "==" are Base64 only: a bad character gives the empty value.
        {json("MyIRAFVEd2aImaq7zN3u*w=="), SerializableGuid()},
        {json("MyIRAFVEd2aImaq7zN3u/x=="), SerializableGuid()},
        {json("MyIRAFVEd2aImaq7zN3u/w="), SerializableGuid()},
        {json("rubbish"), SerializableGuid()},
        {json(nullptr), SerializableGuid()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.token.get<SerializableGuid>(), c.expected) << c.token.dump();
        // Unreadable text becomes an optional that holds the empty value; std::nullopt is kept for
        // null.
        EXPECT_EQ(c.token.get<std::optional<SerializableGuid>>(),
                  c.token.is_null() ? std::nullopt : std::optional<SerializableGuid>(c.expected))
            << c.token.dump();
    }
}

TEST_F(SerializableGuidTest, NonStringTokensAndForeignValuesFailWithTheConverterMessages)
{
    struct Case
    {
        json token;
        const char* kind;
    };
    // The JSON library stores 5 and 5u as different number types, signed and unsigned, and both
    // must be reported as Integer.
    const Case cases[] = {
        {json(5), "Integer"},    {json(5u), "Integer"},           {json(1.5), "Float"},
        {json(true), "Boolean"}, {json::object(), "StartObject"}, {json::array(), "StartArray"},
    };
    for (const Case& c : cases)
    {
        try
        {
            (void)c.token.get<std::optional<SerializableGuid>>();
            ADD_FAILURE() << c.kind << " did not throw";
        }
        catch (const JsonSerializationError& e)
        {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Unexpected token parsing SerializableGuid. Expected String, got ") +
                          c.kind + ".");
        }
    }

    EXPECT_TRUE(SerializableGuidConverter::WriteJson(std::any()).is_null());
    EXPECT_EQ(SerializableGuidConverter::WriteJson(std::any(kKnown)), json(kKnownBase64));
    try
    {
        (void)SerializableGuidConverter::WriteJson(std::any(42));
        ADD_FAILURE() << "an int was written";
    }
    catch (const JsonSerializationError& e)
    {
        EXPECT_STREQ(e.what(), "Expected SerializableGuid object value but got 'int'");
    }
}

TEST_F(SerializableGuidTest, NewValuesRoundTripThroughJsonWithNullsKept)
{
    std::vector<std::optional<SerializableGuid>> values = {std::nullopt, SerializableGuid()};
    for (int i = 0; i < 8; ++i)
        values.emplace_back(SerializableGuid::NewGuid());
    const json written = values;
    // Indexes 0 and 1 hold null and the empty value, so i = 2 also compares the first new value
    // with the empty one.
    for (std::size_t i = 2; i < values.size(); ++i)
    {
        ASSERT_TRUE(written[i].is_string());
        EXPECT_EQ(written[i].get_ref<const std::string&>().size(), 24u);
        EXPECT_NE(values[i], values[i - 1]);
    }
    EXPECT_TRUE(written[0].is_null());
    EXPECT_EQ(written.get<std::vector<std::optional<SerializableGuid>>>(), values);

    SerializableGuid fromText;
    ASSERT_TRUE(SerializableGuid::TryParse(values[2]->ToString(), fromText));
    EXPECT_EQ(fromText, *values[2]);
    // In the 8-4-4-4-12 text, index 14 (8 + 1 + 4 + 1) opens the third group, whose first digit is
    // the version; 4 marks a random GUID.
    EXPECT_EQ(values[2]->ToString()[14], '4');
}

TEST_F(SerializableGuidTest, EnsureValidReplacesOnlyTheEmptyValueAndLeavesItsSourceAlone)
{
    const SerializableGuid empty;
    const SerializableGuid made = empty.EnsureValid();
    EXPECT_FALSE(made.IsEmpty());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(kKnown.EnsureValid(), kKnown);
}

}
}
