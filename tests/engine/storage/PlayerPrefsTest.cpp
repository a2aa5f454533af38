/*
 * Checks a key-value store of preferences kept in an SQLite table, prefs.db in the data folder:
 * what it reads and writes, and how it copes with a file that is odd, locked, damaged, older,
 * newer or not writable. The first PlayerPrefs call after a Reopen opens the store, so the failure
 * tests arrange the file, start a LogRecorder and only then make a call. Reopen ends one session
 * and starts the next on the same folder. Some helpers look at the file through SQLite connections
 * of their own, so those checks do not rely on PlayerPrefs reading back its own writes.
 */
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
        // A file that is absent or cannot be opened reads as an empty string, so two absent files
        // compare equal.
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
        // The -wal and -shm moved along with a store share its prefix, so they are listed too. A
        // directory_iterator has no fixed order, hence the sort.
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
        // Set after the reset, which would drop it again. The fixture's clock object keeps its
        // time and offset, so a reopened store sees the same second.
        Clock::Set(&clock);
        Debug::SetConsoleOutput(false);
        Application::SetPersistentDataPath(dataDir);
    }

    /// The rows as another program (the sqlite3 tool) sees them, without closing our connection.
    std::vector<std::tuple<std::string, std::string, std::string>> RowsSeenFromOutside()
    {
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
        sqlite3* db = nullptr;
        // Read-only, so looking can neither create the file nor change a row while the store under
        // test has it open.
        EXPECT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // quote() turns each value into SQL text: 1 and 2.5 stay bare, it's becomes 'it''s'. A
        // NULL becomes the word NULL, so the value column never gives a null pointer.
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            auto text = [&](int column) {
                // SQLite's text pointer lasts only until the next step, so the text is copied into
                // a string.
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
            };
            rows.emplace_back(text(0), text(1), text(2));
        }
        // The statement goes first: sqlite3_close refuses a connection that still has one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    /// Runs SQL on the store as another program would; with `keepWal` the connection closes
    /// without folding its -wal file back, as a crash would leave it.
    void Exec(const std::string& sql, bool keepWal = false)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
        // The last connection to close normally copies the -wal into the database and removes it.
        // With that switched off, the commits stay in the -wal for the next opening to find.
        if (keepWal)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    /// Every row with its value's SQLite type and bytes, and the table version, read-only.
    std::vector<std::string> StoredAsIs()
    {
        // The version comes first, and callers read it with front(). The rows follow as key, type,
        // SQLite type and hex: a stored 12 gives "level int integer 3132", the hex of its two
        // digits. The ORDER BY sits in an inner SELECT because SQLite does not take one on a
        // single arm of a UNION ALL. With the SQLite type in the text, a migration that turned the
        // string 7 into a number would show.
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db,
                               "SELECT 'version ' || user_version FROM pragma_user_version UNION ALL "
                               "SELECT * FROM (SELECT key || ' ' || type || ' ' || typeof(value) || ' ' || "
                               "hex(value) FROM prefs ORDER BY key)",
                               -1, &statement, nullptr),
            SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
};

/// The first table, as the first version of the store made it.
constexpr const char* kFirstTable = "PRAGMA journal_mode = WAL; "
                                    "CREATE TABLE prefs ("
                                    "key TEXT PRIMARY KEY NOT NULL, "
                                    "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), "
                                    "value);";

