#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adventure/adventure_progress.hpp"
#include "framework/singleton.hpp"
#include "home/achievements/achievement.hpp"

namespace Halvery::Vantrel {

enum class AchievementSortType { None, TypeAndStackIndex, SortIndex, Earned };

using AchievementList = std::vector<Achievement>;

/// Measures the player against the achievements, earns those that are met and announces each one.
/// A single-number requirement whose number does not read asks for 0.
class AchievementManager : public Singleton<AchievementManager> {
public:
    /// Both are -1 when the data does not hold two numbers, which no player meets.
    struct UpgradeRequirement {
        int Count = -1;
        int Level = -1;
    };

    struct MasteryRequirement {
        PelkAdventureProgressIdentifier ProgressId;
        int Mastery = 0;
    };

    /// Both answer whether any was earned. The caller saves.
    bool CheckAchievementCompletion(AchievementTypes type);
    bool CheckBattleAchievements(bool checkStarterAchievements);

    bool AchievementMet(const AchievementInfo& info) const;
    /// Both are 0 for the kinds that show no progress.
    int GetAchievementProgress(const Achievement& achievement) const;
    int GetAchievementGoal(const Achievement& achievement) const;

    /// All but the starter achievements of the other classes.
    AchievementList GetObtainableAchievements(AchievementSortType sortType) const;
    /// The goals that are within reach: the next step of each ladder, and the masteries of open places.
    AchievementList GetVisibleAchievements() const;
    static AchievementList SortByTypeAndStackIndex(AchievementList list);
    static AchievementList SortBySortIndex(AchievementList list);
    static AchievementList SortByEarned(AchievementList list);

    static UpgradeRequirement ParseUpgradeRequirements(const std::string& data);
    static std::optional<MasteryRequirement> ParseBossRequirements(const std::string& data);
    static std::optional<MasteryRequirement> ParseWorldMasteryRequirements(const std::string& data);
    static bool CheckBossRequiredMastery(const std::string& data);
    static bool CheckWorldMasteryProgress(const std::string& data);
    static void ShowErrorMessage(const std::string& message);
};

}  // namespace Halvery::Vantrel
