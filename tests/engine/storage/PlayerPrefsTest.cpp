#include "engine/storage/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class PlayerPrefsTest : public EngineTest
{
protected:
    /// Closes the store as a restart of the game would, keeping the same data folder.
    void Reopen()
    {
        ResetAllStatics();
        Debug::SetConsoleOutput(false);
        Application::SetPersistentDataPath(dataDir);
    }

    /// The rows as another program (the sqlite3 tool) sees them, without closing our connection.
    std::vector<std::tuple<std::string, std::string, std::string>> RowsSeenFromOutside()
    {
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            auto text = [&](int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))); };
            rows.emplace_back(text(0), text(1), text(2));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(PlayerPrefsTest, ValuesRoundTripAndSurviveReopening)
{
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("name", "P\xC3\xA9nguin | 007");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("nul", std::string("a\0b", 3));
    PlayerPrefs::SetInt("level", 13);

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
        EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
        EXPECT_EQ(PlayerPrefs::GetString("name"), "P\xC3\xA9nguin | 007");
        EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
        EXPECT_EQ(PlayerPrefs::GetString("nul"), std::string("a\0b", 3));
        EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
        EXPECT_TRUE(PlayerPrefs::isPersistent());
        Reopen();
    }

    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", -4), -4);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
    EXPECT_EQ(PlayerPrefs::GetString("absent", "x"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
}

TEST_F(PlayerPrefsTest, AValueReadAsAnotherTypeReadsAsAbsent)
{
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("speed", 2.0f);
    PlayerPrefs::SetString("seven", "7");

    EXPECT_EQ(PlayerPrefs::GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("speed", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("seven", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));

    // Storing another type replaces the value, also in the file.
    PlayerPrefs::SetString("coins", "many");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "many");
    EXPECT_EQ(PlayerPrefs::GetInt("seven", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletionsAreCommittedAtOnce)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.5f);
    PlayerPrefs::SetString("c", "it's");

    using Row = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(RowsSeenFromOutside(),
              (std::vector<Row>{{"a", "int", "1"}, {"b", "float", "2.5"}, {"c", "string", "'it''s'"}}));

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(RowsSeenFromOutside(), (std::vector<Row>{{"b", "float", "2.5"}, {"c", "string", "'it''s'"}}));

    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(RowsSeenFromOutside().empty());

    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, RowsEditedIntoShapesWeNeverWriteAreIgnored)
{
    PlayerPrefs::SetInt("kept", 1);
    Reopen();
    // What a developer could type into the sqlite3 tool.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('wide', 'int', 4294967296), ('text', 'int', 'seven'), "
                           "('huge', 'float', 1e300), ('whole', 'float', 3)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogRecorder log;
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    for (const char* key : {"wide", "text", "huge"})
    {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.0f), -1.0f);
    }
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_TRUE(PlayerPrefs::isPersistent());
}

TEST_F(PlayerPrefsTest, AnUnusableDatabaseKeepsPrefsInMemoryAndTheFileUntouched)
{
    struct Case
    {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
    };
    const Case cases[] = {
        {"corrupt file",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "prefs.db", std::ios::binary) << std::string(4096, 'x');
             return dir / "prefs.db";
         }},
        {"data folder is a file",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "blocked") << "not a folder";
             Application::SetPersistentDataPath(dir / "blocked");
             return dir / "blocked";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reopen();
        LogRecorder log;
        const std::filesystem::path file = c.prepare(dataDir);
        std::ifstream before(file, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

        PlayerPrefs::SetInt("level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        const std::string expected = "PlayerPrefs: cannot use " + PlayerPrefs::databasePath().string() + " (";
        bool found = false;
        for (const auto& message : log.messages)
            found |= message.type == LogType::Error && message.text.rfind(expected, 0) == 0 &&
                     message.text.ends_with("); preferences are kept in memory for this session");
        EXPECT_TRUE(found);

        Reopen();
        std::ifstream after(file, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), original);
        std::filesystem::remove(file);
    }
}

}
}
