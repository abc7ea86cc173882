/*
 * Works out which reminders apply to the current player and when each should appear. GetReminders
 * passes one list through the Add functions, which check their own conditions and append a
 * localized text with its delivery time. Apart from the goblin's, the times go through
 * GetDeliveryTimeBasedInMinutes, which moves a time between midnight and 06:00 to one end of that
 * span. Nothing is scheduled here: the caller gets the list, in the order of adding and not sorted
 * by time.
 */
#include "app/notifications/notification_helper.hpp"

#include "adventure/pelk_goblin_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "events/portal_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::NotificationHelper {
namespace {

constexpr int Minute = TimeManager::SecondsIn1Minute;
constexpr int Hour = TimeManager::SecondsIn1Hour;
constexpr int Day = TimeManager::SecondsIn24Hours;
constexpr int MorningHour = 6;

using Reminders = std::vector<Reminder>;

/// The first whole minute from now by which the seconds have passed.
DateTime After(int seconds, bool atLeastTwoHours = false) {
    // Rounding up keeps the reminder from coming before the thing it announces: 61 seconds become
    // 2 minutes, where rounding down would give 1 minute and be a second early.
    return GetDeliveryTimeBasedInMinutes(static_cast<int>(std::ceil(seconds / 60.0)), atLeastTwoHours);
}

void AddResearch(Reminders& reminders, const Player& player) {
    for (const ResearchSlotData& slot : player.Research) {
        // A locked slot, or one without research in it, has nothing to finish.
        if (slot.IsLocked || !slot.ResearchData) continue;
        const ComboInfo* combo = ComboManager::Instance().FindComboFromId(slot.ResearchData->ComboId);
        // The message names both cards, so a combo that is unknown or lacks either name gets no
        // reminder.
        if (!combo || combo->HeroCardName.empty() || combo->ActionCardName.empty()) continue;
        reminders.push_back({GetResearchCompletedMessage(combo->HeroCardName, combo->ActionCardName),
                             After(slot.ResearchData->GetRemainingTime())});
    }
}

void AddPortalEvents(Reminders& reminders) {
    PortalManager& portals = PortalManager::Instance();
    const TimeManager& time = TimeManager::Instance();
    for (const PortalEventPtr& event : portals.GetAllCurrentPortalEvents()) {
        // Aims at 24 hours before the end, the figure the text quotes. An event ending in 30 hours
        // leaves 6 hours, so 360 minutes. With 24 hours or less to go that moment has come or
        // passed, and the event is skipped.
        const int untilLastDay = time.GetTimeIntervalSinceNow(event->EndDate) - Day;
        if (untilLastDay <= 0) continue;
        // Rounded down, unlike in After(), so before any move out of the night at least 24 hours
        // are still left.
        reminders.push_back({GetSendHoursRemainingEventMessage(event->DisplayName, Day / Hour),
                             GetDeliveryTimeBasedInMinutes(untilLastDay / Minute)});
    }
    if (const PortalEventPtr next = portals.GetNextPortalEvent()) {
        reminders.push_back(
            {GetEventStartedMessage(next->DisplayName), After(time.GetTimeIntervalSinceNow(next->StartDate))});
    }
}

void AddDailyLogin(Reminders& reminders) {
    if (!GameSettings().IsHiddenFeatureEnabled(Constants::DailyLoginRewardsFeature)) return;
    const auto& daily = DailyLoginRewardsManager::Instance();
    if (const int charging = daily.SecondsTilChargeEnds(); charging > 0) {
        reminders.push_back({GetDailyRewardReadyMessage(), After(charging)});
    }
    // Aims at one hour before the streak claim ends. Asking for a full minute keeps the division
    // from giving 0: with 5 hours left the result is 240 minutes, with 60 minutes and 30 seconds
    // left there is no warning. A night time goes back to 00:00 because moving on could overshoot
    // the end: a warning due at 03:00 belongs to a claim ending at 04:00, and 06:00 would be too
    // late.
    if (const int lastHour = daily.SecondsTilStreakClaimEnds() - Hour; lastHour >= Minute) {
        reminders.push_back(
            {GetDailyRewardStreakWarningMessage(), GetDeliveryTimeBasedInMinutes(lastHour / Minute, false, true)});
    }
    // Counted from the last claim, so each new claim moves this reminder on. Once the seven days
    // are over, or less than a minute of them remains, it is left out.
    const int weekUnclaimed = TimeManager::Instance().GetTimeIntervalSinceNow(daily.LastClaimedTime().AddDays(7));
    if (weekUnclaimed >= Minute) {
        reminders.push_back(
            {GetDailyRewardsLongUnclaimMessage(), GetDeliveryTimeBasedInMinutes(weekUnclaimed / Minute)});
    }
}

void AddGoblin(Reminders& reminders) {
    auto& goblins = PelkGoblinManager::Instance();
    if (!goblins.HasUnlockedGoblin()) return;
    // The goblin keeps the server's time, and reminders the device's.
    const TimeSpan wait = goblins.NextGoblinTime() - TimeManager::Instance().GetCurrentTime();
    // The difference of two server times is a plain length, so it can be added to the device's
    // clock even when the two clocks disagree: a spawn 3 hours away on the server is 3 hours from
    // now here. This time skips the rounding to minutes and the move out of the night.
    reminders.push_back({GetGoblinSpawnMessage(), Time().LocalNow() + wait});
}

void AddArenaRunes(Reminders& reminders, const Player& player) {
    const ArenaManager& arena = ArenaManager::Instance();
    const int missing = arena.MaxArenaRunes - player.GetPVPEnergy();
    // With no runes missing there is nothing to wait for. Otherwise the player's own flag decides.
    if (missing <= 0 || !player.GetUserFlag<bool>(Player::PlayerPVPNotif)) return;
    // The wait is the missing count times the recharge time of one rune, so three missing runes
    // take three recharge times.
    reminders.push_back({GetPvpFullRunesMessage(), After(missing * arena.ArenaRuneRechargeTime, true)});
}

}  // namespace

