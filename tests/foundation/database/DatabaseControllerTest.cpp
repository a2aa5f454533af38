/*
 * Tests how the database starts up, answers lookups and takes in remote values. A test fills the
 * fixture's config, writes the remote values, starts the kit, loads a scene with a controller and
 * runs frames until the database is initialised. The remote values must be on disk before
 * StartKit, because the kit's Setup reads them. They come as single cells, named like
 * Settings_coins_value, or as whole replacement tables found through a fileConfig_ list. Several
 * tests check that a remote table which cannot be used is logged and leaves the shipped one in
 * place.
 */
#include "foundation/database/DatabaseController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Files.h"
#include "kit/YRBCore.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// Two rows hold whole numbers and one holds a flag, so the tests can watch the integer, float,
// text and flag views react differently to the same remote text.
const std::string kSettings = "id,value\ncoins,5\nspeed,3\nflag,false\n";

class DatabaseControllerTest : public tests::LoggedGameTest
{
protected:
    // Some tests call this again inside a loop. The new config makes sure that no data set from
    // the round before is left in the list.
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        config = std::make_shared<DatabaseConfig>();
        config->mainDataSetId = "Settings";
    }

    // The config owns the data set and the caller gets a reference, mainly to set the remote file
    // and feature names before start-up. A null `to` means the fixture's own config.
    DataSetConfig& AddDataSet(std::string id, std::string text, std::vector<std::string> keys,
                              std::shared_ptr<DatabaseConfig> to = nullptr)
    {
        // The id is copied into the asset here because the next statement moves it away.
        auto asset = std::make_shared<const engine::TextAsset>(id, std::move(text));
        auto dataSet = std::make_shared<DataSetConfig>(std::move(id), std::move(asset),
                                                       EDataSetSeparatorType::Csv, std::move(keys));
        (to != nullptr ? to : config)->allDataSets.push_back(dataSet);
        return *dataSet;
    }

    /// The kit's remote values, read by its Setup.
    void WriteRemote(const nlohmann::json& values)
    {
        // A failing ASSERT leaves this helper but not the calling test, which would go on without
        // remote values.
        ASSERT_TRUE(engine::Files::WriteText(dataDir / "remote_config.json", values.dump()));
    }

    // The controller subscribes before Setup so that it is already listening when the kit
    // announces its remote values.
    static void StartKit()
    {
        DatabaseController::YRBSubscribe();
        kit::YRBCore::Setup();
    }

    /// Loads a scene holding one controller with `with` (the fixture's config by default).
    DatabaseController& LoadDatabaseScene(const std::string& name = "QNDatabase",
                                          std::shared_ptr<DatabaseConfig> with = nullptr)
    {
        DatabaseController* built = nullptr;
        std::shared_ptr<DatabaseConfig> used = with != nullptr ? with : config;
        // The builder runs inside LoadScene, which is why `built` can be dereferenced as soon as
        // that call returns.
        engine::SceneManager::RegisterScene(name, -1, [&built, used](engine::Scene&) {
            built = &engine::GameObject::Create("database").AddComponent<DatabaseController>();
            // The config is handed over right after the component is added, before the frame in
            // which the controller initialises itself.
            built->SetConfig(used);
        });
        // Additive loading leaves earlier scenes in place, so a test can bring in a second
        // controller beside the first.
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        return *built;
    }

    /// Kit started and the database initialised, as at start-up.
    void StartDatabase()
    {
        StartKit();
        LoadDatabaseScene();
        // One frame is for the kit's notice and one for the controller's initialisation, the two
        // steps that the first test runs separately.
        Frames(2);
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }

    std::filesystem::path Downloads() const { return kit::YRBCore::DownloadFolder(); }

    // Shared with the controller, so a change made after start-up affects later lookups, as when a
    // test clears mainDataSetId.
    std::shared_ptr<DatabaseConfig> config;
};

