/*
 * Exercises the start-up of the kit: Setup reads kit_settings.json and remote_config.json from the
 * data folder, and on the next frame the ready signal hands the remote values to its listeners as
 * JSON text. Bad input is logged and replaced by defaults, and even a Setup that throws still
 * leads to the signal. A test therefore writes its files, connects its listener and opens a log
 * recorder first, then calls Setup and runs frames. Table tests renew the fixture for each case,
 * because the signal comes only once per process.
 */
#include "kit/YRBCore.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/core/Debug.h"
#include "kit/KitError.h"
#include "kit/KitSettings.h"
#include "kit/YRBAnalytics.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

class YRBCoreTest : public tests::KitTest
{
protected:
    /// Records every raising of the ready signal.
    void ListenForReady()
    {
        // Table tests call this once per case, so signals collected by the previous case must not
        // be counted again.
        ready.clear();
        _connection = YRBAnalytics::OnRemoteConfigReadyEvent().Connect(
            [this](const std::string& text) { ready.push_back(text); });
    }

    std::vector<std::string> ready;

private:
    engine::Connection _connection;
};

TEST_F(YRBCoreTest, ReadySignalComesOnceOnTheNextFrameWhateverTheRemoteFile)
{
    const std::string notAnObject = " is not a JSON object; it is ignored";
    // The "object" row loses its blanks but keeps its key order, b before a. The other rows all
    // expect an empty object, so a listener gets text it can parse even if the file is absent or
    // unusable. The last row opens 1000 arrays inside the object, far beyond the 64 levels
    // allowed.
    const struct
    {
        const char* name;
        std::optional<std::string> file;
        const char* text;
        // After "[YRB] <path>"; empty when nothing is logged.
        std::string error;
    } cases[] = {
        {"absent", std::nullopt, "{}", ""},
        {"object", R"({ "b": 1, "a": {"x": [true, "y"]} })", R"({"b":1,"a":{"x":[true,"y"]}})", ""},
        {"not JSON", "{ \"a\": ", "{}", notAnObject},
        {"not an object", "[1, 2]", "{}", notAnObject},
        {"nested too deeply", "{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}", "{}",
         " nests deeper than 64 levels; it is ignored"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this reset the second case would wait in vain, as the first one has used up the
        // only signal.
        TearDown();
        SetUp();
        if (c.file)
            WriteDataFile("remote_config.json", *c.file);
        ListenForReady();
        // Made after the reset, which would drop an earlier recorder, and before Setup, whose
        // messages it has to catch.
        engine::LogRecorder log;

        YRBCore::Setup();
        EXPECT_TRUE(ready.empty()) << "never inside Setup";
        EXPECT_TRUE(YRBCore::IsSetUp());
        Frames(1);
        EXPECT_EQ(ready, std::vector<std::string>{c.text});

        // A second Setup and three spare frames give a repeated signal every chance to show up.
        YRBCore::Setup();
        Frames(3);
        EXPECT_EQ(ready.size(), 1u) << "once per process";

        if (!c.error.empty())
        {
            const std::string expected = "[YRB] " + (dataDir / "remote_config.json").string() + c.error;
            EXPECT_TRUE(log.Contains(engine::LogType::Error, expected));
            EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
        }
        else
        {
            // Counts messages of all types, so a good or absent file must not cause even a
            // warning.
            EXPECT_EQ(log.messages.size(), 0u);
        }
    }
}

TEST_F(YRBCoreTest, RemoteValuesAreTextsOrTheCompactJsonOfOtherValues)
{
    WriteDataFile("remote_config.json",
                  R"({"Levels_1_speed": "2.5", "fileConfig_Levels": {"path": "levels.json", "version": 3},
                      "count": 4, "on": true, "none": null})");
    // The file is already in place, so the empty answer comes from Setup not having run and not
    // from a missing file.
    EXPECT_EQ(YRBAnalytics::GetStringValue("Levels_1_speed"), "") << "nothing before Setup";

    YRBCore::Setup();

    EXPECT_EQ(YRBAnalytics::GetStringValue("Levels_1_speed"), "2.5");
    // Objects come back without the blanks of the file, whereas a JSON string such as "2.5" above
    // comes back as its bare text without quotes.
    EXPECT_EQ(YRBAnalytics::GetStringValue("fileConfig_Levels"), R"({"path":"levels.json","version":3})");
    EXPECT_EQ(YRBAnalytics::GetStringValue("count"), "4");
    EXPECT_EQ(YRBAnalytics::GetStringValue("on"), "true");
    EXPECT_EQ(YRBAnalytics::GetStringValue("missing"), "");
    EXPECT_EQ(YRBAnalytics::GetStringValue("none"), "") << "null is no value, not the text \"null\"";
    EXPECT_TRUE(std::filesystem::is_directory(YRBCore::DownloadFolder()));
    EXPECT_EQ(YRBCore::DownloadFolder(), dataDir / "yrb_downloads");
}

