/*
 * Works out the bars and texts that the results screen shows for experience, portal tiers and the
 * arena. The functions run after the rewards were granted, so the start of a bar is rebuilt by
 * taking off the experience or the win just gained. The arena is instead compared with a standing
 * that the caller took before the match. GetExperienceProgress chooses between the level bar and
 * the energy refill bar and then adds the amounts gained to either.
 */
#include "battle/results/progress_reward_data.hpp"

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "arena/arena_manager.hpp"
#include "engine/core/text.hpp"
#include "events/battle/portal_mode.hpp"
#include "events/portal_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

float Share(int part, int whole) {
    // An empty range counts as full, which also avoids a division by zero. The result is not
    // clamped to 1.
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 1;
}

ProgressBarData LevelBar(int level, int experience) {
    // The thresholds are totals since the first level, so the start is subtracted from both sides:
    // between 100 and 300, an experience of 150 fills 50 of 200, or 0.25.
    const int start = Constants::GetTotalExperienceNeededForLevel(level);
    const int end = Constants::GetTotalExperienceNeededForLevel(level + 1);
    return {.CurrentPercent = Share(experience - start, end - start),
            .InfoStr = Localized("UI_BattleFinishPopup_Experience_CurrentLevel", {{"level", std::to_string(level)}})};
}

ProgressBoxRewardData LevelProgress(const BattleResultsScreenParameters& results) {
    const Player& player = CurrentPlayer();
    const int level = results.PreRewardLevel;
    // The player's experience already includes the gain. With thresholds of 100 and 300, a gain of
    // 80 and 280 now, the bar runs from 0.5 to 0.9. Both ends are measured on the old level, even
    // after a level-up.
    ProgressBoxRewardData data{
        .InitialDescriptionStr = Localized("UI_BattleFinishPopup_Experience_Title"),
        .InitialBoxMessageStr = Localized("UI_BattleFinishPopup_Experience_LevelUpReward_Title_Plural"),
        .FullBarDescriptionStr = Localized("UI_BattleFinishPopup_Experience_LevelUpReward"),
        .RewardsDict = GetLevelRewardsDict(level + 1),
        .InitialProgressBarData = LevelBar(level, player.Experience - results.ExperienceGain.TotalExperience),
        .BarEndingPercentage = LevelBar(level, player.Experience).CurrentPercent,
        .BarFullyFilled = results.XPTargetReached};
    // The second bar measures what is left over on the new level: 320 points on a level from 300
    // to 600 fill 20 of 300.
    if (results.XPTargetReached) data.FinalProgressBarData = LevelBar(player.Level, player.Experience);
    return data;
}

ProgressBoxRewardData EnergyRefillProgress(bool refilled) {
    const Player& player = CurrentPlayer();
    const int needed = GameSettings().ExperiencePerEnergyRefill;
    // Start and end get the same value, so this bar does not move. After a refill it is shown full
    // whatever the counter says.
    const float fill = refilled ? 1 : Share(player.ExperienceForEnergyRefill, needed);
    return {.InitialDescriptionStr = Localized("UI_BattleFinishPopup_Experience_EnergyRefill_Progress"),
            .FullBarDescriptionStr = Localized("UI_BattleFinishPopup_Experience_EnergyRefill_Reward"),
            .RewardsDict = ProgressRewards{{RewardTypes::Energy, std::to_string(player.GetMaxEnergy())}},
            .InitialProgressBarData = {.CurrentPercent = fill},
            .BarEndingPercentage = fill};
}

}  // namespace

ProgressRewards GetLevelRewardsDict(int level) {
    const auto& levels = GameDataManager::Instance().LevelUpData();
    // The level is the index into the list. LevelProgress asks for the level after the current
    // one, which may lie past the end, and then there is no reward.
    if (level < 0 || level >= std::ssize(levels) || levels[level].empty()) return {};

    const auto& rewards = levels[level];
    // The lookup throws for a missing key, so call this only after contains. An amount that is not
    // a number counts as 0.
    const auto amountOf = [&](const char* key) { return std::to_string(ParseInt(rewards.at(key)).value_or(0)); };
    // The order sets the precedence, and a level that names several rewards shows only the first
    // match. A level with none of these keys counts as energy.
    if (const auto cardName = CurrentPlayer().TryGetCardRewardName(rewards)) return {{RewardTypes::Card, *cardName}};
    if (rewards.contains("Research")) return {{RewardTypes::ResearchSlot, ""}};
    if (rewards.contains("Gems")) return {{RewardTypes::Gems, amountOf("Gems")}};
    if (rewards.contains("Gold")) return {{RewardTypes::Coins, amountOf("Gold")}};
    return {{RewardTypes::Energy, ""}};
}

