#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    /// 0 none, 2 silent, 3 normal, 4 pops up.
    int Importance = 3;
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = true;
    bool CanBypassDoNotDisturb = false;
    /// -1 secret, 0 private, 1 public.
    int LockScreenVisibility = 1;
    std::vector<int> VibrationPattern;
};

struct NotificationRecord {
    std::string Title;
    std::string Text;
    std::string IntentData;
    std::string Group;
    std::string SmallIcon;
    std::string LargeIcon;
    bool ShouldAutoCancel = false;
    /// The badge; -1 for none.
    int Number = -1;
    /// In local time.
    DateTime FireTime;
};

struct PostedNotification {
    int Id = 0;
    std::string Channel;
    NotificationRecord Record;
};

enum class NotificationPermission { NotRequested, RequestPending, Allowed, Denied };

/// The device's local notifications. Reach it with `Provided<NotificationCenter>()`.
class NotificationCenter : public Object {
public:
    /// Keeps the schedule while the game runs and raises `Received` on time. Nothing appears on the desktop.
    static std::shared_ptr<NotificationCenter> CreateDefault();

    Event<PostedNotification> Received;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Without a channel id: whether any can be shown.
    virtual bool AreNotificationsEnabled(const std::string& channelId = {}) const = 0;
    virtual void RequestPermission() = 0;
    virtual NotificationPermission Permission() const = 0;

    /// Answers the notification's id. One that is already scheduled under `id` is replaced.
    virtual int Send(const NotificationRecord& record, const std::string& channelId, std::optional<int> id = {}) = 0;
    virtual void CancelScheduled(int id) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void DismissDisplayed(int id) = 0;
    virtual void DismissAllDisplayed() = 0;

    virtual std::vector<PostedNotification> Scheduled() const = 0;
    virtual std::vector<PostedNotification> Displayed() const = 0;
    /// The one whose tap started the application.
    virtual std::optional<PostedNotification> LaunchNotification() const = 0;
};

}  // namespace Engine
