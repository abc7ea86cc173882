/*
 * Passes notifications to the device's notification center and back, and stores them in a binary
 * file. Outgoing ones become the center's records, and posted ones are converted back before
 * NotificationReceived is raised. For the file, BinaryWriter and BinaryReader mirror each other:
 * Serialize and Deserialize have to handle the fields in the same order and widths, as the bytes
 * carry no field names.
 */
#include "app/notifications/game_notification.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Vantrel {
namespace {

// A record's number is a plain int, so this value stands for an absent badge in both directions.
constexpr int NoBadge = -1;

NotificationCenter& Center() {
    return Provided<NotificationCenter>();
}

// Subtitle and Scheduled keep their defaults, and DeliveryTime is set even if the notification was
// sent without one.
GameNotification FromPosted(const PostedNotification& posted) {
    const NotificationRecord& record = posted.Record;
    return {.Id = posted.Id,
            .Title = record.Title,
            .Body = record.Text,
            .Data = record.IntentData,
            .Group = record.Group,
            .BadgeNumber = record.Number == NoBadge ? std::nullopt : std::optional(record.Number),
            .ShouldAutoCancel = record.ShouldAutoCancel,
            .DeliveryTime = record.FireTime,
            .SmallIcon = record.SmallIcon,
            .LargeIcon = record.LargeIcon,
            .DeliveredChannel = posted.Channel};
}

// Numbers are little-endian, and a text follows its length in groups of seven bits.
struct BinaryWriter {
    std::string Bytes;

    // Writes the low bytes first: 300 in width 4 becomes 2C 01 00 00.
    void Number(std::int64_t value, int width) {
        for (int i = 0; i < width; ++i) Bytes += static_cast<char>(value >> (8 * i));
    }
    void Optional(std::optional<int> value) {
        Number(value.has_value(), 1);
        if (value) Number(*value, 4);
    }
    // The top bit of a length byte says that more follow. A length of 300 is written as AC 02: its
    // low seven bits, 2C, with the top bit set, then 300 >> 7 = 2.
    void Text(std::string_view text) {
        std::size_t length = text.size();
        for (; length >= 0x80; length >>= 7) Bytes += static_cast<char>(length | 0x80);
        Bytes += static_cast<char>(length);
        Bytes += text;
    }
};

/// Throws `std::out_of_range` at the end of the bytes.
struct BinaryReader {
    std::string_view Rest;

    // The inner substr throws when count exceeds what is left, and Rest is then unchanged; a count
    // equal to what is left is fine.
    std::string_view Take(std::size_t count) { return std::exchange(Rest, Rest.substr(count)).substr(0, count); }
    std::int64_t Number(std::size_t width) {
        const std::string_view bytes = Take(width);
        std::uint64_t value = 0;
        // Without the cast to an unsigned byte, a char of 0x80 or more could be negative and would
        // fill the higher bytes with ones.
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
        return static_cast<std::int64_t>(value);
    }
    // The cast to int brings negatives back: FF FF FF FF is read as 4294967295 and becomes -1.
    std::optional<int> Optional() { return Number(1) ? std::optional(static_cast<int>(Number(4))) : std::nullopt; }
    std::string Text() {
        std::size_t length = 0;
        // Five groups give 35 bits, enough for a 32-bit length. A sixth is refused with the
        // exception type that Deserialize already handles.
        for (int shift = 0; shift < 35; shift += 7) {
            const auto group = static_cast<std::size_t>(Number(1));
            length |= (group & 0x7f) << shift;
            if (group < 0x80) return std::string(Take(length));
        }
        throw std::out_of_range("A text's length does not end");
    }
};

}  // namespace

AndroidNotificationsPlatform::AndroidNotificationsPlatform(const std::vector<GameNotificationChannel>& channels) {
    Center().Received.Subscribe(
        this, [this](const PostedNotification& posted) { NotificationReceived.Raise(FromPosted(posted)); });
    if (!channels.empty()) defaultChannelId = channels.front().Id;
    for (const auto& channel : channels) {
        Center().RegisterChannel({.Id = channel.Id,
                                  .Name = channel.Name,
                                  .Description = channel.Description,
                                  .Importance = static_cast<int>(channel.Style),
                                  .CanShowBadge = channel.ShowsBadge,
                                  .EnableLights = channel.ShowLights,
                                  .EnableVibration = channel.Vibrates,
                                  .CanBypassDoNotDisturb = channel.HighPriority,
                                  .LockScreenVisibility = static_cast<int>(channel.Privacy),
                                  .VibrationPattern = channel.VibrationPattern});
    }
}

