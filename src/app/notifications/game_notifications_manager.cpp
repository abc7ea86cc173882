/*
 * Keeps the list of pending notifications and hands them to the platform, at once or, in Queue
 * mode, when the game loses focus. Start leads to Initialize, which must run once before the
 * scheduling calls and which reads the stored notifications. Losing focus adds the reminders,
 * schedules the queue and writes the scheduled entries to storage; regaining it empties the list
 * and rebuilds it from there.
 */
#include "app/notifications/game_notifications_manager.hpp"

#include <ranges>

#include "app/config/app_info.hpp"
#include "app/notifications/notification_helper.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/platform/device.hpp"
#include "engine/scene/binder.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(GameNotificationsManager);

void GameNotificationsManager::Bind(Binder& bind) {
    bind.Attribute("mode", mode);
    bind.Attribute("autoBadging", autoBadging);
    bind.Attribute("usePendingNotificationListToTrackHistory", usePendingNotificationListToTrackHistory);
}

void GameNotificationsManager::Start() {
    // The first channel becomes the platform's default, so the order matters.
    Initialize({{ChannelId, "Default Game Channel", "Generic notifications"},
                {NewsChannelId, "News Channel", "News feed notifications"},
                {ReminderChannelId, "Reminder Channel", "Reminder notifications"}});
}

void GameNotificationsManager::Initialize(const std::vector<GameNotificationChannel>& channels) {
    if (Initialized()) throw std::logic_error("NotificationsManager already initialized.");
    platform = std::make_shared<AndroidNotificationsPlatform>(channels);
    platform->NotificationReceived.Subscribe(this, &GameNotificationsManager::OnNotificationReceived);
    // A serializer set beforehand is kept. Platform and serializer must both exist before the call
    // below, which reads the stored notifications.
    if (!Serializer) Serializer = std::make_unique<DefaultSerializer>(Device().DataDirectory() / DefaultFilename);
    OnForegrounding();
}

IGameNotificationsPlatform& GameNotificationsManager::Platform() const {
    if (!platform) throw std::logic_error("Must call Initialize() first.");
    return *platform;
}

// The request goes out during the call itself; the returned task only waits for the answer and
// does not carry it.
Task<> GameNotificationsManager::CheckPermissions() {
    Log::Info("Checking Platform Specific Notification Permissions...");
    Provided<NotificationCenter>().RequestPermission();
    return WaitWhile(
        [] { return Provided<NotificationCenter>().Permission() == NotificationPermission::RequestPending; });
}

std::vector<PendingNotification>::iterator GameNotificationsManager::FindPending(std::optional<int> id) {
    return std::ranges::find(pending, id, [](const PendingNotification& entry) { return entry.Notification.Id; });
}

