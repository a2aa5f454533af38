/*
 * Follows an analytics event on its way: LogEvent stamps it with the clock, keeps it in
 * KitRecorder and appends it as one JSON line to analytics.jsonl in the data folder. An event
 * refused by name reaches neither place, while a failed write costs only the line in the file. The
 * region code is tested here too; it comes through a callback one frame after the request.
 */
#include "kit/YRBAnalytics.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "kit/KitRecorder.h"
#include "kit/YRBCore.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

using YRBAnalyticsTest = tests::KitTest;

TEST_F(YRBAnalyticsTest, EventsAreRecordedAndAppendedOneLineEach)
{
    // Fixed by hand so that the stamps are exact: 49:58.123 plus the 1.5 seconds added below gives
    // 49:59.623.
    clock.SetUtcNow(engine::DateTime(2026, 12, 27, 18, 49, 58, 123, engine::DateTimeKind::Utc));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics.jsonl")) << "made by the first event only";

    YRBAnalytics::LogEvent("loadingStarted", {});
    YRBCore::Setup();
    clock.AdvanceSeconds(1.5);
    // The two trailing flags end up in the recorded event as timed and internal; the written line
    // carries neither.
    YRBAnalytics::LogEvent("shopEntered", {{"balance", 120}, {"consent", Value::Enum("PA")}, {"x\"y", 0.25f}},
                           true, true);

    EXPECT_EQ(ReadDataFile("analytics.jsonl"),
              "{\"name\":\"loadingStarted\",\"params\":{},\"time\":\"2026-12-27T18:49:58.123Z\"}\n"
              "{\"name\":\"shopEntered\",\"params\":{\"balance\":120,\"consent\":\"PA\",\"x\\\"y\":0.25},"
              "\"time\":\"2026-12-27T18:49:59.623Z\"}\n");

    const auto& events = KitRecorder::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "loadingStarted");
    EXPECT_FALSE(events[0].timed);
    EXPECT_EQ(events[1].params,
              (ValueMap{{"balance", 120}, {"consent", Value::Enum("PA")}, {"x\"y", 0.25f}}));
    EXPECT_EQ(events[1].time, engine::DateTime(2026, 12, 27, 18, 49, 59, 623, engine::DateTimeKind::Utc));
    EXPECT_TRUE(events[1].timed);
    EXPECT_TRUE(events[1].internal);
    // The addresses are compared: Last points into the recorded list itself and does not hand out
    // a copy.
    EXPECT_EQ(KitRecorder::Last("shopEntered"), &events[1]);
    EXPECT_EQ(KitRecorder::Last("missing"), nullptr);
}

TEST_F(YRBAnalyticsTest, AdImpressionIsRefused)
{
    engine::LogRecorder log;
    YRBAnalytics::LogEvent("ad_impression", {{"value", 0.01}});

    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[YRB] ad_impression is not accepted"));
    EXPECT_TRUE(KitRecorder::Events().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics.jsonl"));
}

TEST_F(YRBAnalyticsTest, AFailedWriteWarnsOncePerProcessAndKeepsTheEvents)
{
    // A file where the data folder should be: nothing can be written below it.
    WriteDataFile("blocker", "");
    engine::Application::SetPersistentDataPath(dataDir / "blocker");
    engine::LogRecorder log;

    YRBAnalytics::LogEvent("a", {});
    YRBAnalytics::LogEvent("b", {});

    EXPECT_EQ(KitRecorder::Events().size(), 2u);
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
    // Only the start of the message is compared; the reason after the bracket is left open.
    EXPECT_NE(log.messages[0].text.find("[YRB] analytics events are not written to analytics.jsonl ("),
              std::string::npos);
}

TEST_F(YRBAnalyticsTest, GeoCodeArrivesNextFrameUpperCased)
{
    engine::Application::SetDeviceRegion("de");
    std::optional<std::string> code;
    // The callback writes to a local by reference, so it has to run before the test ends.
    YRBAnalytics::GetGeoCodeWhenReady([&](const std::string& c) { code = c; });
    EXPECT_FALSE(code);
    Frames(1);
    EXPECT_EQ(code, "DE");
}

}
}
