#include "engine/storage/PlayerPrefs.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include <sqlite3.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"

namespace engine
{

namespace
{

using Value = std::variant<int, float, std::string>;

constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct KeyHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

/// The table's version, kept in the file's `user_version`. 0: the first table, whose `type`
/// carried an IN-list CHECK, evaluated on every write.
constexpr int kSchemaVersion = 1;

/// No CHECK on `type`: the code writes only the three names and reads any other as unreadable
/// (with a warning).
constexpr const char* kColumns = "(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

enum class Opened
{
    Writable,
    /// Read whole, but nothing can be written: the connection is closed again.
    ReadOnly,
    Failed,
};

/// `file:` URI of an absolute path, every byte SQLite's URI parser could take for syntax
/// ('?', '#', '%' and the like) percent-encoded.
std::string FileUri(const std::filesystem::path& file, const char* query)
{
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(file, ignored).string();
    std::string uri = "file://"; // an empty authority, so a path starting with "//" stays a path
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~')
            uri += c;
        else
            uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    }
    return uri + "?" + query;
}

/// Whether the -wal file holds frames: commits a read ignoring it would not see.
bool WalHoldsFrames(const std::filesystem::path& file)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file.string() + "-wal", code);
    return code ? code != std::errc::no_such_file_or_directory : size > 0;
}

/// The SQLite connection and its prepared statements. Every statement is prepared once with
/// placeholders; values are only ever bound, never spliced into SQL text.
class PrefsDatabase
{
public:
    explicit PrefsDatabase(const std::function<PrefsOpenFault(PrefsOpening)>& fault) : _fault(fault) {}
    ~PrefsDatabase() { Close(); }