// The remainder keeps the id within an int: 1,700,000,123,456 ms gives 123456. Ids of pending
// entries are then stepped over.
int GameNotificationsManager::UnusedId() {
    // Starting from the clock keeps clear of the ids that are still displayed.
    int id = static_cast<int>(Time().LocalNow().UnixMilliseconds() % 1'000'000'000);
    while (FindPending(id) != pending.end()) ++id;
    return id;
}

// A queued notification gets its id here, so that it can be cancelled before the platform knows
// it. The returned reference points into the list and is valid only until the list next changes.
PendingNotification& GameNotificationsManager::ScheduleNotification(GameNotification notification) {
    IGameNotificationsPlatform& target = Platform();
    if (!Has(OperatingMode::Queue) || !notification.DeliveryTime) {
        target.ScheduleNotification(notification);
    } else if (!notification.Id) {
        notification.Id = UnusedId();
    }
    return pending.emplace_back(std::move(notification));
}

// Bypasses the pending list, so the notification is neither tracked nor written to storage.
void GameNotificationsManager::ScheduleImmediateNotification(GameNotification notification) {
    notification.DeliveryTime = Time().LocalNow() + std::chrono::seconds(1);
    Platform().ScheduleNotification(notification);
}

void GameNotificationsManager::SendNotification(std::string title, std::string body, DateTime deliveryTime,
                                                std::optional<int> badgeNumber, bool reschedule, std::string channelId,
                                                std::string smallIcon, std::string largeIcon, bool immediateTest) {
    GameNotification notification = CreateNotification();
    notification.Title = std::move(title);
    notification.Body = std::move(body);
    notification.Group = channelId.empty() ? ChannelId : std::move(channelId);
    notification.DeliveryTime = deliveryTime;
    notification.SmallIcon = std::move(smallIcon);
    notification.LargeIcon = std::move(largeIcon);
    notification.ShouldAutoCancel = true;
    notification.BadgeNumber = badgeNumber;
    if (immediateTest) return ScheduleImmediateNotification(std::move(notification));
    ScheduleNotification(std::move(notification)).Reschedule = reschedule;
}

void GameNotificationsManager::CancelNotification(int notificationId) {
    Platform().CancelNotification(notificationId);
    if (const auto entry = FindPending(notificationId); entry != pending.end()) pending.erase(entry);
}

void GameNotificationsManager::CancelAllNotifications() {
    Platform().CancelAllScheduledNotifications();
    pending.clear();
}

// Expired entries leave the list before the events are raised, and the loop walks a copy, so a
// handler can change the list without disturbing it. The last one added is reported first. An
// entry without a delivery time does not expire.
void GameNotificationsManager::ForceUpdatePendingNotificationList() {
    const DateTime now = Time().LocalNow();
    const auto hasExpired = [now](const PendingNotification& entry) {
        return entry.Notification.DeliveryTime && *entry.Notification.DeliveryTime < now;
    };
    const auto before = pending;
    std::erase_if(pending, hasExpired);
    for (const auto& entry : before | std::views::reverse) {
        if (hasExpired(entry)) LocalNotificationExpired.Raise(entry);
    }
}

void GameNotificationsManager::OnNotificationReceived(const GameNotification& notification) {
    const auto found = FindPending(notification.Id);
    if (!inForeground || found == pending.end()) return;
    // Moved out before erase destroys the entry; the event comes last so that handlers see the
    // list without it.
    const PendingNotification delivered = std::move(*found);
    pending.erase(found);
    LocalNotificationDelivered.Raise(delivered);
}

void GameNotificationsManager::OnApplicationFocus(bool focused) {
    if (!Initialized()) return;
    inForeground = focused;
    focused ? OnForegrounding() : OnBackgrounding();
}

void GameNotificationsManager::OnForegrounding() {
    pending.clear();
    platform->OnForeground();
    const bool clears = Has(OperatingMode::ClearOnForegrounding);
    if (clears) platform->CancelAllScheduledNotifications();

    for (GameNotification& stored : Serializer->Deserialize(*platform)) {
        // An empty time compares as less than any date, so such an entry is dropped as well.
        if (stored.DeliveryTime <= Time().LocalNow()) continue;
        if (clears && Has(OperatingMode::RescheduleAfterClearing)) {
            ScheduleNotification(std::move(stored)).Reschedule = true;
        } else if (!clears || usePendingNotificationListToTrackHistory) {
            // If the platform's schedule was left alone, these are still set there and only need
            // listing.
            pending.emplace_back(std::move(stored));
        }
    }
}

// The order matters: reminders join the list before the queue is scheduled, and scheduling sets
// the flag that decides what is written.
void GameNotificationsManager::OnBackgrounding() {
    RescheduleGameNotifications();
    platform->OnBackground();
    if (Has(OperatingMode::Queue)) ScheduleQueued();

    auto scheduled = pending;
    std::erase_if(scheduled, [](const PendingNotification& entry) { return !entry.Notification.Scheduled; });
    Serializer->Serialize(scheduled);
}

void GameNotificationsManager::ScheduleQueued() {
    const DateTime earliest = Time().LocalNow() + MinimumNotificationTime;
    std::erase_if(pending, [&](const PendingNotification& entry) {
        return entry.Notification.Scheduled || entry.Notification.DeliveryTime < earliest;
    });

    const auto hasBadge = [](const PendingNotification& entry) { return entry.Notification.BadgeNumber.has_value(); };
    const bool givesBadges = autoBadging && std::ranges::none_of(pending, hasBadge);
    // Numbers follow delivery order: entries due at 9:00, 12:00 and 18:00 get 1, 2 and 3. A single
    // badge set by a caller turns this off for the whole list.
    if (givesBadges) {
        std::ranges::stable_sort(pending, {}, [](const auto& entry) { return entry.Notification.DeliveryTime; });
        int badge = 0;
        for (auto& entry : pending) entry.Notification.BadgeNumber = ++badge;
    }
    for (auto& entry : pending | std::views::reverse) {
        platform->ScheduleNotification(entry.Notification);
        // Removed once the platform has read it, so neither the list nor the storage keeps a
        // number that was only assigned here.
        if (givesBadges) entry.Notification.BadgeNumber.reset();
    }
}

void GameNotificationsManager::RescheduleGameNotifications() {
    // IsReady is tested first, so the instance is not asked for before startup is that far. Focus
    // can be lost earlier than that.
    if (!StartupManager::IsReady() || !StartupManager::Instance().GameInitialized()) return;
    if (!PlayerDataManager::Instance().Player()) {
        return Log::Warning("{} Omitting notifications, game initialized but player is null!", LogTag());
    }
    for (auto& [body, time] : NotificationHelper::GetReminders()) SendNotification(AppInfo::AppName(), body, time);
}

}  // namespace Halvery::Vantrel
