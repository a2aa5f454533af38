// Writes the seed corpus of every harness with the project's own writers, into
// tests/fuzz/corpus/<harness>/seed-*: run once (`fuzz_make_seeds <repository>`) and commit what it
// writes. Shipped assets and data sets are copied in as they are. Deterministic: a second run
// writes the same bytes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "events/SerializableGuid.h"
#include "foundation/saves/Base64.h"
#include "foundation/saves/BinaryWriter.h"
#include "foundation/saves/Nrbf.h"
#include "foundation/saves/SerializableGuidConverter.h"
#include "tests/fuzz/support/BinarySaveScript.h"

namespace
{

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using snowsling::SerializableGuid;

using Bytes = std::vector<std::uint8_t>;

// The length comes from the view and not from a terminator, so table seeds that begin with a zero
// byte are kept whole.
Bytes FromText(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Numbers the seeds of one harness in the order they are added. Inserting a seed in the middle
// therefore renames all that follow it, and taking one away leaves the last file of an earlier run
// in the folder.
class SeedFolder
{
public:
    SeedFolder(const fs::path& corpus, std::string_view name) : _folder(corpus / name)
    {
        // Creates missing parent folders too and accepts a folder that already exists, so the tool
        // can run again over a filled corpus.
        fs::create_directories(_folder);
    }

    void Add(const Bytes& bytes)
    {
        char name[32];
        // Gives seed-00, seed-01 and so on; two digits is only the minimum width, so the hundred
        // and first would be seed-100.
        std::snprintf(name, sizeof name, "seed-%02d", _next++);
        // Binary mode keeps line breaks as they are, and truncation stops a shorter seed from
        // keeping the tail of an older file.
        std::ofstream out(_folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Add(std::string_view text) { Add(FromText(text)); }

    void CopyFrom(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        Add(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

private:
    fs::path _folder;
    // Each object counts from zero, so two objects on the same folder would overwrite each other's
    // seeds.
    int _next = 0;
};

/// Builds inputs in the layout FuzzedDataProvider reads: strings from the front, integers from the
/// back (the first integer taken is the last bytes, most significant byte last).
class ProviderInput
{
public:
    /// A string read by ConsumeRandomLengthString: backslashes doubled, then the terminator.
    ProviderInput& Text(std::string_view text)
    {
        // The provider reads a doubled backslash as one and ends the string at a backslash
        // followed by anything else. So "Gold" is stored as Gold\| and a\b as a\\b\|.
        for (const char c : text)
        {
            _front.push_back(static_cast<std::uint8_t>(c));
            if (c == '\\')
                _front.push_back('\\');
        }
        _front.push_back('\\');
        _front.push_back('|');
        return *this;
    }
    // Adds text without escapes or terminator, for a harness that takes all remaining bytes. It
    // has to be the last addition to the front, since nothing marks where it ends.
    ProviderInput& Rest(std::string_view text)
    {
        _front.insert(_front.end(), text.begin(), text.end());
        return *this;
    }
    /// `raw` as ConsumeIntegral(InRange) takes it: its `count` low bytes.
    ProviderInput& Integer(std::uint64_t raw, int count)
    {
        // Stores the high byte first, and Build then reverses the whole back part. Integer(0x1234,
        // 2) pushes 12 34, the input ends in 34 12, and the provider, reading from the end, gets
        // 12 and then 34. Calls must follow the order in which the harness consumes its integers.
        for (int i = 0; i < count; ++i)
            _back.push_back(static_cast<std::uint8_t>(raw >> (8 * (count - 1 - i))));
        return *this;
    }
    /// A full-range signed integer (ConsumeIntegral<int64_t> adds the minimum back).
    ProviderInput& Signed64(std::int64_t value)
    {
        // Done in unsigned arithmetic so that it wraps instead of overflowing: INT64_MIN becomes
        // 0, and 0 becomes 0x8000000000000000.
        return Integer(static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(INT64_MIN), 8);
    }
    /// A date as ConsumeIntegralInRange(MinTicks, MaxTicks) and the kind (0..2) take it.
    ProviderInput& Date(DateTime date)
    {
        // Eight bytes of ticks come before the one byte of the kind, so the harness has to take
        // them in that order.
        Integer(static_cast<std::uint64_t>(date.Ticks()), 8);
        return Integer(static_cast<std::uint64_t>(date.Kind()), 1);
    }

    Bytes Build() const
    {
        Bytes bytes = _front;
        // Reversing puts the integer added first at the very end, where the provider starts
        // reading.
        bytes.insert(bytes.end(), _back.rbegin(), _back.rend());
        return bytes;
    }

private:
    Bytes _front;
    Bytes _back;
};

// The start is a fixed date rather than the current time, which keeps the seeds the same from run
// to run. The end is derived from the duration, so a duration of -5 ends five seconds before the
// start.
snowsling::NrbfTimerRecord Timer(std::string key, float duration, bool completed, bool paused)
{
    const DateTime start(2026, 3, 4, 5, 6, 7, DateTimeKind::Local);
    return {std::move(key), start, duration, start + engine::TimeSpan::FromSeconds(duration),
            completed,      paused};
}

std::vector<snowsling::NrbfTimerArray> TimerArrays()
{
    snowsling::NrbfTimerArray withGaps = {Timer("daily_chest", 3600.0f, false, false), std::nullopt,
                                          Timer("piggy", 0.5f, true, false),
                                          Timer("offer", 86400.0f, false, true)};
    // The first 299 entries are empty. A run that long does not fit a one-byte count, and NRBF has
    // a separate record for null runs above 255.
    snowsling::NrbfTimerArray manyNulls(300);
    manyNulls[299] = Timer("late", 1.0f, false, false);
    // From plain to extreme: an empty array, one timer, gaps, a long run of nulls, and last a key
    // outside ASCII with a negative duration beside an empty key with a huge one.
    return {{},
            {Timer("ticket_refill", 120.0f, false, false)},
            withGaps,
            manyNulls,
            {Timer("Grüße ✓", -5.0f, false, false), Timer("", 1e9f, true, true)}};
}

void BinarySaves(SeedFolder seeds)
{
    using snowsling::fuzz::BinaryRead;
    // Packs a read and its byte count the way the script is decoded. Bytes is 12, so Bytes with a
    // count of 3 gives 12 + 3 * 14 = 54, and 54 % 14 is 12 again while 54 / 14 is 3. For Bytes the
    // count can go up to 17 before the value leaves one byte.
    const auto op = [](BinaryRead read, int bytes = 0) {
        return static_cast<std::uint8_t>(static_cast<int>(read) + bytes * snowsling::fuzz::kBinaryReadCount);
    };
    snowsling::BinaryWriter writer;
    writer.WriteInt32(-3);
    writer.WriteString("ramp_jump Grüße");
    writer.WriteBoolean(true);
    writer.WriteInt64(INT64_MIN);
    writer.WriteSingle(-0.0f);
    writer.WriteDouble(1e300);
    // Must list the reads in the order of the writes above, because the script alone says how the
    // save bytes are to be taken.
    const std::vector<std::uint8_t> progress = {op(BinaryRead::Int32),   op(BinaryRead::String),
                                                op(BinaryRead::Boolean), op(BinaryRead::Int64),
                                                op(BinaryRead::Single),  op(BinaryRead::Double)};
    seeds.Add(snowsling::fuzz::BinarySaveScript::Join(progress, writer.Bytes()));

    snowsling::BinaryWriter every;
    std::vector<std::uint8_t> script;
    every.WriteByte(200);
    every.WriteSByte(-100);
    every.WriteInt16(-30000);
    every.WriteUInt16(60000);
    every.WriteUInt32(4000000000u);
    every.WriteUInt64(UINT64_MAX);
    // The 7-bit form treats -1 as 32 set bits and needs five bytes, while 300 needs two.
    every.Write7BitEncodedInt(-1);
    every.Write7BitEncodedInt(300);
    const std::array<std::uint8_t, 3> raw = {1, 2, 3};
    every.WriteBytes(raw);
    every.WriteString(std::string(200, 'x'));
    // Ten reads match the ten writes; the last Byte has nothing left to read and so exercises the
    // end of the data.
    script = {op(BinaryRead::Byte),        op(BinaryRead::SByte),       op(BinaryRead::Int16),
              op(BinaryRead::UInt16),      op(BinaryRead::UInt32),      op(BinaryRead::UInt64),
              op(BinaryRead::SevenBitInt), op(BinaryRead::SevenBitInt), op(BinaryRead::Bytes, 3),
              op(BinaryRead::String),      op(BinaryRead::Byte)};
    seeds.Add(snowsling::fuzz::BinarySaveScript::Join(script, every.Bytes()));
}

void JsonSaves(SeedFolder seeds)
{
    const SerializableGuid guid(0x01234567u, 0x89abcdefu, 0xdeadbeefu, 0x0badf00du);
    // Numbers sit at their limits: coins is the largest 32-bit signed integer and stamp the
    // smallest 64-bit one.
    const nlohmann::json full = {{"level", "level_3"},
                                 {"collected", {guid, SerializableGuid(1, 2, 3, 4)}},
                                 {"gift", std::optional<SerializableGuid>(guid)},
                                 {"owner", guid},
                                 {"coins", 2147483647},
                                 {"stamp", INT64_MIN},
                                 {"claimed", true}};
    seeds.Add(full.dump());
    nlohmann::json textual = full;
    // The copy keeps the other fields and gives the identifiers as text: plain, empty, and in
    // braces for the owner, with a null for the gift.
    textual["collected"] = {guid.ToString(), ""};
    textual["gift"] = nullptr;
    textual["owner"] = "{" + guid.ToString() + "}";
    seeds.Add(textual.dump());
    seeds.Add(R"({"level":"","collected":[],"gift":null,"owner":null,"coins":0,"stamp":0,"claimed":false})");
}

void DataSetTables(SeedFolder seeds, const fs::path& datasets)
{
    // Separator, mode (bit 0: replacement lines), the expected keys, the table.
    const auto table = [](char separator, char mode, std::string_view keys, std::string_view text) {
        // The braces make a string of these two characters; parentheses would mean a repeat count
        // and a character. Both are raw byte values, so a separator of 0 is a zero byte and not
        // the digit.
        return std::string{separator, mode} + std::string(keys) + "\n" + std::string(text);
    };
    seeds.Add(table(0, 0, "value,enabled", "id,value,enabled\ncoins,5,true\nspeed,2.5,FALSE\nodd, 1e3 ,x\n"));
    // Combines replacement mode with Windows line ends, a row without an id, a repeated id and a
    // last line without a line break.
    seeds.Add(table(1, 1, "value,name",
                    "id\tvalue\tname\r\nsled\t-2147483648\tSled\r\n\tskipped\t\nsled\t1\tagain"));
    // Asks for a column that occurs twice, and has a decimal comma inside a cell and a row shorter
    // than the header.
    seeds.Add(table(2, 0, "a,a,b", "id;a;b;a\nrow;1,5;Infinity;NaN\nshort\n"));
    for (const char* name : {"Economy.csv", "Boosters.csv", "CarPhysics.csv"})
    {
        std::ifstream in(datasets / name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string header = text.substr(0, text.find('\n'));
        // The expected keys are the header without its first column: "id,value,enabled" gives
        // "value,enabled". A header without a comma gives an empty list.
        const std::size_t firstComma = header.find(',');
        std::string keys = firstComma == std::string::npos ? "" : header.substr(firstComma + 1);
        // The header was cut at the line feed, so in a file with Windows line ends the carriage
        // return would otherwise become part of the last key.
        if (!keys.empty() && keys.back() == '\r')
            keys.pop_back();
        seeds.Add(table(0, 0, keys, text));
    }
}

void ConfigAssets(SeedFolder seeds, const fs::path& resources)
{
    for (const char* name : {"Database/DataSets/Settings.json", "Database/DatabaseConfig.json",
                             "Pools/ImagePool.json", "audio_manager_config.json"})
        seeds.CopyFrom(resources / name);
    // Kept as literal text because the JSON library's output could not carry the comment line.
    // Integers are placed at the edges of their types, such as -128, 65535 and
    // 18446744073709551615.
    seeds.Add(R"({
  // every value form
  "flag": true, "tiny": -128, "byte": 255, "shortNumber": -32768, "port": 65535, "number": 3.0,
  "count": 4294967295, "big": -9223372036854775808, "huge": 18446744073709551615,
  "ratio": 3.4e38, "precise": 1e-300, "text": "Grüße", "mode": 1,
  "size": [1, 2], "position": {"x": 1, "z": 3}, "tint": [0, 0, 0, 1], "rotation": {"w": 1},
  "color": "#FF8800CC", "key": [0, 1, 0.5, -0.5],
  "curve": {"keys": [{"time": 0, "value": 0}, [1, 1]], "preWrapMode": "Loop", "postWrapMode": "PingPong"},
  "raw": {"any": [null, 1, "x"]}, "numbers": [1, 2, 3], "children": [{"count": 2, "weights": [0.5]}],
  "table": {"a": 1.5}, "maybe": 7, "maybeChild": {"name": "c"}, "child": {"count": 9},
  "next": "Fuzz", "notes": "Fuzz.txt",
  "id": "Fuzz", "_dataAsset": "Fuzz.txt", "_separatorType": "Tsv", "_serializedKeys": ["value"],
  "_customData": ["id,value", "row,2"], "mainDataSetId": "Fuzz", "allDataSets": ["Fuzz", "Missing"]
})");
    // Reuses keys of the seed above with awkward values: a fraction, a negative byte, a color of
    // two parts, an unknown wrap mode and a name that climbs out of its folder.
    seeds.Add(
        R"({"number": 2.5, "byte": -1, "color": [2, 0], "curve": {"preWrapMode": "Sideways"}, "next": "../x"})");
}

void RemoteConfigs(SeedFolder seeds)
{
    seeds.Add(nlohmann::json({{"Settings_coins_value", "42"},
                              {"Settings_coins_speed", 1.25},
                              {"Settings_lives_name", "Life"},
                              {"Settings_lives_flag", "True"},
                              {"Shop_sled_value", "x"}})
                  .dump());
    // The inner braces become a JSON object, not an array, because each element is a pair that
    // starts with a string.
    seeds.Add(nlohmann::json({{"fileConfig_tuning", {{"settings", "settings.csv"}, {"shop", "shop.tsv"}}},
                              {"Settings_remote_value", "-7"}})
                  .dump());
    // Mixes a file name that points to the parent folder, a number in place of a name, text that
    // is not JSON, and a null value.
    seeds.Add(nlohmann::json({{"fileConfig_tuning", {{"settings", "../remote_config.json"}, {"shop", 5}}},
                              {"fileConfig_other", "not json"},
                              {"Settings_coins_speed", "Infinity"},
                              {"Settings_coins_value", nullptr}})
                  .dump());
    // Valid JSON, but not an object, so it holds no keys at all.
    seeds.Add("[1, 2]");
    seeds.Add("{}");
}

void KitSettingsFiles(SeedFolder seeds)
{
    seeds.Add(
        R"({ "rewarded": "shown", "interstitial": "shown", "consent": "PA", "adSeconds": 0, "failSetup": false })");
    // Half a second makes the harness run ceil(0.5 * 60) + 2 = 32 frames before it checks the
    // answer of an advert that opened.
    seeds.Add(R"({ "rewarded": "failed", "interstitial": "not_ready", "consent": "NE", "adSeconds": 0.5 })");
    // Thirty seconds is above the harness's longest wait of 2, so an advert that opens is not
    // followed to its end. The interstitial key is left out and an unknown one added.
    seeds.Add(R"({ "rewarded": "not_ready", "consent": "UNKNOWN", "adSeconds": 30, "extra": 1 })");
    seeds.Add(R"({ "failSetup": true, "adSeconds": -1, "consent": 2 })");
}

void Formats(SeedFolder seeds)
{
    // The seeds supply eight values, {0} to {7}, so {8} refers past the last one. Doubled braces
    // stand for literal ones.
    const std::array<std::string_view, 10> patterns = {
        "{0:F2}",
        "{5:HH:mm:ss}",
        "{5:yyyy-MM-dd_HH-mm-ss}",
        "{3:0.#}",
        "{1:#,##0} {2:X4} {0:N3}",
        "{3:+0;-0;0} {4:P1} {3:E2} {4:G} {0:D8}",
        "{6:c} {6:g} {6:G} {6:hh\\:mm\\:ss}",
        "{7,-8}|{7,8}|{8}|{{}}",
        "{5:o} {5:D} {5:ddd MMM d yyyy} {5:%K}",
        "{3:R} {3:00.00e+0} {4:#.##%}",
    };
    const std::array<std::uint8_t, 5> cultures = {0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < patterns.size(); ++i)
    {
        // The calls follow the placeholder numbers after the culture byte, so {3} is the double
        // and {5} the date. The 16-bit value is stored as its distance from -32768: -1234 becomes
        // 31534. Ten patterns over five cultures give each culture one even and one odd pattern,
        // and so both sets of values.
        seeds.Add(
            ProviderInput()
                .Integer(cultures[i % cultures.size()], 1)
                .Signed64(i % 2 == 0 ? 1234567 : INT64_MIN)
                .Integer(i % 2 == 0 ? 42 : UINT64_MAX, 8)
                .Integer(static_cast<std::uint64_t>(static_cast<std::uint16_t>(-1234) - 0x8000u) & 0xffffu, 2)
                .Integer(std::bit_cast<std::uint64_t>(i % 2 == 0 ? 2.675 : -0.125), 8)
                .Integer(std::bit_cast<std::uint32_t>(i % 2 == 0 ? 0.1f : 1e30f), 4)
                .Date(DateTime(2026, 12, 27, 18, 49, 58, 123, DateTimeKind::Local))
                .Signed64(engine::TimeSpan(1, 2, 3, 4, 5).Ticks() * (i % 2 == 0 ? 1 : -1))
                .Text("Gold")
                .Rest(patterns[i])
                .Build());
    }
}

void DateTexts(SeedFolder seeds)
{
    const DateTime date(2026, 12, 27, 18, 49, 58, 123, DateTimeKind::Local);
    const std::array<std::string_view, 7> formats = {
        "o", "s", "yyyy-MM-dd", "G", "D", "dddd, dd MMMM yyyy HH:mm:ss.FFF tt K", "g yy/M/d h:m zzz"};
    for (std::uint8_t culture = 0; culture < 5; ++culture)
    {
        for (const std::string_view format : formats)
        {
            // These three formats give the same text in every culture, so repeating them would
            // only add near copies. The first culture yields seven seeds and each other one four.
            if (culture != 0 && (format == "o" || format == "s" || format == "yyyy-MM-dd"))
                continue;
            // Same order as in CultureFor, so the culture byte written below selects the culture
            // that formatted the text.
            static const std::array<const char*, 5> names = {"", "en-US", "de-DE", "fr-FR", "ru-RU"};
            const std::string text = date.ToString(format, engine::CultureInfo::Get(names[culture]));
            // Odd cultures get the latest possible date as the value to format, while the text to
            // parse still comes from the ordinary date.
            seeds.Add(ProviderInput()
                          .Integer(culture, 1)
                          .Date(culture % 2 == 0 ? date : DateTime::MaxValue)
                          .Rest(std::string(format) + "\n" + text)
                          .Build());
        }
    }
    // The line break comes first, so the format is empty. The text has seven fraction digits and
    // an offset with half an hour.
    seeds.Add(ProviderInput()
                  .Integer(0, 1)
                  .Date(DateTime::MinValue)
                  .Rest("\n2026-12-27T18:49:58.1234567+05:30")
                  .Build());
}

void Base64AndGuids(SeedFolder seeds)
{
    const SerializableGuid guid(0x01234567u, 0x89abcdefu, 0xdeadbeefu, 0x0badf00du);
    const auto bytes = guid.ToByteArray();
    seeds.Add(snowsling::Base64::Encode(bytes));
    // Five bytes are not a multiple of three, so the encoding ends in padding: eight characters,
    // the last of them an equals sign.
    seeds.Add(snowsling::Base64::Encode(std::span(bytes).first(5)));
    seeds.Add(snowsling::SerializableGuidConverter::WriteJson(guid).dump());
    const std::string text = guid.ToString();
    std::string digits;
    for (const char c : text)
        if (c != '-')
            digits += c;
    seeds.Add(text);
    seeds.Add(digits);
    seeds.Add("{" + text + "}");
    seeds.Add(" (" + text + ") ");
    // The nested hexadecimal form .NET knows for GUIDs. Its eight single bytes are the third and
    // fourth words above, each with the low byte first.
    seeds.Add("{0x01234567,0x89ab,0xcdef,{0xef,0xbe,0xad,0xde,0x0d,0xf0,0xad,0x0b}}");
    seeds.Add("null");
    seeds.Add("[1]");
}

}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_make_seeds <repository>\n");
        return 2;
    }
    const fs::path repository = argv[1];
    const fs::path corpus = repository / "tests/fuzz/corpus";

    // Both folders receive the same streams, because one harness reads the stream directly and the
    // other loads it as a save file.
    SeedFolder nrbf(corpus, "nrbf_timers");
    SeedFolder timersFile(corpus, "timers_file");
    for (const snowsling::NrbfTimerArray& timers : TimerArrays())
    {
        const Bytes stream = snowsling::Nrbf::WriteTimers(timers);
        nrbf.Add(stream);
        timersFile.Add(stream);
    }
    // Each folder name has to be the one its harness reads from, as nothing here checks that they
    // match.
    BinarySaves(SeedFolder(corpus, "binary_save"));
    JsonSaves(SeedFolder(corpus, "json_save"));
    DataSetTables(SeedFolder(corpus, "data_set_table"), repository / "assets/datasets");
    ConfigAssets(SeedFolder(corpus, "config_asset"), repository / "assets/resources");
    RemoteConfigs(SeedFolder(corpus, "kit_remote_config"));
    KitSettingsFiles(SeedFolder(corpus, "kit_settings"));
    Formats(SeedFolder(corpus, "format"));
    DateTexts(SeedFolder(corpus, "date_parse"));
    Base64AndGuids(SeedFolder(corpus, "base64_guid"));
    return 0;
}