bool AndroidNotificationsPlatform::AreNotificationsEnabled(const std::string& channelId) {
    return Center().AreNotificationsEnabled(channelId);
}

// The center's return value replaces the id, so a notification sent without one can be cancelled
// later.
void AndroidNotificationsPlatform::ScheduleNotification(GameNotification& notification) {
    notification.Id = Center().Send({.Title = notification.Title,
                                     .Text = notification.Body,
                                     .IntentData = notification.Data,
                                     .Group = notification.Group,
                                     .SmallIcon = notification.SmallIcon,
                                     .LargeIcon = notification.LargeIcon,
                                     .ShouldAutoCancel = notification.ShouldAutoCancel,
                                     .Number = notification.BadgeNumber.value_or(NoBadge),
                                     .FireTime = notification.DeliveryTime.value_or(DateTime())},
                                    notification.DeliveredChannel, notification.Id);
    notification.Scheduled = true;
}

void AndroidNotificationsPlatform::CancelNotification(int id) {
    Center().CancelScheduled(id);
}

void AndroidNotificationsPlatform::DismissNotification(int id) {
    Center().DismissDisplayed(id);
}

void AndroidNotificationsPlatform::CancelAllScheduledNotifications() {
    Center().CancelAllScheduled();
}

void AndroidNotificationsPlatform::DismissAllDisplayedNotifications() {
    Center().DismissAllDisplayed();
}

std::optional<GameNotification> AndroidNotificationsPlatform::GetLastNotification() const {
    const auto posted = Center().LaunchNotification();
    return posted ? std::optional(FromPosted(*posted)) : std::nullopt;
}

void DefaultSerializer::Serialize(const std::vector<PendingNotification>& notifications) {
    BinaryWriter write;
    write.Number(Version, 1);
    write.Number(std::ssize(notifications), 4);
    for (const auto& [notification, reschedule] : notifications) {
        write.Optional(notification.Id);
        write.Text(notification.Title);
        write.Text(notification.Body);
        write.Text(notification.Subtitle);
        write.Text(notification.Group);
        write.Text(notification.Data);
        write.Optional(notification.BadgeNumber);
        // An absent time is stored as a default DateTime and comes back as a set one.
        write.Number(notification.DeliveryTime.value_or(DateTime()).Ticks(), 8);
        write.Number(notification.Scheduled, 1);
    }
    Files::Replace(filename, write.Bytes);
}

std::vector<GameNotification> DefaultSerializer::Deserialize(const IGameNotificationsPlatform& platform) {
    const auto bytes = Files::TryRead(filename);
    if (!bytes) return {};
    try {
        BinaryReader read{*bytes};
        // A first byte of 0 marks a layout without the Data text; Version is not 0, so files
        // written by Serialize have it.
        const bool hasData = read.Number(1) != 0;
        std::vector<GameNotification> notifications;
        // A damaged count that is too high ends the loop early, since each entry takes bytes and
        // the reader throws when they run out.
        for (auto count = read.Number(4); count > 0; --count) {
            // The file holds no icons, channel or ShouldAutoCancel, so these keep the values that
            // the platform gives a new notification.
            GameNotification& notification = notifications.emplace_back(platform.CreateNotification());
            notification.Id = read.Optional();
            notification.Title = read.Text();
            notification.Body = read.Text();
            notification.Subtitle = read.Text();
            notification.Group = read.Text();
            if (hasData) notification.Data = read.Text();
            notification.BadgeNumber = read.Optional();
            notification.DeliveryTime = DateTime::FromTicks(read.Number(8));
            notification.Scheduled = read.Number(1) != 0;
        }
        return notifications;
    } catch (const std::out_of_range&) {
        Log::Warning("[GameNotificationsManager] The notifications file is damaged and is ignored");
        // Entries read before the damage are dropped too, so the caller gets all or nothing.
        return {};
    }
}

}  // namespace Halvery::Vantrel
