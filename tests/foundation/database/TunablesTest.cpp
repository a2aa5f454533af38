/*
 * Checks lookups by data set, row and column in a small in-memory CSV table, and the overrides,
 * conditions, providers and JSON-read fields that depend on such ids. StartDatabase provides live
 * data: it puts a configuration on a controller, signals that remote configuration is ready and
 * runs one frame, after which reads see the table. Overrides and conditions share the same two
 * rows, so changing a cell shifts expectations in several tests. The control group test builds its
 * own configuration, since it also asks before the controller exists, before it is initialised and
 * after it is gone.
 */
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "foundation/database/DataSetConfig.h"
#include "foundation/database/DatabaseCondition.h"
#include "foundation/database/DatabaseConfig.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/database/DatabaseEntryProvider.h"
#include "foundation/database/DatabasePath.h"
#include "foundation/database/DatabaseUtils.h"
#include "foundation/database/OverrideInfo.h"
#include "foundation/database/SelectableInfo.h"
#include "kit/YRBCore.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

using engine::GameObject;
using engine::LogRecorder;
using engine::LogType;

const std::vector<std::string> kKeys = {"count", "ratio", "label", "flag"};
// Row a fills each column and row b leaves label empty. The ratio 0.30000001 rounds to the same
// float as 0.3f, while 0.3001 stays well apart from it; the float conditions rely on both.
constexpr const char* kSettingsText = "id,count,ratio,label,flag\n"
                                      "a,7,0.30000001,hello,TRUE\n"
                                      "b,0,0.3001,,false\n";

std::shared_ptr<DataSetConfig> MakeDataSet(std::string id, std::string remoteFileName = {},
                                           std::string remoteFeatureName = {})
{
    // The id is used twice in one call, so it is not moved: arguments are evaluated in no fixed
    // order, and the other use could see an emptied string.
    auto dataSet = std::make_shared<DataSetConfig>(id, std::make_shared<engine::TextAsset>(id, kSettingsText),
                                                   EDataSetSeparatorType::Csv, kKeys);
    dataSet->remoteFileName = std::move(remoteFileName);
    dataSet->remoteFeatureName = std::move(remoteFeatureName);
    return dataSet;
}

class TunablesTest : public GameTest
{
protected:
    /// A controller holding `config`, not yet told that remote configuration is ready.
    static DatabaseController& AddController(std::shared_ptr<DatabaseConfig> config)
    {
        auto& controller = GameObject::Create("Database").AddComponent<DatabaseController>();
        controller.SetConfig(std::move(config));
        return controller;
    }

    /// The "Settings" data set as main, initialised the way the game does it.
    void StartDatabase()
    {
        auto config = std::make_shared<DatabaseConfig>();
        config->mainDataSetId = "Settings";
        config->allDataSets = {MakeDataSet("Settings")};
        AddController(std::move(config));
        // The signal alone does not finish initialisation; the following frame does, so both must
        // come before a lookup and in this order.
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }
};

// One value for each kind of override. The tables fill it by position, so the field order must
// stay count, ratio, label, flag.
struct Values
{
    int i;
    float f;
    std::string s;
    bool b;
};