// The kit's signal comes while no controller exists. It has to be remembered, so that a controller
// created later initialises in its first frame and does not wait for a second signal.
TEST_F(DatabaseControllerTest, SignalBeforeTheSceneLoadsInitialisesInTheFirstFrame)
{
    AddDataSet("Settings", kSettings, {"value"});
    int raised = 0;
    engine::Connection connection = DatabaseController::OnInitialized().Connect([&] { ++raised; });
    StartKit();
    Frames(1); // the kit's notice

    LoadDatabaseScene();
    // Loading the scene does not initialise anything yet; the work is done when a frame runs.
    EXPECT_FALSE(DatabaseController::IsInitialized());
    Frames(1);
    EXPECT_TRUE(DatabaseController::IsInitialized());
    EXPECT_EQ(5, DatabaseController::GetInt("coins", "value"));
    // Extra frames give a repeated notification the chance to show up; the count must still be 1.
    Frames(3);
    EXPECT_EQ(1, raised);
}

// The reverse order: the controller is there first and the signal comes late. Lookups must return
// defaults while it waits, and again after the controller has been destroyed.
TEST_F(DatabaseControllerTest, WaitsForTheSignalAndServesDefaultsWithoutAController)
{
    AddDataSet("Settings", kSettings, {"value"});
    int raised = 0;
    engine::Connection connection = DatabaseController::OnInitialized().Connect([&] { ++raised; });
    DatabaseController& database = LoadDatabaseScene();
    EXPECT_EQ(&database, DatabaseController::instance());
    // The controller moves its object to the persistent scene, so that it outlives the scene it
    // was loaded with.
    EXPECT_EQ("DontDestroyOnLoad", database.gameObject().scene().name());

    // The kit is not started in this test, so no number of frames brings the signal.
    Frames(10);
    EXPECT_FALSE(DatabaseController::IsInitialized());
    EXPECT_EQ(0, DatabaseController::GetInt("coins", "value"));
    EXPECT_EQ("", DatabaseController::GetString("coins", "value"));

    // Calls the handler directly in the kit's place. The text argument has no influence on the
    // result.
    DatabaseController::OnRemoteConfigReady("ignored");
    Frames(1);
    EXPECT_TRUE(DatabaseController::IsInitialized());
    EXPECT_EQ(1, raised);
    EXPECT_EQ("5", DatabaseController::GetString("coins", "value"));

    engine::Object::Destroy(database.gameObject());
    Frames(1);
    EXPECT_EQ(nullptr, DatabaseController::instance());
    // The flag stays true after the controller is gone while instance() is null. A true
    // IsInitialized is thus no proof that there are tables to read, and lookups have to handle the
    // missing instance.
    EXPECT_TRUE(DatabaseController::IsInitialized());
    EXPECT_EQ(0, DatabaseController::GetInt("coins", "value"));
    EXPECT_TRUE(DatabaseController::GetAllKeys("Settings").empty());
}

// The second controller brings a table in which coins is 7. Reading 5 at the end shows that the
// first controller still serves its own data and took nothing over.
TEST_F(DatabaseControllerTest, SecondControllerRemovesItself)
{
    AddDataSet("Settings", kSettings, {"value"});
    StartDatabase();
    DatabaseController* first = DatabaseController::instance();

    auto other = std::make_shared<DatabaseConfig>();
    other->mainDataSetId = "Settings";
    AddDataSet("Settings", "id,value\ncoins,7\n", {"value"}, other);
    LoadDatabaseScene("Later", other);
    Frames(2);

    EXPECT_EQ(first, DatabaseController::instance());
    EXPECT_EQ(1u, engine::FindObjectsOfType<DatabaseController>().size());
    EXPECT_EQ(5, DatabaseController::GetInt("coins", "value"));
}

