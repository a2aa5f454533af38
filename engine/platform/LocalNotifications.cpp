/*
 * Keeps channels, scheduled notifications and the permission state in one process-wide record;
 * scheduling stores an entry, and nothing here delivers it. Channels and notifications are keyed
 * by id, and adding one with a known id replaces the old entry in its place. A permission request
 * settles its result at once, but the stored permission changes and the callback runs only in the
 * call posted to the next frame.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/text/Format.h"
#include "engine/platform/detail/NextFrameCalls.h"

namespace engine
{

namespace
{

struct NotificationState
{
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
    std::optional<LocalNotification> opened;
    NotificationPermission permission = NotificationPermission::NotDetermined;
    // What a shown prompt answers; unused when permission is already granted or dontAskAgain is
    // set.
    PermissionRequestResult answer = PermissionRequestResult::Granted;
    bool dontAskAgain = false;
    int promptsShown = 0;
    // Highest id scheduled so far. Cancelling does not lower it, so a cancelled id is not picked
    // again before the count wraps.
    int lastId = 0;
};

ProcessState<NotificationState> g_notifications;

}

void LocalNotifications::RegisterChannel(NotificationChannel channel)
{
    NotificationState& s = *g_notifications;
    for (NotificationChannel& existing : s.channels)
    {
        if (existing.id == channel.id)
        {
            existing = std::move(channel);
            return;
        }
    }
    s.channels.push_back(std::move(channel));
}

const std::vector<NotificationChannel>& LocalNotifications::channels()
{
    return g_notifications->channels;
}

const NotificationChannel* LocalNotifications::FindChannel(std::string_view id)
{
    for (const NotificationChannel& channel : g_notifications->channels)
    {
        // The result points into the channel list, so it must not be kept across a RegisterChannel
        // call, which may move the elements.
        if (channel.id == id)
            return &channel;
    }
    return nullptr;
}

int LocalNotifications::Schedule(LocalNotification notification)
{
    NotificationState& s = *g_notifications;
    // Id 0 asks for a free one. Normally lastId + 1 is free at once, so 7 gives 8. The scan
    // matters after the wrap: with lastId at the largest int and ids 1 and 2 still scheduled, the
    // result is 3.
    if (notification.id == 0)
    {
        int id = s.lastId;
        do
        {
            // Wraps past the largest id (an explicit id may be that) instead of overflowing.
            id = id == std::numeric_limits<int>::max() ? 1 : id + 1;
        } while (id == 0 || std::any_of(s.scheduled.begin(), s.scheduled.end(),
                                        [&](const LocalNotification& n) { return n.id == id; }));
        notification.id = id;
    }
    // An explicit id below the highest leaves the count alone: after 10, scheduling id 3 keeps 10,
    // and the next picked id is 11.
    s.lastId = std::max(s.lastId, notification.id);
    // An unknown channel only logs a warning; the notification is still scheduled.
    if (FindChannel(notification.channel) == nullptr)
        Debug::LogWarning(Format("LocalNotifications: channel {0} is not registered (notification {1})",
                                 notification.channel, notification.id));
    const int id = notification.id;
    for (LocalNotification& existing : s.scheduled)
    {
        if (existing.id == id)
        {
            existing = std::move(notification);
            return id;
        }
    }
    s.scheduled.push_back(std::move(notification));
    return id;
}

bool LocalNotifications::Cancel(int id)
{
    // The number of erased entries tells whether the id was scheduled, so an unknown id gives
    // false.
    return std::erase_if(g_notifications->scheduled, [&](const LocalNotification& n) { return n.id == id; }) >
           0;
}

void LocalNotifications::CancelAll()
{
    g_notifications->scheduled.clear();
}

const std::vector<LocalNotification>& LocalNotifications::GetScheduled()
{
    return g_notifications->scheduled;
}

NotificationPermission LocalNotifications::permission()
{
    return g_notifications->permission;
}

void LocalNotifications::SetPermission(NotificationPermission permission)
{
    g_notifications->permission = permission;
}

void LocalNotifications::RequestPermission(std::function<void(PermissionRequestResult)> callback)
{
    NotificationState& s = *g_notifications;
    PermissionRequestResult result = s.answer;
    if (s.permission == NotificationPermission::Granted)
    {
        result = PermissionRequestResult::Granted;
    }
    else if (s.dontAskAgain)
    {
        result = PermissionRequestResult::DeniedDontAskAgain;
    }
    else
    {
        ++s.promptsShown;
    }
    // The result is captured by value, so a SetPermissionAnswer before the next frame does not
    // alter it, and a SetPermission made in between is overwritten.
    detail::PostToNextFrame([result, callback = std::move(callback)] {
        NotificationState& state = *g_notifications;
        state.permission = result == PermissionRequestResult::Granted ? NotificationPermission::Granted
                                                                      : NotificationPermission::Denied;
        if (result == PermissionRequestResult::DeniedDontAskAgain)
            state.dontAskAgain = true;
        // Runs after the state is written, so a callback that reads permission() sees the new
        // value. An empty callback is allowed.
        if (callback)
            callback(result);
    });
}

void LocalNotifications::SetPermissionAnswer(PermissionRequestResult answer)
{
    g_notifications->answer = answer;
}

int LocalNotifications::permissionPromptsShown()
{
    return g_notifications->promptsShown;
}

const std::optional<LocalNotification>& LocalNotifications::lastOpenedNotification()
{
    return g_notifications->opened;
}

void LocalNotifications::SetLastOpenedNotification(std::optional<LocalNotification> notification)
{
    g_notifications->opened = std::move(notification);
}

void LocalNotifications::ResetForTests()
{
    g_notifications.ResetNow();
}

}
