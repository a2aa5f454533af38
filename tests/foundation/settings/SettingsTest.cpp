/*
 * Pins down how the static Settings load, store and announce the player's options. The tests put
 * raw values into LocalStorage, call Init or a setter, and then look at the getters, the stored
 * keys, the signals, and the engine's frame rate and log. Start-up hooks stay in Settings until
 * they are replaced, so the fixture installs a counting logger start before each test, and a test
 * that needs another one sets its own over it.
 */
#include "foundation/settings/Settings.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "foundation/storage/LocalStorage.h"
#include "kit/KitSettings.h"
#include "kit/YRBCore.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::LogRecorder;
using engine::LogType;

const std::string kFrameRateLine = "[Settings]: Set target frame rate to: 60";

class SettingsTest : public tests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A logger start that leaves log output as it is, so the tests can read the log.
        Settings::SetLoggerStart([this] { ++loggerStarts; });
    }

    int loggerStarts = 0;
};

TEST_F(SettingsTest, FirstStartReadsTheDefaultsInOrder)
{
    EXPECT_FALSE(Settings::SFX());
    EXPECT_FALSE(Settings::Haptic());

    // The controller type is the audio layer's; a stand-in pointer that is never dereferenced
    // shows that Init keeps what the factory made.
    const auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares ownership of the int while pointing at the controller type,
    // so releasing the last copy deletes the int and never runs an AudioController destructor.
    const std::shared_ptr<AudioController> made(owner, reinterpret_cast<AudioController*>(owner.get()));
    std::vector<std::string> steps;
    // Each hook writes down what is already done when it is called, which turns the order inside
    // Init into text. The logger has to come before the kit, and the factory after the kit and the
    // options but while the frame rate is still -1, its value before Init sets 60.
    Settings::SetLoggerStart(
        [&] { steps.push_back(kit::YRBCore::IsSetUp() ? "logger after kit" : "logger"); });
    Settings::SetAudioControllerFactory([&] {
        steps.push_back(std::string("audio") + (kit::YRBCore::IsSetUp() ? " after kit" : "") +
                        (Settings::SFX() ? " after options" : "") +
                        (engine::Application::targetFrameRate() == -1 ? " before frame rate" : ""));
        return made;
    });
    int events = 0;
    auto sfx = Settings::OnSFXUpdated().Connect([&](bool) { ++events; });
    auto music = Settings::OnMusicUpdated().Connect([&](bool) { ++events; });
    auto haptic = Settings::OnHapticUpdated().Connect([&](bool) { ++events; });
    LogRecorder log;

    Settings::Init();

    EXPECT_EQ(steps, (std::vector<std::string>{"logger", "audio after kit after options before frame rate"}));
    EXPECT_TRUE(Settings::SFX());
    EXPECT_TRUE(Settings::Haptic());
    EXPECT_FALSE(Settings::Music());
    EXPECT_FALSE(Settings::BatterySaverMode());
    EXPECT_EQ(Settings::GetAudioController(), made);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(log.Contains(LogType::Log, kFrameRateLine));
    // Loading is not a change: the signals stay silent although two options went from off to on.
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(LocalStorage::HasKey(Settings::SFX_KEY)) << "reading writes nothing";
}

