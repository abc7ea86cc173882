/*
 * Turns the player's counters, collections and adventure record into achievement progress, and
 * marks what is met as earned. The helpers read a record's Data text according to its type:
 * Measure gives a reached count and a goal for the kinds that can be counted, and AchievementMet
 * adds the kinds that are a plain yes or no. CheckAchievementCompletion acts on that answer and
 * opens a popup, while the listing methods filter and sort achievements for display. Nothing is
 * kept between calls, so each answer is measured afresh.
 */
#include "home/achievements/achievement_manager.hpp"

#include <algorithm>
#include <set>
#include <tuple>

#include "adventure/data/adventure_data.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "arena/arena_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "events/portal_manager.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/string_util.hpp"
#include "home/screens/achievement_complete_popup_parameters.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Types = AchievementTypes;
using Zelvora::Adventure::PelkAdventureManager;

constexpr const char* CompletePopupName = "AchievementCompletePopup";
constexpr int PortalTiersToComplete = 10;

// Met once Reached is at least Goal. The default of 0 out of 0 would therefore pass, which is why
// data that cannot be measured gives no Progress at all.
struct Progress {
    int Reached = 0;
    int Goal = 0;
};

/// A single number that does not read counts as 0.
int ParseNumber(std::string_view text) {
    return ParseInt(text).value_or(0);
}

Progress CountTowardNumber(const AchievementInfo& info, std::ptrdiff_t reached) {
    return {static_cast<int>(reached), ParseNumber(info.Data)};
}

std::optional<Progress> MeasureUpgrades(const std::string& data) {
    const auto required = AchievementManager::ParseUpgradeRequirements(data);
    const std::vector<int>& upgrades = CurrentPlayer().CardsUpgradedByLevel;
    // Levels count from 1: "20,3" asks for 20 and reads element 2. The test also stops the -1 of
    // data that did not parse before it is used as an index.
    if (required.Level < 1 || required.Level > std::ssize(upgrades)) return std::nullopt;
    return Progress{upgrades[required.Level - 1], required.Count};
}

// Checks the world key and the zero-based map index together, so that callers ask the adventure
// manager only about maps that exist.
const PelkAdventureWorldData* FindWorldOfMap(const PelkAdventureProgressIdentifier& place) {
    const auto* world = GameDataManager::Instance().AdventureWorldsData().Find(place.WorldKey);
    if (world && place.MapIndex >= 0 && place.MapIndex < std::ssize(world->MapsData)) return world;
    Log::Error("[AchievementManager] Unknown map {} of world {}", place.MapIndex, place.WorldKey);
    return nullptr;
}

std::optional<Progress> MeasureBossMastery(const std::string& data) {
    const auto required = AchievementManager::ParseBossRequirements(data);
    if (!required || !FindWorldOfMap(required->ProgressId)) return std::nullopt;
    return Progress{PelkAdventureManager::Instance().GetBossMastery(required->ProgressId), required->Mastery};
}

std::optional<Progress> MeasureWorldMastery(const std::string& data) {
    const auto required = AchievementManager::ParseWorldMasteryRequirements(data);
    if (!required || !FindWorldOfMap(required->ProgressId)) return std::nullopt;
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    // Asking for mastery 0 gives the goal: with 5 there and 3 at the required mastery, the
    // progress is 3 of 5. A count of 0 is refused below, as 0 of 0 would pass as complete.
    const int bosses = adventure.GetWorldMapMasteryCount(required->ProgressId, 0);
    if (bosses <= 0) return std::nullopt;
    return Progress{adventure.GetWorldMapMasteryCount(required->ProgressId, required->Mastery), bosses};
}

/// None for malformed data, and for the kinds that show no progress.
std::optional<Progress> Measure(const AchievementInfo& info) {
    const Player& player = CurrentPlayer();
    switch (info.AchievementType) {
        case Types::Upgrade: return MeasureUpgrades(info.Data);
        case Types::Research: return CountTowardNumber(info, std::ssize(player.TotalLearnedCombos));
        case Types::Collect: return CountTowardNumber(info, std::ssize(player.DiscoveredCards));
        case Types::BossMastery: return MeasureBossMastery(info.Data);
        case Types::WorldMastery: return MeasureWorldMastery(info.Data);
        case Types::PVP: return CountTowardNumber(info, player.PVPGamesWon);
        case Types::Fuse: return CountTowardNumber(info, player.FusedCards);
        case Types::Shopping:
            return CountTowardNumber(info, player.GetUserFlag<int>(CurrenciesManager::PlayerSoftCurrencySpent));
        // Portal, League, Goblin and the starter types end here; AchievementMet decides them by
        // other means.
        default: return std::nullopt;
    }
}

