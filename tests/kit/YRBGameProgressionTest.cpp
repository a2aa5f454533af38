/*
 * Checks how progress through missions and mini levels turns into analytics events. The mission
 * calls send the map they are given, and the start call adds its number as missionID. A mini level
 * instead keeps the caller's shared map from its start to its end, so later changes to that map
 * become part of the result event. The recorded start event is a copy and does not follow those
 * changes.
 */
#include "kit/YRBGameProgression.h"

#include "engine/core/Debug.h"
#include "kit/KitRecorder.h"
#include "tests/kit/KitTest.h"

namespace kit
{
namespace
{

using YRBGameProgressionTest = tests::KitTest;

TEST_F(YRBGameProgressionTest, MissionEventsCarryTheirParameters)
{
    // This map has no missionID, so 4 is appended as the last key; the next call passes 99, which
    // is overwritten by 5 in first place.
    YRBGameProgression::MissionStarted(4, {{"missionType", "2"}, {"currentScore", 0}});
    YRBGameProgression::MissionStarted(5, {{"missionID", 99}, {"missionType", "3"}});
    YRBGameProgression::MissionComplete({{"duration", 12}});
    YRBGameProgression::MissionFailed({{"obstacleHit", "Tree"}});

    const auto& events = KitRecorder::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "missionStarted");
    EXPECT_EQ(events[0].params, (ValueMap{{"missionType", "2"}, {"currentScore", 0}, {"missionID", 4}}));
    EXPECT_EQ(events[1].params, (ValueMap{{"missionID", 5}, {"missionType", "3"}})) << "replaced in place";
    EXPECT_EQ(events[2].name, "missionCompleted");
    EXPECT_EQ(events[2].params, (ValueMap{{"duration", 12}}));
    EXPECT_EQ(events[3].name, "missionFailed");
    EXPECT_NE(ReadDataFile("analytics.jsonl").find("\"name\":\"missionFailed\""), std::string::npos);
}

TEST_F(YRBGameProgressionTest, MiniLevelResultSendsTheKeptMapWithLaterChanges)
{
    const struct
    {
        // The end calls take no arguments, as their data comes from the map kept since the start.
        void (*end)();
        const char* name;
    } cases[] = {
        {&YRBGameProgression::MiniLevelCompleted, "miniLevelCompleted"},
        {&YRBGameProgression::MiniLevelFailed, "miniLevelFailed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitRecorder::Clear();
        auto params = std::make_shared<ValueMap>(ValueMap{{"missionID", 3}, {"miniLevelCurrentScore", 0}});

        // Puts miniMissionID into the caller's own map, which is why the result lists it before
        // rocketUsed, a key set later.
        YRBGameProgression::MiniLevelStarted(2, params);
        params->Set("miniLevelCurrentScore", 40);
        params->Set("rocketUsed", 1);
        c.end();

        const auto& events = KitRecorder::Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].name, "miniLevelStarted");
        EXPECT_EQ(events[0].params,
                  (ValueMap{{"missionID", 3}, {"miniLevelCurrentScore", 0}, {"miniMissionID", 2}}));
        EXPECT_EQ(events[1].name, c.name);
        EXPECT_EQ(
            events[1].params,
            (ValueMap{
                {"missionID", 3}, {"miniLevelCurrentScore", 40}, {"miniMissionID", 2}, {"rocketUsed", 1}}));

        engine::LogRecorder log;
        // The first end call has let go of the map, so this one only warns. The events reference
        // shows the live list and would reveal an extra entry.
        c.end();
        EXPECT_EQ(events.size(), 2u) << "the map is sent once";
        EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                                 std::string("[YRB] ") + c.name + " without a started mini level"));
    }
}

}
}