TEST_F(PlayerPrefsTest, ValuesRoundTripAndSurviveReopening)
{
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    // SQLite has no NaN and keeps it as NULL, so reading must turn the NULL of a float row back
    // into NaN.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("name", "P\xC3\xA9nguin | 007");
    PlayerPrefs::SetString("empty", "");
    // The length is given so that the string keeps the NUL in its middle; the write and the read
    // must both go by length, not stop at that NUL.
    PlayerPrefs::SetString("nul", std::string("a\0b", 3));
    PlayerPrefs::SetInt("level", 13);

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
        EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
        // Compared exactly: a float widened to a double and narrowed again loses nothing.
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
        EXPECT_EQ(PlayerPrefs::GetString("name"), "P\xC3\xA9nguin | 007");
        // A default other than the stored text tells a stored empty string from a missing key.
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

    // A type mismatch gives the caller's default without any conversion: even the text 7 is no
    // int. HasKey does not look at the type.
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
    // A second connection sees the rows with no Save before, so each Set has committed by itself.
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
    // One normal write makes the table, and the Reopen closes the store before rows are put in
    // from outside.
    PlayerPrefs::SetInt("kept", 1);
    Reopen();
    // What a developer could type into the sqlite3 tool.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
    // 4294967296 is 2^32, whose low 32 bits are zero, so cutting it down to an int would give 0
    // instead of the default. 1e300 lies beyond the float range. The 3 is stored as an integer but
    // fits a float, so that row is accepted.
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
    // One warning for each bad row, although each bad key is asked for three times.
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
             // The data path itself is a regular file here, so no database can be made below it.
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
        // The first case points the data path elsewhere; this puts it back before the next one
        // prepares.
        Reopen();
        LogRecorder log;
        const std::filesystem::path file = c.prepare(dataDir);
        const std::string original = Contents(file);
        if (c.unreadable)
            std::filesystem::permissions(file, std::filesystem::perms::none);

        PlayerPrefs::SetInt("level", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        // Only the start and the end of the message are compared, as the reason in between depends
        // on the case.
        const std::string expected = "PlayerPrefs: cannot use " + PlayerPrefs::databasePath().string() + " (";
        bool found = false;
        for (const auto& message : log.messages)
            found |= message.type == LogType::Error && message.text.rfind(expected, 0) == 0 &&
                     message.text.ends_with("); preferences are kept in memory for this session");
        EXPECT_TRUE(found) << (log.messages.empty() ? std::string("nothing logged")
                                                    : log.messages.back().text);
        EXPECT_TRUE(MovedAside().empty());

        // The session closes while the permission is still off, so closing is part of what must
        // leave the file alone.
        Reopen();
        if (c.unreadable)
            std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
        EXPECT_EQ(Contents(file), original);
        // In the case of the folder this already takes `file` with it; the remove after it then
        // finds nothing, which is no error.
        std::filesystem::remove_all(dataDir / "prefs.db");
        std::filesystem::remove(file);
    }
}