// Three outcomes are told apart: the cell, the set value and the type's default. The set values
// 42, 2.5 and fallback match neither of the others. A bool has just two values, so its set value
// varies by case: false where the cell reads TRUE, true where a missing cell would give false.
TEST_F(TunablesTest, OverrideInfoReadsTheCellOnlyWhileEnabledAndComplete)
{
    StartDatabase();
    struct Case
    {
        const char* what;
        bool enabled;
        const char* file;
        const char* id;
        Values defaults;
        Values expected;
    };
    const Case cases[] = {
        {"enabled reads the cell",
         true,
         "Settings",
         "a",
         {42, 2.5f, "fallback", false},
         {7, 0.3f, "hello", true}},
        {"empty item id gives the set value",
         true,
         "Settings",
         "",
         {42, 2.5f, "fallback", true},
         {42, 2.5f, "fallback", true}},
        {"missing row gives the type's default",
         true,
         "Settings",
         "zzz",
         {42, 2.5f, "fallback", true},
         {0, 0.0f, "", false}},
        {"missing data set gives the type's default",
         true,
         "Nope",
         "a",
         {42, 2.5f, "fallback", true},
         {0, 0.0f, "", false}},
        {"off gives the set value although the cell exists",
         false,
         "Settings",
         "a",
         {42, 2.5f, "fallback", false},
         {42, 2.5f, "fallback", false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const OverrideInfoInt i(c.enabled, c.defaults.i, {c.file, c.id, "count"});
        const OverrideInfoFloat f(c.enabled, c.defaults.f, {c.file, c.id, "ratio"});
        const OverrideInfoString s(c.enabled, c.defaults.s, {c.file, c.id, "label"});
        const OverrideInfoBool b(c.enabled, c.defaults.b, {c.file, c.id, "flag"});
        EXPECT_EQ(i.Get(), c.expected.i);
        EXPECT_FLOAT_EQ(f.Get(), c.expected.f);
        EXPECT_EQ(s.Get(), c.expected.s);
        EXPECT_EQ(b.Get(), c.expected.b);
        // Needs the flag and a non-empty item id, not an existing cell. The zzz and Nope cases
        // therefore count as enabled, which is why they give the type's default and not the set
        // value.
        EXPECT_EQ(i.IsEnabled(), c.enabled && *c.id != '\0');
    }
}

/// What a condition raised, in order.
struct ConditionLog
{
    int trues = 0;
    int falses = 0;
    std::vector<bool> results;
    std::vector<engine::Connection> connections;

    // The listeners capture this, so the log must stay at its address while the condition can
    // raise; they would not follow a copy or a move. Call it before the condition is enabled, or
    // the first result is missed.
    void Watch(DatabaseCondition& condition)
    {
        connections.push_back(condition.OnConditionTrue.Connect([this] { ++trues; }));
        connections.push_back(condition.OnConditionFalse.Connect([this] { ++falses; }));
        connections.push_back(
            condition.OnCondition.Connect([this](bool result) { results.push_back(result); }));
    }
};

/// Builds the condition with its path, reference and listeners set before it is first enabled.
template <class T, class V>
T& AddCondition(ConditionLog& log, DatabasePath path, V reference)
{
    // Enabling waits until this batch is destroyed at the return, when path, reference and
    // listeners are in place. The caller can check the first result at once, without running a
    // frame.
    engine::CreationBatch batch;
    auto& condition = GameObject::Create("Cond").AddComponent<T>();
    condition.SetPath(std::move(path));
    condition.SetReferenceValue(std::move(reference));
    log.Watch(condition);
    return condition;
}

TEST_F(TunablesTest, ConditionsCompareTheCellWhenEnabled)
{
    StartDatabase();
    struct Case
    {
        const char* what;
        // Each entry builds its own condition type, so the table stores a function returning the
        // common base. The lambdas capture nothing, which lets them convert to this plain pointer.
        DatabaseCondition& (*add)(ConditionLog&);
        bool expected;
    };
    const Case cases[] = {
        {"float within the relative tolerance",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionFloat>(l, {"Settings", "a", "ratio"}, 0.3f);
         },
         true},
        {"float one step away is still equal",
         [](ConditionLog& l) -> DatabaseCondition& {
             // The reference is the next float above 0.3f, about 0.00000003 higher, so a plain ==
             // against the cell would fail.
             return AddCondition<DatabaseConditionFloat>(l, {"Settings", "a", "ratio"},
                                                         std::nextafter(0.3f, 1.0f));
         },
         true},
        {"float 0.3001 is not 0.3",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionFloat>(l, {"Settings", "b", "ratio"}, 0.3f);
         },
         false},
        {"int equal",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionInt>(l, {"Settings", "a", "count"}, 7);
         },
         true},
        {"int different",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionInt>(l, {"Settings", "a", "count"}, 8);
         },
         false},
        {"bool equal",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionBool>(l, {"Settings", "a", "flag"}, true);
         },
         true},
        {"string is case-sensitive",
         [](ConditionLog& l) -> DatabaseCondition& {
             return AddCondition<DatabaseConditionString>(l, {"Settings", "a", "label"},
                                                          std::string("Hello"));
         },
         false},
        {"a missing text equals an empty reference",
         [](ConditionLog& l) -> DatabaseCondition& {
             // No row zzz exists, so the cell reads as an empty text. The comparison still happens
             // and raises a result, unlike a path whose row id is empty.
             return AddCondition<DatabaseConditionString>(l, {"Settings", "zzz", "label"}, std::string());
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConditionLog log;
        c.add(log);
        EXPECT_EQ(log.results, std::vector<bool>{c.expected});
        EXPECT_EQ(log.trues, c.expected ? 1 : 0);
        EXPECT_EQ(log.falses, c.expected ? 0 : 1);
    }
}