// A remote name joins data set, row and column with underscores. Every view tries the remote text
// for itself and keeps its shipped value if the text does not convert, so the views of one cell
// may disagree: after "2.5", speed is 2.5 as a float, "2.5" as text and still 3 as an integer.
TEST_F(DatabaseControllerTest, RemoteCellsReplaceTheViewsThatConvertThem)
{
    AddDataSet("Settings", kSettings, {"value"});
    AddDataSet("Shop", "id,cost\nsled,30\n", {"cost"});
    WriteRemote({{"Settings_coins_value", "abc"},
                 {"Settings_speed_value", "2.5"},
                 {"Settings_flag_value", "TRUE"},
                 {"Settings_ghost_value", "9"}});
    StartDatabase();

    EXPECT_EQ(5, DatabaseController::GetInt("coins", "value"));
    EXPECT_EQ("abc", DatabaseController::GetString("coins", "value"));
    EXPECT_EQ(2.5f, DatabaseController::GetFloat("speed", "value"));
    EXPECT_EQ("2.5", DatabaseController::GetString("speed", "value"));
    EXPECT_EQ(3, DatabaseController::GetInt("speed", "value"));
    EXPECT_FALSE(DatabaseController::GetBool("speed", "value"));
    EXPECT_TRUE(DatabaseController::GetBool("flag", "value"));
    EXPECT_EQ(0, DatabaseController::GetInt("ghost", "value")) << "a remote cell never adds a row";
    // The keys keep the order of the table, and the remote "ghost" row is not among them.
    EXPECT_EQ((std::vector<std::string>{"coins", "speed", "flag"}),
              DatabaseController::GetAllKeys("Settings"));
    EXPECT_EQ(30, DatabaseController::GetInt("Shop", "sled", "cost"));
    EXPECT_EQ("30", DatabaseController::GetString("Shop", "sled", "cost"));
}

TEST_F(DatabaseControllerTest, LookupsByDataSetName)
{
    AddDataSet("Settings", kSettings, {"value"});
    AddDataSet("Shop", "id,cost\nsled,30\n", {"cost"});
    // Repeats an id that is already taken. The data set is hidden as a whole and not merged, so
    // its "extra" row reads 0 below.
    AddDataSet("Settings", "id,value\ncoins,7\nextra,1\n", {"value"});
    StartDatabase();

    EXPECT_EQ(5, DatabaseController::GetInt("", "coins", "value")) << "the first data set of an id wins";
    EXPECT_EQ(5, DatabaseController::GetInt("coins", "value"));
    EXPECT_EQ(5, DatabaseController::GetInt("Settings", "coins", "value"));
    EXPECT_EQ(0, DatabaseController::GetInt("Settings", "extra", "value"));
    EXPECT_EQ(30.0f, DatabaseController::GetFloat("Shop", "sled", "cost"));
    // The row exists in Settings, but a lookup that names a data set does not fall back to the
    // main one.
    EXPECT_EQ(0, DatabaseController::GetInt("Shop", "coins", "value"));
    EXPECT_EQ(0, DatabaseController::GetInt("Nowhere", "coins", "value"));
    EXPECT_EQ(0, DatabaseController::GetInt("Shop", "sled", "price"));
    // An empty name means the main data set for key lists too, as it does for values.
    EXPECT_EQ(DatabaseController::GetAllKeys("Settings"), DatabaseController::GetAllKeys(""));
    EXPECT_EQ(std::vector<std::string>{"sled"}, DatabaseController::GetAllKeys("Shop"));
    EXPECT_TRUE(DatabaseController::GetAllKeys("Nowhere").empty());

    config->mainDataSetId.clear();
    EXPECT_EQ(0, DatabaseController::GetInt("coins", "value")) << "no name at all reads the default";
    EXPECT_EQ("", DatabaseController::GetString("coins", "value"));
}

/// A remote whole-file replacement: where the feature's list points, and whether it is used.
struct RemoteFileCase
{
    const char* what;
    /// "{downloads}" and "{data}" stand for the download and data folders.
    std::string path;
    // True if the replacement table must be in effect: coins reads 9 and gems 3. Otherwise the
    // shipped table stays, with coins at 5 and no gems row.
    bool used;
    // Whether the warning about a path outside the folder is expected. A file that is merely
    // missing inside the folder has both flags false.
    bool outside;
};

