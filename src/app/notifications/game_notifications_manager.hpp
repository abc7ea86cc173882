/*
 * Sits between the game's code and an IGameNotificationsPlatform, and keeps its own list of
 * pending notifications. `mode` decides whether a scheduled notification waits in a queue and what
 * a return to the foreground does with the schedule. The one-line operations here forward straight
 * to the platform through Platform(), so they need Initialize first, and the forwarding itself
 * does not touch `pending`.
 */
#pragma once

#include "app/notifications/game_notification.hpp"
#include "framework/component_singleton.hpp"

namespace Halvery::Vantrel {

// Bit flags: Queue is 1, ClearOnForegrounding 2 and RescheduleAfterClearing 4. The combined values
// are sums, so QueueAndClear is 1 + 2 = 3 and QueueClearAndReschedule is 1 + 2 + 4 = 7. A further
// flag needs a free bit, such as 8, or Has() would mix it up with these.
NAMED_ENUM(OperatingMode, NoQueue = 0, Queue = 1, ClearOnForegrounding = 2, QueueAndClear = 3,
           RescheduleAfterClearing = 4, QueueClearAndReschedule = 7);

/// Schedules the game's reminders whenever it loses focus, and cancels them when it comes back.
class GameNotificationsManager : public ComponentSingleton<GameNotificationsManager> {
public:
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* ReminderChannelId = "reminder_channel1";
    static constexpr const char* NewsChannelId = "news_channel2";
    static constexpr const char* DefaultFilename = "notifications.bin";
    static constexpr std::chrono::seconds MinimumNotificationTime{2};

    /// Delivered while the game was in the foreground.
    Event<PendingNotification> LocalNotificationDelivered;
    Event<PendingNotification> LocalNotificationExpired;
    std::unique_ptr<IPendingNotificationsSerializer> Serializer;

    using ComponentSingleton::Initialize;
    /// Once; the operations that need the platform throw before it.
    void Initialize(const std::vector<GameNotificationChannel>& channels);
    // The platform pointer doubles as the flag, so there is no second state to keep in step.
    bool Initialized() const { return platform != nullptr; }
    OperatingMode Mode() const { return mode; }
    bool AutoBadging() const { return autoBadging; }
    // Gives out the live list, not a copy. A change to the list can invalidate iterators, so take
    // a copy before altering notifications while walking it.
    const std::vector<PendingNotification>& PendingNotifications() const { return pending; }

    /// Asks the player for permission to notify.
    static Task<> CheckPermissions();

    GameNotification CreateNotification() const { return Platform().CreateNotification(); }
    /// With a queueing mode, it reaches the platform when the game loses focus.
    PendingNotification& ScheduleNotification(GameNotification notification);
    void ScheduleImmediateNotification(GameNotification notification);
    void SendNotification(std::string title, std::string body, DateTime deliveryTime,
                          std::optional<int> badgeNumber = {}, bool reschedule = false, std::string channelId = {},
                          std::string smallIcon = {}, std::string largeIcon = {}, bool immediateTest = false);
    void CancelNotification(int notificationId);
    void CancelAllNotifications();
    void DismissNotification(int notificationId) { Platform().DismissNotification(notificationId); }
    void DismissAllNotifications() { Platform().DismissAllDisplayedNotifications(); }
    std::optional<GameNotification> GetLastNotification() const { return Platform().GetLastNotification(); }
    /// Drops the entries whose time has passed.
    void ForceUpdatePendingNotificationList();

    void RescheduleGameNotifications();

private:
    void Bind(Binder& bind) override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

    IGameNotificationsPlatform& Platform() const;
    // Looks for a shared bit, so pass a single flag. With mode 3, Has(Queue) is 3 & 1 = 1 and
    // true, while Has(RescheduleAfterClearing) is 3 & 4 = 0 and false. NoQueue has no bits and
    // gives false in every mode.
    bool Has(OperatingMode flag) const { return (static_cast<int>(mode) & static_cast<int>(flag)) != 0; }
    std::vector<PendingNotification>::iterator FindPending(std::optional<int> id);
    int UnusedId();
    void OnForegrounding();
    void OnBackgrounding();
    void ScheduleQueued();
    void OnNotificationReceived(const GameNotification& notification);

    OperatingMode mode = OperatingMode::QueueClearAndReschedule;
    bool autoBadging = true;
    bool usePendingNotificationListToTrackHistory = false;
    bool inForeground = true;
    std::shared_ptr<IGameNotificationsPlatform> platform;
    std::vector<PendingNotification> pending;
};

}  // namespace Halvery::Vantrel