// Expects three results: one from the first enable inside AddCondition, one from SetEnabled(true)
// and one from SetActive(true). Switching off raises nothing, or results would be longer.
TEST_F(TunablesTest, ConditionFiresAgainOnEveryEnableAndWarnsOnAnIncompletePath)
{
    StartDatabase();
    ConditionLog log;
    auto& condition = AddCondition<DatabaseConditionInt>(log, {"Settings", "a", "count"}, 7);
    condition.SetEnabled(false);
    condition.SetEnabled(true);
    condition.gameObject().SetActive(false);
    condition.gameObject().SetActive(true);
    EXPECT_EQ(log.trues, 3);
    EXPECT_EQ(log.results, (std::vector<bool>{true, true, true}));

    LogRecorder logs;
    ConditionLog silent;
    // The reference 0 is also what a missing count reads as, so a comparison made despite the
    // empty row id would raise true. Silence therefore shows that no result was raised.
    AddCondition<DatabaseConditionInt>(silent, {"Settings", "", "count"}, 0);
    EXPECT_TRUE(logs.Contains(LogType::Warning, "[DatabaseCondition] Path is incomplete on Cond"));
    EXPECT_EQ(silent.trues + silent.falses, 0);
    EXPECT_TRUE(silent.results.empty());
}

TEST_F(TunablesTest, IsControlGroupTellsWhetherTheShippedTableIsRead)
{
    EXPECT_TRUE(DatabaseUtils::IsControlGroup("Settings")) << "no controller";

    std::ofstream(dataDir / "remote_config.json") << R"({"fileConfig_levels": {"Levels.csv": "Levels.csv"}})";
    kit::YRBCore::Setup();
    auto config = std::make_shared<DatabaseConfig>();
    config->mainDataSetId = "Forced";
    // Forced has a remote file name ending in a space and Override, and leaves the control group;
    // Spaceless lacks the space and stays. Remote names the feature levels, matching
    // fileConfig_levels in the JSON, and leaves; Quiet names one without an entry and stays. Dup
    // appears twice and stays, so the first set with an id decides, not the second with its
    // Override name.
    config->allDataSets = {
        MakeDataSet("Settings"),
        MakeDataSet("Forced", "Levels Override"),
        MakeDataSet("Spaceless", "LevelsOverride"),
        MakeDataSet("Remote", "", "levels"),
        MakeDataSet("Quiet", "", "quiet"),
        MakeDataSet("Dup"),
        MakeDataSet("Dup", "Dup Override"),
    };
    DatabaseController& controller = AddController(config);
    // The same id gives false below, so this true comes from the missing initialisation, not from
    // the data set.
    EXPECT_TRUE(DatabaseUtils::IsControlGroup("Forced")) << "not initialised yet";

    DatabaseController::OnRemoteConfigReady("");
    Frames(1);
    ASSERT_TRUE(DatabaseController::IsInitialized());
    const std::pair<const char*, bool> cases[] = {
        {"Settings", true}, {"Forced", false}, {"Spaceless", true}, {"Remote", false},
        {"Quiet", true},    {"Dup", true},     {"Unknown", true},   {"", false},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(DatabaseUtils::IsControlGroup(id), expected) << '"' << id << '"';

    // Destruction completes within the next frame, so controller must not be used after it.
    engine::Object::Destroy(&controller.gameObject());
    Frames(1);
    EXPECT_TRUE(DatabaseUtils::IsControlGroup("Forced")) << "controller gone";
}

/// Records the ids it is given, tagged with its own label.
class RecordingEntry : public engine::Component, public IDatabaseEntry
{
public:
    RecordingEntry(std::vector<std::string>& calls, std::string label)
        : _calls(calls), _label(std::move(label))
    {
    }

    void LoadDatabaseProperties(std::string_view dataSetId, std::string_view entryId) override
    {
        _calls.push_back(_label + ":" + std::string(dataSetId) + "/" + std::string(entryId));
    }

private:
    // Owned by the test and shared by its entries, so one list shows the order across components;
    // it must outlive their calls.
    std::vector<std::string>& _calls;
    std::string _label;
};

class PlainComponent : public engine::Component
{
};

TEST_F(TunablesTest, EntryProviderHandsItsIdsToEveryEntryInComponentOrder)
{
    std::vector<std::string> calls;
    LogRecorder logs;
    {
        // Ids are handed out when the batch ends, so the provider can be added before its entries
        // and before its ids are set.
        engine::CreationBatch batch;
        GameObject& go = GameObject::Create("Sled");
        auto& provider = go.AddComponent<DatabaseEntryProvider>();
        go.AddComponent<RecordingEntry>(calls, "first");
        go.AddComponent<PlainComponent>();
        go.AddComponent<RecordingEntry>(calls, "second");
        provider.SetCustomDataSetId("Cars");
        provider.SetEntryId("sled");

        auto& lonely = GameObject::Create("Lonely").AddComponent<DatabaseEntryProvider>();
        lonely.SetEntryId("ghost");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Cars/sled", "second:Cars/sled"}));
    EXPECT_EQ(logs.Count(LogType::Error), 1u);
    EXPECT_TRUE(logs.Contains(LogType::Error,
                              "[Database] Could not provide properties for entry: ghost. Make sure "
                              "that associated components derive from IDatabaseEntry interface."));
}

/// A configuration asset holding tunables as fields.
struct TuningConfig
{
    OverrideInfoInt lives;
    DatabasePath path;
    DatabaseFile file;
    SelectableInfoFloat speed;
};

// The test reaches this through engine::AssetTraits<TuningConfig>::Read. The keys must match those
// in the JSON text.
void ReadAsset(const engine::JsonReader& reader, TuningConfig& config)
{
    reader.Read("lives", config.lives);
    reader.Read("path", config.path);
    reader.Read("file", config.file);
    reader.Read("speed", config.speed);
}

TEST_F(TunablesTest, TunablesReadAsFieldsOfAConfigurationAsset)
{
    StartDatabase();
    const auto json = nlohmann::json::parse(R"({
        "lives": {"_enabled": true, "_defaultValue": 3,
                  "_databasePath": {"_file": "Settings", "_id": "a", "_property": "count"}},
        "path": {"_file": "Settings", "_id": "b", "_property": "label"},
        "file": {"_file": "Economy"},
        "speed": {"_databasePath": {"_file": "Settings", "_id": "a"}, "_defaultValue": 1.5,
                  "_mapping": [{"_valueKey": "slow", "_value": 0.5}, {"_valueKey": "fast", "_value": 2}],
                  "_isCached": true, "_cachedValue": 2}
    })");
    TuningConfig config;
    engine::AssetTraits<TuningConfig>::Read(engine::JsonReader(json, "Tuning"), config);

    EXPECT_TRUE(config.lives.IsEnabled());
    EXPECT_EQ(config.lives.DefaultValue(), 3);
    EXPECT_EQ(config.lives.Get(), 7);
    EXPECT_EQ(config.path.File(), "Settings");
    EXPECT_EQ(config.path.ID(), "b");
    EXPECT_EQ(config.path.Property(), "label");
    EXPECT_EQ(config.file.File(), "Economy");
    EXPECT_FALSE(config.file.IsEmpty());

    // The path in the JSON has no _property, so Get returns the set value 1.5, even though
    // _isCached is true with a cached value of 2.
    EXPECT_FLOAT_EQ(config.speed.Get(), 1.5f);
    EXPECT_FALSE(config.speed.IsValid()) << "the property is missing";
    ASSERT_EQ(config.speed.mapping().size(), 2u);
    EXPECT_EQ(config.speed.mapping()[1].ValueKey(), "fast");
    EXPECT_FLOAT_EQ(config.speed.mapping()[1].Value(), 2.0f);
    EXPECT_TRUE(config.speed.isCached());
    EXPECT_FLOAT_EQ(config.speed.cachedValue(), 2.0f);
}

}

}
