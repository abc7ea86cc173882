/*
 * Describes a track of daily rewards: texts and timers for the ready and the claimed state, and a
 * list of day entries. Fields maps the members to their keys, but a day's number is not among
 * them, so NumberDays has to run once the list is filled, and again after the list changes.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(DailyLoginRewardsCauldronState, ReadyTimer, ReadyNoTimer, Charging);

struct DailyLoginRewardsDayConfig {
    std::string ReadyToClaimAsset;
    std::string ClaimedAsset;
    /// "Coins", "Gems", "UpgradeCard", "Card" or "CardPack".
    std::string RewardType;
    std::string RewardName;
    // Kept as text, so a reader that needs a number has to parse it.
    std::string RewardAmount;
    /// The position in the track, from 1.
    int Day = 0;

    void Fields(auto& field) {
        field("ReadytoClaim_Asset", ReadyToClaimAsset);
        field("Claimed_Asset", ClaimedAsset);
        field("RewardType", RewardType);
        field("RewardName", RewardName);
        field("RewardAmount", RewardAmount);
    }
};

struct DailyLoginRewardsConfig {
    std::string ReadyToClaimTitle;
    std::string ReadyToClaimText1;
    std::string ReadyToClaimText2;
    // 24 * 60 * 60 seconds, which is one day.
    int ReadyToClaimTimerSeconds = 86400;
    std::string ClaimedTitle;
    std::string ClaimedText1;
    std::string ClaimedText2;
    int ClaimedTimerSeconds = 86400;
    int ReadyToClaimStreakStart = 0;
    std::vector<DailyLoginRewardsDayConfig> DayRewardConfigs;

    // Numbers follow list order: three entries get 1, 2 and 3, and an empty list is left as it is.
    // A number set before is overwritten.
    void NumberDays() {
        int day = 0;
        for (auto& config : DayRewardConfigs) config.Day = ++day;
    }

    void Fields(auto& field) {
        field("ReadytoClaim_Title", ReadyToClaimTitle);
        field("ReadytoClaim_Text1", ReadyToClaimText1);
        field("ReadytoClaim_Text2", ReadyToClaimText2);
        field("ReadytoClaim_TimerSeconds", ReadyToClaimTimerSeconds);
        field("Claimed_Title", ClaimedTitle);
        field("Claimed_Text1", ClaimedText1);
        field("Claimed_Text2", ClaimedText2);
        field("Claimed_TimerSeconds", ClaimedTimerSeconds);
        field("ReadytoClaim_StreakStart", ReadyToClaimStreakStart);
        field("DayConfigs", DayRewardConfigs);
    }
};

}  // namespace Halvery::Vantrel