    /// Opens for writing (creating or migrating the table when needed) and reads every stored
    /// value into `values`. On failure the connection is closed again and `error` says why; the
    /// file is left as it was. ReadOnly: the values were read but the store cannot be written;
    /// `error` says why and the connection is closed.
    Opened Open(const std::filesystem::path& file, ValueMap& values, std::string& error)
    {
        if (!Connect(file.string(), PrefsOpening::ReadWrite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return Fail(error);
        // Until the store has been read whole, closing must not fold a -wal file into the main
        // file and delete it: when the store turns out damaged, every file goes aside as it was.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::optional<std::string> journal = QueryText("PRAGMA journal_mode = WAL");
        if (!journal)
            return Fail(error);
        if (*journal != "wal")
            Debug::LogWarning("PlayerPrefs: " + file.string() + " runs in journal mode " + *journal +
                              " instead of WAL");
        // WAL with NORMAL keeps every commit across a crash of the game; only a power loss can
        // drop the last commits, and it never corrupts the store. FULL would sync on every write.
        std::optional<std::string> version;
        std::optional<std::string> tables;
        if (!Execute("PRAGMA synchronous = NORMAL") || !(version = QueryText("PRAGMA user_version")) ||
            !(tables =
                  QueryText("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'")))
            return Fail(error);
        const int found = std::atoi(version->c_str());
        std::string readOnly;
        if (found > kSchemaVersion)
            readOnly = "its table has version " + *version + ", newer than version " +
                       std::to_string(kSchemaVersion) + " that this program writes";
        else if (!MakeTable(*tables != "0", found))
            return Fail(error);
        if (!ReadAll(values))
        {
            values.clear();
            return Fail(error);
        }
        if (readOnly.empty() && sqlite3_db_readonly(_db, "main") == 1)
            readOnly = "the file is read-only";
        if (!readOnly.empty())
        {
            error = readOnly;
            Close();
            return Opened::ReadOnly;
        }
        if (!Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     _put) ||
            !Prepare("DELETE FROM prefs WHERE key = ?1", _remove) ||
            !Prepare("DELETE FROM prefs", _removeAll))
        {
            values.clear();
            return Fail(error);
        }
        // A store in use: closing folds the -wal file back in again.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return Opened::Writable;
    }

    /// After a failed Open: whether it failed because the store cannot be written (a read-only
    /// file or folder, a -wal or -shm that cannot be made, a full disk), so reading it read-only
    /// may still work.
    bool unwritable() const
    {
        return _code == SQLITE_READONLY || _code == SQLITE_CANTOPEN || _code == SQLITE_FULL ||
               _code == SQLITE_IOERR;
    }

    /// Reads every stored value of a store that cannot be written, writing nothing: read-only,
    /// which sees the commits in a -wal file but needs a -shm file it can use or make; failing
    /// that, ignoring the -wal and -shm files, only when the -wal holds no frames (commits it
    /// would hide). Whatever the outcome, the connection is closed again, and nothing is ever
    /// moved: a store read this way is never treated as damaged.
    bool ReadOnly(const std::filesystem::path& file, ValueMap& values, std::string& error)
    {
        if (!std::filesystem::is_regular_file(file))
        {
            error = "no file to read";
            return false;
        }
        bool read = Connect(file.string(), PrefsOpening::ReadOnly, SQLITE_OPEN_READONLY) && ReadAll(values);
        if (!read)
        {
            Record();
            error = _message;
            Close();
            values.clear();
            if (WalHoldsFrames(file))
                return false;
            read = Connect(FileUri(file, "immutable=1"), PrefsOpening::Immutable,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) &&
                   ReadAll(values);
        }
        if (!read)
        {
            Record();
            error += "; ignoring its -wal: " + _message;
            values.clear();
        }
        Close();
        return read;
    }

    bool Put(std::string_view key, const Value& value, std::string& error)
    {
        bool bound = BindText(_put, 1, key) && BindText(_put, 2, kTypeNames[value.index()]);
        if (const int* number = std::get_if<int>(&value))
            bound = bound && sqlite3_bind_int(_put, 3, *number) == SQLITE_OK;
        else if (const float* real = std::get_if<float>(&value))
            bound = bound && sqlite3_bind_double(_put, 3, static_cast<double>(*real)) == SQLITE_OK;
        else
            bound = bound && BindText(_put, 3, std::get<std::string>(value));
        if (!bound)
            return Unbound(_put, error);
        return Run(_put, error);
    }

    bool Remove(std::string_view key, std::string& error)
    {
        if (!BindText(_remove, 1, key))
            return Unbound(_remove, error);
        return Run(_remove, error);
    }

    bool RemoveAll(std::string& error) { return Run(_removeAll, error); }

    /// After a failed Open: whether SQLite found the file is no database or a damaged one (and
    /// not locked, unreadable for lack of permission, or otherwise out of reach).
    bool damaged() const { return _code == SQLITE_NOTADB || _code == SQLITE_CORRUPT; }

private:
    /// Opens the connection, unless the fault hook fails this opening.
    bool Connect(const std::string& name, PrefsOpening opening, int flags)
    {
        _code = SQLITE_OK;
        _message.clear();
        const PrefsOpenFault fault = _fault ? _fault(opening) : PrefsOpenFault::None;
        if (fault != PrefsOpenFault::None)
        {
            _code = fault == PrefsOpenFault::ReadOnly ? SQLITE_READONLY : SQLITE_CANTOPEN;
            _message = sqlite3_errstr(_code);
            return false;
        }
        const int code = sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (code == SQLITE_OK)
            // Wait a little for another process (the sqlite3 tool) holding a lock.
            sqlite3_busy_timeout(_db, 2000);
        return code == SQLITE_OK;
    }

    /// Makes the current table: creates it in a new store, or migrates one of an older version in
    /// one transaction that keeps every row. A failed migration is rolled back, leaving the file
    /// as it was.
    bool MakeTable(bool exists, int version)
    {
        if (exists && version == kSchemaVersion)
            return true;
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; ";
        // Column by column, so each value keeps the SQLite type it was written with: the column
        // has no declared type, hence no conversion.
        const std::string sql =
            exists
                ? "BEGIN IMMEDIATE; CREATE TABLE prefs_migrated " + std::string(kColumns) +
                      "; INSERT INTO prefs_migrated (key, type, value) SELECT key, type, value FROM prefs; "
                      "DROP TABLE prefs; ALTER TABLE prefs_migrated RENAME TO prefs; " +
                      setVersion + "COMMIT"
                : "BEGIN IMMEDIATE; CREATE TABLE prefs " + std::string(kColumns) + "; " + setVersion +
                      "COMMIT";
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        Record();
        if (!sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    void Close()
    {
        for (sqlite3_stmt** statement : {&_put, &_remove, &_removeAll})
        {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (_db != nullptr)
            sqlite3_close_v2(_db);
        _db = nullptr;
    }

    /// Keeps the connection's last error, unless one is kept already (a failed transaction is
    /// recorded before its rollback, which would clear it).
    void Record()
    {
        if (_code != SQLITE_OK)
            return;
        _message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        _code = _db != nullptr ? (sqlite3_errcode(_db) & 0xff) : SQLITE_NOMEM;
    }

    Opened Fail(std::string& error)
    {
        Record();
        error = _message;
        Close();
        return Opened::Failed;
    }

    bool Prepare(const char* sql, sqlite3_stmt*& statement)
    {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    }

    bool Execute(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return false;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        {
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE;
    }

    std::optional<std::string> QueryText(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::optional<std::string> result;
        if (sqlite3_step(statement) == SQLITE_ROW)
            result = ColumnText(statement, 0);
        sqlite3_finalize(statement);
        return result;
    }

    static std::string ColumnText(sqlite3_stmt* statement, int column)
    {
        // Blob first: it yields the bytes as stored, where text could convert them.
        const void* data = sqlite3_column_type(statement, column) == SQLITE_BLOB
                               ? sqlite3_column_blob(statement, column)
                               : static_cast<const void*>(sqlite3_column_text(statement, column));
        int size = sqlite3_column_bytes(statement, column);
        return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                               : std::string();
    }

    bool ReadAll(ValueMap& values)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr) !=
            SQLITE_OK)
            return false;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        {
            std::string key = ColumnText(statement, 0);
            std::string type = ColumnText(statement, 1);
            if (std::optional<Value> value = ReadValue(statement, key, type))
                values.insert_or_assign(std::move(key), std::move(*value));
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE;
    }

    /// The stored value, or nullopt (with a warning) for a row edited into a shape we never write.
    static std::optional<Value> ReadValue(sqlite3_stmt* statement, const std::string& key,
                                          const std::string& type)
    {
        const int storage = sqlite3_column_type(statement, 2);
        if (type == "int" && storage == SQLITE_INTEGER)
        {
            sqlite3_int64 number = sqlite3_column_int64(statement, 2);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            {
                Debug::LogWarning("PlayerPrefs: the stored integer " + Quoted(key) +
                                  " does not fit 32 bits; ignored");
                return std::nullopt;
            }
            return Value(static_cast<int>(number));
        }
        if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
        {
            const double number = sqlite3_column_double(statement, 2);
            constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
            if (std::isfinite(number) && std::fabs(number) > largest)
            {
                Debug::LogWarning("PlayerPrefs: the stored float " + Quoted(key) +
                                  " does not fit a float; ignored");
                return std::nullopt;
            }
            return Value(static_cast<float>(number));
        }
        // SQLite keeps a NaN as NULL.
        if (type == "float" && storage == SQLITE_NULL)
            return Value(std::numeric_limits<float>::quiet_NaN());
        if (type == "string")
            return Value(ColumnText(statement, 2));
        Debug::LogWarning("PlayerPrefs: the stored value " + Quoted(key) + " of type " + Quoted(type) +
                          " has an unreadable value; ignored");
        return std::nullopt;
    }

    /// False when SQLite refuses the text (longer than it stores); the statement must not run
    /// then, or it would store NULL in its place.
    static bool BindText(sqlite3_stmt* statement, int index, std::string_view text)
    {
        // SQLITE_STATIC: the text outlives the step, and Run clears the bindings right after.
        return sqlite3_bind_text64(statement, index, text.data(), static_cast<sqlite3_uint64>(text.size()),
                                   SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }

    bool Unbound(sqlite3_stmt* statement, std::string& error)
    {
        error = sqlite3_errmsg(_db);
        sqlite3_clear_bindings(statement);
        return false;
    }

    bool Run(sqlite3_stmt* statement, std::string& error)
    {
        int code = sqlite3_step(statement);
        if (code != SQLITE_DONE)
            error = sqlite3_errmsg(_db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE;
    }

    const std::function<PrefsOpenFault(PrefsOpening)>& _fault;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _remove = nullptr;
    sqlite3_stmt* _removeAll = nullptr;
    /// The primary result code and message of the last failure; SQLITE_OK while none.
    int _code = SQLITE_OK;
    std::string _message;
};

struct PrefsState
{
    bool opened = false;
    std::function<PrefsOpenFault(PrefsOpening)> openFault;
    /// Null while the preferences live in memory only.
    std::unique_ptr<PrefsDatabase> database;
    std::filesystem::path file;
    ValueMap values;
};

ProcessState<PrefsState> g_prefs{[](PrefsState& prefs) {
    prefs.database.reset();
    prefs = PrefsState();
}};

bool Taken(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

/// `<file>.corrupt-<local time yyyyMMdd-HHmmss>` from the engine's clock, with "-2", "-3", ...
/// after it when that name (or its -wal or -shm) is taken, so an earlier moved-aside store is
/// never overwritten.
std::filesystem::path MovedAsidePath(const std::filesystem::path& file)
{
    const std::string stem = file.string() + Format(".corrupt-{0:yyyyMMdd-HHmmss}", Clock::LocalNow());
    auto free = [](const std::string& name) {
        return !Taken(name) && !Taken(name + "-wal") && !Taken(name + "-shm");
    };
    std::string moved = stem;
    for (int n = 2; !free(moved); ++n)
        moved = stem + "-" + std::to_string(n);
    return moved;
}

constexpr const char* kCompanions[] = {"-wal", "-shm"};

/// Which of the -wal and -shm files are there now.
std::array<bool, 2> CompanionsPresent(const std::filesystem::path& file)
{
    return {Taken(file.string() + kCompanions[0]), Taken(file.string() + kCompanions[1])};
}

/// Moves a store SQLite found damaged, with the -wal and -shm files it had before we opened it,
/// out of the way under one new name; the companions keep SQLite's naming beside it
/// (`<moved>-wal`), so the sqlite3 tool opening the moved file reads them too. Companions only
/// our failed opening made hold nothing and are removed. Empty on failure, with `error` set;
/// `companions` names the companions moved ("-wal", "-shm", "-wal and -shm" or empty).
std::filesystem::path MoveAside(const std::filesystem::path& file, std::array<bool, 2> hadCompanions,
                                std::string& companions, std::string& error)
{
    const std::filesystem::path moved = MovedAsidePath(file);
    std::error_code code;
    std::filesystem::rename(file, moved, code);
    if (code)
    {
        error = "cannot be moved aside to " + moved.string() + ": " + code.message();
        return {};
    }
    for (std::size_t i = 0; i < std::size(kCompanions); ++i)
    {
        const char* companion = kCompanions[i];
        const std::filesystem::path from = file.string() + companion;
        if (!Taken(from))
            continue;
        if (!hadCompanions[i])
        {
            std::filesystem::remove(from, code);
            if (!code)
                continue;
        }
        const std::filesystem::path to = moved.string() + companion;
        std::filesystem::rename(from, to, code);
        if (code)
        {
            // A -wal left beside a fresh store would be deleted or replayed into it by SQLite.
            error = "was moved to " + moved.string() + " but " + from.string() + " cannot be moved to " +
                    to.string() + ": " + code.message();
            return {};
        }
        companions += companions.empty() ? companion : std::string(" and ") + companion;
    }
    return moved;
}

void LogReadOnly(const std::string& file, const std::string& reason)
{
    Debug::LogError("PlayerPrefs: cannot write " + file + " (" + reason +
                    "); its stored preferences were read, but changes made in this session will not be kept");
}

PrefsState& Prefs()
{
    PrefsState& prefs = *g_prefs;
    if (prefs.opened)
        return prefs;
    prefs.opened = true;
    prefs.file = PlayerPrefs::databasePath();
    const std::string file = prefs.file.string();
    std::string error = "the data folder cannot be created";
    if (Application::EnsurePersistentDataPath())
    {
        const std::array<bool, 2> hadCompanions = CompanionsPresent(prefs.file);
        auto database = std::make_unique<PrefsDatabase>(prefs.openFault);
        const Opened opened = database->Open(prefs.file, prefs.values, error);
        if (opened == Opened::Writable)
        {
            prefs.database = std::move(database);
            return prefs;
        }
        if (opened == Opened::ReadOnly)
        {
            LogReadOnly(file, error);
            return prefs;
        }
        if (database->damaged())
        {
            // Only a file SQLite calls no database or damaged: a locked or unreadable one is left
            // alone, since moving it would lose stored values that are still fine.
            std::string moveError;
            std::string companions;
            const std::filesystem::path moved = MoveAside(prefs.file, hadCompanions, companions, moveError);
            if (moved.empty())
            {
                Debug::LogError("PlayerPrefs: " + file + " is damaged (" + error + ") and " + moveError +
                                "; preferences are kept in memory for this session");
                return prefs;
            }
            std::string freshError;
            if (database->Open(prefs.file, prefs.values, freshError) == Opened::Writable)
            {
                prefs.database = std::move(database);
                const std::string with = companions.empty() ? std::string()
                                         : companions.find(' ') == std::string::npos
                                             ? " (with its " + companions + " file)"
                                             : " (with its " + companions + " files)";
                Debug::LogError("PlayerPrefs: " + file + " is damaged (" + error + "); it was moved to " +
                                moved.string() + with +
                                " and a fresh store was created: the stored preferences start empty");
                return prefs;
            }
            Debug::LogError("PlayerPrefs: " + file + " is damaged (" + error + "); it was moved to " +
                            moved.string() + " but a fresh store cannot be created (" + freshError +
                            "); preferences are kept in memory for this session");
            return prefs;
        }
        if (database->unwritable())
        {
            // The values are most likely fine: read them, never move the file.
            std::string readError;
            if (database->ReadOnly(prefs.file, prefs.values, readError))
            {
                LogReadOnly(file, error);
                return prefs;
            }
            error += "; read-only: " + readError;
        }
    }
    Debug::LogError("PlayerPrefs: cannot use " + file + " (" + error +
                    "); preferences are kept in memory for this session");
    return prefs;
}

void Store(std::string_view key, Value value)
{
    PrefsState& prefs = Prefs();
    std::string error;
    if (prefs.database && !prefs.database->Put(key, value, error))
        Debug::LogError("PlayerPrefs: cannot store " + Quoted(key) + " in " + prefs.file.string() + ": " +
                        error);
    if (auto it = prefs.values.find(key); it != prefs.values.end())
        it->second = std::move(value);
    else
        prefs.values.emplace(std::string(key), std::move(value));
}

template <class T>
const T* Find(std::string_view key)
{
    PrefsState& prefs = Prefs();
    auto it = prefs.values.find(key);
    return it != prefs.values.end() ? std::get_if<T>(&it->second) : nullptr;
}

}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    Store(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    Store(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Store(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    PrefsState& prefs = Prefs();
    return prefs.values.find(key) != prefs.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    PrefsState& prefs = Prefs();
    std::string error;
    if (prefs.database && !prefs.database->Remove(key, error))
        Debug::LogError("PlayerPrefs: cannot delete " + Quoted(key) + " from " + prefs.file.string() + ": " +
                        error);
    if (auto it = prefs.values.find(key); it != prefs.values.end())
        prefs.values.erase(it);
}

void PlayerPrefs::DeleteAll()
{
    PrefsState& prefs = Prefs();
    std::string error;
    if (prefs.database && !prefs.database->RemoveAll(error))
        Debug::LogError("PlayerPrefs: cannot delete the preferences in " + prefs.file.string() + ": " +
                        error);
    prefs.values.clear();
}

void PlayerPrefs::Save()
{
    Prefs();
}

bool PlayerPrefs::isPersistent()
{
    return Prefs().database != nullptr;
}

std::filesystem::path PlayerPrefs::databasePath()
{
    return Application::persistentDataPath() / "prefs.db";
}

void PlayerPrefs::SetOpenFaultForTests(std::function<PrefsOpenFault(PrefsOpening)> fault)
{
    g_prefs->openFault = std::move(fault);
}

void PlayerPrefs::ResetForTests()
{
    g_prefs.ResetNow();
}

}
