/*
 * Pins how a PrefsInt picks its first value, stores and announces changes, and reacts to a wiped
 * store or a quitting application. A test typically puts a number into LocalStorage, builds an
 * asset on the same key, attaches recorders to its signals, changes it, and compares the recorded
 * strings with the exact expected order. The asset's value in memory, the value it last showed and
 * the number in storage are checked separately, because silent changes and wipes let them differ.
 * Configuration has to be finished before the first read, since that read loads the value.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Files.h"
#include "foundation/database/DatabaseController.h"
#include "foundation/storage/LocalStorage.h"
#include "foundation/storage/PrefsInt.h"
#include "tests/support/foundation/TestDatabase.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

namespace
{

using engine::LogType;

// Upper end of the allowed range. The range cases need sums beyond it, such as kMax - 10 + 100 =
// 2147483737, which an int cannot hold.
constexpr int kMax = std::numeric_limits<int>::max();

/// Every notice of an asset, in the order raised: "updated 120 false", "increased 120 false", ...
struct Notices
{
    // Tests clear it between steps, so that each comparison covers the notices of one step alone.
    std::vector<std::string> seen;
    // Kept next to the strings because the handlers write into this object through a captured
    // pointer. A Notices must therefore not be copied or moved once it is connected.
    std::vector<engine::Connection> connections;

    explicit Notices(PrefsInt& asset)
    {
        Watch(asset.OnUpdated, "updated");
        Watch(asset.OnIncreased, "increased");
        Watch(asset.OnDecreased, "decreased");
    }

    // The name is captured by value, as the parameter is gone by the time the signal fires.
    void Watch(engine::Signal<int, bool>& signal, std::string name)
    {
        connections.push_back(signal.Connect([this, name](int value, bool immediately) {
            seen.push_back(name + " " + std::to_string(value) + (immediately ? " true" : " false"));
        }));
    }
};

/// Records its hooks, to pin their order against the notices.
class HookedInt final : public PrefsInt
{
public:
    using PrefsInt::PrefsInt;
    // Has to be set before the asset is first read or changed: the hooks use it without a null
    // check. Construction runs none of them, so setting it right after the constructor is early
    // enough.
    std::vector<std::string>* log = nullptr;

protected:
    // Calls Value() from inside the hook, which pins that the value is already loaded when the
    // session starts.
    void OnSessionStart() override { log->push_back("start " + std::to_string(Value())); }
    void OnSessionEnd() override { log->push_back("end"); }
    // Logs before handing on to the base, so "clear" stands ahead of anything the base version
    // causes.
    void OnClear() override
    {
        log->push_back("clear");
        PrefsInt::OnClear();
    }
    void OnDecrease(int value, bool) override { log->push_back("decrease " + std::to_string(value)); }
    void OnIncrease(int value, bool) override { log->push_back("increase " + std::to_string(value)); }
    void OnValueChanged(bool silent) override { log->push_back(silent ? "changed silent" : "changed"); }
};

/// A derived asset with no fields of its own, loaded like a currency.
class PlainDerivedInt final : public PrefsInt
{
};

// The log recorder, the frame stepping and the data folder used by the tests come from the base
// fixture.
class PrefsIntTest : public LoggedGameTest
{
protected:
    /// A ready database whose "Economy" data set has one "value" column.
    void StartDatabase()
    {
        constexpr const char* text = "id,value\n"
                                     "start,250\n"
                                     "switchOn,1\n"
                                     "switchTwo,2\n"
                                     "negative,-3\n";
        // The data set is added first, then the configuration is reported ready, and a frame
        // passes before the database is expected to be initialised.
        tests::AddTestDatabase("Economy", text, {"value"});
        DatabaseController::OnRemoteConfigReady("");
        Frames(1);
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }
};

// Builds a fresh asset per case and configures it completely before the first read. With the
// switch configured, its cell decides alone: 1 picks the conditional default 40, while 2 or a
// missing row picks the normal one, even if the asset itself had chosen the conditional default.
// The normal default is 5 unless a database cell replaces it, as "start" does with 250.
TEST_F(PrefsIntTest, UnstoredKeyReadsTheDefaultThatConfigurationAndDatabaseChoose)
{
    StartDatabase();
    struct Case
    {
        const char* what;
        const char* defaultCell; // the configured default's database cell, or none
        bool conditionalOverride; // the experiment switch is configured
        const char* switchCell; // the switch's cell
        bool startsConditional; // the asset's own _isConditionalDefaultEnabled
        int expected;
        // Whether the warning about the default -3 is expected; checked in both directions, so the
        // other cases must not log it.
        bool warned;
    };
    const Case cases[] = {
        {"configured default", nullptr, false, nullptr, false, 5, false},
        {"a database cell overrides the configured default", "start", false, nullptr, false, 250, false},
        {"switch cell 1 selects the conditional default", nullptr, true, "switchOn", false, 40, false},
        {"switch cell 2 keeps the normal default", nullptr, true, "switchTwo", true, 5, false},
        {"a missing switch cell turns the asset's own choice off", nullptr, true, "absent", true, 5, false},
        {"without the switch the asset's own choice stands", nullptr, false, "switchOn", true, 40, false},
        {"a negative database default reads as 0", "negative", false, nullptr, false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The warning is searched for in the whole log, so nothing may be left over from the case
        // before.
        log->Clear();
        PrefsInt asset("coins", 5);
        if (c.defaultCell != nullptr)
            asset.SetDefault(OverrideInfoInt(true, 5, {"Economy", c.defaultCell, "value"}));
        asset.SetConditionalABOverride(c.conditionalOverride);
        if (c.switchCell != nullptr)
            asset.SetConditionABPath({"Economy", c.switchCell, "value"});
        asset.SetConditionalDefault(40);
        asset.SetConditionalDefaultEnabled(c.startsConditional);
        // Connected before the first read, so that a notice raised by loading would be recorded.
        Notices notices(asset);

        // The first read loads the value. The shown value has to match it straight away, or a
        // later Update would announce a change that never happened.
        EXPECT_EQ(c.expected, asset.Value());
        EXPECT_EQ(c.expected, asset.ShownValue());
        EXPECT_EQ(c.expected, static_cast<int>(asset));
        EXPECT_EQ(std::to_string(c.expected), asset.ToString());
        EXPECT_FALSE(LocalStorage::HasKey("coins")) << "loading writes nothing";
        EXPECT_TRUE(notices.seen.empty());
        EXPECT_EQ(c.warned,
                  log->Contains(LogType::Warning, "[PrefsInt] coins: default -3 below 0, 0 is used"));
    }
}

// Changes that are not silent reach storage and listeners within the call. Setting an equal value
// is dropped before either of them.
TEST_F(PrefsIntTest, ChangesAreStoredAtOnceAndAnnounced)
{
    // A stored number wins over the default: the asset starts at 100, not at 5.
    LocalStorage::SetInt("coins", 100);
    PrefsInt asset("coins", 5);
    Notices notices(asset);

    asset.SetValue(100);
    EXPECT_TRUE(notices.seen.empty()) << "an equal value raises nothing";
    // Removes the number behind the asset's back, which tells memory and storage apart: a read
    // must still give 100, and a needless write would bring the key back.
    LocalStorage::DeleteKey("coins");
    EXPECT_EQ(100, asset.Value()) << "after the first read the value is served from memory";
    asset.SetValue(100);
    EXPECT_FALSE(LocalStorage::HasKey("coins")) << "an equal value stores nothing";

    // The second argument is the silent flag, the third is passed on to the listeners as their
    // bool. The steps run 100 to 130, back to 100, then to 90.
    asset.SetValue(130, false, true);
    asset.SubValue(30);
    asset.EditorSetValue(90);
    EXPECT_EQ(90, LocalStorage::GetInt("coins"));
    // OnUpdated comes first for each change, followed by the signal for its direction.
    const std::vector<std::string> expected = {"updated 130 true",  "increased 130 true",
                                               "updated 100 false", "decreased 100 false",
                                               "updated 90 false",  "decreased 90 false"};
    EXPECT_EQ(expected, notices.seen);
}

// A silent change is stored and visible through Value() at once, while ShownValue() stays behind
// until Update() closes the gap with a single announcement.
TEST_F(PrefsIntTest, SilentChangesAreAnnouncedAsOneNetChangeByUpdate)
{
    LocalStorage::SetInt("coins", 100);
    PrefsInt asset("coins", 0);
    Notices notices(asset);

    asset.AddValue(10, true);
    asset.AddValue(10, true);
    EXPECT_TRUE(notices.seen.empty());
    EXPECT_EQ(120, LocalStorage::GetInt("coins"));
    EXPECT_EQ(120, asset.Value());
    EXPECT_EQ(100, asset.ShownValue());
    asset.Update();
    EXPECT_EQ((std::vector<std::string>{"updated 120 false", "increased 120 false"}), notices.seen);
    EXPECT_EQ(120, asset.ShownValue());

    notices.seen.clear();
    // The direction follows from the shown value, not from the last step: 120 - 30 + 5 = 95 lies
    // below 120, so one decrease is announced although the last step was an addition.
    asset.SubValue(30, true);
    asset.AddValue(5, true);
    asset.Update(true);
    asset.Update();
    EXPECT_EQ((std::vector<std::string>{"updated 95 true", "decreased 95 true", "updated 95 false"}),
              notices.seen)
        << "an Update with nothing new to show raises OnUpdated alone";
}

// A wipe puts loaded assets back to their defaults without storing them again. The quit notice
// cuts that link, so a later wipe leaves the value alone.
TEST_F(PrefsIntTest, StorageWipeResetsLoadedAssetsUntilTheQuitNotice)
{
    LocalStorage::SetInt("coins", 40);
    LocalStorage::SetInt("gems", 9);
    PrefsInt coins("coins", 5);
    PrefsInt gems("gems", 1);
    // Silent on purpose: the value is 42 while 40 is still shown, so the wipe has to reset both.
    coins.AddValue(2, true);
    EXPECT_EQ(9, gems.Value());
    Notices coinNotices(coins);

    LocalStorage::Clear();
    EXPECT_EQ(5, coins.Value());
    EXPECT_EQ(5, coins.ShownValue());
    // A reset raises OnUpdated alone, with true; the fall to 5 is not reported as a decrease.
    EXPECT_EQ((std::vector<std::string>{"updated 5 true"}), coinNotices.seen);
    EXPECT_FALSE(LocalStorage::HasKey("coins")) << "the wipe writes nothing back";

    coins.SetValue(12);
    engine::Application::Shutdown();
    coinNotices.seen.clear();
    LocalStorage::Clear();
    EXPECT_EQ(12, coins.Value()) << "after the quit notice the wipe no longer reaches it";
    EXPECT_TRUE(coinNotices.seen.empty());
    // It held 9 before the wipes, so 1 shows that it went back to its own default.
    EXPECT_EQ(1, gems.Value()) << "the quit notice detached only what it reached";

    gems.SessionEnd();
    // The second wipe removed the key, so the stored 15 can come only from the 12 kept in memory
    // plus 3.
    coins.AddValue(3);
    EXPECT_EQ(15, LocalStorage::GetInt("coins")) << "changes are still written through after detaching";
}

// Results are clamped to 0..kMax instead of wrapping around. Passing the upper limit logs a
// warning and falling below 0 an error, while a negative number found in storage is a warning.
// Reaching either limit exactly logs nothing.
TEST_F(PrefsIntTest, ValueStaysWithinZeroAndTheLargestInteger)
{
    struct Case
    {
        const char* what;
        std::optional<int> stored; // before loading
        std::function<void(PrefsInt&)> change;
        int expectedValue;
        // An empty value would stand for a missing key, which is not the same as a stored 0.
        std::optional<int> expectedStored;
        // Empty means the log has to stay completely empty for the case.
        std::optional<LogType> logged;
        std::string text;
    };
    // The logged text carries the unclamped result, so the sum has to be formed in a wider type: 5
    // minus the smallest int is 2147483653. In two cases storage keeps its number although 0 is
    // read: a change in memory leaves the stored 10, and loading does not repair a stored -5.
    const Case cases[] = {
        {"an addition past the limit saturates", kMax - 10, [](PrefsInt& p) { p.AddValue(100); }, kMax, kMax,
         LogType::Warning, "[PrefsInt] coins: value 2147483737 above 2147483647, stored as 2147483647"},
        {"subtracting the smallest integer saturates too", 5,
         [](PrefsInt& p) { p.SubValue(std::numeric_limits<int>::min()); }, kMax, kMax, LogType::Warning,
         "[PrefsInt] coins: value 2147483653 above 2147483647, stored as 2147483647"},
        {"spending beyond the balance leaves 0", 30, [](PrefsInt& p) { p.SubValue(50); }, 0, 0,
         LogType::Error, "[PrefsInt] coins: value -20 below 0, stored as 0"},
        {"a negative addition beyond the balance leaves 0", 10, [](PrefsInt& p) { p.AddValue(-15); }, 0, 0,
         LogType::Error, "[PrefsInt] coins: value -5 below 0, stored as 0"},
        {"a negative value is stored as 0", 10, [](PrefsInt& p) { p.SetValue(-5); }, 0, 0, LogType::Error,
         "[PrefsInt] coins: value -5 below 0, stored as 0"},
        {"a negative value in memory is held as 0", 10, [](PrefsInt& p) { p.SetValueInMemory(-1); }, 0, 10,
         LogType::Error, "[PrefsInt] coins: value -1 below 0, held as 0"},
        {"a stored negative value reads as 0", -5, [](PrefsInt&) {}, 0, -5, LogType::Warning,
         "[PrefsInt] coins: stored value -5 below 0, read as 0"},
        {"a balance reaching exactly 0 is no fault", 30, [](PrefsInt& p) { p.SubValue(30); }, 0, 0,
         std::nullopt, ""},
        {"an addition reaching exactly the limit is no fault", kMax - 1, [](PrefsInt& p) { p.AddValue(1); },
         kMax, kMax, std::nullopt, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one key, so what the case before stored must go first.
        LocalStorage::DeleteAll();
        if (c.stored)
            LocalStorage::SetInt("coins", *c.stored);
        log->Clear();
        PrefsInt asset("coins", 0);
        // Loads the value before the change, so loading and changing are separate steps. The reads
        // after the change must not add a message in the cases that expect an empty log.
        asset.Value();
        c.change(asset);
        asset.Value();
        EXPECT_EQ(c.expectedValue, asset.Value());
        EXPECT_EQ(c.expectedStored, LocalStorage::HasKey("coins")
                                        ? std::optional(LocalStorage::GetInt("coins"))
                                        : std::nullopt);
        if (c.logged)
        {
            EXPECT_TRUE(log->Contains(*c.logged, c.text));
        }
        else
        {
            EXPECT_TRUE(log->messages.empty());
        }
    }
}

// Writes asset files into a resources folder of its own and loads them by path without extension.
// Every configured field has to arrive, and a file with an ID alone has to be enough.
TEST_F(PrefsIntTest, LoadsFromJsonAsOneSharedAssetAlsoAsADerivedType)
{
    const std::filesystem::path resources = dataDir / "resources";
    ASSERT_TRUE(engine::Files::CreateFolders(resources / "Currencies"));
    ASSERT_TRUE(engine::Files::WriteText(resources / "Currencies" / "Coins.json", R"({
        "m_icon": "icon_coin", "m_iconTexture": "coin_texture",
        "ID": "_coins", "_conditionalABOverride": true,
        "_default": {"_enabled": true, "_defaultValue": 150,
                     "_databasePath": {"_file": "Economy", "_id": "start", "_property": "value"}},
        "_conditionABPath": {"_file": "Economy", "_id": "switchOn", "_property": "value"},
        "_conditionalDefault": 40, "_isConditionalDefaultEnabled": true})"));
    ASSERT_TRUE(engine::Files::WriteText(resources / "Currencies" / "Plain.json", R"({"ID": "plain"})"));
    engine::Resources::SetRoot(resources);

    const auto coins = engine::Resources::Load<PrefsInt>("Currencies/Coins");
    ASSERT_NE(nullptr, coins);
    // The same pointer comes back, so all users of a path share one value and one set of
    // listeners.
    EXPECT_EQ(coins, engine::Resources::Load<PrefsInt>("Currencies/Coins"));
    EXPECT_EQ("icon_coin", coins->Icon());
    EXPECT_EQ("coin_texture", coins->IconTexture());
    EXPECT_EQ("_coins", coins->ID());
    EXPECT_TRUE(coins->IsConditionalABOverrideEnabled());
    EXPECT_TRUE(coins->defaultInfo().IsEnabled());
    EXPECT_EQ(150, coins->defaultInfo().DefaultValue());
    EXPECT_EQ("start", coins->defaultInfo().ID());
    EXPECT_EQ("switchOn", coins->conditionABPath().ID());
    EXPECT_EQ(40, coins->conditionalDefault());
    EXPECT_TRUE(coins->isConditionalDefaultEnabled());

    const auto plain = engine::Resources::Load<PlainDerivedInt>("Currencies/Plain");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("plain", plain->ID());
    EXPECT_EQ("", plain->Icon()) << "a missing icon means none";
    EXPECT_FALSE(plain->HasIcon());

    // Loaded before the database is ready, the switch cell reads 0 and the override cell 0.
    EXPECT_EQ(0, coins->Value());
    // The file sets this to true, but the switch cell does not read 1, so loading the value turned
    // it off. That rules out the conditional 40, and the enabled database override puts its 0 in
    // place of the configured 150.
    EXPECT_FALSE(coins->isConditionalDefaultEnabled());
    EXPECT_TRUE(log->messages.empty());
}

// Per change the order is the OnValueChanged hook, the OnUpdated signal, the direction hook, then
// the direction signal. The silent step from 5 to 3 runs the first of these alone; Update()
// delivers the rest.
TEST_F(PrefsIntTest, HooksRunInOrderAroundTheNotices)
{
    std::vector<std::string> seen;
    HookedInt asset("level", 1);
    // The first access comes after this line, so the session start is logged too, with the default
    // 1.
    asset.log = &seen;
    const engine::Connection updated = asset.OnUpdated.Connect([&](int value, bool immediately) {
        seen.push_back("updated " + std::to_string(value) + (immediately ? " true" : ""));
    });
    const engine::Connection increased = asset.OnIncreased.Connect(
        [&](int value, bool) { seen.push_back("increased " + std::to_string(value)); });
    const engine::Connection decreased = asset.OnDecreased.Connect(
        [&](int value, bool) { seen.push_back("decreased " + std::to_string(value)); });

    asset.AddValue(4);
    asset.SubValue(2, true);
    asset.Update();
    LocalStorage::Clear();
    engine::Application::Shutdown();
    const std::vector<std::string> expected = {
        "start 1",   "changed",    "updated 5",   "increase 5", "increased 5",    "changed silent",
        "updated 3", "decrease 3", "decreased 3", "clear",      "updated 1 true", "end"};
    EXPECT_EQ(expected, seen);
}

// A handler that changes the value starts a second announcement inside the first. The outer one
// must then stop, or listeners would hear the older value after the newer one.
TEST_F(PrefsIntTest, HandlersMayChangeTheValueOrWipeTheStoreDuringANotice)
{
    LocalStorage::SetInt("coins", 100);
    PrefsInt asset("coins", 7);
    Notices notices(asset);
    bool bonusPaid = false;
    const engine::Connection bonus = asset.OnUpdated.Connect([&](int, bool) {
        // The flag is set before AddValue raises OnUpdated again and re-enters this handler;
        // without it the bonus would be paid endlessly.
        if (!std::exchange(bonusPaid, true))
            asset.AddValue(5);
    });

    // The outer call announces 110, the handler adds 5 and the inner call announces 115 with its
    // increase. An "increased 110" must not follow.
    asset.AddValue(10);
    EXPECT_EQ((std::vector<std::string>{"updated 110 false", "updated 115 false", "increased 115 false"}),
              notices.seen)
        << "no step back to the older value";
    EXPECT_EQ(115, asset.ShownValue());
    notices.seen.clear();
    asset.Update();
    EXPECT_EQ((std::vector<std::string>{"updated 115 false"}), notices.seen)
        << "the bonus is not announced twice";

    notices.seen.clear();
    // Connected after the recorder, which is why "increased 116" is recorded before the wipe takes
    // the value from 116 to the default 7.
    const engine::Connection wipe = asset.OnIncreased.Connect([](int, bool) { LocalStorage::Clear(); });
    asset.AddValue(1);
    EXPECT_EQ((std::vector<std::string>{"updated 116 false", "increased 116 false", "updated 7 true"}),
              notices.seen);
    EXPECT_EQ(7, asset.Value());
    EXPECT_EQ(7, asset.ShownValue());
}

// The first handler disconnects the second before its turn and releases the sole owner of the
// asset. The second must not run, yet the asset has to live until the announcement ends, as
// "increased" is still raised.
TEST_F(PrefsIntTest, HandlersMayDropTheAssetOrEachOtherDuringANotice)
{
    auto asset = std::make_shared<PrefsInt>("coins", 0);
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference, and filled in only when
    // the second handler is connected.
    engine::Connection second;
    const engine::Connection first = asset->OnUpdated.Connect([&](int, bool) {
        seen.push_back("first");
        second.Disconnect();
        asset.reset();
    });
    second = asset->OnUpdated.Connect([&](int, bool) { seen.push_back("second"); });
    const engine::Connection third =
        asset->OnIncreased.Connect([&](int, bool) { seen.push_back("increased"); });
    const std::weak_ptr<PrefsInt> watch = asset;
    // The handler empties the shared pointer in the middle of the call, so the call goes through a
    // plain pointer.
    PrefsInt* const raw = asset.get();

    raw->AddValue(3);
    EXPECT_EQ((std::vector<std::string>{"first", "increased"}), seen);
    EXPECT_TRUE(watch.expired()) << "released once the notice is over";
    EXPECT_EQ(3, LocalStorage::GetInt("coins"));
}

}

}
