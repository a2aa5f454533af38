#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine
{

/// The ways the store is opened, in the order they are tried, as the open fault hook sees them:
/// for reading and writing; then, when that fails because the file or its folder cannot be
/// written, read-only; then read-only ignoring the -wal and -shm files (SQLite's `immutable`).
enum class PrefsOpening
{
    ReadWrite,
    ReadOnly,
    Immutable,
};

/// How the open fault hook makes an opening fail, as SQLite fails it.
enum class PrefsOpenFault
{
    None,
    /// SQLITE_READONLY: the file cannot be written.
    ReadOnly,
    /// SQLITE_CANTOPEN: the file, or its -wal or -shm, cannot be opened or made.
    CannotOpen,
};

/// The stored preferences: a durable store of integers, floats and texts by key.
///
/// Backed by the SQLite database `<Application::persistentDataPath()>/prefs.db`, opened on first
/// use. Every setter and deleter commits at once, so Save has nothing left to do. Reads are served
/// from memory (the whole store is read when it opens).
///
/// Each key holds one value of one type: a value read as another type than it was stored with
/// reads as absent (the default is returned). A store made by an older version of the table is
/// migrated as it opens, in one transaction that keeps every row as it was.
///
/// A file SQLite reports as no database or damaged is moved aside, with its -wal and -shm files,
/// to `prefs.db.corrupt-<yyyyMMdd-HHmmss>` (local time of engine::Clock) and a fresh, empty store
/// takes its place; the error logged names where the old file went. A store that can be read but
/// not written (a read-only or full data folder, a read-only file, a newer version of the table)
/// is read, one error says that changes will not be kept, and they live in memory for the
/// session. When the database cannot be opened or read for any other reason (locked by another
/// program, no permission, no data folder), an error is logged and the preferences live in
/// memory for the rest of the session. Only a damaged file is ever moved; none is deleted or
/// rewritten. Game thread only. ResetAllStatics closes the database; the next use opens it
/// again, from the data folder current at that moment.
struct PlayerPrefs
{
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    /// Whether the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Kept for callers written against the usual API: every change is already committed.
    static void Save();

    /// False while the preferences live in memory only (the database could not be used or only
    /// read, nor a fresh one made in place of a damaged one).
    static bool isPersistent();
    /// The database file in the current data folder.
    static std::filesystem::path databasePath();

    /// Test hook: called before each opening of the store (see PrefsOpening); a fault other
    /// than None makes that opening fail with that SQLite error before any file is touched.
    /// Cleared by ResetAllStatics.
    static void SetOpenFaultForTests(std::function<PrefsOpenFault(PrefsOpening)> fault);
    static void ResetForTests();
};

}
