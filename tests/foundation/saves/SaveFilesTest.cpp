/*
 * Runs the binary and JSON saves against real files under the test's data folder, and checks the
 * byte layout, the mapping from key to path, and what each failure leaves behind. The save types
 * at the top bring their own serialization: a fixed field order for Binary, to_json and from_json
 * overloads for JSONSave. The two report trouble differently: a failed Binary read or write throws
 * to the caller, while JSONSave logs one line and a failed load returns a default-made value.
 * Tests that inject a write fault set it on engine::Files, where it stays until they clear it
 * again.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "events/SerializableGuid.h"
#include "foundation/saves/Binary.h"
#include "foundation/saves/JSONSave.h"
#include "foundation/saves/SaveFiles.h"
#include "foundation/saves/SerializableGuidConverter.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{

/// A save in the shape of the daily progress: a few numbers, a flag and a text.
struct ProgressSave final : IBinarySerializable
{
    std::int32_t day = 0;
    std::string task;
    bool claimed = false;
    std::int64_t stamp = 0;
    float ratio = 0.0f;
    double total = 0.0;

    // The bytes hold no field names or type tags, so Deserialize must read the same fields in the
    // same order; a field added to one side alone shifts all that follow it.
    void Serialize(BinaryWriter& writer) const override
    {
        writer.WriteInt32(day);
        writer.WriteString(task);
        writer.WriteBoolean(claimed);
        writer.WriteInt64(stamp);
        writer.WriteSingle(ratio);
        writer.WriteDouble(total);
    }

    void Deserialize(BinaryReader& reader) override
    {
        day = reader.ReadInt32();
        task = reader.ReadString();
        claimed = reader.ReadBoolean();
        stamp = reader.ReadInt64();
        ratio = reader.ReadSingle();
        total = reader.ReadDouble();
    }
};

// A default-made value doubles as the result of a failed or missing load, so tests that tell the
// two apart need a save that differs from it.
struct PickupsSave
{
    std::string level;
    std::vector<SerializableGuid> collected;
    std::optional<SerializableGuid> gift;
    int coins = 0;

    // Compares all fields, so a new one left out of the JSON functions shows up as soon as a test
    // gives it a value other than its default.
    friend bool operator==(const PickupsSave&, const PickupsSave&) = default;
};

void to_json(SaveJson& json, const PickupsSave& save)
{
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    json = {{"level", save.level}, {"collected", save.collected}, {"gift", save.gift}, {"coins", save.coins}};
}

// Found by argument-dependent lookup, so it has to stay in the namespace of PickupsSave. at()
// throws on a missing key or a document that is not an object, and JSONSave turns that into a
// failed load; no field falls back to its default on its own.
void from_json(const SaveJson& json, PickupsSave& save)
{
    json.at("level").get_to(save.level);
    json.at("collected").get_to(save.collected);
    json.at("gift").get_to(save.gift);
    json.at("coins").get_to(save.coins);
}

/// An enumeration saved as its number.
enum class SaveKind : std::uint8_t
{
    Plain = 0,
    Gift = 2,
};

/// An enumeration with a reader of its own: saved as its name.
enum class SaveMood
{
    Calm,
    Wild,
};
// The macro defines both JSON functions, so it must stand in the enum's own namespace. A name that
// matches no pair reads as the first one, Calm.
NLOHMANN_JSON_SERIALIZE_ENUM(SaveMood, {{SaveMood::Calm, "calm"}, {SaveMood::Wild, "wild"}})

/// A save with a field of every number kind, alone and inside containers.
struct NumbersSave
{
    // The type of each field decides the range its number is checked against, and the error texts
    // expected below name that type, so changing a width here changes those cases.
    std::int32_t coins = 0;
    std::uint32_t gems = 0;
    std::int64_t stamp = 0;
    std::uint8_t level = 0;
    std::vector<int> counts;
    std::map<std::string, std::int16_t> byName;
    std::optional<int> best;
    float ratio = 0.0f;
    double total = 0.0;
    SaveKind kind = SaveKind::Plain;
    SaveMood mood = SaveMood::Calm;

    friend bool operator==(const NumbersSave&, const NumbersSave&) = default;
};

void to_json(SaveJson& json, const NumbersSave& save)
{
    json = {{"coins", save.coins},   {"gems", save.gems},     {"stamp", save.stamp}, {"level", save.level},
            {"counts", save.counts}, {"byName", save.byName}, {"best", save.best},   {"ratio", save.ratio},
            {"total", save.total},   {"kind", save.kind},     {"mood", save.mood}};
}

void from_json(const SaveJson& json, NumbersSave& save)
{
    json.at("coins").get_to(save.coins);
    // Read through get where the other fields use get_to, so that both ways of reading meet the
    // range check.
    save.gems = json.at("gems").get<std::uint32_t>();
    json.at("stamp").get_to(save.stamp);
    json.at("level").get_to(save.level);
    json.at("counts").get_to(save.counts);
    json.at("byName").get_to(save.byName);
    json.at("best").get_to(save.best);
    json.at("ratio").get_to(save.ratio);
    json.at("total").get_to(save.total);
    json.at("kind").get_to(save.kind);
    json.at("mood").get_to(save.mood);
}

/// Converters written for nlohmann::json only would be reached through a copy, unchecked: JSONSave
/// refuses them at compile time.
struct PlainJsonOnly
{
};
// Its signature is what matters: the probe below looks at which JSON type the overload accepts.
[[maybe_unused]] void from_json(const nlohmann::json&, PlainJsonOnly&) {}
static_assert(snowsling_save_json_probe::ReadsPlainJsonOnly<PlainJsonOnly>);
// The probe must stay false for types that can read SaveJson itself, or JSONSave would refuse
// them: a struct with its own overload, a type with a separate converter, and a container the
// library reads.
static_assert(!snowsling_save_json_probe::ReadsPlainJsonOnly<PickupsSave>);
static_assert(!snowsling_save_json_probe::ReadsPlainJsonOnly<SerializableGuid>);
static_assert(!snowsling_save_json_probe::ReadsPlainJsonOnly<std::vector<int>>);

namespace
{

using engine::LogRecorder;
using engine::LogType;

class SaveFilesTest : public tests::GameTest
{
protected:
    // Gives the path without creating the folder; several tests depend on it not being there yet.
    std::filesystem::path Saves() const { return dataDir / "saves"; }

    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        // Stream buffer iterators take raw bytes without skipping whitespace. A file that cannot
        // be opened reads as empty.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes directly, past engine::Files, so an injected fault does not affect it. The parent
    // folder must already exist, since ofstream creates none.
    static void WriteAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Values that a lossy round trip would change: a negative day, text with multi-byte
    // characters, the lowest int64, a negative zero, and a double far beyond the range of float.
    static ProgressSave SampleProgress()
    {
        ProgressSave save;
        save.day = -3;
        save.task = "ramp_jump Grüße";
        save.claimed = true;
        save.stamp = std::numeric_limits<std::int64_t>::min();
        save.ratio = -0.0f;
        save.total = 1e300;
        return save;
    }
};

TEST_F(SaveFilesTest, WriterUsesTheLittleEndianAndSevenBitLengthLayout)
{
    BinaryWriter writer;
    writer.WriteInt32(1);
    // Two characters but three bytes, and the prefix is 3: lengths count bytes.
    writer.WriteString("h\xC3\xA9");
    writer.WriteBoolean(true);
    writer.WriteInt16(-2);
    writer.WriteSingle(1.0f);
    // 200 needs two prefix bytes: its low seven bits, 0x48, with the top bit set give C8, then 200
    // / 128 = 1 gives 01.
    writer.WriteString(std::string(200, 'a'));
    const std::vector<std::uint8_t> expectedStart = {0x01, 0x00, 0x00, 0x00, 0x03, 'h',  0xC3, 0xA9, 0x01,
                                                     0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0xC8, 0x01};
    // Must hold before the comparison below, which would otherwise read past the end of a shorter
    // buffer.
    ASSERT_EQ(writer.Bytes().size(), expectedStart.size() + 200);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), writer.Bytes().begin()));

    BinaryReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.ReadString(), "h\xC3\xA9");
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadSingle(), 1.0f);
    EXPECT_EQ(reader.ReadString(), std::string(200, 'a'));
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(SaveFilesTest, ReaderRefusesBytesThatRunOutOrLie)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool endOfStream;
    };
    // E8 07 decodes as 0x68 + 7 * 128 = 1000, with two bytes left. Five prefix bytes already cover
    // the 32 bits of a length, so a sixth is a format error, and FF FF FF FF 0F sets all 32 bits,
    // which is -1.
    const Case cases[] = {
        {"int32 of three bytes", {0x01, 0x02, 0x03}, true},
        {"string longer than what is left", {0xE8, 0x07, 'a', 'b'}, true},
        {"string prefix cut short", {0x80}, true},
        {"length prefix of six bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, false},
        {"negative string length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, false},
    };
    for (const Case& c : cases)
    {
        BinaryReader reader(c.bytes);
        try
        {
            // The size picks the read: only the int32 case has three bytes, so another case of
            // that size would be read as an int32 as well.
            if (c.bytes.size() == 3)
                (void)reader.ReadInt32();
            else
                (void)reader.ReadString();
            ADD_FAILURE() << c.name << ": nothing thrown";
        }
        catch (const EndOfStreamError&)
        {
            EXPECT_TRUE(c.endOfStream) << c.name;
        }
        catch (const BinaryFormatError&)
        {
            EXPECT_FALSE(c.endOfStream) << c.name;
        }
        // A failed read leaves the position where it was, even when the length prefix itself could
        // be read.
        EXPECT_EQ(reader.Position(), 0u) << c.name;
    }
}

TEST_F(SaveFilesTest, KeysThatWouldLeaveTheFolderAreRefused)
{
    EXPECT_EQ(SaveFiles::PathFor("daily", ".bin"), Saves() / "daily.bin");
    // The length is given for the last key because a plain literal would end at its zero byte.
    const std::string refused[] = {"", "a/b", "..", "x..y", "a\\b", "/etc/passwd", std::string("a\0b", 3)};
    for (const std::string& key : refused)
    {
        // Made anew for each key, so the count covers this one call to PathFor.
        LogRecorder log;
        EXPECT_FALSE(SaveFiles::PathFor(key, ".bin").has_value()) << key;
        EXPECT_EQ(log.Count(LogType::Error), 1u) << key;

        // A refused key is no exception to the caller, unlike a failed disk write: saves do
        // nothing, loads act as if no file existed.
        Binary::Save(SampleProgress(), key);
        JSONSave::Save(PickupsSave{}, key);
        EXPECT_EQ(Binary::Load<ProgressSave>(key), nullptr) << key;
        EXPECT_EQ(JSONSave::Load<PickupsSave>(key), PickupsSave{}) << key;
        EXPECT_FALSE(Binary::IsSaveExists(key)) << key;
    }
    // Even creating the folder would mean that a refused key had got as far as the disk.
    EXPECT_FALSE(std::filesystem::exists(Saves()));
}

TEST_F(SaveFilesTest, BinarySaveCreatesTheFolderAndLoadsTheSameFields)
{
    EXPECT_FALSE(Binary::IsSaveExists("daily"));
    // A missing save is a null result, not an error, and neither call may create the folder.
    EXPECT_EQ(Binary::Load<ProgressSave>("daily"), nullptr);
    ASSERT_FALSE(std::filesystem::exists(Saves()));

    Binary::Save(SampleProgress(), "daily");
    EXPECT_TRUE(std::filesystem::is_regular_file(Saves() / "daily.bin"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "daily.bin.tmp"));
    EXPECT_TRUE(Binary::IsSaveExists("daily"));

    const std::unique_ptr<ProgressSave> loaded = Binary::Load<ProgressSave>("daily");
    ASSERT_NE(loaded, nullptr);
    const ProgressSave expected = SampleProgress();
    EXPECT_EQ(loaded->day, expected.day);
    EXPECT_EQ(loaded->task, expected.task);
    EXPECT_EQ(loaded->claimed, expected.claimed);
    EXPECT_EQ(loaded->stamp, expected.stamp);
    // -0.0f == 0.0f holds, so only the sign bit shows whether the negative zero survived.
    EXPECT_TRUE(std::signbit(loaded->ratio));
    EXPECT_EQ(loaded->total, expected.total);

    Binary::Delete("daily");
    EXPECT_FALSE(Binary::IsSaveExists("daily"));
    EXPECT_NO_THROW(Binary::Delete("daily"));
}

TEST_F(SaveFilesTest, BinaryFailuresReachTheCallerAndKeepTheOldFile)
{
    Binary::Save(SampleProgress(), "daily");
    const std::vector<std::uint8_t> whole = ReadAll(Saves() / "daily.bin");

    // Fails the step that writes the contents, so the save stops before the old file is replaced.
    engine::Files::SetWriteFaultForTests(
        [](engine::WriteStep step) { return step == engine::WriteStep::Write; });
    ProgressSave changed = SampleProgress();
    changed.day = 99;
    EXPECT_THROW(Binary::Save(changed, "daily"), SaveFileError);
    // The fault is shared state in engine::Files; left set, it would fail later saves too.
    engine::Files::SetWriteFaultForTests(nullptr);
    EXPECT_EQ(ReadAll(Saves() / "daily.bin"), whole);

    // One byte short leaves seven for total, the last field, whose read needs eight. The file
    // itself can be read, so the error comes from the reader, not as a SaveFileError.
    WriteAll(Saves() / "daily.bin", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1));
    EXPECT_THROW(Binary::Load<ProgressSave>("daily"), EndOfStreamError);
}

// A huge or sparse save states a size that reading it whole would have to allocate: each kind of
// save refuses it like any unreadable file, and the file is left as it was.
TEST_F(SaveFilesTest, ASaveTooLargeToReadFailsTheLoadAndStaysAsItWas)
{
    ASSERT_TRUE(engine::Files::CreateFolders(Saves()));
    // The smallest size that is refused: 268435456 + 1. The text below spells out the limit, so it
    // has to change along with the default.
    const std::uint64_t size = engine::ReadLimits::kDefaultMaxBytes + 1;
    const std::string tooLarge = std::to_string(size) + " bytes, more than the 268435456 allowed";
    {
        const std::filesystem::path file = Saves() / "daily.bin";
        ASSERT_TRUE(engine::Files::WriteText(file, ""));
        // Grows the empty file with zero bytes; where the file system supports sparse files this
        // takes hardly any disk space.
        std::filesystem::resize_file(file, size);
        try
        {
            (void)Binary::Load<ProgressSave>("daily");
            ADD_FAILURE() << "a binary save that cannot be read reaches its caller";
        }
        catch (const SaveFileError& e)
        {
            EXPECT_EQ(std::string(e.what()), "cannot read " + file.string() + ": " + tooLarge);
        }
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
    {
        LogRecorder log;
        const std::filesystem::path file = Saves() / "pickups.dat";
        ASSERT_TRUE(engine::Files::WriteText(file, ""));
        std::filesystem::resize_file(file, size);
        // The same condition that threw from Binary here gives the default value and a single
        // warning.
        EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), PickupsSave{});
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].type, LogType::Warning);
        EXPECT_EQ(log.messages[0].text, "Load failed: cannot read " + file.string() + ": " + tooLarge);
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
}

TEST_F(SaveFilesTest, ASavesFolderThatCannotBeMadeFailsWithoutTouchingWhatIsThere)
{
    // A file where the folder should be: no save can create it.
    const std::vector<std::uint8_t> occupant = {'k', 'e', 'e', 'p'};
    WriteAll(Saves(), occupant);

    EXPECT_THROW(Binary::Save(SampleProgress(), "daily"), SaveFileError);
    // Starts after the Binary save, so the count below belongs to the JSON save alone.
    LogRecorder log;
    JSONSave::Save(PickupsSave{}, "pickups");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].type, LogType::Error);
    EXPECT_TRUE(log.messages[0].text.starts_with("Save failed: ")) << log.messages[0].text;
    EXPECT_EQ(ReadAll(Saves()), occupant);
}

TEST_F(SaveFilesTest, JsonSaveRoundTripsAndTurnsEveryFailureIntoALogLine)
{
    LogRecorder log;
    EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), PickupsSave{});
    // A save that does not exist yet is the normal first start and logs nothing.
    EXPECT_TRUE(log.messages.empty());

    PickupsSave save;
    save.level = "level_3";
    // gift stays empty, so the round trip also covers an optional without a value.
    save.collected = {SerializableGuid(1, 2, 3, 4), SerializableGuid::NewGuid()};
    save.coins = 250;
    JSONSave::Save(save, "pickups");
    EXPECT_TRUE(JSONSave::IsSaveExists("pickups"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Saves() / "pickups.dat"));
    EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), save);
    EXPECT_TRUE(log.messages.empty());

    // Fails at the rename, after the new contents were written but before they take the old file's
    // place, so the earlier save must still load below.
    engine::Files::SetWriteFaultForTests(
        [](engine::WriteStep step) { return step == engine::WriteStep::Rename; });
    JSONSave::Save(PickupsSave{}, "pickups");
    engine::Files::SetWriteFaultForTests(nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].type, LogType::Error);
    EXPECT_TRUE(log.messages[0].text.starts_with("Save failed: ")) << log.messages[0].text;
    EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), save);

    // The byte FF never occurs in UTF-8, so turning the document into text throws, and Save
    // reports that as a log line.
    std::string invalidUtf8 = "\xFF";
    PickupsSave unwritable;
    unwritable.level = invalidUtf8;
    log.Clear();
    JSONSave::Save(unwritable, "pickups");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(log.messages[0].text.starts_with("Save failed: ")) << log.messages[0].text;

    // Three kinds of damage: text cut off in the middle, a field of the wrong type, and an array
    // where from_json expects an object.
    for (const char* garbled : {"{\"level\": \"level_3\", \"coi", "{\"level\": 5}", "[]"})
    {
        ASSERT_TRUE(engine::Files::WriteText(Saves() / "pickups.dat", garbled));
        // Drops the line from the previous pass, so that exactly one message belongs to this load.
        log.Clear();
        EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), PickupsSave{}) << garbled;
        ASSERT_EQ(log.messages.size(), 1u) << garbled;
        EXPECT_EQ(log.messages[0].type, LogType::Warning);
        EXPECT_TRUE(log.messages[0].text.starts_with("Load failed: ")) << log.messages[0].text;
    }
    JSONSave::Delete("pickups");
    EXPECT_FALSE(JSONSave::IsSaveExists("pickups"));
}

// nlohmann converts a number to any field unchecked: a float beyond an integer's range is
// undefined behaviour, an integer out of range wraps, a fraction is cut. In a save each is as
// corrupt as a cut-off file.
TEST_F(SaveFilesTest, JsonSaveNumbersThatDoNotFitTheirFieldFailTheLoad)
{
    // Loads as it stands. Each case replaces a single field, so a failure can come only from that
    // value.
    const std::string valid = R"({"coins": 250, "gems": 7, "stamp": -5, "level": 3, "counts": [1, 2],
                                  "byName": {"a": -3}, "best": 9, "ratio": 0.5, "total": 1e300,
                                  "kind": 2, "mood": "wild"})";
    struct Case
    {
        const char* field;
        const char* json;
        bool loads;
        const char* reason; // after "Load failed: "; nullptr when the case loads
    };
    // The integer cases sit on the edges: 2147483648 is 2^31, one above the int32 maximum, while
    // -2147483648 still fits. 12345678901234567890123 is too big for a 64-bit integer and is
    // parsed as a double. 9.3e18 lies above 2^63, about 9.22e18, but -9.2e18 is still within
    // range. 250.0 loads because it is whole. Unchecked, 258 would wrap to 258 - 256 = 2 and pass
    // for Gift.
    const Case cases[] = {
        {"coins", "1e30", false, "number 1e+30 is outside the range of int32"},
        {"coins", "12345678901234567890123", false,
         "number 1.2345678901234568e+22 is outside the range of int32"},
        {"coins", "2147483648", false, "number 2147483648 is outside the range of int32"},
        {"coins", "-2147483649", false, "number -2147483649 is outside the range of int32"},
        {"coins", "-2147483648", true, nullptr},
        {"coins", "2.5", false, "number 2.5 is not a whole number, as int32 needs"},
        {"coins", "250.0", true, nullptr},
        {"coins", "\"250\"", false, "type must be number, but is string"},
        {"gems", "-1", false, "number -1 is outside the range of uint32"},
        {"gems", "4294967296", false, "number 4294967296 is outside the range of uint32"},
        {"gems", "4294967295", true, nullptr},
        {"stamp", "9223372036854775808", false, "number 9223372036854775808 is outside the range of int64"},
        {"stamp", "9.3e18", false, "number 9.3e+18 is outside the range of int64"},
        {"stamp", "-9.2e18", true, nullptr},
        {"level", "256", false, "number 256 is outside the range of uint8"},
        {"counts", "[1, 1e10]", false, "number 10000000000.0 is outside the range of int32"},
        {"byName", R"({"a": 40000})", false, "number 40000 is outside the range of int16"},
        {"best", "3e9", false, "number 3000000000.0 is outside the range of int32"},
        {"best", "null", true, nullptr},
        {"ratio", "1e300", false, "number 1e+300 is outside the range of float"},
        // An enumeration saved as its number is checked as its underlying type.
        {"kind", "258", false, "number 258 is outside the range of uint8"},
        {"kind", "1e30", false, "number 1e+30 is outside the range of uint8"},
        {"kind", "0.5", false, "number 0.5 is not a whole number, as uint8 needs"},
        {"kind", "0", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // Parsed again for each case, so the value replaced last time does not carry over.
        SaveJson document = SaveJson::parse(valid);
        document[c.field] = SaveJson::parse(c.json);
        ASSERT_TRUE(engine::Files::CreateFolders(Saves()));
        // The number is written in the library's own form, so 3e9 reaches the file as
        // 3000000000.0, the spelling the expected message uses.
        ASSERT_TRUE(engine::Files::WriteText(Saves() / "numbers.dat", document.dump()));

        LogRecorder log;
        const NumbersSave loaded = JSONSave::Load<NumbersSave>("numbers");
        if (c.loads)
        {
            // The untouched fields still differ from the defaults, so this tells a real load from
            // a silent fallback.
            EXPECT_NE(loaded, NumbersSave{});
            EXPECT_TRUE(log.messages.empty());
            continue;
        }
        // One bad number discards the whole save: fields read before it do not reach the caller.
        EXPECT_EQ(loaded, NumbersSave{});
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].type, LogType::Warning);
        EXPECT_EQ(log.messages[0].text, std::string("Load failed: ") + c.reason);
    }

    // A save of a bare number takes the same path.
    ASSERT_TRUE(engine::Files::WriteText(Saves() / "count.dat", "1e30"));
    LogRecorder log;
    EXPECT_EQ(JSONSave::Load<int>("count"), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Load failed: number 1e+30 is outside the range of int32"));

    // The limits themselves must pass the range checks, or a save could be written that no longer
    // loads.
    NumbersSave extremes;
    extremes.coins = std::numeric_limits<std::int32_t>::min();
    extremes.gems = std::numeric_limits<std::uint32_t>::max();
    extremes.stamp = std::numeric_limits<std::int64_t>::min();
    extremes.level = 255;
    extremes.counts = {std::numeric_limits<int>::max()};
    extremes.byName = {{"low", std::numeric_limits<std::int16_t>::min()}};
    extremes.ratio = std::numeric_limits<float>::max();
    extremes.kind = SaveKind::Gift;
    extremes.mood = SaveMood::Wild;
    JSONSave::Save(extremes, "numbers");
    EXPECT_EQ(JSONSave::Load<NumbersSave>("numbers"), extremes) << "every value we write reads back";
}

// A link planted at a temporary name (here the one earlier builds used) must not make a save
// write through it, out of the saves folder.
TEST_F(SaveFilesTest, ALinkAtATemporaryNameIsNeverWrittenThrough)
{
    const std::vector<std::uint8_t> keep = {'k', 'e', 'e', 'p'};
    WriteAll(dataDir / "victim", keep);
    ASSERT_TRUE(engine::Files::CreateFolders(Saves()));
    // Writing through either link would replace the contents of victim, so its unchanged bytes are
    // the proof.
    std::filesystem::create_symlink(dataDir / "victim", Saves() / "daily.bin.tmp");
    std::filesystem::create_symlink(dataDir / "victim", Saves() / "pickups.dat.tmp");

    Binary::Save(SampleProgress(), "daily");
    PickupsSave pickups;
    pickups.coins = 3;
    JSONSave::Save(pickups, "pickups");

    EXPECT_EQ(ReadAll(dataDir / "victim"), keep);
    // The occupied names must not stop the saves either: both still write and load.
    ASSERT_NE(Binary::Load<ProgressSave>("daily"), nullptr);
    EXPECT_EQ(JSONSave::Load<PickupsSave>("pickups"), pickups);
    // is_symlink looks at the name itself, not its target, and is also false when nothing is
    // there, so a removed link and a replaced one both pass.
    EXPECT_FALSE(std::filesystem::is_symlink(Saves() / "daily.bin.tmp"));
    EXPECT_FALSE(std::filesystem::is_symlink(Saves() / "pickups.dat.tmp"));
}

}
}