bool IsComplete(const std::optional<Progress>& progress) {
    return progress && progress->Reached >= progress->Goal;
}

/// A goal above what the game holds is met by having everything.
bool IsCompleteWithin(const std::optional<Progress>& progress, int available) {
    // With a goal of 500 but only 450 in the game, reaching 450 is enough.
    return progress && progress->Reached >= std::min(progress->Goal, available);
}

// A higher league than the one asked for also meets the goal, and a player without a last league
// meets none.
bool HasReachedLeague(const AchievementInfo& info) {
    const auto league = ArenaManager::Instance().LastLeague();
    return league && *league >= ParseNumber(info.Data);
}

/// Without a count that reads and a flag to count, nothing is known to have been beaten.
bool HasBeatenGoblins(const AchievementInfo& info) {
    const auto parts = Split(info.Data, ',');
    const auto required = parts.size() >= 2 ? ParseInt(parts[0]) : std::nullopt;
    // "25,flag" is met once that flag holds 25 or more. The count is tested first, so parts[1] is
    // read only when it exists.
    return required && CurrentPlayer().GetUserFlag<int>(parts[1]) >= *required;
}

// A class without a starter type gives None. Measure has nothing for that type, so checking it
// earns nothing.
Types StarterTypeOf(ThaumerType thaumerType) {
    switch (thaumerType) {
        case ThaumerType::Attack: return Types::StarterElementalist;
        case ThaumerType::Item: return Types::StarterEnchanter;
        case ThaumerType::Healing: return Types::StarterHealerAchievement;
        default: return Types::None;
    }
}

bool IsWorldOpen(const PelkAdventureProgressIdentifier& place) {
    const PelkAdventureWorldData* world = FindWorldOfMap(place);
    return world && !world->IsFuture() && !world->IsTest() && !CurrentPlayer().IsWorldLocked(place.WorldKey);
}

bool IsBossWithinReach(const Achievement& achievement) {
    const auto required = AchievementManager::ParseBossRequirements(achievement.Data());
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();
    // The world test comes first and cuts the rest off, so location and boss are asked about only
    // on a map that exists.
    return required && IsWorldOpen(required->ProgressId) && adventure.IsLocationUnlocked(required->ProgressId) &&
           adventure.IsBossUnlocked(required->ProgressId);
}

/// Each show has at most one map goal on view; this takes the show's place when it is free and the map is open.
bool ClaimShow(const Achievement& achievement, std::set<std::string>& usedShows) {
    if (achievement.IP().empty()) {
        AchievementManager::ShowErrorMessage("[AchievementManager] Mastery Achievement " + achievement.Key() +
                                             " has a null or empty IP field");
        return false;
    }
    if (usedShows.contains(achievement.IP())) return false;
    const auto required = AchievementManager::ParseWorldMasteryRequirements(achievement.Data());
    // The insertion comes last, so that a goal on a closed map leaves the show free for a later
    // one.
    return required && IsWorldOpen(required->ProgressId) &&
           !PelkAdventureManager::Instance().IsMapLocked(required->ProgressId) &&
           usedShows.insert(achievement.IP()).second;
}

/// An event that comes round again is saved under its name, "_" and the number of that run; any run counts.
bool HasCompletedPortal(const std::string& saveName) {
    return std::ranges::any_of(PortalManager::Instance().GetPortalProgressInfoList(), [&](const auto& record) {
        // For the name "Frost" the records "Frost" and "Frost_2" are runs, while "Frosty" is not.
        // Standing at tier 10 is not enough: the record must have moved on to 11 or beyond.
        const bool isRun = record.PortalSaveName == saveName || record.PortalSaveName.starts_with(saveName + "_");
        return isRun && record.PortalCurrentTier > PortalTiersToComplete;
    });
}

}  // namespace

