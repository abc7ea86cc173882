#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "adventure/data/goblin_settings_data.hpp"
#include "battle/rules/battle_types.hpp"
#include "engine/core/date_time.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Zelvora {

/// The goblins that roam the adventure map. All their state is in the player's save, the next goblin included, which
/// is always rolled in advance.
class PelkGoblinManager : public Singleton<PelkGoblinManager>, public IManager {
public:
    static constexpr int DifficultyLevels = 5;
    static constexpr const char* OnyxGoblinFlag = "OnyxGoblin";

    using Streaks = std::array<int, DifficultyLevels>;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// Null when the game's settings have none.
    const GoblinSettingsData* GoblinSettings() const;
    bool HasUnlockedGoblin() const;
    int ExpireSoonTime() const;

    /// Empty while no goblin is on the map.
    const PelkAdventureProgressIdentifier& GoblinLocationPath() const;
    const std::string& GoblinId() const;
    JsonObject GoblinReward() const;
    int GoblinBattleAttempts() const;
    int GoblinDifficulty() const;
    DateTime LastGoblinTime() const;
    const PelkAdventureProgressIdentifier& NextGoblinLocationPath() const;
    int NextGoblinDifficulty() const;
    const std::string& NextGoblinId() const;
    JsonObject NextGoblinReward() const;
    const Streaks& GoblinStreaks() const;
    std::shared_ptr<GoblinOpponent> GetCurrentGoblinData() const { return GetGoblinData(GoblinId()); }

    /// Lets a goblin that is due appear, and answers whether one is present.
    bool CheckGoblin();
    /// A player's first goblin is due from the first time this is asked.
    DateTime NextGoblinTime();
    void ForceSpawnTime(int seconds);
    void ClearCurrentGoblin();
    bool IsLocationBlocked(const PelkAdventureProgressIdentifier& progressId) const;

    /// In gems.
    int GetGoblinBattleCost() const;
    /// Spends an attempt.
    void BattleStarted();
    void BattleEnded(ResultTags result);

    /// Null, with an error, for an unknown id.
    static std::shared_ptr<GoblinOpponent> GetGoblinData(const std::string& goblinId);
    static std::vector<std::string> GetGoblinIds(const std::string& worldKey, int difficulty);
    /// One of the world's goblins of that difficulty, at random; empty when it has none.
    static std::string CalculateGoblinId(const std::string& worldKey, int difficulty);
    static JsonObject CalculateGoblinReward(const std::string& goblinId);

    // For developers

    /// Whatever is left empty or negative is rolled.
    void ForceGoblin(PelkAdventureProgressIdentifier goblinLocation = {}, std::string goblinId = {},
                     int difficulty = -1);
    void SetGoblinStreaks(const Streaks& goblinStreaks);
    std::string GetLastGoblinDifficultyRoll() const;

private:
    void ReportSettingsErrors(const GoblinSettingsData& settings) const;
    std::chrono::hours SpawnPeriod() const;
    void SpawnNextGoblin(DateTime now);
    void CalculateNextGoblin();
    PelkAdventureProgressIdentifier GenerateGoblinLocation() const;
    int GenerateGoblinDifficulty();
    int MasteryForDifficulties() const;

    ManagerStates state = ManagerStates::Uninitialized;
    std::optional<int> lastDifficultyRoll;
};

}  // namespace Halvery::Zelvora