// Each path runs as a test of its own, so it gets a new fixture and a database that has not been
// initialised yet.
class RemoteFileTest : public DatabaseControllerTest, public ::testing::WithParamInterface<RemoteFileCase>
{
};

TEST_P(RemoteFileTest, ReplacementFilesMustLieInTheDownloadFolder)
{
    const RemoteFileCase& c = GetParam();
    DataSetConfig& levels = AddDataSet("Settings", kSettings, {"value"});
    levels.remoteFileName = "levels";
    levels.remoteFeatureName = "tuning";

    // The three lines end in "\r\n", "\r" and "\n", so the reader has to accept all of these line
    // ends in one file. The gems row is absent from the shipped table, which shows that rows are
    // replaced and not just cells.
    const std::string replacement = "id,value\r\ncoins,9\rgems,3\n";
    ASSERT_TRUE(engine::Files::CreateFolders(Downloads() / "sub"));
    ASSERT_TRUE(engine::Files::WriteText(Downloads() / "levels.csv", replacement));
    // A readable table with the same content, so a refusal must be due to where the file lies and
    // not to what it holds.
    ASSERT_TRUE(engine::Files::WriteText(dataDir / "outside.csv", replacement));
    // The link's own path is inside the folder while its target is outside. The check has to
    // follow links, because the text of the path looks acceptable.
    std::filesystem::create_symlink(dataDir / "outside.csv", Downloads() / "link.csv");

    std::string path = c.path;
    const std::pair<std::string, std::filesystem::path> folders[] = {{"{downloads}", Downloads()},
                                                                     {"{data}", dataDir}};
    for (const auto& [name, folder] : folders)
    {
        // Fills in the real folder. Paths without a placeholder pass through unchanged, as the
        // relative ones should.
        if (const auto at = path.find(name); at != std::string::npos)
            path.replace(at, name.size(), folder.string());
    }
    // The list is named after the feature, "fileConfig_" plus "tuning", and its key is the data
    // set's remoteFileName.
    WriteRemote({{"fileConfig_tuning", {{"levels", path}}}});
    StartDatabase();

    EXPECT_EQ(c.used ? 9 : 5, DatabaseController::GetInt("coins", "value")) << c.what;
    EXPECT_EQ(c.used ? 3 : 0, DatabaseController::GetInt("gems", "value")) << c.what;
    EXPECT_EQ(c.used ? "9" : "5", DatabaseController::GetString("coins", "value")) << c.what;
    // Uses the path with its placeholders filled in, since the warning quotes the path as it stood
    // in the remote list.
    EXPECT_EQ(c.outside, log->Contains(engine::LogType::Warning,
                                       "[Database] Ignored remote file outside the download folder: " + path))
        << c.what;
}

// The sibling folder "{downloads}2" begins with the same characters as the download folder, so a
// plain comparison of text prefixes would let it in. "sub/../levels.csv" contains ".." but still
// ends inside and is used. An empty path leads to the folder itself, which does not count as lying
// inside it.
INSTANTIATE_TEST_SUITE_P(
    DatabaseControllerTest, RemoteFileTest,
    ::testing::Values(RemoteFileCase{"relative to the download folder", "levels.csv", true, false},
                      RemoteFileCase{"absolute inside", "{downloads}/sub/../levels.csv", true, false},
                      RemoteFileCase{"missing inside", "sub/levels.csv", false, false},
                      RemoteFileCase{"absolute outside", "{data}/outside.csv", false, true},
                      RemoteFileCase{"climbing out", "../outside.csv", false, true},
                      RemoteFileCase{"a sibling folder named like it", "{downloads}2/levels.csv", false,
                                     true},
                      RemoteFileCase{"a link leading out", "link.csv", false, true},
                      RemoteFileCase{"the folder itself", "", false, true}));