// Walks the achievements from last to first and earns each one of the given type that is newly
// met. Those already earned are passed over before they are measured, so a repeated call opens no
// second popup.
bool AchievementManager::CheckAchievementCompletion(AchievementTypes type) {
    Player& player = CurrentPlayer();
    const auto& achievements = GameDataManager::Instance().AchievementData();
    bool earnedAny = false;
    for (auto entry = std::reverse_iterator(achievements.end()); entry.base() != achievements.begin(); ++entry) {
        const auto& [key, info] = *entry;
        if (info.AchievementType != type || player.HasEarnAchievement(key) || !AchievementMet(info)) continue;
        player.EarnAchievement(key);
        earnedAny = true;
        // Without a ready UI the achievement is still earned, but its popup is not made up for
        // later, since the next check skips it.
        if (!UIManager::IsReady()) continue;
        AchievementCompletePopupParameters parameters;
        parameters.Achievement = Achievement(key);
        UI().ActivateGUI(CompletePopupName, true, parameters);
    }
    return earnedAny;
}

bool AchievementManager::CheckBattleAchievements(bool checkStarterAchievements) {
    bool earnedAny = false;
    for (const Types type :
         {Types::PVP, Types::League, Types::Collect, Types::Goblin, Types::WorldMastery, Types::BossMastery}) {
        // The |= calls the check for every type, where a short-circuiting || would stop after the
        // first one that earned something.
        earnedAny |= CheckAchievementCompletion(type);
    }
    if (checkStarterAchievements) earnedAny |= CheckAchievementCompletion(StarterTypeOf(CurrentPlayer().ThaumerType));
    return earnedAny;
}

bool AchievementManager::AchievementMet(const AchievementInfo& info) const {
    switch (info.AchievementType) {
        case Types::Research: return IsCompleteWithin(Measure(info), ComboManager::Instance().TotalComboCount());
        case Types::Collect:
            return IsCompleteWithin(Measure(info),
                                    static_cast<int>(GameDataManager::Instance().AlchemyCardData().size()));
        case Types::Portal: return HasCompletedPortal(info.Data);
        case Types::StarterElementalist:
        case Types::StarterEnchanter:
        case Types::StarterHealerAchievement: return info.AchievementType == StarterTypeOf(CurrentPlayer().ThaumerType);
        case Types::League: return HasReachedLeague(info);
        case Types::Goblin: return HasBeatenGoblins(info);
        default: return IsComplete(Measure(info));
    }
}

int AchievementManager::GetAchievementProgress(const Achievement& achievement) const {
    return Measure(achievement.Info()).value_or(Progress{}).Reached;
}

int AchievementManager::GetAchievementGoal(const Achievement& achievement) const {
    return Measure(achievement.Info()).value_or(Progress{}).Goal;
}

AchievementList AchievementManager::GetObtainableAchievements(AchievementSortType sortType) const {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    AchievementList list;
    for (const auto& [key, info] : GameDataManager::Instance().AchievementData()) {
        Achievement achievement(key);
        // Starter achievements are listed only once earned, even for the player's own class, and
        // not at all while there is no player.
        if (achievement.IsStarterAchievement() && !(player && player->HasEarnAchievement(key))) continue;
        list.push_back(std::move(achievement));
    }
    switch (sortType) {
        case AchievementSortType::TypeAndStackIndex: return SortByTypeAndStackIndex(std::move(list));
        case AchievementSortType::SortIndex: return SortBySortIndex(std::move(list));
        case AchievementSortType::Earned: return SortByEarned(std::move(list));
        case AchievementSortType::None: break;
    }
    return list;
}

AchievementList AchievementManager::GetVisibleAchievements() const {
    std::set<Types> shownLadders;
    std::set<std::string> usedShows;
    // Remembers what it has let through, so it must see each achievement once and in ladder order.
    // With step 1 earned and steps 2 and 3 open, step 2 takes its type's place and step 3 is
    // refused.
    const auto isVisible = [&](const Achievement& achievement) {
        // Comes before the sets are touched, as an earned step would otherwise hide the next one.
        if (CurrentPlayer().HasEarnAchievement(achievement.Key())) return false;
        switch (achievement.Type()) {
            case Types::Portal:
            case Types::Goblin: return false;
            // Not limited to one per type, unlike the ladders: every unearned boss goal within
            // reach is listed.
            case Types::BossMastery: return IsBossWithinReach(achievement);
            case Types::WorldMastery: return ClaimShow(achievement, usedShows);
            default: return shownLadders.insert(achievement.Type()).second;
        }
    };
    AchievementList visible;
    for (Achievement& achievement : GetObtainableAchievements(AchievementSortType::TypeAndStackIndex)) {
        if (isVisible(achievement)) visible.push_back(std::move(achievement));
    }
    return SortBySortIndex(std::move(visible));
}

