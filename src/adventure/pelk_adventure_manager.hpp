#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "adventure/data/adventure_data.hpp"
#include "adventure/data/dialogue_data.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

class AdventureOpponent;

NAMED_ENUM(MasteryTier, Bronze, Silver, Gold, Diamond, Prestige);

}  // namespace Halvery::Vantrel

namespace Halvery::Zelvora::Adventure {

/// The one authority over adventure progress, which it keeps in the player. Its callers save.
class PelkAdventureManager : public Singleton<PelkAdventureManager>, public IManager {
public:
    using ProgressId = PelkAdventureProgressIdentifier;
    using LocationProgress = PelkAdventureLocationProgressData;
    using WorldProgress = PelkAdventureWorldProgressData;

    static constexpr int MaxMasteryIndex = 15;
    static constexpr int MasterySteps = 3;
    static constexpr int BronzeFullMastery = 3;
    static constexpr int BronzeToSilverFullMastery = 6;
    static constexpr int BronzeToGoldFullMastery = 9;
    static constexpr int DiamondFullMastery = 12;
    static constexpr int PrestigeFullMastery = 15;

    /// The world map also lists the test worlds.
    bool UseTestWorld = false;
    /// Not saved: after a restart a new location is shown open without its reveal.
    ProgressId LocationJustUnlocked;

    ManagerStates CurrentState() const override { return state; }
    /// Opens the first location of every world that has no progress yet.
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    // Game data

    const OrderedMap<std::string, PelkAdventureWorldData>& AdventureWorldsData() const;
    /// Null, with a warning, for an unknown key.
    const PelkAdventureWorldData* GetWorldData(const std::string& worldKey) const;
    bool IsValidWorld(const std::string& worldKey) const { return AdventureWorldsData().contains(worldKey); }
    /// Null when there is no such world or map.
    const PelkAdventureMapData* FindMapData(const std::string& worldKey, int mapIndex) const;
    /// Both throw for a key that their table lacks.
    const PelkAdventureLocationData& GetLocationData(const std::string& locationKey) const;
    std::shared_ptr<AdventureOpponent> GetOpponentData(const std::string& bossKey) const;
    std::vector<std::string> GetGoblinsList(const std::string& worldKey) const;

    // Progress records. A reference to one lasts until the next record of its world is created.

    OrderedMap<std::string, WorldProgress>& AdventureWorldProgress() const;
    WorldProgress& GetOrCreateWorldProgressData(const std::string& worldKey);
    /// Null while an earlier map has no list.
    std::vector<LocationProgress>* GetOrCreateMapLocationsProgress(const ProgressId& progressId);
    LocationProgress* GetOrCreateLocationProgress(const ProgressId& progressId);
    LocationProgress* GetLocationProgress(const ProgressId& progressId);
    /// The map's records, or none when the save holds no list for it; creates nothing.
    std::vector<LocationProgress>* FindMapLocationsProgress(const ProgressId& progressId) const;
    void SaveSelectedBoss(const ProgressId& progressId, int bossIndex);

    // Unlocks

    bool IsMapLocked(const ProgressId& progressId);
    bool IsLocationUnlocked(const ProgressId& progressId);
    bool IsBossUnlocked(const ProgressId& progressId);
    bool IsLocationCompleted(const ProgressId& progressId);
    bool IsLastBossFromLocation(const ProgressId& progressId) const;
    bool IsFinalWorldBoss(const ProgressId& progressId) const;
    std::optional<ProgressId> GetPreviousProgressId(const ProgressId& progressId) const;

    bool WasNewLocationUnlocked(const std::string& worldKey);
    int GetNewMapUnlockedIndex(const std::string& worldKey);
    void ClearLocationUnlocked(const std::string& worldKey);
    bool WasWorldJustCompleted(const std::string& worldKey);
    void ClearWorldJustCompleted(const std::string& worldKey);
    bool WasNewProgressMade(const std::string& worldKey);

    // Mastery

    int GetBossMastery(const ProgressId& progressId);
    static int GetBossMastery(const LocationProgress* locationProgress, const std::string& bossKey);
    /// The first win over a location's last boss opens the next location.
    void IncreaseMastery(const ProgressId& progressId, int masteryAmount);
    /// The tier of the stars earned: 1 to 3 wins are bronze.
    static int GetMasteryTier(int mastery);
    /// The stars lit within that tier.
    static int GetMasteryTierStep(int mastery);
    /// The name of the level at which the next battle is fought.
    static std::string GetMasteryNameId(int mastery);

    /// The bosses of a map that have reached this mastery.
    int GetWorldMapMasteryCount(const ProgressId& progressId, int mastery);
    int GetMapMinMastery(const PelkAdventureMapData* mapData, const std::string& worldKey, int mapIndex);
    int GetMinBossMastery();
    int GetCombinedBossMastery() const;

    // Map prizes

    /// Lowest requirement first.
    std::vector<const PelkAdventureMapRewardData*> GetRewardsDatas(const PelkAdventureMapData* mapData) const;
    const PelkAdventureMapRewardData* NextMapRewardData(const PelkAdventureWorldData* worldData, int mapIndex);
    static std::string GetMapRewardKey(const PelkAdventureWorldData& worldData, int mapIndex,
                                       const PelkAdventureMapRewardData& rewardData);
    bool WasMapRewardEarned(const PelkAdventureWorldData& worldData, int mapIndex,
                            const PelkAdventureMapRewardData& rewardData) const;
    void AwardMapReward(const PelkAdventureWorldData& worldData, int mapIndex,
                        const PelkAdventureMapRewardData& rewardData);
    /// At most one prize for each call.
    void AwardAndPresentMapRewards(const std::string& worldKey, int mapIndex);

    // Dialogues

    static std::string GetDialogueKey(const std::string& worldKey, int mapIndex, const std::string& locationKey,
                                      CutsceneType type);
    bool DialogueExists(const std::string& dialogueKey, bool warningIfMissing = false) const;
    bool MapDialogueExists(const std::string& worldKey, int mapIndex, CutsceneType type,
                           bool warningIfMissing = false) const;
    bool LocationDialogueExists(const ProgressId& progressId, CutsceneType type, bool warningIfMissing = false) const;
    bool WasLocationIntroDialogueShown(const ProgressId& progressId);
    void MarkLocationIntroDialogueAsShown(const ProgressId& progressId);

    // For developers

    bool CheatMapProgress(const PelkAdventureWorldData& worldData, int mapIndex, int finalUnlockedLocationIndex,
                          bool defeatFinalLocationBosses);
    bool CheatProgress(const std::string& worldKey, int finalUnlockedMapIndex, int finalUnlockedLocationIndex);

private:
    std::optional<ProgressId> GetNextProgressId(const ProgressId& progressId) const;
    bool TryUnlockNextLocation(const ProgressId& progressId);
    void UnlockLocation(const ProgressId& progressId);

    ManagerStates state = ManagerStates::Uninitialized;
};

}  // namespace Halvery::Zelvora::Adventure

namespace Halvery {

using Zelvora::Adventure::PelkAdventureManager;

}  // namespace Halvery
