// The configuration database at start-up size: 20 data sets of 200 rows by 10 columns, built
// from replacement lines in memory with no remote values. Measures the initialisation and the
// typed lookups, and counts the heap allocations the lookups make (a replaced operator new).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc/AllocationCounter.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "foundation/database/DatabaseController.h"

namespace
{

using snowsling::DatabaseConfig;
using snowsling::DatabaseController;
using snowsling::DataSetConfig;

constexpr int kDataSets = 20;
constexpr int kRows = 200;
constexpr int kColumns = 10;

// This and the two helpers below name the cells both when the data is made and when it is looked
// up, so the two sides cannot drift apart.
std::string DataSetName(int index)
{
    return "Set" + std::to_string(index);
}

std::string RowName(int index)
{
    return "item_" + std::to_string(index);
}

std::string ColumnName(int index)
{
    return "property_" + std::to_string(index);
}

/// Columns hold integers, decimals and words in turn.
std::shared_ptr<DatabaseConfig> MakeConfig()
{
    auto config = std::make_shared<DatabaseConfig>();
    config->mainDataSetId = DataSetName(0);
    for (int d = 0; d < kDataSets; ++d)
    {
        std::vector<std::string> keys;
        // The header starts with the id column, which is not among the keys: each line has 11
        // fields for 10 keys.
        std::string header = "id";
        for (int c = 0; c < kColumns; ++c)
        {
            keys.push_back(ColumnName(c));
            header += "," + keys.back();
        }
        std::vector<std::string> lines{header};
        for (int r = 0; r < kRows; ++r)
        {
            std::string line = RowName(r);
            for (int c = 0; c < kColumns; ++c)
            {
                // Unique within a data set, so a cell tells its place: row 2 holds 23 in column 3,
                // 24.25 in column 4 and word25 in column 5. Every data set gets the same rows.
                const int value = r * kColumns + c;
                line += ',';
                line += c % 3 == 0   ? std::to_string(value)
                        : c % 3 == 1 ? std::to_string(value) + ".25"
                                     : "word" + std::to_string(value);
            }
            lines.push_back(std::move(line));
        }
        auto dataSet = std::make_shared<DataSetConfig>(
            DataSetName(d), nullptr, snowsling::EDataSetSeparatorType::Csv, std::move(keys));
        dataSet->OverrideData(std::move(lines));
        config->allDataSets.push_back(std::move(dataSet));
    }
    return config;
}

/// A fresh engine with the database scene loaded and initialised (one frame).
void StartDatabase(const std::shared_ptr<DatabaseConfig>& config)
{
    engine::ResetAllStatics();
    engine::Debug::SetConsoleOutput(false);
    engine::Scene& scene = engine::SceneManager::CreateScene("QNDatabase");
    engine::GameObject& host = engine::GameObject::Create("database", scene);
    // The host stays inactive while the controller is added, so that the configuration is set
    // before the controller becomes active.
    host.SetActive(false);
    host.AddComponent<DatabaseController>().SetConfig(config);
    host.SetActive(true);
    // An empty JSON object stands for a remote configuration without values. It is delivered
    // before the frame that completes the initialisation.
    DatabaseController::OnRemoteConfigReady("{}");
    engine::Loop::Frame(1.0f / 60.0f);
}

// The configuration is made once, outside the timing, and shared by all iterations. Each iteration
// pays for the engine reset, the new scene, one frame and a single lookup. Success is checked
// once, after the last iteration.
void BM_DatabaseInitialise(benchmark::State& state)
{
    const auto config = MakeConfig();
    for (auto _ : state)
    {
        StartDatabase(config);
        benchmark::DoNotOptimize(DatabaseController::GetInt(RowName(0), ColumnName(0)));
    }
    if (!DatabaseController::IsInitialized())
        state.SkipWithError("the database did not initialise");
    // A plain total, not a rate: 20 * 200 * 10 = 40,000.
    state.counters["cells"] = kDataSets * kRows * kColumns;
    engine::ResetAllStatics();
}
BENCHMARK(BM_DatabaseInitialise)->Unit(benchmark::kMillisecond);

/// One GetInt, one GetFloat and one GetString per iteration, each in another data set and row.
void BM_DatabaseLookup(benchmark::State& state)
{
    StartDatabase(MakeConfig());
    // All names are built before the allocation count is read, so that making these strings is not
    // charged to the lookups.
    std::vector<std::string> dataSets, rows, columns;
    for (int d = 0; d < kDataSets; ++d)
        dataSets.push_back(DataSetName(d));
    for (int r = 0; r < kRows; ++r)
        rows.push_back(RowName(r));
    for (int c = 0; c < kColumns; ++c)
        columns.push_back(ColumnName(c));

    std::size_t i = 0;
    long long sum = 0;
    const std::size_t before = engine::bench::AllocationCount();
    for (auto _ : state)
    {
        const std::string& dataSet = dataSets[i % kDataSets];
        // 7 and 200 share no factor, so 200 iterations visit every row once. As 20 divides 200,
        // the pairs of data set and row then repeat: iteration 30 reads data set 10, row 10.
        const std::string& row = rows[(i * 7) % kRows];
        // Columns 0, 1 and 2 hold an integer, a decimal and a word, matching the three getters.
        // For row 10 they add 100, 101 (from 101.25) and 7, the length of word102.
        sum += DatabaseController::GetInt(dataSet, row, columns[0]);
        sum += static_cast<long long>(DatabaseController::GetFloat(dataSet, row, columns[1]));
        sum += static_cast<long long>(DatabaseController::GetString(dataSet, row, columns[2]).size());
        benchmark::DoNotOptimize(sum);
        ++i;
    }
    // The total for the whole run, not divided by the iterations.
    state.counters["allocations"] = static_cast<double>(engine::bench::AllocationCount() - before);
    // Even row 0 adds 0 + 1 + 5 = 6, so lookups that work cannot leave the sum at zero.
    if (sum == 0)
        state.SkipWithError("the lookups found nothing");
    engine::ResetAllStatics();
}
BENCHMARK(BM_DatabaseLookup);

}

BENCHMARK_MAIN();