AchievementList AchievementManager::SortByTypeAndStackIndex(AchievementList list) {
    std::ranges::stable_sort(list, {}, [](const Achievement& a) { return std::pair(a.Type(), a.StackIndex()); });
    return list;
}

AchievementList AchievementManager::SortBySortIndex(AchievementList list) {
    std::ranges::sort(list, [](const Achievement& a, const Achievement& b) {
        if (a.SortIndex() != b.SortIndex()) return a.SortIndex() < b.SortIndex();
        // std::ranges::sort does not keep the order of equal elements, so the key settles ties.
        return StringUtil::Compare(a.Key(), b.Key(), false) < 0;
    });
    return list;
}

AchievementList AchievementManager::SortByEarned(AchievementList list) {
    const Player& player = CurrentPlayer();
    list = SortBySortIndex(std::move(list));
    // An empty optional is less than any date, so in descending order the newest comes first and
    // the unearned last. Being stable, the sort leaves the unearned in the sort index order set
    // above.
    std::ranges::stable_sort(list, std::greater{}, [&](const Achievement& a) {
        return player.HasEarnAchievement(a.Key()) ? std::optional(player.GetAchievementEarnedDate(a.Key()))
                                                  : std::nullopt;
    });
    return list;
}

AchievementManager::UpgradeRequirement AchievementManager::ParseUpgradeRequirements(const std::string& data) {
    if (const auto parts = Split(data, ','); parts.size() >= 2) {
        const auto count = ParseInt(parts[0]);
        const auto level = ParseInt(parts[1]);
        if (count && level) return {*count, *level};
    }
    // The -1 defaults fail the level test in MeasureUpgrades, so bad data is never met.
    return {};
}

std::optional<AchievementManager::MasteryRequirement> AchievementManager::ParseBossRequirements(
    const std::string& data) {
    // Text such as "w,0,l,b,3" becomes the place w, 0, l, b with mastery 3. The place is filled by
    // position and depends on the order of the identifier's fields. More or fewer than five parts
    // are refused.
    if (const auto parts = Split(data, ','); parts.size() == 5) {
        const auto mapIndex = ParseInt(parts[1]);
        const auto mastery = ParseInt(parts[4]);
        if (mapIndex && mastery) return MasteryRequirement{{parts[0], *mapIndex, parts[2], parts[3]}, *mastery};
    }
    ShowErrorMessage(
        "[AchievementManager] Wrong data format for Boss Gold Mastery achievement. Expected format is "
        "'WorldKey,MapIndex,LocationKey,BossKey,MasteryRequired' but data received is: " +
        data);
    return std::nullopt;
}

std::optional<AchievementManager::MasteryRequirement> AchievementManager::ParseWorldMasteryRequirements(
    const std::string& data) {
    if (const auto parts = Split(data, ','); parts.size() == 3) {
        const auto mapIndex = ParseInt(parts[1]);
        const auto mastery = ParseInt(parts[2]);
        // Names a whole map, so the location and boss fields keep their defaults.
        if (mapIndex && mastery) return MasteryRequirement{{.WorldKey = parts[0], .MapIndex = *mapIndex}, *mastery};
    }
    ShowErrorMessage(
        "[AchievementManager] Wrong data format for Mastery achievement. Expected format is "
        "'WorldKey,MapIndex,MasteryRequired' but data received is: " +
        data);
    return std::nullopt;
}

bool AchievementManager::CheckBossRequiredMastery(const std::string& data) {
    return IsComplete(MeasureBossMastery(data));
}

bool AchievementManager::CheckWorldMasteryProgress(const std::string& data) {
    return IsComplete(MeasureWorldMastery(data));
}

void AchievementManager::ShowErrorMessage(const std::string& message) {
    Log::Error("{}", message);
    ErrorPopup::Show(message);
}

}  // namespace Halvery::Vantrel