// Three feature lists go wrong in different ways: b maps "levels" again although a has done so, b
// also holds a number where a path belongs, and c is no JSON at all. The usable entries must still
// work, and Other must keep its shipped table.
TEST_F(DatabaseControllerTest, FeatureListsThatAreBrokenOrRepeatAFile)
{
    DataSetConfig& levels = AddDataSet("Settings", kSettings, {"value"});
    levels.remoteFileName = "levels";
    levels.remoteFeatureName = "a";
    DataSetConfig& shop = AddDataSet("Shop", "id,cost\nsled,30\n", {"cost"});
    shop.remoteFileName = "shop";
    shop.remoteFeatureName = "b";
    AddDataSet("Other", "id,x\nr,1\n", {"x"}).remoteFeatureName = "c";

    ASSERT_TRUE(engine::Files::CreateFolders(Downloads()));
    ASSERT_TRUE(engine::Files::WriteText(Downloads() / "first.csv", "id,value\ncoins,1\n"));
    ASSERT_TRUE(engine::Files::WriteText(Downloads() / "second.csv", "id,value\ncoins,2\n"));
    ASSERT_TRUE(engine::Files::WriteText(Downloads() / "shop.csv", "id,cost\nsled,40\n"));
    // Mappings are collected by file name over all lists. List b belongs to Shop's feature, yet
    // its entry for "levels" replaces the one from list a, so Settings reads 2 and not 1.
    WriteRemote({{"fileConfig_a", {{"levels", "first.csv"}}},
                 {"fileConfig_b", {{"levels", "second.csv"}, {"shop", "shop.csv"}, {"odd", 5}}},
                 {"fileConfig_c", "not json"}});
    StartDatabase();

    EXPECT_EQ(2, DatabaseController::GetInt("coins", "value")) << "the later list's mapping wins";
    EXPECT_EQ(40, DatabaseController::GetInt("Shop", "sled", "cost"));
    EXPECT_EQ(1, DatabaseController::GetInt("Other", "r", "x"));
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[Database] The remote value \"fileConfig_c\" is not a JSON "
                              "object of file paths; it is ignored"));
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "[Database] The remote value \"fileConfig_b\" maps \"odd\" "
                              "to something other than a text; it is skipped"));
}

