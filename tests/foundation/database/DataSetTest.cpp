/*
 * Follows table text on its way to typed cells. DataSetConfig splits an asset's text, or
 * replacement lines given instead, into rows by id and keeps the cells of the expected keys as
 * strings; DataSetParsedData turns them into values of one type. InitializeDataSet fills the rows,
 * so the tests call it before they build a view. Broken input is skipped and logged rather than
 * thrown, which is why many checks count errors. The last tests read data sets from JSON and keep
 * table paths within one root folder.
 */
#include "foundation/database/DataSetConfig.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "foundation/database/DataSetAssets.h"
#include "foundation/database/DataSetParsedData.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/InvariantParse.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// The text names neither the key nor the row, so the tests count the errors to learn how many rows
// were affected.
const std::string kMissingValue =
    "Database Error: Expected serialized key (missing) not present in the Data Asset. "
    "Please update the expected keys accordingly to your data.";

// Data set and asset are both called "Settings", the name that the expected error messages quote.
// Callers run InitializeDataSet on the result before they look at its rows.
DataSetConfig MakeDataSet(std::string text, std::vector<std::string> keys,
                          EDataSetSeparatorType separator = EDataSetSeparatorType::Csv)
{
    return DataSetConfig("Settings", std::make_shared<const engine::TextAsset>("Settings", std::move(text)),
                         separator, std::move(keys));
}

/// The four typed views of one cell.
struct Views
{
    // Build this after InitializeDataSet: the four conversions read the rows which that call fills
    // in.
    explicit Views(const DataSetConfig& dataSet)
        : integers(dataSet), floats(dataSet), texts(dataSet), booleans(dataSet)
    {
    }
    DataSetParsedData<int> integers;
    DataSetParsedData<float> floats;
    DataSetParsedData<std::string> texts;
    // A cell such as "5" is neither true nor false and reads as false here.
    DataSetParsedData<bool> booleans;
};

class DataSetTest : public tests::LoggedGameTest
{
protected:
    // Counts what the log holds at the moment, so loops that check a number of errors per case
    // clear the log first.
    std::size_t Errors() const { return log->Count(engine::LogType::Error); }
};

// The carriage return has to go when the text is split. If it stayed, the header's last cell would
// be "value\r" and the expected key would not be found. The line break at the end must not add an
// empty row.
TEST_F(DataSetTest, CarriageReturnLinesGiveOneRowInEveryView)
{
    DataSetConfig dataSet = MakeDataSet("id,value\r\ncoins,5\r\n", {"value"});
    dataSet.InitializeDataSet();
    EXPECT_EQ(std::vector<std::string>{"coins"}, dataSet.Entries);
    EXPECT_EQ("5", dataSet.Data.at("coins").at("value"));

    const Views views(dataSet);
    EXPECT_EQ(5, views.integers.parsedData.at("coins").at("value"));
    EXPECT_EQ(5.0f, views.floats.parsedData.at("coins").at("value"));
    EXPECT_EQ("5", views.texts.parsedData.at("coins").at("value"));
    // "5" is no flag, and the view falls back to false without logging an error, as the count
    // below shows.
    EXPECT_FALSE(views.booleans.parsedData.at("coins").at("value"));
    EXPECT_EQ(0u, Errors());
}

// The line ",7" has a value but no id, and the blank line has nothing. Neither becomes a row, and
// Entries keeps the others in table order.
TEST_F(DataSetTest, EmptyLinesAndLinesWithoutIdAreSkipped)
{
    DataSetConfig dataSet = MakeDataSet("id,value\n,7\ncoins,5\n\ngems,2\n", {"value"});
    dataSet.InitializeDataSet();
    EXPECT_EQ((std::vector<std::string>{"coins", "gems"}), dataSet.Entries);
    EXPECT_EQ(2u, dataSet.Data.size());
}

// An expected key that the header lacks is reported for each row, so two rows give two errors. A
// column that is in the header but not among the keys is dropped without a message.
TEST_F(DataSetTest, UnmatchedColumnIsIgnoredAndMissingKeyLogsOncePerRow)
{
    DataSetConfig dataSet = MakeDataSet("id,extra,value\na,x,1\nb,y,2\n", {"missing", "value"});
    dataSet.InitializeDataSet();

    EXPECT_EQ(2u, Errors());
    EXPECT_TRUE(log->Contains(engine::LogType::Error, kMissingValue));
    EXPECT_FALSE(dataSet.Data.at("a").contains("extra"));
    EXPECT_FALSE(dataSet.Data.at("a").contains("missing"));
    EXPECT_EQ("2", dataSet.Data.at("b").at("value"));

    const Views views(dataSet);
    // The raw data has no entry for the missing key, but the typed views hold a default for it: 0
    // for numbers and empty text for strings. Code reading a view can therefore use at() with any
    // expected key.
    EXPECT_EQ(0, views.integers.parsedData.at("b").at("missing"));
    EXPECT_EQ("", views.texts.parsedData.at("b").at("missing"));
    EXPECT_FALSE(views.texts.parsedData.at("b").contains("extra"));
}

