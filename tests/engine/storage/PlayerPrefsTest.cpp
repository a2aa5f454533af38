#include "engine/storage/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/TimeSpan.h"
#include "tests/support/EngineTest.h"

namespace engine::tests
{
namespace
{

class PlayerPrefsTest : public EngineTest
{
protected:
    static std::string Contents(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    /// The texts of the errors logged, in order.
    static std::vector<std::string> Errors(const LogRecorder& log)
    {
        std::vector<std::string> texts;
        for (const LogMessage& message : log.messages)
        {
            if (message.type == LogType::Error)
                texts.push_back(message.text);
        }
        return texts;
    }

    /// The names of moved-aside stores in the data folder, sorted.
    std::vector<std::string> MovedAside() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Closes the store as a restart of the game would, keeping the same data folder.
    void Reopen()
    {
        ResetAllStatics(); // drops every log sink, and the clock
        Clock::Set(&clock);
        Debug::SetConsoleOutput(false);
        Application::SetPersistentDataPath(dataDir);
    }

    /// The rows as another program (the sqlite3 tool) sees them, without closing our connection.
    std::vector<std::tuple<std::string, std::string, std::string>> RowsSeenFromOutside()
    {
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            auto text = [&](int column) {
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
            };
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
        /// Makes the store unusable; returns the path that must stay as it was.
        std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
        /// Takes the read permission away, once the file's bytes are recorded.
        bool unreadable = false;
    };
    const Case cases[] = {
        {"data folder is a file",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "blocked") << "not a folder";
             Application::SetPersistentDataPath(dir / "blocked");
             return dir / "blocked";
         }},
        {"a folder in the file's place",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "prefs.db");
             std::ofstream(dir / "prefs.db" / "inside") << "kept";
             return dir / "prefs.db" / "inside";
         }},
        {"no permission to read it",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "prefs.db", std::ios::binary) << std::string(4096, 'x');
             return dir / "prefs.db";
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.unreadable && ::geteuid() == 0)
            continue; // root reads the file anyway
        Reopen();
        LogRecorder log;
        const std::filesystem::path file = c.prepare(dataDir);
        const std::string original = Contents(file);
        if (c.unreadable)
            std::filesystem::permissions(file, std::filesystem::perms::none);

        PlayerPrefs::SetInt("level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        const std::string expected = "PlayerPrefs: cannot use " + PlayerPrefs::databasePath().string() + " (";
        bool found = false;
        for (const auto& message : log.messages)
            found |= message.type == LogType::Error && message.text.rfind(expected, 0) == 0 &&
                     message.text.ends_with("); preferences are kept in memory for this session");
        EXPECT_TRUE(found) << (log.messages.empty() ? std::string("nothing logged")
                                                    : log.messages.back().text);
        EXPECT_TRUE(MovedAside().empty());

        Reopen();
        if (c.unreadable)
            std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
        EXPECT_EQ(Contents(file), original);
        std::filesystem::remove_all(dataDir / "prefs.db");
        std::filesystem::remove(file);
    }
}

TEST_F(PlayerPrefsTest, AStoreLockedByAnotherProgramIsLeftAloneAndKeepsItsValues)
{
    PlayerPrefs::SetInt("level", 7);
    Reopen();
    // The sqlite3 tool in the middle of an exclusive transaction, past the 2 s busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    LogRecorder log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_FALSE(PlayerPrefs::isPersistent());
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "PlayerPrefs: cannot use " + PlayerPrefs::databasePath().string() +
                               " (database is locked); preferences are kept in memory for this session"}));
    EXPECT_TRUE(MovedAside().empty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_TRUE(PlayerPrefs::isPersistent());
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsMovedAsideAndAFreshOneTakesItsPlace)
{
    // No database at all, with companions beside it as a crash would leave them.
    const std::string garbage(4096, 'x');
    std::ofstream(dataDir / "prefs.db", std::ios::binary) << garbage;
    std::ofstream(dataDir / "prefs.db-wal", std::ios::binary) << "old wal";
    std::ofstream(dataDir / "prefs.db-shm", std::ios::binary) << "old shm";
    clock.SetUtcOffset(TimeSpan::FromHours(2)); // local time names the file: 2026-01-01 14:00:00
    LogRecorder log; // until the next Reopen, which drops every sink
    PlayerPrefs::SetInt("level", 3);
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    const std::filesystem::path moved = dataDir / "prefs.db.corrupt-20260101-140000";
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "PlayerPrefs: " + PlayerPrefs::databasePath().string() +
                               " is damaged (file is not a database); it was moved to " + moved.string() +
                               " (with its -wal and -shm files) and a fresh store was created: the stored " +
                               "preferences start empty"}));
    EXPECT_EQ(MovedAside(), (std::vector<std::string>{"prefs.db.corrupt-20260101-140000",
                                                      "prefs.db.corrupt-20260101-140000-shm",
                                                      "prefs.db.corrupt-20260101-140000-wal"}));
    EXPECT_EQ(Contents(moved), garbage);
    EXPECT_EQ(Contents(moved.string() + "-wal"), "old wal");
    EXPECT_TRUE(std::filesystem::is_regular_file(moved.string() + "-shm")); // an index SQLite rebuilds
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3) << "the fresh store keeps what is stored in it";

    // A store whose table SQLite finds malformed, damaged again within the same second: the
    // earlier moved-aside file is kept and this one gets the next free name.
    PlayerPrefs::SetString("name", "penguin");
    Reopen();
    {
        std::fstream file(dataDir / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096); // page 2: the root page of the table
        file << std::string(4096, '\xff');
    }
    const std::string damaged = Contents(dataDir / "prefs.db");
    LogRecorder again; // after the Reopen
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    EXPECT_EQ(Errors(again),
              (std::vector<std::string>{
                  "PlayerPrefs: " + PlayerPrefs::databasePath().string() +
                  " is damaged (database disk image is malformed); " + "it was moved to " + moved.string() +
                  "-2 and a fresh store was created: the stored preferences " + "start empty"}));
    // The -wal and -shm only this opening made held nothing and are gone.
    EXPECT_EQ(MovedAside(), (std::vector<std::string>{"prefs.db.corrupt-20260101-140000",
                                                      "prefs.db.corrupt-20260101-140000-2",
                                                      "prefs.db.corrupt-20260101-140000-shm",
                                                      "prefs.db.corrupt-20260101-140000-wal"}));
    EXPECT_EQ(Contents(moved.string() + "-2"), damaged);
    EXPECT_EQ(Contents(moved), garbage);
}

}
}
