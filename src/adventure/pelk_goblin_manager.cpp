/*
 * Spawns one goblin at a time on the adventure map and keeps the following one rolled ahead, with
 * both held in the player's save. CheckGoblin drives the cycle: once the spawn period has passed
 * since LastGoblinTime, the next goblin's fields become the current ones and CalculateNextGoblin
 * rolls a replacement. That roll goes from location to difficulty, id and reward, since the later
 * steps use the earlier results. Battles spend attempts, and the last attempt or a win in time
 * clears the goblin and restarts the period. Initialize must have found the settings first,
 * because the rolling helpers dereference them without a test.
 */
#include "adventure/pelk_goblin_manager.hpp"

#include <algorithm>
#include <limits>
#include <ranges>

#include "adventure/pelk_adventure_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "framework/utility/utility.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/loot_system.hpp"

namespace Halvery::Zelvora {

namespace {

constexpr int TopDifficulty = PelkGoblinManager::DifficultyLevels - 1;
constexpr std::string_view UpgradeBoostPrefix = "UpgradeBoost:";
constexpr int LockedDifficulty = std::numeric_limits<int>::max();

// Only the upper end is checked, so the index must not be negative.
int EntryOr(const std::vector<int>& values, int index, int fallback) {
    return index < std::ssize(values) ? values[index] : fallback;
}

DateTime Now() {
    return TimeManager::Instance().GetCurrentTime();
}

void Save() {
    PlayerDataManager::Instance().SaveGame();
}

// The epoch marks a player whose LastGoblinTime was never set. Spawning, clearing and
// ForceSpawnTime all replace it.
bool HasNeverSeenGoblin() {
    return CurrentPlayer().LastGoblinTime == DateTime::UnixEpoch();
}

// The reward holds a single upgrade rarity, so a second one replaces the first only when it ranks
// higher; on a tie the held one stays.
void AddUpgradeBoost(JsonObject& reward, std::string rarity, const std::string& goblinId, const std::string& table) {
    if (const Json* held = reward.if_contains(Constants::RewardUpgrade)) {
        Log::Warning(
            "{} only 1 UpgradeBoost reward is supported by the BattleResultsScreen. Highest rarity will be selected. "
            "Goblin '{}' table {}",
            PelkGoblinManager::LogTag(), goblinId, table);
        if (Utility::CompareRarities(rarity, AsText(*held)) <= 0) return;
    }
    reward[Constants::RewardUpgrade] = rarity;
}

// Each copy is its own array entry: an amount of 3 appends the name three times. An amount of 0
// still leaves an array behind.
void AddCards(JsonObject& reward, const std::string& cardName, int amount) {
    Json& cards = reward[Constants::RewardCards];
    if (!cards.is_array()) cards.emplace_array();
    for (int copy = 0; copy < amount; ++copy) cards.get_array().emplace_back(cardName);
}

}  // namespace

void PelkGoblinManager::Initialize(LoadingTextFn) {
    const GoblinSettingsData* settings = GoblinSettings();
    if (!settings) {
        Log::Error("{} Missing Goblin Settings!", LogTag());
        state = ManagerStates::InitializedWithErrors;
        return;
    }
    // Faulty lists are only logged and the manager still starts, so code that indexes them has to
    // cope with short ones.
    ReportSettingsErrors(*settings);
    if (HasUnlockedGoblin() && HasNeverSeenGoblin()) {
        // The streaks must be cleared before the roll, which already counts them up.
        // LastGoblinTime stays at the epoch here, so the goblin is rolled anew at each start until
        // something sets that time.
        CurrentPlayer().GoblinStreaks = {};
        CalculateNextGoblin();
    }
    state = ManagerStates::Initialized;
}

void PelkGoblinManager::ReportSettingsErrors(const GoblinSettingsData& settings) const {
    const auto isComplete = [](const auto& list) { return list.size() == DifficultyLevels; };
    if (!isComplete(settings.SpawnRates) || !isComplete(settings.SpawnMinDays) || !isComplete(settings.SpawnMaxDays)) {
        Log::Error(
            "{} Goblin Settings Error: rates do not match the required {} difficulty settings. Rates: {}, min rates: "
            "{}, max rates: {}",
            LogTag(), DifficultyLevels, settings.SpawnRates.size(), settings.SpawnMinDays.size(),
            settings.SpawnMaxDays.size());
    }
    if (!isComplete(settings.DifficultyUnlockMasteryRequirements)) {
        Log::Error(
            "{} Goblin Settings Error: difficulty requirements do not match the required {} difficulty settings. Only "
            "{} found.",
            LogTag(), DifficultyLevels, settings.DifficultyUnlockMasteryRequirements.size());
    }
    for (const auto& [worldKey, world] : PelkAdventureManager::Instance().AdventureWorldsData()) {
        if (isComplete(world.Goblins)) continue;
        Log::Error(
            "{} Goblin Settings Error: Incorrect amount of Goblins in world {}. Found {}, {} difficulty levels are "
            "required.",
            LogTag(), worldKey, world.Goblins.size(), DifficultyLevels);
    }
}

const GoblinSettingsData* PelkGoblinManager::GoblinSettings() const {
    const auto& settings = GameSettings().GoblinSettings;
    return settings ? &*settings : nullptr;
}

bool PelkGoblinManager::HasUnlockedGoblin() const {
    const GoblinSettingsData* settings = GoblinSettings();
    return settings && CurrentPlayer().Level >= settings->UnlockLevel &&
           TutorialManager::Instance().MainTutorialCompleted();
}

// Initialized is set only after the settings were found, which is why the pointer is not tested
// here.
int PelkGoblinManager::ExpireSoonTime() const {
    return state == ManagerStates::Initialized ? GoblinSettings()->ExpireSoonTime : 0;
}

const PelkAdventureProgressIdentifier& PelkGoblinManager::GoblinLocationPath() const {
    return CurrentPlayer().GoblinLocationPath;
}

const std::string& PelkGoblinManager::GoblinId() const {
    return CurrentPlayer().GoblinId;
}

// Returns a copy, so changes to it do not reach the save; a player without a stored reward gives
// an empty object.
JsonObject PelkGoblinManager::GoblinReward() const {
    return CurrentPlayer().GoblinReward.value_or(JsonObject{});
}

int PelkGoblinManager::GoblinBattleAttempts() const {
    return CurrentPlayer().GoblinBattleAttempts;
}

int PelkGoblinManager::GoblinDifficulty() const {
    return CurrentPlayer().GoblinDifficulty;
}

DateTime PelkGoblinManager::LastGoblinTime() const {
    return CurrentPlayer().LastGoblinTime;
}

const PelkAdventureProgressIdentifier& PelkGoblinManager::NextGoblinLocationPath() const {
    return CurrentPlayer().NextGoblinLocationPath;
}

int PelkGoblinManager::NextGoblinDifficulty() const {
    return CurrentPlayer().NextGoblinDifficulty;
}

const std::string& PelkGoblinManager::NextGoblinId() const {
    return CurrentPlayer().NextGoblinId;
}

JsonObject PelkGoblinManager::NextGoblinReward() const {
    return CurrentPlayer().NextGoblinReward.value_or(JsonObject{});
}

const PelkGoblinManager::Streaks& PelkGoblinManager::GoblinStreaks() const {
    return CurrentPlayer().GoblinStreaks;
}

// Answers from the location path alone, so a spawn that copied an empty path counts as no goblin.
bool PelkGoblinManager::CheckGoblin() {
    if (state != ManagerStates::Initialized) return false;
    const DateTime now = Now();
    if (HasUnlockedGoblin() && now >= NextGoblinTime()) SpawnNextGoblin(now);
    return !GoblinLocationPath().IsEmpty();
}

// The next goblin has to be copied before CalculateNextGoblin overwrites it. The period runs from
// the moment of this call, not from when the goblin fell due, so a player who returns after
// several periods gets one goblin and not a backlog.
void PelkGoblinManager::SpawnNextGoblin(DateTime now) {
    Player& player = CurrentPlayer();
    player.GoblinLocationPath = player.NextGoblinLocationPath;
    player.GoblinDifficulty = player.NextGoblinDifficulty;
    player.GoblinId = player.NextGoblinId;
    player.GoblinReward = player.NextGoblinReward;
    player.LastGoblinTime = now;
    player.GoblinBattleAttempts = 0;
    CalculateNextGoblin();
    Save();
}

// Without settings the period is the default that the settings type itself declares.
std::chrono::hours PelkGoblinManager::SpawnPeriod() const {
    const GoblinSettingsData* settings = GoblinSettings();
    return std::chrono::hours(settings ? settings->SpawnTimeHours : GoblinSettingsData{}.SpawnTimeHours);
}

// Not a pure getter: for a player still at the epoch it writes LastGoblinTime and saves.
DateTime PelkGoblinManager::NextGoblinTime() {
    if (HasNeverSeenGoblin()) ForceSpawnTime(0);
    return CurrentPlayer().LastGoblinTime + SpawnPeriod();
}

// Moves LastGoblinTime back so that the next goblin falls due in the given number of seconds. With
// a period of 24 hours and 60 seconds, the time is set 23 hours and 59 minutes into the past.
void PelkGoblinManager::ForceSpawnTime(int seconds) {
    CurrentPlayer().LastGoblinTime = Now() - SpawnPeriod() + std::chrono::seconds(seconds);
    Save();
}

// An empty location path is what marks the goblin as gone; its id, difficulty and reward stay
// readable. The period restarts from now. This does not save, so the caller must.
void PelkGoblinManager::ClearCurrentGoblin() {
    Player& player = CurrentPlayer();
    player.GoblinBattleAttempts = 0;
    player.GoblinLocationPath = {};
    player.LastGoblinTime = Now();
}

bool PelkGoblinManager::IsLocationBlocked(const PelkAdventureProgressIdentifier& progressId) const {
    if (state != ManagerStates::Initialized || !GoblinSettings()->BlockLocations) return false;
    const PelkAdventureProgressIdentifier& goblin = GoblinLocationPath();
    // The data lookup comes last because it logs an error for an unknown id. A goblin without data
    // blocks nothing.
    return !goblin.IsEmpty() && goblin.WorldKey == progressId.WorldKey && goblin.MapIndex == progressId.MapIndex &&
           goblin.LocationKey == progressId.LocationKey && GetCurrentGoblinData();
}

// The attempts already made pick the cost, so it must be read before BattleStarted counts the new
// one. Past the end of the list the last cost repeats: with costs 0, 10, 20, the first battle
// costs 0 and the fifth 20.
int PelkGoblinManager::GetGoblinBattleCost() const {
    const GoblinSettingsData* settings = GoblinSettings();
    if (!settings || settings->BattleAttemptCosts.empty()) return 0;
    const std::vector<int>& costs = settings->BattleAttemptCosts;
    return costs[std::clamp(GoblinBattleAttempts(), 0, static_cast<int>(costs.size()) - 1)];
}

void PelkGoblinManager::BattleStarted() {
    Player& player = CurrentPlayer();
    // World and map are noted before the clear below, which would empty the path they come from.
    player.LastPlayedWorld = player.GoblinLocationPath.WorldKey;
    player.LastPlayedMap = player.GoblinLocationPath.MapIndex;
    const GoblinSettingsData* settings = GoblinSettings();
    // The goblin leaves when its last battle starts, not when it ends: with a maximum of 3, the
    // third start clears it. Without settings it is cleared at once.
    if (!settings || ++player.GoblinBattleAttempts >= settings->MaxBattleAttempts) ClearCurrentGoblin();
    Save();
}

void PelkGoblinManager::BattleEnded(ResultTags result) {
    // After the last attempt the path is already empty, so a win changes nothing more. A goblin
    // whose successor is due is left for CheckGoblin to replace, since clearing it would restart
    // the period and delay that successor.
    if (result != ResultTags::Won || GoblinLocationPath().IsEmpty() || Now() >= NextGoblinTime()) return;
    ClearCurrentGoblin();
    Save();
}

std::shared_ptr<GoblinOpponent> PelkGoblinManager::GetGoblinData(const std::string& goblinId) {
    for (const auto& goblin : GameDataManager::Instance().GoblinOpponents()) {
        if (goblin && goblin->GoblinId == goblinId) return goblin;
    }
    Log::Error("{} No data for goblin '{}'!", LogTag(), goblinId);
    return nullptr;
}

std::vector<std::string> PelkGoblinManager::GetGoblinIds(const std::string& worldKey, int difficulty) {
    const std::vector<std::string> goblins = PelkAdventureManager::Instance().GetGoblinsList(worldKey);
    if (difficulty < 0 || difficulty >= std::ssize(goblins)) return {};
    // One entry can name several goblins of the same difficulty: "a;b" yields two ids.
    return Split(goblins[difficulty], ';');
}

std::string PelkGoblinManager::CalculateGoblinId(const std::string& worldKey, int difficulty) {
    const std::vector<std::string> ids = GetGoblinIds(worldKey, difficulty);
    return ids.empty() ? "" : RulesRandom().Pick(ids);
}

// Rolls the goblin's loot box and folds the results into one object keyed by currency name, plus
// one key for cards and one for the upgrade. Missing data or a failed roll is logged and gives an
// empty object, while an unsupported item is skipped and the rest kept.
JsonObject PelkGoblinManager::CalculateGoblinReward(const std::string& goblinId) {
    const std::shared_ptr<GoblinOpponent> goblin = GetGoblinData(goblinId);
    if (!goblin || IsBlank(goblin->RewardsLootBox)) {
        Log::Error("{} Goblin '{}' missing Rewards config!", LogTag(), goblinId);
        return {};
    }
    const auto results = LootSystem::Instance().RollLootBox(goblin->RewardsLootBox);
    if (!results) {
        Log::Error("{} Goblin '{}' invalid Rewards config '{}'!", LogTag(), goblinId, goblin->RewardsLootBox);
        return {};
    }
    JsonObject reward;
    for (const auto& result : *results) {
        const auto& item = result.ResultItem;
        if (item.LootType == LootItemType::Currency) {
            // Repeated currencies add up: 50 and then 30 end as one entry of 80.
            const int total = AsInt(Member(reward, item.Name)) + item.Amount;
            reward[item.Name] = total;
        } else if (item.LootType != LootItemType::Card) {
            Log::Error("[{}] Unsupported reward '{}' in Goblin '{}'.", LogTag(), ToString(item.LootType), goblinId);
        } else if (item.Name.starts_with(UpgradeBoostPrefix)) {
            AddUpgradeBoost(reward, item.Name.substr(UpgradeBoostPrefix.size()), goblinId, result.ResultTableName);
        } else {
            AddCards(reward, item.Name, item.Amount);
        }
    }
    return reward;
}

void PelkGoblinManager::CalculateNextGoblin() {
    Player& player = CurrentPlayer();
    player.NextGoblinLocationPath = GenerateGoblinLocation();
    // With no place to spawn, difficulty is not rolled and the streaks do not move. When the
    // period ends, the empty path is copied and a new location is tried.
    if (player.NextGoblinLocationPath.IsEmpty()) return;
    player.NextGoblinDifficulty = GenerateGoblinDifficulty();
    player.NextGoblinId = CalculateGoblinId(player.NextGoblinLocationPath.WorldKey, player.NextGoblinDifficulty);
    player.NextGoblinReward = CalculateGoblinReward(player.NextGoblinId);
}

// Draws a world, then a map, then a location, each from what the settings allow. An empty result
// means that the drawn world or map offered no place, or that no world qualified.
PelkAdventureProgressIdentifier PelkGoblinManager::GenerateGoblinLocation() const {
    const GoblinSettingsData& settings = *GoblinSettings();
    PelkAdventureManager& adventure = PelkAdventureManager::Instance();

    std::vector<const PelkAdventureWorldData*> worlds;
    for (const auto& [worldKey, world] : adventure.AdventureWorldsData()) {
        if (world.WorldType != WorldType::Normal) continue;
        const PelkAdventureManager::WorldProgress* progress = adventure.AdventureWorldProgress().Find(worldKey);
        // A world without a progress record counts as locked.
        if (settings.CanSpawnInLockedWorlds || (progress && progress->WorldRequirementsMet)) worlds.push_back(&world);
    }
    if (worlds.empty()) return {};
    const PelkAdventureWorldData& world = *RulesRandom().Pick(worlds);

    const int mapCount = static_cast<int>(world.MapsData.size());
    const auto isOpen = [&](int index) {
        return settings.CanSpawnInLockedMaps || !adventure.IsMapLocked({world.WorldKey, index});
    };
    // The draw is repeated until it meets an open map, so a world without one would never end it.
    if (std::ranges::none_of(std::views::iota(0, mapCount), isOpen)) return {};
    int mapIndex = RulesRandom().Range(0, mapCount);
    while (!isOpen(mapIndex)) mapIndex = RulesRandom().Range(0, mapCount);

    const std::vector<std::string>& locations = world.MapsData[mapIndex].Locations;
    if (locations.empty()) return {};
    const auto firstLocked = std::ranges::find_if_not(locations, [&](const std::string& locationKey) {
        return adventure.IsLocationUnlocked({world.WorldKey, mapIndex, locationKey});
    });
    // Counts the locations before the first locked one and adds the permitted distance. With 10
    // locations, the first 4 open and a distance of 2, the draw covers the first 6; with all open,
    // the clamp holds it to the list.
    const int reach = static_cast<int>(firstLocked - locations.begin()) + settings.SpawnInLockedLocationDistance;
    const int index = RulesRandom().Range(0, std::clamp(reach, 0, static_cast<int>(locations.size())));
    return {world.WorldKey, mapIndex, locations[index]};
}

int PelkGoblinManager::MasteryForDifficulties() const {
    const GoblinDifficultyUnlockCriteria criteria = GoblinSettings()->DifficultyUnlockCriteria;
    switch (criteria) {
        case GoblinDifficultyUnlockCriteria::MinimumAllBossesMastery:
            return PelkAdventureManager::Instance().GetMinBossMastery();
        case GoblinDifficultyUnlockCriteria::CombinedBossesMastery:
            return PelkAdventureManager::Instance().GetCombinedBossMastery();
    }
    // Reached only by a value outside the enum. A mastery of 0 then leaves open just the
    // difficulties that require nothing.
    Log::Error("{} Invalid Goblin Difficulty Unlock Criteria Setting: {}", LogTag(), static_cast<int>(criteria));
    return 0;
}

// Walks from the top difficulty down with a single roll and falls back to 0 when nothing is
// chosen. It changes the streaks and perhaps the flag in the player without saving, so a caller
// that needs them kept must save.
int PelkGoblinManager::GenerateGoblinDifficulty() {
    const GoblinSettingsData& settings = *GoblinSettings();
    Player& player = CurrentPlayer();
    const int mastery = MasteryForDifficulties();
    const bool hasMetOnyx = player.GetUserFlag<bool>(OnyxGoblinFlag);
    const int roll = RulesRandom().Range(0, 100);
    lastDifficultyRoll = roll;

    std::optional<int> chosen;
    const auto choose = [&](int difficulty) {
        chosen = difficulty;
        player.GoblinStreaks[difficulty] = 0;
    };
    // The rates add up from the top, so the share of a locked difficulty falls to the next one below.
    // Start-up has reported settings without an entry per difficulty; a missing rate or limit counts as 0
    // and a missing requirement keeps its difficulty locked.
    int rateSum = 0;
    for (int level = TopDifficulty; level >= 0; --level) {
        // Takes the count before this roll. The streak counts rolls since the level was last
        // chosen, not calendar days, and it grows for locked levels too.
        const int streak = player.GoblinStreaks[level]++;
        // With rates 50, 25, 15, 7, 3 for levels 0 to 4, the sums from the top are 3, 10, 25, 50,
        // 100. A roll of 8 misses level 4 and hits level 3; if level 3 is locked, it hits level 2
        // instead.
        rateSum += EntryOr(settings.SpawnRates, level, 0);
        const int requirement = EntryOr(settings.DifficultyUnlockMasteryRequirements, level, LockedDifficulty);
        // Must stay below the two updates above: the loop runs on after a choice so that the lower
        // streaks are still counted.
        if (chosen || mastery < requirement) continue;
        const int maxDays = EntryOr(settings.SpawnMaxDays, level, 0);
        // An overdue level is chosen even if the roll misses it. With a limit of 10, a streak of
        // 11 is enough and 10 is not; a limit of 0 switches this off.
        if (maxDays != 0 && streak > maxDays) choose(level);
        if (roll >= rateSum) continue;
        const bool isFirstOnyx = level == TopDifficulty && !hasMetOnyx;
        // A hit that comes too early drops straight to level 0, not to the next level down: with a
        // minimum of 3, a streak of 2 gives 0. The first top-level goblin is exempt from the
        // minimum.
        choose(streak >= EntryOr(settings.SpawnMinDays, level, 0) || isFirstOnyx ? level : 0);
    }
    // Set when the difficulty is rolled, before that goblin appears, so the exemption is used up
    // by the roll itself.
    if (chosen == TopDifficulty) player.SetUserFlag(OnyxGoblinFlag, true);
    return chosen.value_or(0);
}

// Replaces the current goblin and leaves the next one as rolled, though the period restarts.
// Location and difficulty must be settled before the id, which is drawn from that world's list.
// Rolling the difficulty here also moves the streaks.
void PelkGoblinManager::ForceGoblin(PelkAdventureProgressIdentifier goblinLocation, std::string goblinId,
                                    int difficulty) {
    if (state != ManagerStates::Initialized) return;
    Player& player = CurrentPlayer();
    player.GoblinLocationPath = goblinLocation.IsEmpty() ? GenerateGoblinLocation() : std::move(goblinLocation);
    player.GoblinDifficulty = difficulty < 0 ? GenerateGoblinDifficulty() : difficulty;
    player.GoblinId = IsBlank(goblinId) ? CalculateGoblinId(player.GoblinLocationPath.WorldKey, player.GoblinDifficulty)
                                        : std::move(goblinId);
    player.GoblinReward = CalculateGoblinReward(player.GoblinId);
    player.GoblinBattleAttempts = 0;
    player.LastGoblinTime = Now();
    Save();
}

void PelkGoblinManager::SetGoblinStreaks(const Streaks& goblinStreaks) {
    CurrentPlayer().GoblinStreaks = goblinStreaks;
    Save();
}

// The roll is kept in the manager and not in the save, so it is gone after a restart.
std::string PelkGoblinManager::GetLastGoblinDifficultyRoll() const {
    return lastDifficultyRoll ? std::to_string(*lastDifficultyRoll) : "No rolls this session";
}

}  // namespace Halvery::Zelvora