// Replacement lines arrive already split and are not trimmed, so "7\r" keeps its carriage return
// in the raw data. This differs from asset text, where line ends are removed.
TEST_F(DataSetTest, ReplacementLinesAreReadAsTheyAre)
{
    DataSetConfig dataSet = MakeDataSet("id,value\ncoins,5\n", {"value"});
    // Must come before InitializeDataSet, which then reads these lines in place of the asset. The
    // two are not merged: the asset's 5 is gone.
    dataSet.OverrideData({"id,value", "coins,7\r", "gems,3"});
    dataSet.InitializeDataSet();
    EXPECT_EQ((std::vector<std::string>{"coins", "gems"}), dataSet.Entries);
    EXPECT_EQ("7\r", dataSet.Data.at("coins").at("value"));
    // A carriage return is white space to the number conversions.
    EXPECT_EQ(7, DataSetParsedData<int>(dataSet).parsedData.at("coins").at("value"));
}

TEST_F(DataSetTest, SeparatorsAndUnconvertibleCellsReadAsDefaults)
{
    struct Case
    {
        EDataSetSeparatorType separator;
        std::string text;
    };
    // Both tables hold the cells "1,5" and "7.0" and differ in the separator alone. The comma
    // separates nothing here and the float conversion drops it as a group mark, giving 15 and not
    // 1.5. The integer conversion takes neither a comma nor a decimal point, so both integer cells
    // read 0.
    const Case cases[] = {
        {EDataSetSeparatorType::Semicolon, "id;a;b\nx;1,5;7.0\n"},
        {EDataSetSeparatorType::Tsv, "id\ta\tb\nx\t1,5\t7.0\n"},
    };
    for (const Case& c : cases)
    {
        DataSetConfig dataSet = MakeDataSet(c.text, {"a", "b"}, c.separator);
        dataSet.InitializeDataSet();
        const Views views(dataSet);
        const auto& floats = views.floats.parsedData.at("x");
        const auto& integers = views.integers.parsedData.at("x");
        EXPECT_EQ(15.0f, floats.at("a")) << c.text;
        EXPECT_EQ(7.0f, floats.at("b")) << c.text;
        EXPECT_EQ(0, integers.at("a")) << c.text;
        EXPECT_EQ(0, integers.at("b")) << c.text;
    }

    // An enum value outside the known separators falls back to the comma.
    DataSetConfig unknown = MakeDataSet("", {}, static_cast<EDataSetSeparatorType>(7));
    EXPECT_EQ(',', unknown.GetCurrentSplitSymbol());
}

// White space around the number and a single leading sign are accepted; spaces inside, a second
// sign, exponents and decimal points are not. 2147483648 is one above the largest int and is
// refused, not wrapped or capped.
TEST_F(DataSetTest, IntegerConversions)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},
        {" +12\t", 12},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"7.0", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1e3", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        // No row contains -99, so finding it afterwards proves that a failed conversion left the
        // output alone instead of setting it to 0.
        int value = -99;
        EXPECT_EQ(expected.has_value(), InvariantParse::TryParse(text, value)) << '"' << text << '"';
        EXPECT_EQ(expected.value_or(-99), value) << '"' << text << '"';
    }
}

