#pragma once

#include <vector>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(GoblinDifficultyUnlockCriteria, MinimumAllBossesMastery, CombinedBossesMastery);

/// How goblins spawn. The lists of five are indexed by difficulty.
struct GoblinSettingsData {
    int UnlockLevel = 101;
    int SpawnTimeHours = 23;
    /// In percent.
    std::vector<int> SpawnRates;
    /// Rolls that must pass before a difficulty can come again.
    std::vector<int> SpawnMinDays;
    /// Rolls after which a difficulty is forced; 0 for never.
    std::vector<int> SpawnMaxDays;
    /// Gems, by attempts already used; the last entry serves every further attempt.
    std::vector<int> BattleAttemptCosts;
    int MaxBattleAttempts = 1;
    bool CanSpawnInLockedWorlds = false;
    bool CanSpawnInLockedMaps = false;
    int SpawnInLockedLocationDistance = 0;
    std::vector<int> DifficultyUnlockMasteryRequirements;
    GoblinDifficultyUnlockCriteria DifficultyUnlockCriteria = GoblinDifficultyUnlockCriteria::MinimumAllBossesMastery;
    bool BlockLocations = true;
    int ExpireSoonTime = 300;

    void Fields(auto& field) {
        field("UnlockLevel", UnlockLevel);
        field("SpawnTimeHours", SpawnTimeHours);
        field("SpawnRates", SpawnRates);
        field("SpawnMinDays", SpawnMinDays);
        field("SpawnMaxDays", SpawnMaxDays);
        field("BattleAttemptCosts", BattleAttemptCosts);
        field("MaxBattleAttempts", MaxBattleAttempts);
        field("CanSpawnInLockedWorlds", CanSpawnInLockedWorlds);
        field("CanSpawnInLockedMaps", CanSpawnInLockedMaps);
        field("SpawnInLockedLocationDistance", SpawnInLockedLocationDistance);
        field("DifficultyUnlockMasteryRequirements", DifficultyUnlockMasteryRequirements);
        field("DifficultyUnlockCriteria", DifficultyUnlockCriteria);
        field("BlockLocations", BlockLocations);
        field("ExpireSoonTime", ExpireSoonTime);
    }
};

}  // namespace Halvery::Vantrel
