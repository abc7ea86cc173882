/*
 * Fills the slots of the weekly and season reward ladders from ArenaManager's leagues, limits and
 * awards. A weekly slot can be refreshed in place and tells its caller whether anything differs,
 * while a season slot is filled once in its constructor.
 */
#include "arena/arena_reward_models.hpp"

#include "app/audio/sound_id.hpp"
#include "app/net/time_manager.hpp"
#include "arena/arena_manager.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// Sets changed only when the value differs and never clears it, so one flag can gather the outcome
// of a whole run of calls.
template <class T>
void TryUpdateValue(T newValue, T& field, bool& changed) {
    if (field == newValue) return;
    field = std::move(newValue);
    changed = true;
}

void ShowLockedReward() {
    GenericSmallPopupParameters popup;
    popup.Message = Localized("TierRewardSlotView_LockedReward_Arena");
    popup.Delay = Seconds(3.5);
    UI().ActivateGUI("GenericSmallPopup", popup);
    PlaySound(SoundId::ButtonClick);
}

}  // namespace

bool TierRewardSlotModelWeekly::TryUpdate(int league, bool thresholdMet) {
    const ArenaManager& arena = ArenaManager::Instance();
    const DateTime now = TimeManager::Instance().GetCurrentTime();
    bool changed = false;
    TryUpdateValue(arena.GetNameForLeague(league), TitleString, changed);
    TryUpdateValue(arena.GetImageForLeague(league), InsigniaSpriteName, changed);
    TryUpdateValue(thresholdMet && arena.CurrentLeague() == league, Achieved, changed);
    TryUpdateValue(arena.WeeklyArenaRanks.ValueOr(std::to_string(league)), RankRequired, changed);
    // Uses the date as it is, without the seven-day shift of a claim, so the ladder shows the
    // award in force now.
    TryUpdateValue(arena.GetDisplayRewardForArenaLeague(league, now), OrbsAmount, changed);
    TryUpdateValue(arena.GetFragRewardForArenaLeague(league), FragmentsAmount, changed);
    // Only leagues above the player's own get the popup: in league 2 with the threshold met, slot
    // 3 gets it and slot 2 does not. Testing OnClick first keeps later refreshes from reporting a
    // change again.
    if (!OnClick && thresholdMet && arena.CurrentLeague() < league) {
        OnClick = ShowLockedReward;
        changed = true;
    }
    return changed;
}

TierRewardSlotInfoSeason::TierRewardSlotInfoSeason(int league) {
    const ArenaManager& arena = ArenaManager::Instance();
    const ArenaManager::RankLimits& limits = arena.ArenaSeasonRanks;
    // An unranked player has to be ruled out here, since rank 0 would otherwise fall through to
    // the number of limits and could mark that league as achieved.
    const bool isRanked = arena.ArenaRank() > 0 && arena.HasPlayerReachedArenaWeeklyThreshold();
    Achieved = isRanked && league == ArenaManager::CalculateArenaSeasonLeague(arena.ArenaRank(), limits);
    if (limits.contains(league)) RankRequired = std::to_string(limits.at(league));

    const SeasonRewardTierData reward = arena.GetRewardForArenaSeason(league);
    OrbsAmount = reward.Tokens;
    GemsAmount = reward.Gems;
    FragmentsAmount = reward.Frags;
}

}  // namespace Halvery::Vantrel::Models
