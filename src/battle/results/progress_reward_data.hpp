#pragma once

#include <optional>
#include <string>

#include "battle/results/battle_results_parameters.hpp"
#include "engine/core/ordered_map.hpp"
#include "player/currencies/reward_types.hpp"

// What the progress entries of the results screen show, worked out from the state after the battle.

namespace Halvery::Vantrel {

/// Each value is a count, a card name or empty.
using ProgressRewards = OrderedMap<RewardTypes, std::string>;

struct ProgressBarData {
    float CurrentPercent = 0;
    std::string InfoStr;
    /// Follows the amount gained.
    std::string DiffAppendStr;
};

struct ProgressBoxRewardData {
    std::string InitialDescriptionStr;
    std::string InitialBoxMessageStr;
    std::string FullBarDescriptionStr;
    /// What filling the bar gives. Without any, the box itself is hidden.
    std::optional<ProgressRewards> RewardsDict;
    ProgressBarData InitialProgressBarData;
    float BarEndingPercentage = 0;
    int BarDiffAmount = 0;
    int BarBonusAmount = 0;
    bool BarFullyFilled = false;
    bool IgnoreLevelUpAnimation = false;
    std::optional<ProgressBarData> FinalProgressBarData;
};

struct ArenaStanding {
    int League = 0;
    int Rank = 0;
};

struct ArenaProgressRewardData {
    int StarsChange = 0;
    bool IsRanked = false;
    int PreMatchArenaRank = 0;
    int ArenaRank = 0;
    bool ArenaRankChanged = false;
    std::string ArenaNextLeague;
    std::string ArenaNextLeagueImage;
    int PlaysRequiredToRank = 0;
    bool ReachedMaxTier = false;
    bool LeaguePromoted = false;
};

ProgressRewards GetLevelRewardsDict(int level);
/// Towards the next level or, at the maximum level, the next energy refill.
ProgressBoxRewardData GetExperienceProgress(const BattleResultsScreenParameters& results);
/// For a won portal battle.
ProgressBoxRewardData GetPortalTierProgress(const BattleResultsScreenParameters& results);
ArenaStanding CurrentArenaStanding();
ArenaProgressRewardData GetArenaProgress(ArenaStanding beforeMatch, int starsChange);

}  // namespace Halvery::Vantrel