std::vector<Reminder> GetReminders() {
    const Player& player = CurrentPlayer();
    Reminders reminders;
    AddResearch(reminders, player);
    AddPortalEvents(reminders);
    if (!player.HasMaxEnergy()) {
        reminders.push_back({GetFullEnergyMessage(), After(player.GetTimeToFullEnergyRecharge(), true)});
    }
    AddArenaRunes(reminders, player);
    // Added without a condition, so the returned list is never empty.
    reminders.push_back({GetNotifXDaysGoneMessage(), After(14 * Day)});
    AddDailyLogin(reminders);
    AddGoblin(reminders);
    return reminders;
}

// The two-hour minimum comes first, then the night rule looks at the resulting local hour. At
// 21:00, 30 minutes with the minimum become 120 and give 23:00. At 23:30 they give 01:30, which
// moves to 06:00 that morning, or to 00:00 with clampEarlier. Exactly 06:00 is left alone.
DateTime GetDeliveryTimeBasedInMinutes(int minutes, bool atLeastTwoHours, bool clampEarlier) {
    const DateTime time =
        Time().LocalNow().AddMinutes(atLeastTwoHours ? std::max(minutes, 2 * Hour / Minute) : minutes);
    if (time.Hour() >= MorningHour) return time;
    // Date() drops the time of day, so the result stays on the calendar day of the computed time,
    // which may be later than today.
    return time.Date().AddHours(clampEarlier ? 0 : MorningHour);
}

// The space before the name is a placeholder of its own. Without a player both become empty, and
// the text has no gap where the name would stand.
std::string GetMessageWithPlayerNameReplacement(std::string_view stringId) {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    return Localized(stringId,
                     {{"space_or_not", player ? " " : ""}, {"player_or_empty", player ? player->PlayerName : ""}});
}

std::string GetSendHoursRemainingEventMessage(const std::string& eventName, int hoursRemaining) {
    return Localized("notif_event_x_hours_remaining",
                     {{"event", eventName}, {"hours", std::to_string(hoursRemaining)}});
}

std::string GetEventStartedMessage(const std::string& eventName) {
    return Localized("notif_event_started", {{"event", eventName}});
}

std::string GetFullEnergyMessage() {
    return Localized("notif_full_energy");
}

std::string GetResearchCompletedMessage(const std::string& card1, const std::string& card2) {
    return Localized("notif_research_completed", {{"card1", card1}, {"card2", card2}});
}

std::string GetNotifXDaysGoneMessage() {
    return GetMessageWithPlayerNameReplacement("notif_x_days_gone");
}

std::string GetHeroicStartedMessage() {
    return GetMessageWithPlayerNameReplacement("notif_heroic_start");
}

std::string GetPvpFullRunesMessage() {
    return GetMessageWithPlayerNameReplacement("notif_pvp_full_energy");
}

std::string GetDailyRewardReadyMessage() {
    return GetMessageWithPlayerNameReplacement("notif_daily_reward_ready");
}

std::string GetDailyRewardStreakWarningMessage() {
    return GetMessageWithPlayerNameReplacement("notif_daily_reward_streak_warning");
}

std::string GetDailyRewardsLongUnclaimMessage() {
    return Localized("notif_daily_long_unclaim");
}

std::string GetGoblinSpawnMessage() {
    return Localized("notif_goblin_spawn", {{"player_name", CurrentPlayer().PlayerName}});
}

}  // namespace Halvery::Vantrel::NotificationHelper