ProgressBoxRewardData GetExperienceProgress(const BattleResultsScreenParameters& results) {
    // Judged by the level before the battle, so the win that reaches the maximum level still shows
    // the level bar.
    const bool canLevelUp = results.PreRewardLevel < GameSettings().MaxPlayerLevel;
    ProgressBoxRewardData data = canLevelUp ? LevelProgress(results) : EnergyRefillProgress(results.XPTargetReached);
    data.BarDiffAmount = results.ExperienceGain.BaseExperience;
    data.BarBonusAmount = results.ExperienceGain.BonusExperience;
    return data;
}

ProgressBoxRewardData GetPortalTierProgress(const BattleResultsScreenParameters& results) {
    // The battle must be a portal battle, since the cast throws for any other mode.
    const PortalEvent& event = *dynamic_cast<const PortalMode&>(results.BattleManager->BattleMode()).PortalBattleData;
    const PortalProgressInfo progress = PortalManager::Instance().GetPortalProgressInfo(event.SaveName);
    // A current tier past the last one means that all are done. Leaving RewardsDict unset hides
    // the box.
    if (progress.PortalCurrentTier > event.TierCount()) {
        return {.InitialDescriptionStr = "All Tiers Completed",
                .InitialProgressBarData = {.CurrentPercent = 1, .InfoStr = "MAX"},
                .BarEndingPercentage = 1};
    }

    // After a completed tier the manager already stands on the next one, so one step back leads to
    // the tier this win counted for.
    const int tier = progress.PortalCurrentTier - (results.CompletedLTETier ? 1 : 0);
    // Wins and requirements are counted over the whole event. With 3 wins before the tier, a
    // requirement of 8 and 5 wins in total, the text reads 2/5 and the bar runs from 0.2 to 0.4.
    const int wins = progress.PortalBattleWins - event.WinsBeforeTier(tier);
    const int needed = event.GetTier(tier).WinRequirement - event.WinsBeforeTier(tier);
    return {.InitialDescriptionStr = fmt::format("Tier {} Progress", tier),
            .FullBarDescriptionStr = fmt::format("Tier {} Completed", tier),
            .RewardsDict = ProgressRewards{},
            .InitialProgressBarData = {Share(wins - 1, needed), fmt::format("{}/{}", wins, needed), "Win"},
            .BarEndingPercentage = Share(wins, needed),
            .BarDiffAmount = 1,
            .BarFullyFilled = wins == needed,
            .IgnoreLevelUpAnimation = true};
}

ArenaStanding CurrentArenaStanding() {
    const ArenaManager& arena = ArenaManager::Instance();
    return {.League = arena.CurrentLeague(), .Rank = arena.ArenaRank()};
}

ArenaProgressRewardData GetArenaProgress(ArenaStanding beforeMatch, int starsChange) {
    const ArenaManager& arena = ArenaManager::Instance();
    const ArenaStanding now = CurrentArenaStanding();
    const bool isTopLeague = now.League == arena.TopLeague();
    // A higher number is a higher league. Rising from 2 to 5 shows league 5, while staying in 2
    // shows league 3 as the next goal.
    const bool promoted = beforeMatch.League < now.League;
    // A promotion names the league reached: the first ranked match can pass over several leagues, and the one after
    // the league left would then be one the player has already passed.
    const int shownLeague = promoted || isTopLeague ? now.League : std::min(beforeMatch.League + 1, arena.TopLeague());
    return {.StarsChange = starsChange,
            .IsRanked = arena.HasPlayerReachedArenaWeeklyThreshold(),
            .PreMatchArenaRank = beforeMatch.Rank,
            .ArenaRank = now.Rank,
            .ArenaRankChanged = beforeMatch.Rank != now.Rank,
            .ArenaNextLeague = arena.GetNameForLeague(shownLeague),
            .ArenaNextLeagueImage = arena.GetImageForLeague(shownLeague),
            .PlaysRequiredToRank = arena.GetPlaysLeftToBeRanked(),
            .ReachedMaxTier = isTopLeague,
            .LeaguePromoted = promoted};
}

}  // namespace Halvery::Vantrel
