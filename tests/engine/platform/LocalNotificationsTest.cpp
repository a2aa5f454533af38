/*
 * Checks the list of scheduled notifications, which is keyed by id, and the permission request,
 * which is answered from a scripted result one frame after it is made. Channels, scheduled
 * entries, the permission and the prompt count are all static state. Later steps of a test
 * therefore build on earlier ones, unless CancelAll or ResetForTests clears them in between.
 */
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using LocalNotificationsTest = tests::EngineTest;

// Builds reminders that differ only in id and hour, so the hour tells which version survives a
// replacement. Id 0 asks Schedule to choose a fresh id.
LocalNotification Reminder(int id, int hour)
{
    LocalNotification n;
    n.id = id;
    n.fireTime = DateTime(2025, 3, 1, hour, 0, 0, DateTimeKind::Local);
    n.title = "Reminder";
    n.text = "Time to play!";
    n.channel = "daily";
    return n;
}

TEST_F(LocalNotificationsTest, ScheduledNotificationsAreReplacedByIdAndCancelled)
{
    LocalNotifications::RegisterChannel({"daily", "Daily", NotificationImportance::Default, "Reminders"});
    // Registering the same channel id again replaces the first entry: there is still one channel,
    // now with High importance.
    LocalNotifications::RegisterChannel(
        {"daily", "Daily reminders", NotificationImportance::High, "Reminders"});
    ASSERT_EQ(LocalNotifications::channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::FindChannel("daily")->importance, NotificationImportance::High);

    EXPECT_EQ(LocalNotifications::Schedule(Reminder(1001, 18)), 1001);
    EXPECT_EQ(LocalNotifications::Schedule(Reminder(1002, 9)), 1002);
    // Reusing id 1001 replaces the 18:00 entry in its place, so it stays first in the list, now at
    // 19:00.
    EXPECT_EQ(LocalNotifications::Schedule(Reminder(1001, 19)), 1001);
    const int fresh = LocalNotifications::Schedule(Reminder(0, 20));
    EXPECT_NE(fresh, 0);
    EXPECT_NE(fresh, 1001);
    EXPECT_NE(fresh, 1002);

    const auto& scheduled = LocalNotifications::GetScheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].id, 1001);
    EXPECT_EQ(scheduled[0].fireTime.Hour(), 19);

    EXPECT_TRUE(LocalNotifications::Cancel(1001));
    // The first Cancel removed the entry, so the second finds nothing and returns false.
    EXPECT_FALSE(LocalNotifications::Cancel(1001));
    EXPECT_EQ(LocalNotifications::GetScheduled().size(), 2u);
    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::GetScheduled().empty());

    LogRecorder log;
    LocalNotification stray = Reminder(7, 8);
    stray.channel = "gifts";
    // An unregistered channel draws a warning, but the notification is scheduled all the same.
    LocalNotifications::Schedule(stray);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "LocalNotifications: channel gifts is not registered (notification 7)"));
    EXPECT_EQ(LocalNotifications::GetScheduled().size(), 1u);

    // Fresh ids wrap past the largest one instead of overflowing.
    constexpr int kLargest = std::numeric_limits<int>::max();
    EXPECT_EQ(LocalNotifications::Schedule(Reminder(kLargest, 8)), kLargest);
    // Id 1 is free because CancelAll emptied the list, and only 7 and the largest id were added
    // since.
    EXPECT_EQ(LocalNotifications::Schedule(Reminder(0, 8)), 1);
}

TEST_F(LocalNotificationsTest, PermissionRequestsAreAnsweredNextFrameByTheScript)
{
    struct Case
    {
        NotificationPermission before;
        PermissionRequestResult scripted;
        PermissionRequestResult expected;
        NotificationPermission after;
        int prompts;
    };
    // In the third case the permission is already granted, so no prompt is shown and the scripted
    // denial has no effect.
    for (const Case c : {
             Case{NotificationPermission::NotDetermined, PermissionRequestResult::Granted,
                  PermissionRequestResult::Granted, NotificationPermission::Granted, 1},
             Case{NotificationPermission::NotDetermined, PermissionRequestResult::Denied,
                  PermissionRequestResult::Denied, NotificationPermission::Denied, 1},
             Case{NotificationPermission::Granted, PermissionRequestResult::Denied,
                  PermissionRequestResult::Granted, NotificationPermission::Granted, 0},
         })
    {
        // Prompts are counted from here. Without the reset the second case would see 2 prompts
        // instead of 1.
        LocalNotifications::ResetForTests();
        LocalNotifications::SetPermission(c.before);
        LocalNotifications::SetPermissionAnswer(c.scripted);
        std::optional<PermissionRequestResult> answer;
        LocalNotifications::RequestPermission([&](PermissionRequestResult r) { answer = r; });
        // The callback must not run inside RequestPermission itself, only once the next frame has
        // run.
        EXPECT_FALSE(answer.has_value());
        Frames(1);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(LocalNotifications::permission(), c.after);
        EXPECT_EQ(LocalNotifications::permissionPromptsShown(), c.prompts);
    }

    // "Never ask again" sticks: later requests are refused without a prompt.
    LocalNotifications::ResetForTests();
    LocalNotifications::SetPermissionAnswer(PermissionRequestResult::DeniedDontAskAgain);
    // An empty callback is accepted, and the request still shows its prompt and stores the
    // refusal.
    LocalNotifications::RequestPermission({});
    Frames(1);
    // The script would grant now, so the refusal below can only come from the remembered answer.
    LocalNotifications::SetPermissionAnswer(PermissionRequestResult::Granted);
    std::optional<PermissionRequestResult> answer;
    LocalNotifications::RequestPermission([&](PermissionRequestResult r) { answer = r; });
    Frames(1);
    EXPECT_EQ(answer, PermissionRequestResult::DeniedDontAskAgain);
    EXPECT_EQ(LocalNotifications::permissionPromptsShown(), 1);
}

}
}