// Commas before the decimal point are dropped without a check for groups of three, so "1,5" is 15
// and "1,5e2" is 1500. A comma at the start or after the point makes the text invalid.
TEST_F(DataSetTest, FloatConversions)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Magnitudes beyond the float range still convert: 1e39 becomes infinity and 1e-50 becomes 0.
    // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"0.25", 0.25f},
        {"1,5", 15.0f},
        {"1,234,567.5", 1234567.5f},
        {" -2.5e-1\n", -0.25f},
        {"1E3", 1000.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e39", inf},
        {"-1e400", -inf},
        {"1e-50", 0.0f},
        {"-Infinity", -inf},
        {"INFINITY", inf},
        {",5", std::nullopt},
        {"1.5,0", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"1,5e2", 1500.0f},
        {"+-1", std::nullopt},
        {"\xE2\x88\x9E", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        float value = -99.0f;
        EXPECT_EQ(expected.has_value(), InvariantParse::TryParse(text, value)) << '"' << text << '"';
        EXPECT_EQ(expected.value_or(-99.0f), value) << '"' << text << '"';
    }
    // NaN differs from itself, so it cannot be checked by EXPECT_EQ in the table above.
    float nan = 0.0f;
    EXPECT_TRUE(InvariantParse::TryParse(" nan ", nan));
    EXPECT_TRUE(std::isnan(nan));
    // Long digit strings still round correctly.
    float longValue = 0.0f;
    // A point, 200 zeros and a 1 make 1e-201, and the exponent 201 brings that back to 1. By
    // itself 1e-201 is far below the float range, so the exponent has to be applied before the
    // result is narrowed to float.
    EXPECT_TRUE(InvariantParse::TryParse("0." + std::string(200, '0') + "1e201", longValue));
    EXPECT_EQ(1.0f, longValue);
}

// Upper and lower case are both fine and outer white space is ignored, but number or word
// substitutes such as "1" and "yes" are refused.
TEST_F(DataSetTest, BooleanConversions)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"TRUE", true},      {" false\t", false},   {"True", true},
        {"1", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        bool value = false;
        EXPECT_EQ(expected.has_value(), InvariantParse::TryParse(text, value)) << '"' << text << '"';
        EXPECT_EQ(expected.value_or(false), value) << '"' << text << '"';
    }
}

// An override takes effect if the cell exists and the new text converts. "abc" therefore leaves
// the 5, " 8 " gives 8, and an unknown row or column is not created, so overrides cannot make a
// table grow.
TEST_F(DataSetTest, OverrideFieldReplacesOnlyExistingConvertibleCells)
{
    DataSetConfig dataSet = MakeDataSet("id,value\ncoins,5\n", {"value"});
    dataSet.InitializeDataSet();
    DataSetParsedData<int> integers(dataSet);

    integers.OverrideField("coins", "value", "abc");
    EXPECT_EQ(5, integers.parsedData.at("coins").at("value"));
    integers.OverrideField("coins", "value", " 8 ");
    EXPECT_EQ(8, integers.parsedData.at("coins").at("value"));
    integers.OverrideField("gems", "value", "1");
    integers.OverrideField("coins", "other", "1");
    EXPECT_FALSE(integers.parsedData.contains("gems"));
    EXPECT_FALSE(integers.parsedData.at("coins").contains("other"));
}

// Every table here breaks one rule. The parser must log exactly one error, drop the offending part
// and still deliver row "x".
TEST_F(DataSetTest, TablesBreakingTheRulesAreReadWithoutTheOffendingPart)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> keys;
        std::vector<std::string> entries;
        std::string bValue; // the text view's "b" of row "x"
        std::string error;
    };
    const Case cases[] = {
        {"repeated row id",
         "id,b\nx,1\nx,2\n",
         {"b"},
         {"x"},
         "1",
         "[Database] Data set \"Settings\": line 3 (row \"x\") repeats a row id; the row is skipped"},
        {"header names a key twice",
         "id,b,b\nx,1,2\n",
         {"b"},
         {"x"},
         "1",
         "[Database] Data set \"Settings\": the header names \"b\" again in column 3; column 2 is kept"},
        {"key listed twice",
         "id,b\nx,1\n",
         {"b", "b"},
         {"x"},
         "1",
         "[Database] Data set \"Settings\": the expected key \"b\" is listed twice; it is parsed once"},
        {"short row",
         "id,a,b\ny,1\nx,1,2\n",
         {"a", "b"},
         {"x"},
         "2",
         "[Database] Data set \"Settings\": line 2 (row \"y\") has 2 cells where 3 are needed; the row is "
         "skipped"},
    };
    for (const Case& c : cases)
    {
        // The log is shared by all rounds; without this the count of 1 below would include the
        // errors of earlier tables.
        log->Clear();
        DataSetConfig dataSet = MakeDataSet(c.text, c.keys);
        dataSet.InitializeDataSet();
        EXPECT_EQ(c.entries, dataSet.Entries) << c.what;
        EXPECT_EQ(c.bValue, DataSetParsedData<std::string>(dataSet).parsedData.at("x").at("b")) << c.what;
        EXPECT_EQ(1u, Errors()) << c.what;
        EXPECT_TRUE(log->Contains(engine::LogType::Error, c.error)) << c.what;
    }
}