TEST_F(YRBCoreTest, SettingsFileOverridesOnlyTheKeysItHolds)
{
    // Values set in code before Setup are the defaults that the file is laid over. The file does
    // not mention adSeconds, so 7 stays; it does mention interstitial, but with an unknown word,
    // so NotReady stays as well.
    KitSettings::Current().interstitial = AdOutcome::NotReady;
    KitSettings::Current().adSeconds = 7.0;
    WriteDataFile("kit_settings.json", R"({"rewarded": "failed", "consent": "NE", "interstitial": "later"})");
    engine::LogRecorder log;

    YRBCore::Setup();

    const KitSettings& settings = KitSettings::Current();
    EXPECT_EQ(settings.rewarded, AdOutcome::Failed);
    EXPECT_EQ(settings.consent, ConsentType::NE);
    EXPECT_EQ(settings.interstitial, AdOutcome::NotReady) << "an unknown value keeps what was set";
    EXPECT_EQ(settings.adSeconds, 7.0);
    EXPECT_TRUE(log.Contains(
        engine::LogType::Warning,
        "[YRB] kit_settings.json: unknown value \"later\" for \"interstitial\"; the default is kept"));
}

TEST_F(YRBCoreTest, NumericSettingsAreClampedToTheirRange)
{
    // The range is [0, 300] and its upper end belongs to it: 300 passes without a warning, 1e308
    // becomes 300 and -4 becomes 0. A text is not clamped but ignored, which leaves the value set
    // before Setup.
    const struct
    {
        const char* file;
        double adSeconds;
        const char* warning; // nullptr: none
    } cases[] = {
        {R"({"adSeconds": 2.5})", 2.5, nullptr},
        {R"({"adSeconds": 300})", 300.0, nullptr},
        {R"({"adSeconds": 1e308})", 300.0,
         "[YRB] kit_settings.json: \"adSeconds\" 1e+308 is outside [0, 300]; 300 is used"},
        {R"({"adSeconds": -4})", 0.0,
         "[YRB] kit_settings.json: \"adSeconds\" -4 is outside [0, 300]; 0 is used"},
        {R"({"adSeconds": "long"})", 7.0,
         "[YRB] kit_settings.json: unknown value \"long\" for \"adSeconds\"; the default is kept"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        // No row expects 7 as an accepted or clamped value, so finding it afterwards shows that
        // the file's value was ignored.
        KitSettings::Current().adSeconds = 7.0;
        WriteDataFile("kit_settings.json", c.file);
        engine::LogRecorder log;
        YRBCore::Setup();
        EXPECT_EQ(KitSettings::Current().adSeconds, c.adSeconds);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning));
        }
    }
}