TEST_F(SettingsTest, StoredOptionsAreOnExactlyWhenOne)
{
    struct Case
    {
        std::string_view key;
        int stored;
        bool (*read)();
        bool expected;
    };
    // SFX and haptic default to on, so 2, 0 and -1 show that a stored value overrides the default
    // and that non-zero is not enough. Music and battery saver default to off, so for them 1 has
    // to switch on and 2 must not.
    const Case cases[] = {
        {Settings::SFX_KEY, 2, &Settings::SFX, false},
        {Settings::SFX_KEY, 0, &Settings::SFX, false},
        {Settings::HAPTIC_KEY, 0, &Settings::Haptic, false},
        {Settings::HAPTIC_KEY, -1, &Settings::Haptic, false},
        {Settings::MUSIC_KEY, 1, &Settings::Music, true},
        {Settings::MUSIC_KEY, 2, &Settings::Music, false},
        {Settings::BATTERY_SAVER_KEY, 1, &Settings::BatterySaverMode, true},
        {Settings::BATTERY_SAVER_KEY, 2, &Settings::BatterySaverMode, false},
    };
    for (const Case& c : cases)
    {
        // Wiping first leaves just this row's key, and the repeated Init has to read the options
        // afresh instead of keeping the previous row's.
        LocalStorage::DeleteAll();
        LocalStorage::SetInt(c.key, c.stored);
        Settings::Init();
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(SettingsTest, BatterySaverSetsTheFrameRateAtOnce)
{
    LocalStorage::SetInt(Settings::BATTERY_SAVER_KEY, 1);
    LogRecorder log;
    Settings::Init();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(log.Count(LogType::Log), 0u) << "the frame-rate line is for the full rate only";

    // The setter applies the rate itself, from 30 to 60, without another Init.
    Settings::SetBatterySaverMode(false);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(log.Contains(LogType::Log, kFrameRateLine));
    EXPECT_EQ(LocalStorage::GetInt(Settings::BATTERY_SAVER_KEY, -1), 0);

    Settings::SetBatterySaverMode(true);
    EXPECT_TRUE(Settings::BatterySaverMode());
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(LocalStorage::GetInt(Settings::BATTERY_SAVER_KEY, -1), 1);
}

TEST_F(SettingsTest, OptionSettersStoreThenRaiseEveryTime)
{
    struct Case
    {
        std::string_view key;
        void (*write)(bool);
        bool (*read)();
        engine::Signal<bool>& (*updated)();
    };
    const Case cases[] = {
        {Settings::SFX_KEY, &Settings::SetSFX, &Settings::SFX, &Settings::OnSFXUpdated},
        {Settings::MUSIC_KEY, &Settings::SetMusic, &Settings::Music, &Settings::OnMusicUpdated},
        {Settings::HAPTIC_KEY, &Settings::SetHaptic, &Settings::Haptic, &Settings::OnHapticUpdated},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> seen;
        // Notes the stored and the readable value at the moment of the signal. "1 stored 1 read 1"
        // is possible only if both were updated before the raise. The entry appears twice because
        // writing the same value again still raises, so a signal is no proof of a change.
        auto connection = c.updated().Connect([&](bool value) {
            seen.push_back(std::to_string(value) + " stored " +
                           std::to_string(LocalStorage::GetInt(c.key, -1)) + " read " +
                           std::to_string(c.read()));
        });
        c.write(true);
        c.write(true);
        c.write(false);
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"1 stored 1 read 1", "1 stored 1 read 1", "0 stored 0 read 0"}))
            << c.key;
    }
}

TEST_F(SettingsTest, DebugModeIsReadOnceAndStartsTheLoggerWhenSwitchedOn)
{
    LocalStorage::SetInt(Settings::DEV_MODE_KEY, 1);
    EXPECT_TRUE(Settings::DebugMode());
    LocalStorage::SetInt(Settings::DEV_MODE_KEY, 0);
    EXPECT_TRUE(Settings::DebugMode()) << "remembered after the first read";

    bool seenAtStart = false;
    int storedAtStart = -1;
    // Looks at the mode from inside the logger start: the remembered and the stored value must
    // both be on by then, because a logger may ask for them while starting.
    Settings::SetLoggerStart([&] {
        ++loggerStarts;
        seenAtStart = Settings::DebugMode();
        storedAtStart = LocalStorage::GetInt(Settings::DEV_MODE_KEY, -1);
    });
    Settings::SetDebugMode(false);
    EXPECT_EQ(loggerStarts, 0);
    EXPECT_FALSE(Settings::DebugMode());
    EXPECT_EQ(LocalStorage::GetInt(Settings::DEV_MODE_KEY, -1), 0);

    Settings::SetDebugMode(true);
    EXPECT_EQ(loggerStarts, 1);
    EXPECT_TRUE(seenAtStart);
    EXPECT_EQ(storedAtStart, 1);
}

TEST_F(SettingsTest, WithoutALoggerInitSwitchesLogOutputByDeveloperMode)
{
    // An empty hook takes away the one from SetUp, leaving Settings to switch the engine's log by
    // itself.
    Settings::SetLoggerStart({});
    Settings::Init();
    EXPECT_FALSE(engine::Debug::IsLogEnabled());

    Settings::SetDebugMode(true);
    EXPECT_TRUE(engine::Debug::IsLogEnabled());
}

TEST_F(SettingsTest, AFailingKitStartIsLoggedAndStartUpGoesOn)
{
    kit::KitSettings::Current().failSetup = true;
    LogRecorder log;
    // The kit's failure must not leave Init early, or the options and the frame rate checked below
    // would stay unset.
    Settings::Init();
    EXPECT_TRUE(log.Contains(LogType::Error, "Settings init kit setup failed (failSetup is set)"));
    EXPECT_TRUE(Settings::SFX());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(SettingsTest, LateInitQuietsTheTweensAndMakesRoom)
{
    // Just the tweener capacity is to change, to 800; the sequence capacity is noted first because
    // its starting value belongs to the engine.
    const int sequences = engine::Tween::sequencesCapacity();
    Settings::LateInit();
    EXPECT_FALSE(engine::Tween::settings().warnOnDisabledTarget);
    EXPECT_FALSE(engine::Tween::settings().warnOnEqualEndValue);
    EXPECT_EQ(engine::Tween::tweenersCapacity(), 800);
    EXPECT_EQ(engine::Tween::sequencesCapacity(), sequences);
}

}
}
