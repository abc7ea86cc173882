#pragma once

#include <string>
#include <vector>

#include "engine/core/date_time.hpp"
#include "framework/namespaces.hpp"

/// What the game reminds the player of, and when.
namespace Halvery::Vantrel::NotificationHelper {

struct Reminder {
    std::string Body;
    /// In the device's local time.
    DateTime DeliveryTime;
};

/// Everything that is due for the loaded player.
std::vector<Reminder> GetReminders();

/// A time in the night moves on to 06:00, or back to midnight with `clampEarlier`.
DateTime GetDeliveryTimeBasedInMinutes(int minutes, bool atLeastTwoHours = false, bool clampEarlier = false);

std::string GetMessageWithPlayerNameReplacement(std::string_view stringId);
std::string GetSendHoursRemainingEventMessage(const std::string& eventName, int hoursRemaining);
std::string GetEventStartedMessage(const std::string& eventName);
std::string GetFullEnergyMessage();
std::string GetResearchCompletedMessage(const std::string& card1, const std::string& card2);
std::string GetNotifXDaysGoneMessage();
std::string GetHeroicStartedMessage();
std::string GetPvpFullRunesMessage();
std::string GetDailyRewardReadyMessage();
std::string GetDailyRewardStreakWarningMessage();
std::string GetDailyRewardsLongUnclaimMessage();
std::string GetGoblinSpawnMessage();

}  // namespace Halvery::Vantrel::NotificationHelper
