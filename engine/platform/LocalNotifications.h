#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace engine
{

/// Android's channel importance levels.
enum class NotificationImportance
{
    None = 0,
    Min = 1,
    Low = 2,
    Default = 3,
    High = 4
};

struct NotificationChannel
{
    std::string id;
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;
};

struct LocalNotification
{
    /// 0 asks Schedule for a fresh id.
    int id = 0;
    /// Device local time.
    DateTime fireTime;
    std::optional<TimeSpan> repeatInterval;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;
    /// Data handed back to the app when the player opens the notification.
    std::string intentData;
};

enum class NotificationPermission
{
    NotDetermined,
    Granted,
    Denied
};

enum class PermissionRequestResult
{
    Granted,
    Denied,
    /// Denied, and the player asked never to be asked again.
    DeniedDontAskAgain
};

/// The device's local notification service, kept as records: channels, what is scheduled,
/// the permission and the notification the app was opened from. Nothing is ever shown.
/// Reset by ResetAllStatics.
struct LocalNotifications
{
    /// Registering an id again replaces that channel.
    static void RegisterChannel(NotificationChannel channel);
    static const std::vector<NotificationChannel>& channels();
    /// Null when no channel has this id.
    static const NotificationChannel* FindChannel(std::string_view id);

    /// Schedules (or, for an id already scheduled, replaces) a notification and returns its id.
    /// A channel that was never registered is logged as a warning; the record is kept.
    static int Schedule(LocalNotification notification);
    /// False when nothing was scheduled under this id.
    static bool Cancel(int id);
    static void CancelAll();
    /// In the order they were first scheduled.
    static const std::vector<LocalNotification>& GetScheduled();

    static NotificationPermission permission();
    /// The state before any request (for instance "already granted").
    static void SetPermission(NotificationPermission permission);
    /// Asks the player. Granted already: answered Granted without a prompt; refused for good:
    /// answered DeniedDontAskAgain without a prompt; otherwise the prompt is shown and
    /// answered with the scripted answer. The answer (and the permission state) arrives in
    /// the next frame's Update stage.
    static void RequestPermission(std::function<void(PermissionRequestResult)> callback);
    /// What the player answers to the prompt; Granted unless set.
    static void SetPermissionAnswer(PermissionRequestResult answer);
    /// How many times the prompt was shown.
    static int permissionPromptsShown();

    /// The notification the app was opened from in this session, if any.
    static const std::optional<LocalNotification>& lastOpenedNotification();
    static void SetLastOpenedNotification(std::optional<LocalNotification> notification);

    static void ResetForTests();
};

}
