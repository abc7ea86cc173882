/*
 * Simulates a notification centre within the running process. Send files a notification under its
 * id and starts a polling loop if none is running. That loop moves each due entry from scheduled
 * to displayed, raises Received, and ends once nothing is scheduled. Both maps live in memory
 * only, so nothing survives the process.
 */
#include "engine/platform/notifications.hpp"

#include "engine/core/ordered_map.hpp"

namespace Engine {
namespace {

class LocalNotificationCenter final : public NotificationCenter {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels[channel.Id] = channel; }

    bool AreNotificationsEnabled(const std::string& channelId) const override {
        const NotificationChannel* channel = channels.Find(channelId);
        // An empty id counts as enabled; an unregistered channel, or one of importance 0, does
        // not.
        return channelId.empty() || (channel && channel->Importance > 0);
    }

    void RequestPermission() override { permission = NotificationPermission::Allowed; }
    NotificationPermission Permission() const override { return permission; }

    int Send(const NotificationRecord& record, const std::string& channelId, std::optional<int> id) override {
        const int chosen = id ? *id : UnusedId();
        // An id that is already scheduled has its entry replaced.
        scheduled[chosen] = {chosen, channelId, record};
        if (delivering.IsDone()) delivering = DeliverOnTime();
        return chosen;
    }

    void CancelScheduled(int id) override { scheduled.erase(id); }
    void CancelAllScheduled() override { scheduled.clear(); }
    void DismissDisplayed(int id) override { displayed.erase(id); }
    void DismissAllDisplayed() override { displayed.clear(); }

    std::vector<PostedNotification> Scheduled() const override { return scheduled.Values(); }
    std::vector<PostedNotification> Displayed() const override { return displayed.Values(); }
    std::optional<PostedNotification> LaunchNotification() const override { return std::nullopt; }

private:
    int UnusedId() {
        // Callers may pick ids themselves, so taken ones are skipped: after 4, with 5 on display,
        // the next is 6.
        do ++lastId;
        while (scheduled.contains(lastId) || displayed.contains(lastId));
        return lastId;
    }

    Task<> DeliverOnTime() {
        while (!scheduled.empty()) {
            co_await RealDelay(std::chrono::seconds(1));
            // Walks a copy, because a Received handler may send or cancel while the loop runs.
            for (const PostedNotification& notification : Scheduled()) {
                // The time is tested first, so an entry not yet due is not erased. Erasing nothing
                // means that an earlier handler in this pass cancelled it.
                if (notification.Record.FireTime > Time().LocalNow() || scheduled.erase(notification.Id) == 0) continue;
                displayed[notification.Id] = notification;
                Received.Raise(notification);
            }
        }
    }

    OrderedMap<std::string, NotificationChannel> channels;
    OrderedMap<int, PostedNotification> scheduled;
    OrderedMap<int, PostedNotification> displayed;
    NotificationPermission permission = NotificationPermission::NotRequested;
    Task<> delivering;
    int lastId = 0;
};

}  // namespace

std::shared_ptr<NotificationCenter> NotificationCenter::CreateDefault() {
    return std::make_shared<LocalNotificationCenter>();
}

}  // namespace Engine