// Outside input that reached the download folder: none of it may hold start-up or replace the
// shipped table with less than a table.
TEST_F(DatabaseControllerTest, RemoteFilesThatAreNoTableKeepTheShippedOne)
{
    struct Case
    {
        const char* what;
        // Puts the unusable thing at the given path. It is a plain function pointer, so the
        // lambdas below cannot capture anything.
        void (*make)(const std::filesystem::path& file);
        // The oversized file is logged as an error, the other cases as warnings.
        engine::LogType level;
        std::string message; // after "[Database] The remote file for the data set \"Settings\" "
    };
    const Case cases[] = {
        {"a FIFO, which a blocking open would wait on for ever",
         [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         engine::LogType::Warning, "cannot be read (cannot read {file}: not a regular file)"},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         engine::LogType::Warning, "cannot be read (cannot read {file}: not a regular file)"},
        {"larger than the cap",
         [](const std::filesystem::path& file) {
             // Begins as a proper table with coins at 9, so reading it in spite of its size would
             // show up as 9 instead of 5.
             std::string text = "id,value\ncoins,9\n";
             // One byte past the limit, so the check is tested right at its edge.
             text.resize(DatabaseController::kMaxRemoteFileBytes + 1, '#');
             ASSERT_TRUE(engine::Files::WriteText(file, text));
         },
         engine::LogType::Error,
         "is too large (cannot read {file}: " + std::to_string(DatabaseController::kMaxRemoteFileBytes + 1) +
             " bytes, more than the " + std::to_string(DatabaseController::kMaxRemoteFileBytes) +
             " allowed)"},
        {"only a header",
         [](const std::filesystem::path& file) { ASSERT_TRUE(engine::Files::WriteText(file, "id,value\n")); },
         engine::LogType::Warning, "holds only its header ({file})"},
        {"a header and lines without a row id",
         [](const std::filesystem::path& file) {
             // One line is blank and the other lacks an id. Lines of this kind are not rows, so
             // the file counts as holding only a header.
             ASSERT_TRUE(engine::Files::WriteText(file, "id,value\n\n,9\n"));
         },
         engine::LogType::Warning, "holds only its header ({file})"},
        {"rows that are all refused as too short",
         [](const std::filesystem::path& file) {
             // "value" is the third column, so a row needs three cells, and these have two, one
             // and two. Rows exist but all are refused, which earns a different message from a
             // file with a header alone.
             ASSERT_TRUE(engine::Files::WriteText(file, "id,other,value\ncoins,1\ncoins\nspeed,3\n"));
         },
         engine::LogType::Warning, "has no usable row ({file})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The macro gives one fixture for the whole loop, but each case needs a database that has
        // not started yet. TearDown first closes what the previous SetUp opened, in the first
        // round the one run by the test framework.
        TearDown();
        SetUp();
        DataSetConfig& levels = AddDataSet("Settings", kSettings, {"value"});
        levels.remoteFileName = "levels";
        levels.remoteFeatureName = "tuning";
        ASSERT_TRUE(engine::Files::CreateFolders(Downloads()));
        const std::filesystem::path file = Downloads() / "levels.csv";
        c.make(file);
        WriteRemote({{"fileConfig_tuning", {{"levels", "levels.csv"}}}});
        // That this call returns is part of the test: with a blocking open, the FIFO, which has no
        // writer, would stop it here.
        StartDatabase();

        EXPECT_EQ(5, DatabaseController::GetInt("coins", "value"));
        EXPECT_EQ((std::vector<std::string>{"coins", "speed", "flag"}),
                  DatabaseController::GetAllKeys("Settings"));
        std::string message = c.message;
        // Each message in the table contains "{file}", whose length is the 6, so find has a result
        // in every case.
        message.replace(message.find("{file}"), 6, file.string());
        EXPECT_TRUE(log->Contains(c.level, "[Database] The remote file for the data set \"Settings\" " +
                                               message + "; the shipped table is kept"));
    }
}

// A broken table can hold thousands of faults. The log must show the first few and then one line
// with the number of the rest.
TEST_F(DatabaseControllerTest, ABrokenRemoteTableLogsAFewErrorsAndACount)
{
    DataSetConfig& levels = AddDataSet("Settings", kSettings, {"value"});
    levels.remoteFileName = "levels";
    levels.remoteFeatureName = "tuning";
    // A header naming the key in 10,000 columns, then rows too short for the first of them.
    std::string text = "id";
    // The first "value" is column 2 and is kept; the columns from 3 on repeat it, and each repeat
    // is one error.
    for (int column = 0; column < 10000; ++column)
        text += ",value";
    // Both rows have a single cell where two are needed, which adds two more errors.
    text += "\ncoins\ngems\n";
    ASSERT_TRUE(engine::Files::CreateFolders(Downloads()));
    const std::filesystem::path file = Downloads() / "levels.csv";
    ASSERT_TRUE(engine::Files::WriteText(file, text));
    WriteRemote({{"fileConfig_tuning", {{"levels", "levels.csv"}}}});
    StartDatabase();

    // The extra one is the summary line, which is logged as an error itself. Warnings about the
    // table are not part of this count.
    ASSERT_EQ(DataSetConfig::kMaxErrorsPerTable + 1, log->Count(engine::LogType::Error));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "[Database] Data set \"Settings\": the header names "
                                                      "\"value\" again in column 3; column 2 is kept"));
    // 9,999 repeated columns and two short rows, of which five were logged.
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "... and 9996 more errors in " + file.string()));
}

