/*
 * Checks Nrbf's timer reader and writer against streams spelled out byte by byte. The golden
 * one-timer stream is the writer's expected output, the reader's input, and the base for cases
 * that change a marked byte and expect NrbfError. A second hand-built stream arranges its records
 * differently. The last two tests take the writer's own output for several timers and cut or alter
 * it at each position.
 */
#include "foundation/saves/Nrbf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/saves/NrbfTimerSamples.h"

namespace snowsling
{
namespace
{

using engine::DateTime;
using engine::DateTimeKind;
using tests::ChestRecord;
using tests::ExpectSameRecord;
using tests::SeveralTimers;
using Bytes = std::vector<std::uint8_t>;

/// Builds expected streams byte by byte, remembering named positions for the mutation tables.
struct StreamBuilder
{
    Bytes bytes;
    // Each offset is that of the byte appended next, so Mark has to be called before the bytes it
    // names.
    std::map<std::string, std::size_t> marks;

    StreamBuilder& Raw(std::initializer_list<std::uint8_t> values)
    {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    StreamBuilder& I32(std::int32_t value)
    {
        // Low byte first: 1 becomes 01 00 00 00, and -1, made unsigned before the shift, becomes
        // four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    /// A short text with its one-byte length prefix.
    StreamBuilder& Text(std::string_view text)
    {
        // Up to 127 the length fits one seven-bit group; 128 would need a second prefix byte,
        // which this helper does not write.
        EXPECT_LT(text.size(), 128u);
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    StreamBuilder& Mark(const std::string& name)
    {
        marks[name] = bytes.size();
        return *this;
    }
};

/// The one-timer stream, derived by hand from the record layouts.
StreamBuilder GoldenChestStream()
{
    StreamBuilder s;
    // SerializationHeaderRecord: type 0, root id 1, header id -1, version 1.0.
    s.Raw({0x00}).Mark("root id").I32(1).I32(-1).Mark("major").I32(1).I32(0);
    // BinaryLibrary: type 12, library id 2, name.
    s.Raw({0x0C}).I32(2).Text(Nrbf::kLibraryName);
    // BinaryArray: type 7, object id 1, Single (0), rank 1, length 1, element type Class (4),
    // ClassTypeInfo (class name, library id 2).
    s.Raw({0x07})
        .I32(1)
        .Raw({0x00})
        .I32(1)
        .Mark("array length")
        .I32(1)
        .Raw({0x04})
        .Text("Snowsling.Timer")
        .I32(2);
    // The slot: MemberReference (9) to object 3.
    s.Mark("slot").Raw({0x09}).Mark("slot id").I32(3);
    // ClassWithMembersAndTypes: type 5, object id 3, class name, 6 members, their names.
    s.Raw({0x05}).I32(3).Text("Snowsling.Timer").I32(6);
    // The member types and values further down carry no names, so they must follow this order.
    s.Text("key")
        .Text("startDateTime")
        .Text("duration")
        .Text("TargetDateTime")
        .Text("_isCompleted")
        .Text("_isPaused");
    // Member types: String (1), then Primitive (0) five times; then the primitive types of
    // those five: DateTime 13, Single 11, DateTime 13, Boolean 1, Boolean 1; library id 2.
    s.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00})
        .Mark("duration type")
        .Raw({0x0D, 0x0B, 0x0D, 0x01, 0x01})
        .I32(2);
    // key: BinaryObjectString (6), object id 4, "chest".
    s.Raw({0x06}).I32(4).Mark("key prefix").Text("chest");
    // startDateTime: ticks, little-endian, with kind Local (2) in the top two bits.
    s.Mark("start").Raw({0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x81});
    // duration: 60.0f = 0x42700000.
    s.Raw({0x00, 0x00, 0x70, 0x42});
    // TargetDateTime, Local.
    s.Raw({0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x8F});
    // _isCompleted false, _isPaused true.
    s.Raw({0x00}).Mark("paused").Raw({0x01});
    // MessageEnd.
    s.Raw({0x0B});
    return s;
}

// Writer and reader are each held against the hand-made bytes, so a mistake shared by both cannot
// cancel out as in a plain round trip.
TEST(NrbfTest, OneTimerMatchesTheHandDerivedBytes)
{
    const Bytes golden = GoldenChestStream().bytes;
    EXPECT_EQ(golden, Nrbf::WriteTimers({ChestRecord()}));

    const NrbfTimerArray read = Nrbf::ReadTimers(golden);
    ASSERT_EQ(1u, read.size());
    ASSERT_TRUE(read[0].has_value());
    ExpectSameRecord(ChestRecord(), *read[0]);
}

TEST(NrbfTest, KeyLengthsUseSevenBitGroups)
{
    // Nothing before the key depends on its length, so the golden offset holds for each case.
    const std::size_t prefixAt = GoldenChestStream().marks.at("key prefix");
    const struct
    {
        std::size_t length;
        // Low seven bits first, top bit set while more follow: 128 is 0 + 1 * 128, giving 80 01,
        // and 16384 is 1 * 128 * 128, giving 80 80 01.
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases)
    {
        NrbfTimerRecord record = ChestRecord();
        record.key.assign(c.length, 'x');
        const Bytes stream = Nrbf::WriteTimers({record});
        EXPECT_EQ(c.prefix, Bytes(stream.begin() + static_cast<std::ptrdiff_t>(prefixAt),
                                  stream.begin() + static_cast<std::ptrdiff_t>(prefixAt + c.prefix.size())))
            << c.length;
        EXPECT_EQ(record.key, Nrbf::ReadTimers(stream).at(0)->key) << c.length;
    }
}

TEST(NrbfTest, RecordsPlacedAsTheFormatAllowsAreRead)
{
    // Objects inline in the slots, members in another order, a null slot, a key shared by two
    // timers through references, and the string placed after the objects that use it.
    StreamBuilder s;
    s.Raw({0x00}).I32(1).I32(-1).I32(1).I32(0);
    s.Raw({0x0C}).I32(9).Text("Lib");
    s.Raw({0x07}).I32(1).Raw({0x00}).I32(1).I32(3).Raw({0x04}).Text("Snowsling.Timer").I32(9);
    s.Raw({0x05}).I32(3).Text("Snowsling.Timer").I32(6);
    s.Text("_isPaused")
        .Text("duration")
        .Text("key")
        .Text("TargetDateTime")
        .Text("startDateTime")
        .Text("_isCompleted");
    // The tags follow the new member order: the third, key, is String, and the second list skips
    // it, leaving Boolean, Single, DateTime, DateTime, Boolean.
    s.Raw({0x00, 0x00, 0x01, 0x00, 0x00, 0x00}).Raw({0x01, 0x0B, 0x0D, 0x0D, 0x01}).I32(9);
    // String 10 has not appeared yet, so the key can be resolved only after later records are
    // read.
    s.Raw({0x01}).Raw({0x00, 0x00, 0x80, 0x3F}).Raw({0x09}).I32(10);
    // Top byte 0x80 puts 2 in the two kind bits, so this is tick 2, Local; the next value is tick
    // 1 with the kind bits clear.
    s.Raw({0x02, 0, 0, 0, 0, 0, 0, 0x80}).Raw({0x01, 0, 0, 0, 0, 0, 0, 0x00}).Raw({0x00});
    s.Raw({0x0A});
    s.Raw({0x09}).I32(4);
    s.Raw({0x06}).I32(10).Text("late");
    // ClassWithId: object 4 borrows the names and types of object 3, so only its values follow.
    s.Raw({0x01}).I32(4).I32(3);
    s.Raw({0x00}).Raw({0x00, 0x00, 0x00, 0x40}).Raw({0x09}).I32(10);
    // 0xC0 sets both kind bits, the value 3, which must read as Local too.
    s.Raw({0x03, 0, 0, 0, 0, 0, 0, 0x80}).Raw({0x04, 0, 0, 0, 0, 0, 0, 0xC0}).Raw({0x01});
    s.Raw({0x0B});

    const NrbfTimerArray read = Nrbf::ReadTimers(s.bytes);
    ASSERT_EQ(3u, read.size());
    ExpectSameRecord({"late", DateTime(1), 1.0f, DateTime(2, DateTimeKind::Local), false, true},
                     read[0].value());
    EXPECT_FALSE(read[1].has_value());
    ExpectSameRecord(
        {"late", DateTime(4, DateTimeKind::Local), 2.0f, DateTime(3, DateTimeKind::Local), true, false},
        read[2].value());
}

TEST(NrbfTest, StreamsOfAnotherShapeAreRefused)
{
    const StreamBuilder golden = GoldenChestStream();
    const struct
    {
        const char* name;
        // On the array length, +1 turns 1 into 0x7F01 = 32513 elements and +3 sets the sign bit.
        // On the type list, +1 reaches duration's entry, as startDateTime's comes first. On the
        // start, +7 clears the kind bits but lifts the ticks to about 4.5e18, past the .NET
        // maximum of about 3.16e18. A key prefix of 127 overruns the 28 bytes behind it.
        std::function<void(Bytes&, const std::map<std::string, std::size_t>&)> change;
    } cases[] = {
        {"another version", [](Bytes& b, const auto& m) { b[m.at("major")] = 2; }},
        {"the array is not the root", [](Bytes& b, const auto& m) { b[m.at("root id")] = 5; }},
        {"array longer than the bytes left",
         [](Bytes& b, const auto& m) { b[m.at("array length") + 1] = 0x7F; }},
        {"negative array length", [](Bytes& b, const auto& m) { b[m.at("array length") + 3] = 0x80; }},
        {"a member of another type", [](Bytes& b, const auto& m) { b[m.at("duration type") + 1] = 0x06; }},
        {"an unknown record in a slot", [](Bytes& b, const auto& m) { b[m.at("slot")] = 0x63; }},
        {"a reference to nothing", [](Bytes& b, const auto& m) { b[m.at("slot id")] = 7; }},
        {"a boolean of 2", [](Bytes& b, const auto& m) { b[m.at("paused")] = 2; }},
        {"ticks out of range", [](Bytes& b, const auto& m) { b[m.at("start") + 7] = 0x3F; }},
        {"a key longer than the stream", [](Bytes& b, const auto& m) { b[m.at("key prefix")] = 0x7F; }},
        {"bytes after the end", [](Bytes& b, const auto&) { b.push_back(0); }},
    };
    for (const auto& c : cases)
    {
        Bytes bytes = golden.bytes;
        c.change(bytes, golden.marks);
        EXPECT_THROW(Nrbf::ReadTimers(bytes), NrbfError) << c.name;
    }
}

TEST(NrbfTest, EveryCutIsAFailure)
{
    const Bytes stream = Nrbf::WriteTimers(SeveralTimers());
    // Starts with the empty stream and stops one byte short of the whole, so losing just the last
    // byte must fail too.
    for (std::size_t length = 0; length < stream.size(); ++length)
        EXPECT_THROW(Nrbf::ReadTimers(std::span(stream).first(length)), NrbfError) << length;
    EXPECT_EQ(SeveralTimers().size(), Nrbf::ReadTimers(stream).size());
}

TEST(NrbfTest, FlippedBytesReadOrFailCleanly)
{
    const Bytes stream = Nrbf::WriteTimers(SeveralTimers());
    for (std::size_t at = 0; at < stream.size(); ++at)
    {
        // An altered byte may still make a valid stream, such as another letter in a key, so a
        // result and an NrbfError both pass; another exception escapes and fails the test.
        for (std::uint8_t mask : {0x01, 0x10, 0x80, 0xFF})
        {
            Bytes changed = stream;
            changed[at] ^= mask;
            try
            {
                (void)Nrbf::ReadTimers(changed);
            }
            catch (const NrbfError&)
            {
            }
        }
    }
}

}
}
