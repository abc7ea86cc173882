/*
 * Defines what a notification holds and the two interfaces around it: a platform that schedules
 * and cancels, and a serializer that stores pending ones. A notification starts from
 * CreateNotification, is filled in by the caller and goes to ScheduleNotification, which writes
 * the id and the Scheduled flag back into it. The serializer takes pending entries but returns
 * plain notifications, which the caller has to put back on its own list.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/notifications.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

struct GameNotificationChannel {
    // These values go to the notification center as the channel's importance, so renumbering them
    // changes behaviour.
    enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
    // Passed on as numbers too: -1, 0 and 1.
    enum class PrivacyMode { Secret = -1, Private, Public };

    std::string Id;
    std::string Name;
    std::string Description;
    bool ShowsBadge = true;
    bool ShowLights = false;
    bool Vibrates = true;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Popup;
    PrivacyMode Privacy = PrivacyMode::Public;
    std::vector<int> VibrationPattern;
};

struct GameNotification {
    std::optional<int> Id;
    std::string Title;
    std::string Body;
    std::string Subtitle;
    std::string Data;
    std::string Group;
    // Empty means that no number is set, which differs from a badge of 0.
    std::optional<int> BadgeNumber;
    bool ShouldAutoCancel = false;
    /// In the device's local time.
    std::optional<DateTime> DeliveryTime;
    // GameNotificationsManager writes only notifications with this flag to storage.
    bool Scheduled = false;
    std::string SmallIcon;
    std::string LargeIcon;
    std::string DeliveredChannel;
};

struct PendingNotification {
    GameNotification Notification;
    bool Reschedule = false;
};

class IGameNotificationsPlatform : public Object {
public:
    Event<GameNotification> NotificationReceived;

    virtual GameNotification CreateNotification() const = 0;
    /// Marks it as scheduled, and gives it an id when it has none.
    virtual void ScheduleNotification(GameNotification& notification) = 0;
    // Cancelling concerns a notification that is still to come, dismissing one that is already
    // displayed.
    virtual void CancelNotification(int id) = 0;
    virtual void DismissNotification(int id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    virtual std::optional<GameNotification> GetLastNotification() const = 0;
    // Optional hooks; AndroidNotificationsPlatform overrides neither.
    virtual void OnForeground() {}
    virtual void OnBackground() {}
};

/// Speaks to the device's `NotificationCenter`.
class AndroidNotificationsPlatform : public IGameNotificationsPlatform {
public:
    /// Registers the channels; the first is the one that notifications go to.
    explicit AndroidNotificationsPlatform(const std::vector<GameNotificationChannel>& channels);

    // Static, so it can be asked before a platform object exists.
    static bool AreNotificationsEnabled(const std::string& channelId = {});

    GameNotification CreateNotification() const override { return {.DeliveredChannel = defaultChannelId}; }
    void ScheduleNotification(GameNotification& notification) override;
    void CancelNotification(int id) override;
    void DismissNotification(int id) override;
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
    std::optional<GameNotification> GetLastNotification() const override;

private:
    std::string defaultChannelId;
};

class IPendingNotificationsSerializer {
public:
    virtual ~IPendingNotificationsSerializer() = default;
    virtual void Serialize(const std::vector<PendingNotification>& notifications) = 0;
    virtual std::vector<GameNotification> Deserialize(const IGameNotificationsPlatform& platform) = 0;
};

/// Keeps the notifications in a small binary file. One that is missing or damaged reads as empty.
class DefaultSerializer : public IPendingNotificationsSerializer {
public:
    // Written as the file's first byte. The reader takes any value but 0 to mean that the Data
    // text is present.
    static constexpr std::uint8_t Version = 1;

    explicit DefaultSerializer(std::filesystem::path filename) : filename(std::move(filename)) {}

    void Serialize(const std::vector<PendingNotification>& notifications) override;
    std::vector<GameNotification> Deserialize(const IGameNotificationsPlatform& platform) override;

private:
    std::filesystem::path filename;
};

}  // namespace Halvery::Vantrel
