#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BenchDataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace
{

constexpr int kWrites = 1000;

using engine::bench::DataFolder;

std::vector<std::string> Keys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back("level_session_count_" + std::to_string(i));
    return keys;
}

/// The baseline: what a program writing the same settings straight to SQLite does, with the
/// journal mode and synchronous setting PlayerPrefs uses, one prepared upsert, autocommitted.
class RawStore
{
public:
    explicit RawStore(const std::filesystem::path& file)
    {
        if (sqlite3_open_v2(file.c_str(), &_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_exec(_db,
                         "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                         nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(_db,
                               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &_put, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~RawStore()
    {
        sqlite3_finalize(_put);
        sqlite3_close_v2(_db);
    }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // Not inlined, so that callgrind can count them (--toggle-collect='*RawStore::Set*').
    [[gnu::noinline]] void SetInt(std::string_view key, int value)
    {
        Bind(key, "int");
        sqlite3_bind_int(_put, 3, value);
        Step();
    }
    [[gnu::noinline]] void SetString(std::string_view key, std::string_view value)
    {
        Bind(key, "string");
        sqlite3_bind_text64(_put, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        Step();
    }

private:
    void Bind(std::string_view key, const char* type)
    {
        sqlite3_bind_text64(_put, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(_put, 2, type, -1, SQLITE_STATIC);
    }
    void Step()
    {
        if (sqlite3_step(_put) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(_put);
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
};

/// Times `writes` in seconds of wall time.
template <class Writes>
double Timed(Writes&& writes)
{
    const auto start = std::chrono::steady_clock::now();
    writes();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A pair in one run: each iteration makes 1,000 committed writes over 100 keys through
/// PlayerPrefs and the same 1,000 straight to SQLite (the order alternating between
/// iterations, so drift in the machine's load falls on both). Counters: `ours` and `raw` are the
/// times per write, `ratio` is ours / raw.
template <class Write>
void RunPair(benchmark::State& state, Write&& write)
{
    DataFolder folder;
    RawStore raw(folder.path() / "raw.db");
    const auto keys = Keys();
    // Warm-up outside the measurement: opens our store and inserts every key in both, so the
    // timed writes all replace a value.
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        write(keys[i], 0, nullptr);
        write(keys[i], 0, &raw);
    }
    double ours = 0.0;
    double baseline = 0.0;
    bool oursFirst = true;
    for (auto _ : state)
    {
        auto run = [&](RawStore* store) {
            return Timed([&] {
                for (int i = 0; i < kWrites; ++i)
                    write(keys[static_cast<std::size_t>(i) % keys.size()], i, store);
            });
        };
        double oursTime = 0.0;
        double rawTime = 0.0;
        if (oursFirst)
        {
            oursTime = run(nullptr);
            rawTime = run(&raw);
        }
        else
        {
            rawTime = run(&raw);
            oursTime = run(nullptr);
        }
        oursFirst = !oursFirst;
        ours += oursTime;
        baseline += rawTime;
        state.SetIterationTime(oursTime + rawTime);
    }
    const double writes = static_cast<double>(state.iterations()) * kWrites;
    state.counters["ours"] = ours / writes;
    state.counters["raw"] = baseline / writes;
    state.counters["ratio"] = baseline > 0.0 ? ours / baseline : 0.0;
}

void BM_SetIntVersusRawUpsert(benchmark::State& state)
{
    RunPair(state, [](const std::string& key, int i, RawStore* raw) {
        if (raw == nullptr)
            engine::PlayerPrefs::SetInt(key, i);
        else
            raw->SetInt(key, i);
    });
}
BENCHMARK(BM_SetIntVersusRawUpsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

/// The same with a run-summary sized text of 200 characters. Its first characters count the
/// writes, so every write changes the stored value: SQLite writes nothing for an update that
/// leaves a row's bytes as they were, which would time a commit with no page in it.
void BM_SetStringVersusRawUpsert(benchmark::State& state)
{
    std::string value(200, 'r');
    unsigned count = 0;
    RunPair(state, [&value, &count](const std::string& key, int, RawStore* raw) {
        std::to_chars(value.data(), value.data() + 8, ++count, 16);
        if (raw == nullptr)
            engine::PlayerPrefs::SetString(key, value);
        else
            raw->SetString(key, value);
    });
}
BENCHMARK(BM_SetStringVersusRawUpsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

/// Reads are served from memory; shown for comparison.
void BM_PlayerPrefsGetInt(benchmark::State& state)
{
    DataFolder folder;
    const auto keys = Keys();
    for (const auto& key : keys)
        engine::PlayerPrefs::SetInt(key, 1);
    long long sum = 0;
    for (auto _ : state)
        for (int i = 0; i < kWrites; ++i)
            sum += engine::PlayerPrefs::GetInt(keys[static_cast<std::size_t>(i) % keys.size()]);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_PlayerPrefsGetInt)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
