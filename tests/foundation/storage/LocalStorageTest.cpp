/*
 * Checks what LocalStorage leaves in PlayerPrefs and how it reads it back. Tests often write
 * through one of the two and look through the other, so the stored forms (a number for a boolean,
 * text for a long or a date, one float per vector component) are fixed as well as the round trip.
 * Countdowns are kept as dates under the key plus "_timer" and measured against the test clock,
 * which the tests move in jumps or frame by frame.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/text/Culture.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/saves/Binary.h"
#include "foundation/storage/LocalStorage.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

using engine::DateTime;
using engine::DateTimeKind;
using engine::LogRecorder;
using engine::LogType;
using engine::PlayerPrefs;

// A minimal save of one integer, written and read in the same width. It serves to show that Clear
// leaves binary saves alone.
struct NoteSave final : IBinarySerializable
{
    void Serialize(BinaryWriter& writer) const override { writer.WriteInt32(7); }
    void Deserialize(BinaryReader& reader) override { (void)reader.ReadInt32(); }
};

class LocalStorageTest : public tests::GameTest
{
public:
    // Public because the listener test names &LocalStorageTest::Count from a derived class and
    // hands it to LocalStorage as a template argument.
    void Count() { ++calls; }
    int calls = 0;
};

TEST_F(LocalStorageTest, BooleansAreTheIntegerOne)
{
    struct Case
    {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // The default is for an absent key only. A stored 0, 2 or -1 is false even where the default
    // is true.
    const Case cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false},
        {1, false, true},           {0, true, false},
        {2, true, false},           {-1, true, false},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::DeleteAll();
        if (c.stored)
            PlayerPrefs::SetInt("flag", *c.stored);
        EXPECT_EQ(LocalStorage::GetBool("flag", c.defaultValue), c.expected)
            << (c.stored ? std::to_string(*c.stored) : "absent") << " default " << c.defaultValue;
    }
    LocalStorage::SetBool("flag", true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    LocalStorage::SetBool("flag", false);
    // The fallback of 5 shows that false is stored as 0, not by removing the key.
    EXPECT_EQ(PlayerPrefs::GetInt("flag", 5), 0);
}

TEST_F(LocalStorageTest, LongsAreDecimalTextAndAnythingElseReadsAsTheDefault)
{
    LocalStorage::SetLong("ticks", -42);
    EXPECT_EQ(PlayerPrefs::GetString("ticks"), "-42");
    EXPECT_EQ(LocalStorage::GetLong("ticks", 7), -42);
    LocalStorage::SetLong("ticks", INT64_MIN);
    EXPECT_EQ(LocalStorage::GetLong("ticks", 7), INT64_MIN);

    struct Case
    {
        const char* stored;
        std::int64_t expected;
    };
    // One past INT64_MAX overflows and gives the default instead of wrapping. Surrounding spaces
    // and a single sign are accepted; letters after digits or two signs refuse the whole text.
    const Case cases[] = {
        {"abc", 7}, {"", 7},      {"12abc", 7}, {"9223372036854775808", 7},
        {"+-5", 7}, {" 12 ", 12}, {"+5", 5},    {"-0", 0},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::SetString("ticks", c.stored);
        EXPECT_EQ(LocalStorage::GetLong("ticks", 7), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_EQ(LocalStorage::GetLong("absent", 7), 7);
    PlayerPrefs::SetInt("ticks", 3);
    EXPECT_EQ(LocalStorage::GetLong("ticks", 7), 7);
}

TEST_F(LocalStorageTest, VectorsKeepOneFloatPerComponent)
{
    LocalStorage::SetVector3("spawn", {1.5f, -2.25f, 1e-3f});
    // The component has a key of its own, and floats come back unchanged, so exact comparison is
    // right even for 1e-3.
    EXPECT_EQ(PlayerPrefs::GetFloat("spawn_y"), -2.25f);
    const engine::Vector3 read = LocalStorage::GetVector3("spawn");
    EXPECT_EQ(read.x, 1.5f);
    EXPECT_EQ(read.y, -2.25f);
    EXPECT_EQ(read.z, 1e-3f);

    LocalStorage::SetVector2("offset", {3.0f, 4.0f});
    EXPECT_FALSE(LocalStorage::HasKey("offset_z"));
    EXPECT_EQ(LocalStorage::GetVector2("offset").y, 4.0f);

    const engine::Vector3 absent = LocalStorage::GetVector3("nowhere");
    EXPECT_EQ(absent.x, 0.0f);
    EXPECT_EQ(absent.y, 0.0f);
    EXPECT_EQ(absent.z, 0.0f);
}

TEST_F(LocalStorageTest, DatesRoundTripWithFractionsInTheCultureFreeForm)
{
    struct Case
    {
        DateTime value;
        const char* stored;
    };
    // A tick is 100 ns, so the fraction has seven digits: 1234567 ticks give .1234567, and 10
    // ticks give .0000010 with its zeros kept. A whole second has no fraction at all.
    const Case cases[] = {
        {DateTime(2026, 3, 4, 5, 6, 7).AddTicks(1234567), "2026-03-04|05:06:07.1234567"},
        {DateTime(2026, 3, 4, 5, 6, 7).AddTicks(10), "2026-03-04|05:06:07.0000010"},
        {DateTime(2026, 12, 31, 23, 59, 59), "2026-12-31|23:59:59"},
    };
    // Text formatting follows the current culture elsewhere: the stored form must not.
    engine::CultureInfo::SetCurrent(engine::CultureInfo::Get("de-DE"));
    for (const Case& c : cases)
    {
        LocalStorage::SetDateTime("day", c.value);
        EXPECT_EQ(PlayerPrefs::GetString("day"), c.stored);
        const std::optional<DateTime> read = LocalStorage::TryGetDateTime("day");
        ASSERT_TRUE(read.has_value()) << c.stored;
        EXPECT_EQ(read->Ticks(), c.value.Ticks()) << c.stored;
        EXPECT_EQ(read->Kind(), DateTimeKind::Local);
    }
}

TEST_F(LocalStorageTest, DatesInTheLongDateFormAreReadAndRubbishIsRefusedWithAWarning)
{
    const DateTime expected = DateTime(2026, 3, 4, 5, 6, 7).AddTicks(1234567);
    engine::CultureInfo::SetCurrent(engine::CultureInfo::Get("en-US"));
    engine::Application::SetDeviceCulture("de-DE");
    struct Case
    {
        const char* stored;
        std::optional<DateTime> expected;
    };
    // Long dates are read in the current culture, en-US, and the device's, de-DE; the French one
    // fits neither. The weekday has to agree: 4 March 2026 is a Wednesday, so Thursday is refused.
    // Seven fraction digits are the limit, eight or a bare dot fail, while a further part after a
    // second bar is ignored.
    const Case cases[] = {
        {"Wednesday, March 4, 2026|05:06:07.1234567", expected},
        {"Mittwoch, 4. März 2026|05:06:07.1234567", expected},
        {"Wednesday, March 4, 2026|5:06:07", DateTime(2026, 3, 4, 5, 6, 7)},
        {"2026-03-04|05:06:07.1234567|extra", expected},
        {"Thursday, March 4, 2026|05:06:07", std::nullopt},
        {"2026-03-04", std::nullopt},
        {"2026-03-04|25:00:00", std::nullopt},
        {"2026-13-04|05:06:07", std::nullopt},
        {"2026-03-04|05:06:07.12345678", std::nullopt},
        {"2026-03-04|05:06:07.", std::nullopt},
        {"mercredi 4 mars 2026|05:06:07", std::nullopt},
        {"|", std::nullopt},
        {"rubbish", std::nullopt},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::SetString("day", c.stored);
        LogRecorder log;
        EXPECT_EQ(LocalStorage::TryGetDateTime("day"), c.expected) << c.stored;
        EXPECT_EQ(log.Count(LogType::Warning), c.expected ? 0u : 1u) << c.stored;
    }

    LogRecorder log;
    EXPECT_EQ(LocalStorage::TryGetDateTime("absent"), std::nullopt);
    PlayerPrefs::SetString("day", "");
    EXPECT_EQ(LocalStorage::TryGetDateTime("day"), std::nullopt);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(LocalStorageTest, ExpiredCountdownIsDeletedAndCalledBackAtOnce)
{
    LocalStorage::SetTimer("chest", 5.0f);
    EXPECT_TRUE(LocalStorage::HasKey("chest_timer"));
    clock.AdvanceSeconds(8.0);

    // 8 s into a 5 s countdown leave -3: the overrun is reported as a negative rest. The same call
    // deletes the key, so the next one finds nothing and cannot call back again.
    const std::optional<float> left = LocalStorage::TryGetTimer("chest", [this] { Count(); });
    ASSERT_TRUE(left.has_value());
    EXPECT_FLOAT_EQ(*left, -3.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LocalStorage::HasKey("chest_timer"));
    EXPECT_EQ(LocalStorage::TryGetTimer("chest", [this] { Count(); }), std::nullopt);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalStorageTest, ACountdownHoldingRubbishIsLeftAloneWithAWarning)
{
    PlayerPrefs::SetString("chest_timer", "not a date");
    LogRecorder log;
    EXPECT_EQ(LocalStorage::TryGetTimer("chest", [this] { Count(); }), std::nullopt);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    // One second of frames shows that no wait was started for the unreadable entry.
    Frames(4, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PlayerPrefs::GetString("chest_timer"), "not a date");

    // A length that cannot end on a date is refused and leaves the stored countdown alone.
    for (const float length : {std::numeric_limits<float>::infinity(), std::nanf(""), 1e30f})
    {
        LocalStorage::SetTimer("chest", length, [this] { Count(); });
        EXPECT_EQ(PlayerPrefs::GetString("chest_timer"), "not a date");
    }
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

TEST_F(LocalStorageTest, RunningCountdownCallsBackOnRealTimeAndDeletesItselfThen)
{
    // Game time stands still: the countdown runs on real time.
    engine::Time::SetTimeScale(0.0f);
    LocalStorage::SetTimer("gift", 5.0f);
    clock.AdvanceSeconds(2.0);

    EXPECT_FLOAT_EQ(LocalStorage::TryGetTimer("gift").value_or(0.0f), 3.0f);
    const std::optional<float> left = LocalStorage::TryGetTimer("gift", [this] { Count(); });
    EXPECT_FLOAT_EQ(left.value_or(0.0f), 3.0f);

    // 3 s remain: ten frames of 0.25 s make 2.5 s and are too few, four more make 3.5 s and pass
    // the end. The key goes then, with no further call to TryGetTimer.
    Frames(10, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LocalStorage::HasKey("gift_timer"));
    Frames(4, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LocalStorage::HasKey("gift_timer"));

    // Started with a callback, it calls back once its own duration has passed.
    LocalStorage::SetTimer("gift", 1.0f, [this] { Count(); });
    Frames(6, 0.25f);
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalStorageTest, ACountdownSetAnewIsNotDeletedByAnOlderWait)
{
    LocalStorage::SetTimer("chest", 2.0f);
    ASSERT_TRUE(LocalStorage::TryGetTimer("chest", [this] { Count(); }).has_value());
    Frames(4, 0.25f);
    // The older wait has 1 s left here and still calls back during the next 2 s, but it must leave
    // the key, which by then holds the new countdown with about 58 s to go.
    LocalStorage::SetTimer("chest", 60.0f);
    Frames(8, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(LocalStorage::TryGetTimer("chest").value_or(0.0f), 50.0f);

    LocalStorage::DeleteTimer("chest");
    EXPECT_FALSE(LocalStorage::HasKey("chest_timer"));
}

TEST_F(LocalStorageTest, ClearNotifiesOnceAfterTheWipeAndDeleteAllSaysNothing)
{
    Binary::Save(NoteSave{}, "daily");
    // Starts at -1, so that 0 proves the handler ran and found both keys gone.
    int keysSeenByHandler = -1;
    engine::Connection connection = LocalStorage::OnCleared().Connect([&] {
        ++calls;
        keysSeenByHandler = LocalStorage::HasKey("level") + LocalStorage::HasKey("best_score");
    });

    LocalStorage::SetInt("level", 4);
    LocalStorage::SetString("best_score", "120");
    LocalStorage::Clear();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(keysSeenByHandler, 0);
    EXPECT_FALSE(LocalStorage::HasKey("level"));
    EXPECT_TRUE(Binary::IsSaveExists("daily"));

    LocalStorage::SetInt("level", 5);
    LocalStorage::DeleteAll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LocalStorage::HasKey("level"));
}

TEST_F(LocalStorageTest, TimerListenersAreKeptPerKeyAndNeverRaisedByTheFacade)
{
    EXPECT_EQ(LocalStorage::FindTimerEvent("chest"), nullptr);
    EXPECT_FALSE((LocalStorage::RemoveTimerListener<&LocalStorageTest::Count>("chest", this)));
    EXPECT_TRUE((LocalStorage::AddTimerListener<&LocalStorageTest::Count>("chest", this)));
    EXPECT_FALSE((LocalStorage::AddTimerListener<&LocalStorageTest::Count>("chest", this)));

    // Half a second runs out within the 1 s of frames, and even the read after it does not raise
    // the event; that takes an explicit Invoke.
    LocalStorage::SetTimer("chest", 0.5f);
    Frames(4, 0.25f);
    ASSERT_TRUE(LocalStorage::TryGetTimer("chest").has_value());
    EXPECT_EQ(calls, 0);

    LocalStorage::FindTimerEvent("chest")->Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LocalStorage::FindTimerEvent("gift"), nullptr);
    EXPECT_TRUE((LocalStorage::RemoveTimerListener<&LocalStorageTest::Count>("chest", this)));
    // The event stays after its last listener is removed, so it can still be found and invoked.
    LocalStorage::FindTimerEvent("chest")->Invoke();
    EXPECT_EQ(calls, 1);
}

}
}