// A remote table is outside input as much as a remote value: its float cells refuse what is not
// finite, which would break every sum the tunable enters.
TEST_F(DatabaseControllerTest, RemoteTableCellsThatAreNotFiniteReadZero)
{
    DataSetConfig& levels = AddDataSet("Settings", kSettings, {"value"});
    levels.remoteFileName = "levels";
    levels.remoteFeatureName = "tuning";
    ASSERT_TRUE(engine::Files::CreateFolders(Downloads()));
    const std::filesystem::path file = Downloads() / "levels.csv";
    // NaN and -Infinity are written out, while 1e999 becomes infinite through its size; all three
    // have to be caught. The table replaces the shipped one as a whole, so a refused cell reads 0
    // and does not go back to an earlier value. The "far" row is new.
    ASSERT_TRUE(
        engine::Files::WriteText(file, "id,value\ncoins,NaN\nspeed,2.5\nflag,-Infinity\nfar,1e999\n"));
    WriteRemote({{"fileConfig_tuning", {{"levels", "levels.csv"}}}});
    StartDatabase();

    const struct
    {
        const char* row;
        float value;
    } cases[] = {{"coins", 0.0f}, {"speed", 2.5f}, {"flag", 0.0f}, {"far", 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.value, DatabaseController::GetFloat(c.row, "value"));
    }
    EXPECT_EQ("NaN", DatabaseController::GetString("coins", "value")) << "the text view keeps the text";
    EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                              "[Database] Data set \"Settings\": the cell \"far\" / \"value\" of " +
                                  file.string() + " is \"1e999\", not a finite number; it reads 0"));
}

// Single remote cells follow another rule than remote tables: a number that is not finite leaves
// the shipped 3 in place instead of reading 0. A warning appears when neither the number views nor
// the flag view can use the text.
TEST_F(DatabaseControllerTest, RemoteCellsThatNoNumberOrFlagViewTakesAreWarnedAbout)
{
    struct Case
    {
        const char* text;
        float speed; // what the float view reads after the override
        const char* warning; // nullptr: none
    };
    // "true" draws no warning because the flag view accepts it, although the float view keeps its
    // 3. "fast" suits no view except the text one and is reported with its own wording.
    const Case cases[] = {
        {"2.5", 2.5f, nullptr},
        {"NaN", 3.0f, ", not a finite number"},
        {"-Infinity", 3.0f, ", not a finite number"},
        {"1e999", 3.0f, ", not a finite number"},
        {"fast", 3.0f, ", which is no number or flag"},
        {"true", 3.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts the fixture anew for each text, so that the database initialises again and the
        // warnings counted below belong to this text alone.
        TearDown();
        SetUp();
        AddDataSet("Settings", "id,value\nspeed,3\nname,Hill\n", {"value"});
        // "Dune" is no number or flag either, but the shipped "Hill" was not one before it.
        // Replacing text with text loses nothing, so this cell must not raise a warning.
        WriteRemote({{"Settings_speed_value", c.text}, {"Settings_name_value", "Dune"}});
        StartDatabase();

        EXPECT_EQ(c.speed, DatabaseController::GetFloat("speed", "value"));
        EXPECT_EQ(c.text, DatabaseController::GetString("speed", "value"))
            << "the text view takes every value";
        EXPECT_EQ("Dune", DatabaseController::GetString("name", "value"));
        // One warning per cell, not one for each view that refuses the text.
        EXPECT_EQ(c.warning != nullptr ? 1u : 0u, log->Count(engine::LogType::Warning))
            << "once for the number cell, never for the text cell";
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(log->Contains(engine::LogType::Warning,
                                      "[Database] The remote value \"Settings_speed_value\" is \"" +
                                          std::string(c.text) + "\"" + c.warning +
                                          "; the cell keeps its number and flag, only its text is replaced"));
        }
    }
}

}
}