// With neither an asset nor replacement lines the data set ends up empty and logs an error, and
// the null asset must not be read through.
TEST_F(DataSetTest, DataSetWithoutTextHasNoRows)
{
    DataSetConfig dataSet("Empty", nullptr, EDataSetSeparatorType::Csv, {"value"});
    dataSet.InitializeDataSet();
    EXPECT_TRUE(dataSet.Entries.empty());
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[Database] Data set \"Empty\" has no table (no data asset and "
                              "no replacement lines); it has no rows"));
}

// Runs the whole chain: the database JSON lists data-set JSON files, and these name table files.
// The JSON files lie under the resources root and the tables under a separate data-set root, so
// both have to be set before the load.
TEST_F(DataSetTest, AssetsReadFromJsonWithTheirTables)
{
    const std::filesystem::path resources = dataDir / "resources";
    const std::filesystem::path datasets = dataDir / "datasets";
    ASSERT_TRUE(engine::Files::CreateFolders(resources / "Database"));
    ASSERT_TRUE(engine::Files::CreateFolders(datasets / "Economy"));
    ASSERT_TRUE(engine::Files::WriteText(datasets / "Economy" / "Prices.tsv", "id\tcost\nsled\t30\n"));
    ASSERT_TRUE(engine::Files::WriteText(resources / "Database" / "Prices.json", R"({
        "id": "Prices", "_dataAsset": "Economy/Prices.tsv", "_separatorType": "Tsv",
        "_serializedKeys": ["cost"], "remoteFileName": "prices", "remoteFeatureName": "economy"})"));
    // The separator is given as a number here and by name in Prices.json; both forms must be read.
    // No Lost.csv is written, so the asset stays null and the rows come from _customData.
    ASSERT_TRUE(engine::Files::WriteText(resources / "Database" / "Lost.json", R"({
        "id": "Lost", "_dataAsset": "Lost.csv", "_separatorType": 2, "_serializedKeys": ["a"],
        "_customData": ["id;a", "r;1"]})"));
    // "Database/Nowhere" has no file. It is dropped without leaving a null entry, so Lost is found
    // at index 1 and not at 2.
    ASSERT_TRUE(engine::Files::WriteText(resources / "Database" / "Main.json", R"({
        "mainDataSetId": "Prices", "allDataSets": ["Database/Prices", "Database/Nowhere", "Database/Lost"]})"));
    engine::Resources::SetRoot(resources);
    DataSetAssets::SetRoot(datasets);

    const auto config = engine::Resources::Load<DatabaseConfig>("Database/Main");
    ASSERT_NE(nullptr, config);
    EXPECT_EQ("Prices", config->mainDataSetId);
    ASSERT_EQ(2u, config->allDataSets.size()) << "the data set that did not load is left out";

    DataSetConfig& prices = *config->allDataSets[0];
    EXPECT_EQ("prices", prices.remoteFileName);
    EXPECT_EQ("economy", prices.remoteFeatureName);
    EXPECT_EQ(EDataSetSeparatorType::Tsv, prices.separatorType());
    ASSERT_NE(nullptr, prices.dataAsset());
    // The asset takes its name from the file, without the folder and the extension.
    EXPECT_EQ("Prices", prices.dataAsset()->name());
    prices.InitializeDataSet();
    EXPECT_EQ("30", prices.Data.at("sled").at("cost"));

    DataSetConfig& lost = *config->allDataSets[1];
    EXPECT_EQ(nullptr, lost.dataAsset());
    EXPECT_EQ(EDataSetSeparatorType::Semicolon, lost.separatorType());
    lost.InitializeDataSet();
    EXPECT_EQ("1", lost.Data.at("r").at("a")) << "its replacement lines are read";
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error, "[Database] no data-set file \"Lost.csv\" (missing file " +
                                                  (datasets / "Lost.csv").string() + ")"));
}

// A table path has to lead into the root folder. Climbing out with "..", an absolute path and an
// empty path each give null and one error.
TEST_F(DataSetTest, DataSetFilePathsStayInsideTheFolder)
{
    DataSetAssets::SetRoot(dataDir / "datasets");
    // This file exists one level above the root, so the refusal of "../secret.csv" cannot be
    // explained by a missing file.
    ASSERT_TRUE(engine::Files::WriteText(dataDir / "secret.csv", "id\n"));
    for (const char* path : {"../secret.csv", "/etc/passwd", ""})
    {
        log->Clear();
        EXPECT_EQ(nullptr, DataSetAssets::Load(path)) << path;
        EXPECT_EQ(1u, Errors()) << path;
    }
}

}
}