TEST_F(YRBCoreTest, InputFilesThatAreNoFileTooLargeOrFloodingAreCutShort)
{
    // A FIFO without a writer: a blocking open would hold Setup, and start-up, for ever.
    ASSERT_EQ(::mkfifo((dataDir / "remote_config.json").c_str(), 0600), 0);
    // One byte over the limit, and otherwise a valid empty object padded with blanks, so its size
    // is the only ground for refusing it.
    std::string settings(YRBCore::kMaxInputFileBytes + 1, ' ');
    settings.front() = '{';
    settings.back() = '}';
    WriteDataFile("kit_settings.json", settings);
    ListenForReady();
    engine::LogRecorder log;

    YRBCore::Setup();
    Frames(1);
    // The signal still comes, with an empty object, although neither input file could be read.
    EXPECT_EQ(ready, std::vector<std::string>{"{}"});
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "[YRB] cannot read " + (dataDir / "remote_config.json").string() +
                                 ": cannot read " + (dataDir / "remote_config.json").string() +
                                 ": not a regular file"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "[YRB] cannot read " + (dataDir / "kit_settings.json").string() +
                                 ": cannot read " + (dataDir / "kit_settings.json").string() + ": " +
                                 std::to_string(YRBCore::kMaxInputFileBytes + 1) + " bytes, more than the " +
                                 std::to_string(YRBCore::kMaxInputFileBytes) + " allowed"));

    TearDown();
    SetUp();
    // Builds {"k0": 1, "k1": 1, ...} with 1000 unknown keys; only the first key goes without a
    // leading comma.
    std::string flood = "{";
    for (int key = 0; key < 1000; ++key)
        flood += (key == 0 ? "\"k" : ", \"k") + std::to_string(key) + "\": 1";
    WriteDataFile("kit_settings.json", flood + "}");
    engine::LogRecorder floodLog; // the reset dropped the first recorder
    YRBCore::Setup();
    // Five warnings name a key, k0 to k4, and a sixth sums up the rest: 1000 - 5 = 995.
    EXPECT_EQ(floodLog.Count(engine::LogType::Warning), 6u);
    EXPECT_TRUE(floodLog.Contains(engine::LogType::Warning,
                                  "[YRB] kit_settings.json: unknown key \"k4\" is ignored"));
    EXPECT_TRUE(
        floodLog.Contains(engine::LogType::Warning, "... and 995 more warnings in kit_settings.json"));
}

// The database listens to the ready signal and start-up waits for it: a listener before it that
// throws must not keep it from hearing.
TEST_F(YRBCoreTest, AListenerThatThrowsDoesNotStopTheNextOne)
{
    engine::Connection thrower = YRBAnalytics::OnRemoteConfigReadyEvent().Connect(
        [](const std::string&) { throw std::runtime_error("listener failed"); });
    ListenForReady();
    engine::LogRecorder log;
    YRBCore::Setup();
    Frames(1);
    EXPECT_EQ(ready, std::vector<std::string>{"{}"});
    // The exception ends as one log entry and does not escape from Frames, which would have ended
    // the test above.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

// A failed start still sends the ready notice (with no remote values), so start-up goes on.
TEST_F(YRBCoreTest, FailSetupThrowsAndStillSignalsReadyWithoutRemoteValues)
{
    // The second pass sets the flag only in kit_settings.json, so it also proves that Setup reads
    // the settings before it decides to fail.
    for (const bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile ? "from the file" : "from the settings");
        TearDown();
        SetUp();
        if (fromFile)
            WriteDataFile("kit_settings.json", R"({"failSetup": true})");
        else
            KitSettings::Current().failSetup = true;
        // A valid remote value is on disk, so the empty object and the empty text below show that
        // a failed Setup does not hand it out.
        WriteDataFile("remote_config.json", R"({"a": "b"})");
        ListenForReady();

        try
        {
            YRBCore::Setup();
            // Marks the test as failed but lets it go on, so the checks after the catch still run.
            ADD_FAILURE() << "Setup did not throw";
        }
        catch (const KitError& error)
        {
            EXPECT_STREQ(error.what(), "kit setup failed (failSetup is set)");
        }
        EXPECT_TRUE(ready.empty()) << "never inside Setup";
        Frames(2);
        EXPECT_FALSE(YRBCore::IsSetUp());
        EXPECT_EQ(ready, std::vector<std::string>{"{}"});
        EXPECT_EQ(YRBAnalytics::GetStringValue("a"), "");
        EXPECT_FALSE(std::filesystem::exists(YRBCore::DownloadFolder()));

        // A retry that succeeds reads the remote values but does not signal again.
        KitSettings::Current().failSetup = false;
        // The file has to go as well, or the retry would read failSetup from it and throw again.
        // In the first pass there is no such file, and remove then just returns false.
        std::filesystem::remove(dataDir / "kit_settings.json");
        YRBCore::Setup();
        Frames(2);
        EXPECT_TRUE(YRBCore::IsSetUp());
        EXPECT_EQ(ready.size(), 1u);
        EXPECT_EQ(YRBAnalytics::GetStringValue("a"), "b");
    }
}

}
}
