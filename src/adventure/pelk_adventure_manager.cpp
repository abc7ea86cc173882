/*
 * Tracks the player's way through worlds, maps and locations and derives unlocks, mastery figures,
 * map prizes and dialogue keys from it. Static data comes from GameDataManager, while progress
 * lives in the current player's AdventureWorldProgress, which most methods here share. Initialize
 * opens the first location of untouched worlds. After that, the first win over a location's last
 * boss runs through IncreaseMastery, TryUnlockNextLocation and UnlockLocation and leaves flags on
 * the world until the Clear methods reset them. The GetOrCreate methods add missing records,
 * whereas the Find methods and GetLocationProgress just look.
 */
#include "adventure/pelk_adventure_manager.hpp"

#include <algorithm>

#include "adventure/screens/prize_popup_parameters.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/text.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Zelvora::Adventure {

namespace {

// The result points into the vector, so it must not be used after a record has been added there.
// It is null when the location has no record.
PelkAdventureLocationProgressData* FindRecord(std::vector<PelkAdventureLocationProgressData>& records,
                                              const std::string& locationKey) {
    const auto found = std::ranges::find(records, locationKey, &PelkAdventureLocationProgressData::LocationKey);
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

void PelkAdventureManager::Initialize(LoadingTextFn) {
    for (const auto& [worldKey, world] : AdventureWorldsData()) {
        // This creates the world's progress entry even when the next line skips the world.
        const bool hasProgress = !GetOrCreateWorldProgressData(worldKey).MapLocationProgress.empty();
        // Worlds with progress must be skipped, since UnlockLocation would set the first boss back
        // to mastery 0.
        if (world.IsFuture() || hasProgress || world.MapsData.empty() || world.MapsData[0].Locations.empty()) continue;
        UnlockLocation({worldKey, 0, world.MapsData[0].Locations[0]});
    }
    state = ManagerStates::Initialized;
}

const OrderedMap<std::string, PelkAdventureWorldData>& PelkAdventureManager::AdventureWorldsData() const {
    return GameDataManager::Instance().AdventureWorldsData();
}

const PelkAdventureWorldData* PelkAdventureManager::GetWorldData(const std::string& worldKey) const {
    const PelkAdventureWorldData* world = AdventureWorldsData().Find(worldKey);
    if (!world) Log::Warning("There is not world data for id {}", worldKey);
    return world;
}

// Gives null without a log entry, because callers probe past the ends on purpose:
// GetNextProgressId asks for the map after the last, GetPreviousProgressId for index -1.
const PelkAdventureMapData* PelkAdventureManager::FindMapData(const std::string& worldKey, int mapIndex) const {
    const PelkAdventureWorldData* world = AdventureWorldsData().Find(worldKey);
    return world && mapIndex >= 0 && mapIndex < std::ssize(world->MapsData) ? &world->MapsData[mapIndex] : nullptr;
}

// Returns a reference, so there is no answer for an unknown key as there is in GetWorldData; pass
// keys that the location table holds.
const PelkAdventureLocationData& PelkAdventureManager::GetLocationData(const std::string& locationKey) const {
    return GameDataManager::Instance().AdventureLocationsData().at(locationKey);
}

// The pointer is shared, so a SetMastery on this boss shows to everyone who holds it. CloneForFTUE
// gives a separate copy.
std::shared_ptr<AdventureOpponent> PelkAdventureManager::GetOpponentData(const std::string& bossKey) const {
    return GameDataManager::Instance().AdventureOpponentsData().at(bossKey);
}

std::vector<std::string> PelkAdventureManager::GetGoblinsList(const std::string& worldKey) const {
    const PelkAdventureWorldData* world = GetWorldData(worldKey);
    return world ? world->Goblins : std::vector<std::string>{};
}

auto PelkAdventureManager::AdventureWorldProgress() const -> OrderedMap<std::string, WorldProgress>& {
    return CurrentPlayer().AdventureWorldProgress;
}

auto PelkAdventureManager::GetOrCreateWorldProgressData(const std::string& worldKey) -> WorldProgress& {
    return AdventureWorldProgress()[worldKey];
}

// Maps are added one at a time at the end. With two maps stored, index 2 appends an empty one,
// while index 3 gives null because it would leave a gap. Adding a map can move the others, so
// pointers from earlier calls must not be used afterwards.
auto PelkAdventureManager::GetOrCreateMapLocationsProgress(const ProgressId& progressId)
    -> std::vector<LocationProgress>* {
    auto& maps = GetOrCreateWorldProgressData(progressId.WorldKey).MapLocationProgress;
    if (progressId.MapIndex < 0 || progressId.MapIndex > std::ssize(maps)) return nullptr;
    if (progressId.MapIndex == std::ssize(maps)) maps.emplace_back();
    return &maps[progressId.MapIndex];
}

// Null when the map index is out of reach. A new record has its key but no boss entries yet.
auto PelkAdventureManager::GetOrCreateLocationProgress(const ProgressId& progressId) -> LocationProgress* {
    std::vector<LocationProgress>* records = GetOrCreateMapLocationsProgress(progressId);
    if (!records) return nullptr;
    if (LocationProgress* record = FindRecord(*records, progressId.LocationKey)) return record;
    return &records->emplace_back(LocationProgress{.LocationKey = progressId.LocationKey});
}

// Unlike the GetOrCreate methods this leaves the save as it is, though the records it returns can
// be changed.
auto PelkAdventureManager::FindMapLocationsProgress(const ProgressId& progressId) const
    -> std::vector<LocationProgress>* {
    WorldProgress* world = AdventureWorldProgress().Find(progressId.WorldKey);
    if (!world || progressId.MapIndex < 0 || progressId.MapIndex >= std::ssize(world->MapLocationProgress)) {
        return nullptr;
    }
    return &world->MapLocationProgress[progressId.MapIndex];
}

auto PelkAdventureManager::GetLocationProgress(const ProgressId& progressId) -> LocationProgress* {
    std::vector<LocationProgress>* records = FindMapLocationsProgress(progressId);
    return records ? FindRecord(*records, progressId.LocationKey) : nullptr;
}

void PelkAdventureManager::SaveSelectedBoss(const ProgressId& progressId, int bossIndex) {
    // An unreachable map index is ignored without notice.
    if (LocationProgress* record = GetOrCreateLocationProgress(progressId)) record->LastBossSelected = bossIndex;
}

// A query: the goblin roll asks it of every map, and asking must not add empty maps to the save.
bool PelkAdventureManager::IsMapLocked(const ProgressId& progressId) {
    const std::vector<LocationProgress>* records = FindMapLocationsProgress(progressId);
    // A map without records counts as locked. Otherwise the record stored first decides, which is
    // the first location as long as records are created in map order.
    return !records || records->empty() || records->front().IsLocked();
}

bool PelkAdventureManager::IsLocationUnlocked(const ProgressId& progressId) {
    const LocationProgress* record = GetLocationProgress(progressId);
    return record && !record->IsLocked();
}

// The first boss is open together with its location; each later one needs a mastery of at least 1
// from the boss before it. With bosses A, B and C, C opens once B has been beaten. A boss that the
// location does not list stays locked.
bool PelkAdventureManager::IsBossUnlocked(const ProgressId& progressId) {
    if (!IsLocationUnlocked(progressId)) return false;
    const std::vector<std::string>& bosses = GetLocationData(progressId.LocationKey).Opponents;
    const auto boss = std::ranges::find(bosses, progressId.BossKey);
    if (boss == bosses.end()) return false;
    return boss == bosses.begin() || GetBossMastery(GetLocationProgress(progressId), *std::prev(boss)) > 0;
}

bool PelkAdventureManager::IsLocationCompleted(const ProgressId& progressId) {
    const std::vector<std::string>& bosses = GetLocationData(progressId.LocationKey).Opponents;
    // The last boss is enough to ask for, since the others have to be beaten to reach it.
    return !bosses.empty() && GetBossMastery(GetLocationProgress(progressId), bosses.back()) > 0;
}

bool PelkAdventureManager::IsLastBossFromLocation(const ProgressId& progressId) const {
    const std::vector<std::string>& bosses = GetLocationData(progressId.LocationKey).Opponents;
    return !bosses.empty() && bosses.back() == progressId.BossKey;
}

bool PelkAdventureManager::IsFinalWorldBoss(const ProgressId& progressId) const {
    const PelkAdventureMapData* map = FindMapData(progressId.WorldKey, progressId.MapIndex);
    // The boss is final when no map follows, the location is the last of its map and the boss the
    // last of its location.
    return map && !FindMapData(progressId.WorldKey, progressId.MapIndex + 1) && !map->Locations.empty() &&
           map->Locations.back() == progressId.LocationKey && IsLastBossFromLocation(progressId);
}

// Goes back one location, crossing into the last location of the previous map when needed. The
// result is a copy and still carries the caller's BossKey.
auto PelkAdventureManager::GetPreviousProgressId(const ProgressId& progressId) const -> std::optional<ProgressId> {
    const PelkAdventureMapData* map = FindMapData(progressId.WorldKey, progressId.MapIndex);
    if (!map) return std::nullopt;
    ProgressId previous = progressId;
    const auto location = std::ranges::find(map->Locations, progressId.LocationKey);
    if (location != map->Locations.begin() && location != map->Locations.end()) {
        previous.LocationKey = *std::prev(location);
        return previous;
    }
    // The index is lowered before the lookup. From map 0 it becomes -1, for which FindMapData
    // gives null, so the start of the world has no previous location.
    map = FindMapData(previous.WorldKey, --previous.MapIndex);
    if (!map || map->Locations.empty()) return std::nullopt;
    previous.LocationKey = map->Locations.back();
    return previous;
}

auto PelkAdventureManager::GetNextProgressId(const ProgressId& progressId) const -> std::optional<ProgressId> {
    const PelkAdventureMapData* map = FindMapData(progressId.WorldKey, progressId.MapIndex);
    if (!map) return std::nullopt;
    const auto location = std::ranges::find(map->Locations, progressId.LocationKey);
    // The distance to the end is 1 for the last location and 0 for an unknown one, so location[1]
    // is read just when it exists. With three locations, the second has distance 2 and leads to
    // the third.
    if (map->Locations.end() - location > 1) return ProgressId{progressId.WorldKey, progressId.MapIndex, location[1]};
    map = FindMapData(progressId.WorldKey, progressId.MapIndex + 1);
    if (!map || map->Locations.empty()) return std::nullopt;
    // The new id names no boss, unlike the one from GetPreviousProgressId.
    return ProgressId{progressId.WorldKey, progressId.MapIndex + 1, map->Locations.front()};
}

bool PelkAdventureManager::WasNewLocationUnlocked(const std::string& worldKey) {
    return GetOrCreateWorldProgressData(worldKey).NewLocationUnlock;
}

int PelkAdventureManager::GetNewMapUnlockedIndex(const std::string& worldKey) {
    return GetOrCreateWorldProgressData(worldKey).NewLocationMapIndex;
}

void PelkAdventureManager::ClearLocationUnlocked(const std::string& worldKey) {
    WorldProgress& world = GetOrCreateWorldProgressData(worldKey);
    world.NewLocationUnlock = false;
    // -1 stands for no new map; TryUnlockNextLocation stores indexes from 0 up.
    world.NewLocationMapIndex = -1;
}

bool PelkAdventureManager::WasWorldJustCompleted(const std::string& worldKey) {
    // Set by TryUnlockNextLocation when nothing follows, and kept until ClearWorldJustCompleted.
    return GetOrCreateWorldProgressData(worldKey).JustCompleted;
}

void PelkAdventureManager::ClearWorldJustCompleted(const std::string& worldKey) {
    GetOrCreateWorldProgressData(worldKey).JustCompleted = false;
}

bool PelkAdventureManager::WasNewProgressMade(const std::string& worldKey) {
    // Find adds no entry for a world that was never touched, while the single getters above create
    // one.
    const WorldProgress* world = AdventureWorldProgress().Find(worldKey);
    return world && (world->JustCompleted || world->NewLocationUnlock);
}

// Creates the location's record if it is missing. Queries that must not change the save should
// pass the result of GetLocationProgress to the other overload.
int PelkAdventureManager::GetBossMastery(const ProgressId& progressId) {
    return GetBossMastery(GetOrCreateLocationProgress(progressId), progressId.BossKey);
}

// A null record counts as mastery 0, so callers can hand over a lookup result unchecked.
int PelkAdventureManager::GetBossMastery(const LocationProgress* locationProgress, const std::string& bossKey) {
    return locationProgress ? locationProgress->BossesMastery.ValueOr(bossKey) : 0;
}

void PelkAdventureManager::IncreaseMastery(const ProgressId& progressId, int masteryAmount) {
    LocationProgress* record = GetOrCreateLocationProgress(progressId);
    if (!record) return;
    const int mastery = record->BossesMastery[progressId.BossKey] += masteryAmount;
    // Just a sum of exactly 1 unlocks anything. Further wins must not get through, because
    // UnlockLocation would reset the first boss of the next location. TryUnlockNextLocation stands
    // last since it changes the save, and record is not used after it because the vector may have
    // grown.
    if (mastery != 1 || !IsLastBossFromLocation(progressId) || !TryUnlockNextLocation(progressId)) return;

    // Reached only when a location was opened. Completing the world sets JustCompleted instead and
    // leaves the counter and the date alone.
    WorldProgress& world = GetOrCreateWorldProgressData(progressId.WorldKey);
    world.NewLocationUnlock = true;
    ++world.LocationUnlocked;
    CurrentPlayer().SetUserFlag(Player::PlayerLocationUnlockDate, TimeManager::Instance().GetCurrentTime());
}

// False means that nothing follows, in which case the world is marked as just completed.
bool PelkAdventureManager::TryUnlockNextLocation(const ProgressId& progressId) {
    WorldProgress& world = GetOrCreateWorldProgressData(progressId.WorldKey);
    const std::optional<ProgressId> next = GetNextProgressId(progressId);
    if (!next) {
        world.JustCompleted = true;
        return false;
    }
    // The world's entry already exists, so this call adds none and the reference above stays
    // usable.
    UnlockLocation(*next);
    world.NewLocationMapIndex = next->MapIndex;
    // Kept on the manager, while the flags above belong to the player's progress.
    LocationJustUnlocked = *next;
    return true;
}

void PelkAdventureManager::UnlockLocation(const ProgressId& progressId) {
    const std::vector<std::string>& bosses = GetLocationData(progressId.LocationKey).Opponents;
    LocationProgress* record = GetOrCreateLocationProgress(progressId);
    // Opening a location means giving its first boss an entry with mastery 0. The assignment
    // overwrites, so calling this for a location already played loses that boss's mastery.
    if (record && !bosses.empty()) record->BossesMastery[bosses.front()] = 0;
}

// A tier includes its last step. If MasterySteps is 3, mastery 3 is still tier 0 and 4 begins tier
// 1, whereas AdventureOpponent::MasteryTier puts 3 in tier 1 already. The two must not be mixed.
int PelkAdventureManager::GetMasteryTier(int mastery) {
    return mastery <= 0 ? 0 : (mastery - 1) / MasterySteps;
}

// Steps run from 1 to MasterySteps, with 0 for a boss not yet beaten. At 3 steps, mastery 4 gives
// 3 % 3 + 1 = 1 and mastery 6 gives 3. The cap keeps values above the maximum on its step.
int PelkAdventureManager::GetMasteryTierStep(int mastery) {
    return mastery <= 0 ? 0 : (std::min(mastery, MaxMasteryIndex) - 1) % MasterySteps + 1;
}

std::string PelkAdventureManager::GetMasteryNameId(int mastery) {
    // Reaching a full mastery already gives the next name: a value equal to BronzeFullMastery is
    // Silver. The limits have to rise from line to line for this chain to work.
    if (mastery < BronzeFullMastery) return "Mastery_Name_Bronze";
    if (mastery < BronzeToSilverFullMastery) return "Mastery_Name_Silver";
    if (mastery < BronzeToGoldFullMastery) return "Mastery_Name_Gold";
    return mastery < DiamondFullMastery ? "Mastery_Name_Diamond" : "Mastery_Name_Onyx";
}

// Counts the map's bosses whose mastery is at least the given one. Locations without a record
// count as 0, so asking for mastery 0 counts every boss.
int PelkAdventureManager::GetWorldMapMasteryCount(const ProgressId& progressId, int mastery) {
    const PelkAdventureMapData* map = FindMapData(progressId.WorldKey, progressId.MapIndex);
    if (!map) {
        Log::Error("{} GetWorldMapMasteryCount Error. No data matches progressId info, mastery check will return 0.",
                   LogTag());
        return 0;
    }
    int count = 0;
    for (const std::string& locationKey : map->Locations) {
        const LocationProgress* record = GetLocationProgress({progressId.WorldKey, progressId.MapIndex, locationKey});
        for (const std::string& bossKey : GetLocationData(locationKey).Opponents) {
            if (GetBossMastery(record, bossKey) < mastery) continue;
            Log::Info("Reached or passed mastery {} for Boss {}", mastery, bossKey);
            ++count;
        }
    }
    return count;
}

int PelkAdventureManager::GetMapMinMastery(const PelkAdventureMapData* mapData, const std::string& worldKey,
                                           int mapIndex) {
    if (!mapData || IsBlank(worldKey)) return 0;
    // The search starts at the maximum, so a map without bosses reports MaxMasteryIndex, not 0.
    int lowest = MaxMasteryIndex;
    for (const std::string& locationKey : mapData->Locations) {
        // A location without a record gives 0 for its bosses, so one unreached location that has
        // bosses pulls the whole map down to 0.
        const LocationProgress* record = GetLocationProgress({worldKey, mapIndex, locationKey});
        for (const std::string& bossKey : GetLocationData(locationKey).Opponents) {
            lowest = std::min(lowest, GetBossMastery(record, bossKey));
        }
    }
    return lowest;
}

// The lowest mastery over all bosses of the Normal worlds; Future and Test worlds are left out.
int PelkAdventureManager::GetMinBossMastery() {
    std::optional<int> lowest;
    for (const auto& [worldKey, world] : AdventureWorldsData()) {
        if (world.WorldType != WorldType::Normal) continue;
        const WorldProgress* progress = AdventureWorldProgress().Find(worldKey);
        if (!progress || !progress->WorldRequirementsMet) return 0;
        // Maps are stored as they are reached, so differing counts mean that the player's maps do
        // not cover the world. The answer is 0 without looking at single bosses.
        if (progress->MapLocationProgress.size() != world.MapsData.size()) return 0;
        for (int mapIndex = 0; mapIndex < std::ssize(world.MapsData); ++mapIndex) {
            const int ofMap = GetMapMinMastery(&world.MapsData[mapIndex], worldKey, mapIndex);
            // On the first map lowest is empty, and value_or makes the map's own value the start.
            lowest = std::min(lowest.value_or(ofMap), ofMap);
        }
    }
    return lowest.value_or(0);
}

// Sums what the save holds, whatever the type of the world, so Test and Future worlds count here
// but not in GetMinBossMastery.
int PelkAdventureManager::GetCombinedBossMastery() const {
    int sum = 0;
    for (const auto& [worldKey, world] : AdventureWorldProgress()) {
        for (const LocationProgress& record : world.MapLocationProgress | std::views::join) {
            for (const auto& [bossKey, mastery] : record.BossesMastery) sum += mastery;
        }
    }
    return sum;
}

std::vector<const PelkAdventureMapRewardData*> PelkAdventureManager::GetRewardsDatas(
    const PelkAdventureMapData* mapData) const {
    std::vector<const PelkAdventureMapRewardData*> prizes;
    if (!mapData) return prizes;
    for (const std::string& key : mapData->Rewards) {
        prizes.push_back(&GameDataManager::Instance().AdventureMapRewardsData().at(key));
    }
    // Callers rely on the rising order: NextMapRewardData takes the first prize out of reach as
    // the nearest one. The stable sort keeps prizes with equal requirements in the order of the
    // data.
    std::ranges::stable_sort(prizes, {}, &PelkAdventureMapRewardData::MasteryRequired);
    return prizes;
}

const PelkAdventureMapRewardData* PelkAdventureManager::NextMapRewardData(const PelkAdventureWorldData* worldData,
                                                                          int mapIndex) {
    if (!worldData) return nullptr;
    const PelkAdventureMapData* map = FindMapData(worldData->WorldKey, mapIndex);
    const int reached = GetMapMinMastery(map, worldData->WorldKey, mapIndex);
    for (const PelkAdventureMapRewardData* prize : GetRewardsDatas(map)) {
        // With prizes at 1, 4 and 7 and a lowest mastery of 4, the prize at 7 is next, because a
        // requirement that is just met no longer counts. Null means that none is left.
        if (prize->MasteryRequired > reached) return prize;
    }
    return nullptr;
}

std::string PelkAdventureManager::GetMapRewardKey(const PelkAdventureWorldData& worldData, int mapIndex,
                                                  const PelkAdventureMapRewardData& rewardData) {
    // World "World1", map 0 and key "A" give "World1Map0RewardA". The index counts from 0 here but
    // from 1 in dialogue keys. The text names a player flag, so another format would make earned
    // prizes count as unearned.
    return fmt::format("{}Map{}Reward{}", worldData.WorldKey, mapIndex, rewardData.RewardKey);
}

bool PelkAdventureManager::WasMapRewardEarned(const PelkAdventureWorldData& worldData, int mapIndex,
                                              const PelkAdventureMapRewardData& rewardData) const {
    return CurrentPlayer().GetUserFlag<bool>(GetMapRewardKey(worldData, mapIndex, rewardData));
}

void PelkAdventureManager::AwardMapReward(const PelkAdventureWorldData& worldData, int mapIndex,
                                          const PelkAdventureMapRewardData& rewardData) {
    CurrentPlayer().AddCardToLibrary(MakeCard(rewardData.CardName), "Adventure");
    // This flag is what keeps AwardAndPresentMapRewards from giving the same card again.
    CurrentPlayer().SetUserFlag(GetMapRewardKey(worldData, mapIndex, rewardData), true);
}

// Hands out one prize per call at most, the lowest open requirement first. If a jump in mastery
// meets two requirements, the second prize waits for another call.
void PelkAdventureManager::AwardAndPresentMapRewards(const std::string& worldKey, int mapIndex) {
    const PelkAdventureWorldData* world = GetWorldData(worldKey);
    if (!world) return;
    const PelkAdventureMapData* map = FindMapData(worldKey, mapIndex);
    // A null map gives 0 here and an empty prize list below, so the loop does not run.
    const int reached = GetMapMinMastery(map, worldKey, mapIndex);
    for (const PelkAdventureMapRewardData* prize : GetRewardsDatas(map)) {
        if (prize->MasteryRequired > reached || WasMapRewardEarned(*world, mapIndex, *prize)) continue;
        // The card and its flag are set before the popup opens, so the prize does not depend on
        // how the popup ends.
        AwardMapReward(*world, mapIndex, *prize);
        AdventureMapPrizePopupParameters parameters;
        parameters.Card = MakeCard(prize->CardName);
        parameters.Message = Localized(prize->EarnedMessage);
        UI().ActivateGUI(AdventureMapPrizePopupParameters::GUIName, true, parameters);
        return;
    }
}

std::string PelkAdventureManager::GetDialogueKey(const std::string& worldKey, int mapIndex,
                                                 const std::string& locationKey, CutsceneType type) {
    // World1, index 0, location "Cave" and Intro give "World1Map1CaveIntroDialogue". With an empty
    // location the key is that of the map itself, "World1Map1IntroDialogue".
    return fmt::format("{}Map{}{}{}Dialogue", worldKey, mapIndex + 1, locationKey,
                       type == CutsceneType::Intro ? "Intro" : "Outro");
}

bool PelkAdventureManager::DialogueExists(const std::string& dialogueKey, bool warningIfMissing) const {
    const bool exists = GameDataManager::Instance().DialoguesData().contains(dialogueKey);
    if (!exists && warningIfMissing) Log::Warning("Missing Dialogue '{}'", dialogueKey);
    return exists;
}

bool PelkAdventureManager::MapDialogueExists(const std::string& worldKey, int mapIndex, CutsceneType type,
                                             bool warningIfMissing) const {
    // The empty location key turns this into the dialogue of the whole map.
    return DialogueExists(GetDialogueKey(worldKey, mapIndex, {}, type), warningIfMissing);
}

bool PelkAdventureManager::LocationDialogueExists(const ProgressId& progressId, CutsceneType type,
                                                  bool warningIfMissing) const {
    return DialogueExists(GetDialogueKey(progressId.WorldKey, progressId.MapIndex, progressId.LocationKey, type),
                          warningIfMissing);
}

bool PelkAdventureManager::WasLocationIntroDialogueShown(const ProgressId& progressId) {
    // Asking creates nothing; a location without a record counts as not shown.
    const LocationProgress* record = GetLocationProgress(progressId);
    return record && record->DialogueShown;
}

void PelkAdventureManager::MarkLocationIntroDialogueAsShown(const ProgressId& progressId) {
    if (LocationProgress* record = GetOrCreateLocationProgress(progressId)) record->DialogueShown = true;
}

// Sets one map as if played up to the given location. Earlier locations count as beaten, the given
// one is open or beaten depending on the last argument, and later ones lose their boss entries.
// False means that nothing was unlocked.
bool PelkAdventureManager::CheatMapProgress(const PelkAdventureWorldData& worldData, int mapIndex,
                                            int finalUnlockedLocationIndex, bool defeatFinalLocationBosses) {
    const PelkAdventureMapData* map = FindMapData(worldData.WorldKey, mapIndex);
    if (!map || finalUnlockedLocationIndex < 0 || finalUnlockedLocationIndex >= std::ssize(map->Locations))
        return false;
    std::vector<LocationProgress>* records = GetOrCreateMapLocationsProgress({worldData.WorldKey, mapIndex});
    // Null when an earlier map is not stored yet, which is why CheatProgress fills the maps from
    // the first one on.
    if (!records) return false;

    for (int index = 0; index <= finalUnlockedLocationIndex; ++index) {
        const std::string& locationKey = map->Locations[index];
        const std::vector<std::string>& bosses = GetLocationData(locationKey).Opponents;
        // The map exists at this point, so the record is never null. The reference is taken anew
        // for each location because adding a record can move the earlier ones.
        auto& mastery = GetOrCreateLocationProgress({worldData.WorldKey, mapIndex, locationKey})->BossesMastery;
        const bool defeated = index < finalUnlockedLocationIndex || defeatFinalLocationBosses;
        // std::max raises to 1 but never lowers: a boss at mastery 5 stays at 5.
        for (const std::string& bossKey : bosses) mastery[bossKey] = std::max(mastery[bossKey], defeated ? 1 : 0);
        // In a location that should be open but not beaten, the last boss goes back to 0, since
        // IsLocationCompleted looks at that boss alone.
        if (!defeated && !bosses.empty()) mastery[bosses.back()] = 0;
    }
    // Skips the records just handled, which takes them to be stored in map order. The later ones
    // lose their mastery but keep their other fields, such as DialogueShown.
    for (LocationProgress& later : *records | std::views::drop(finalUnlockedLocationIndex + 1)) {
        later.BossesMastery.clear();
    }
    return true;
}

bool PelkAdventureManager::CheatProgress(const std::string& worldKey, int finalUnlockedMapIndex,
                                         int finalUnlockedLocationIndex) {
    // A map that is found proves that the world exists, so the pointer on the next line can be
    // followed.
    if (!FindMapData(worldKey, finalUnlockedMapIndex)) return false;
    const PelkAdventureWorldData& world = *GetWorldData(worldKey);
    // With a final index of 2, maps 0 and 1 are completed first. The rising order is needed
    // because progress can grow by one map at a time.
    for (int mapIndex = 0; mapIndex < finalUnlockedMapIndex; ++mapIndex) {
        CheatMapProgress(world, mapIndex, static_cast<int>(world.MapsData[mapIndex].Locations.size()) - 1, true);
    }
    const bool succeeded = CheatMapProgress(world, finalUnlockedMapIndex, finalUnlockedLocationIndex, false);
    auto& maps = GetOrCreateWorldProgressData(worldKey).MapLocationProgress;
    // Cutting off the later maps makes IsMapLocked true for them again, as it finds no records.
    if (std::ssize(maps) > finalUnlockedMapIndex + 1) maps.resize(finalUnlockedMapIndex + 1);
    return succeeded;
}

}  // namespace Halvery::Zelvora::Adventure