TEST_F(PlayerPrefsTest, AStoreLockedByAnotherProgramIsLeftAloneAndKeepsItsValues)
{
    const struct
    {
        const char* name;
        /// Makes a store holding "level" = 7.
        std::function<void()> prepare;
        /// What the other program runs and holds, past the 2 s busy timeout.
        const char* lock;
    } cases[] = {
        {"the sqlite3 tool in the middle of an exclusive transaction",
         [this] {
             // The write makes the store, and the Reopen closes our connection so that the other
             // one can take its exclusive lock.
             PlayerPrefs::SetInt("level", 7);
             Reopen();
         },
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"},
        {"a write transaction while a store of the first table is to be migrated",
         [this] { Exec(std::string(kFirstTable) + "INSERT INTO prefs VALUES ('level', 'int', 7);"); },
         "BEGIN IMMEDIATE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Reopen();
        c.prepare();
        // Recorded before the other connection locks, since an exclusive lock would keep this
        // reader out as well.
        const std::vector<std::string> before = StoredAsIs();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);

        LogRecorder log;
        // The stored 7 is out of reach, so the default comes back. A lock is not taken for damage,
        // so nothing is moved aside.
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        EXPECT_EQ(Errors(log),
                  (std::vector<std::string>{
                      "PlayerPrefs: cannot use " + PlayerPrefs::databasePath().string() +
                      " (database is locked); preferences are kept in memory for this session"}));
        EXPECT_TRUE(MovedAside().empty());

        // With the lock gone StoredAsIs can read again, but the session under test stays in memory
        // until the Reopen.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(StoredAsIs(), before) << "a migration that cannot run leaves the store as it was";
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
        EXPECT_TRUE(PlayerPrefs::isPersistent());
        // The first table has version 0, so the second case gets here only by being migrated once
        // the lock is gone.
        EXPECT_EQ(StoredAsIs().front(), "version 1");
    }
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
    // This call opens the store, finds no database in the file, moves the three files aside and
    // puts the value in a fresh store.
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
    // Closing folds the -wal back, so no copy of the table's page in there can stand in for the
    // one about to be overwritten.
    Reopen();
    {
        // Opened for reading and writing together, since an output stream alone would empty the
        // file.
        std::fstream file(dataDir / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        // Page numbers start at 1 and a page is 4096 bytes here, so page 2 begins at byte 4096.
        // Page 1 with the file header stays whole, so the file still passes for a database and the
        // damage shows only when the table is read.
        file.seekp(4096); // page 2: the root page of the table
        file << std::string(4096, '\xff');
    }
    const std::string damaged = Contents(dataDir / "prefs.db");
    LogRecorder again; // after the Reopen
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    // The clock has not moved, so the name with this time stamp is taken and -2 is added to it.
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

TEST_F(PlayerPrefsTest, AStoreOfTheFirstTableIsMigratedWithEveryRowAsItWas)
{
    // Written as the first version wrote them, with a row it never wrote but must not lose.
    Exec(
        std::string(kFirstTable) +
        "INSERT INTO prefs VALUES ('level', 'int', 12), ('min', 'int', -2147483648), "
        "('volume', 'float', 0.10000000149011612), ('nan', 'float', NULL), ('name', 'string', 'Penguin'), "
        "('nul', 'string', CAST(X'610062' AS TEXT)), ('seven', 'string', '7'), ('wide', 'int', 4294967296);");
    // The value column has no declared type, so SQLite keeps each value as given: '7' stays text
    // and 12 an integer. The migrated table is compared with this list.
    std::vector<std::string> before = StoredAsIs();
    ASSERT_EQ(before.front(), "version 0");

    LogRecorder log;
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    // 0.10000000149011612 is 0.1f written as a double, so it narrows back to exactly that float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetString("seven"), "7");
    EXPECT_FALSE(PlayerPrefs::HasKey("wide"));
    EXPECT_TRUE(PlayerPrefs::isPersistent());
    EXPECT_TRUE(Errors(log).empty());
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "the row too wide to read";

    // Every row, with its SQLite type and bytes, is as it was; only the version moved on.
    before.front() = "version 1";
    // The list includes wide, which is skipped when reading but must still be carried over.
    EXPECT_EQ(StoredAsIs(), before);

    // The migrated table must take updates, a new key and a deletion, and still have the untouched
    // min after reopening.
    PlayerPrefs::SetInt("level", 13);
    PlayerPrefs::SetString("seven", "seven");
    PlayerPrefs::SetFloat("fresh", 2.5f);
    PlayerPrefs::DeleteKey("name");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
    EXPECT_EQ(PlayerPrefs::GetString("seven"), "seven");
    EXPECT_EQ(PlayerPrefs::GetFloat("fresh"), 2.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(StoredAsIs().front(), "version 1");
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenIsReadAndChangesStayInMemory)
{
    using Faults = std::vector<std::pair<PrefsOpening, PrefsOpenFault>>;
    // The three ways of opening, in the order they are tried: when one fails the next may follow,
    // as the joined reasons in the last two cases show.
    constexpr auto kReadWrite = PrefsOpening::ReadWrite;
    constexpr auto kReadOnly = PrefsOpening::ReadOnly;
    constexpr auto kImmutable = PrefsOpening::Immutable;
    constexpr auto kCannotOpen = PrefsOpenFault::CannotOpen;
    const std::string cannotOpen = "unable to open database file";
    struct Case
    {
        const char* name;
        /// Prepares the store, which holds "level" = 4 when this runs.
        std::function<void()> prepare;
        // The openings listed here fail; the others run as usual, so an empty list leaves the
        // outcome to the file itself.
        Faults faults;
        /// The reason in the one error logged; empty when the store cannot be read either.
        std::string reason;
        /// The whole error when the store cannot be read.
        std::string unreadable = {};
        /// "level" in the session, then in the store when it opens again as usual (-1: absent).
        int level = 4;
        // -1 belongs to the damaged file, which the next usual opening can no longer read a level
        // from.
        int stored = 4;
    };
    // Two rules decide what a session without write access may do. It ignores the -wal only when
    // no commits are in it, or the old 4 would be shown where 5 is stored. It also reads an older
    // table as it stands and leaves a damaged file in its place, since migrating or moving changes
    // the store.
    const Case cases[] = {
        {"no -wal or -shm can be made", [] {}, {{kReadWrite, kCannotOpen}}, cannotOpen},
        {"the file cannot be written",
         [] {},
         {{kReadWrite, PrefsOpenFault::ReadOnly}},
         "attempt to write a readonly database"},
        {"nor opened read-only: read ignoring the -wal",
         [] {},
         {{kReadWrite, kCannotOpen}, {kReadOnly, kCannotOpen}},
         cannotOpen},
        {"commits in the -wal are read",
         [this] { Exec("UPDATE prefs SET value = 5 WHERE key = 'level'", true); },
         {{kReadWrite, kCannotOpen}},
         cannotOpen,
         {},
         5,
         5},
        {"a -wal with commits is never ignored",
         [this] { Exec("UPDATE prefs SET value = 5 WHERE key = 'level'", true); },
         {{kReadWrite, kCannotOpen}, {kReadOnly, kCannotOpen}},
         {},
         "(unable to open database file; read-only: unable to open database file)",
         0,
         5},
        {"an older table is read without migrating it",
         [this] {
             std::filesystem::remove(dataDir / "prefs.db");
             Exec(std::string(kFirstTable) + "INSERT INTO prefs VALUES ('level', 'int', 4);");
         },
         {{kReadWrite, PrefsOpenFault::ReadOnly}},
         "attempt to write a readonly database"},
        {"a newer table is read but never written",
         [this] { Exec("PRAGMA user_version = 2"); },
         {},
         "its table has version 2, newer than version 1 that this program writes"},
        {"a damaged file is never moved aside",
         [this] { std::ofstream(dataDir / "prefs.db", std::ios::binary) << std::string(4096, 'x'); },
         {{kReadWrite, kCannotOpen}},
         {},
         "(unable to open database file; read-only: file is not a database; ignoring its -wal: file is not a "
         "database)",
         0,
         -1},
        {"no opening works",
         [] {},
         {{kReadWrite, kCannotOpen}, {kReadOnly, kCannotOpen}, {kImmutable, kCannotOpen}},
         {},
         "(unable to open database file; read-only: unable to open database file; ignoring its -wal: unable "
         "to open database file)",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Reopen();
        PlayerPrefs::SetInt("level", 4);
        Reopen();
        c.prepare();
        // Kept for comparison after the session. A missing -wal gives an empty string and must be
        // missing or empty afterwards too; -shm is left out, being an index that SQLite rebuilds.
        const std::vector<std::string> files = [this] {
            std::vector<std::string> contents;
            for (const char* name : {"prefs.db", "prefs.db-wal"})
                contents.push_back(Contents(dataDir / name));
            return contents;
        }();
        const Faults faults = c.faults;
        // Set after prepare and before the first call, which opens the store. Nothing else here
        // takes the hook away, so the Reopen after the checks has to drop it with the other
        // statics.
        PlayerPrefs::SetOpenFaultForTests([faults](PrefsOpening opening) {
            for (const auto& [faulted, fault] : faults)
            {
                if (faulted == opening)
                    return fault;
            }
            return PrefsOpenFault::None;
        });

        LogRecorder log;
        const std::string file = PlayerPrefs::databasePath().string();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), c.level);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        // These changes work on the values in memory. The DeleteAll would empty the stored table
        // if it got through, which the comparison of the files would show.
        PlayerPrefs::SetInt("level", 9);
        PlayerPrefs::SetString("name", "penguin");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("coins", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3) << "kept in memory";
        // Said once, however many changes follow.
        const std::string expected =
            c.reason.empty()
                ? "PlayerPrefs: cannot use " + file + " " + c.unreadable +
                      "; preferences are kept in memory for this session"
                : "PlayerPrefs: cannot write " + file + " (" + c.reason +
                      "); its stored preferences were read, but changes made in this session will "
                      "not be kept";
        EXPECT_EQ(Errors(log), (std::vector<std::string>{expected}));
        EXPECT_TRUE(MovedAside().empty());

        Reopen();
        // The files are compared before the next PlayerPrefs call, which opens the store with
        // writing allowed and may then migrate it, fold the -wal back or move the file aside.
        EXPECT_EQ(Contents(dataDir / "prefs.db"), files[0]);
        EXPECT_EQ(Contents(dataDir / "prefs.db-wal"), files[1]);
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), c.stored) << "nothing of the session was stored";
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    }
}

TEST_F(PlayerPrefsTest, AReadOnlyDataFolderOrFileIsRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permission bits say; the fault hook covers this";
    namespace fs = std::filesystem;
    // Each target loses its write permission for one session. The folder keeps its execute bit,
    // without which nothing inside it could be reached.
    const struct
    {
        const char* name;
        fs::path target;
        fs::perms readOnly;
        fs::perms writable;
    } cases[] = {
        {"a read-only data folder", dataDir, fs::perms::owner_read | fs::perms::owner_exec,
         fs::perms::owner_all},
        {"a read-only file", dataDir / "prefs.db", fs::perms::owner_read,
         fs::perms::owner_read | fs::perms::owner_write},
    };
    PlayerPrefs::SetInt("level", 8);
    PlayerPrefs::SetString("name", "penguin");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Closes the store while the folder can still be written, so the -wal is folded back and
        // removed before the permission goes.
        Reopen();
        // Given back however the case ends, so the folder can be removed.
        struct Restore
        {
            // A reference is enough, since the case outlives this object. The destructor also runs
            // when an ASSERT leaves the test early.
            const fs::path& target;
            fs::perms writable;
            ~Restore() { fs::permissions(target, writable); }
        } restore{c.target, c.writable};
        fs::permissions(c.target, c.readOnly);
        LogRecorder log;
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "penguin");
        PlayerPrefs::SetInt("level", 9);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
        EXPECT_FALSE(PlayerPrefs::isPersistent());
        const std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start and the end are compared, which leaves room for a different SQLite reason
        // for a folder than for a file.
        EXPECT_TRUE(
            errors[0].starts_with("PlayerPrefs: cannot write " + PlayerPrefs::databasePath().string()))
            << errors[0];
        EXPECT_TRUE(
            errors[0].ends_with("; its stored preferences were read, but changes made in this session "
                                "will not be kept"))
            << errors[0];
        // Closed while still read-only, so closing cannot write either; the permission comes back
        // before the next opening.
        Reopen();
        fs::permissions(c.target, c.writable);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 8) << "nothing of the session was stored";
        EXPECT_TRUE(MovedAside().empty());
    }
}

}
}
