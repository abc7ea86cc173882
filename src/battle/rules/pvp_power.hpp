#pragma once

#include <string>

#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {
struct AchievementInfo;
}

namespace Halvery::Vantrel::Models {

/// A class power at one level.
struct PVPPower {
    static constexpr const char* GreedPower = "Greed";
    static constexpr const char* QuickLearnerPower = "QuickLearner";
    static constexpr const char* LuckyPower = "Lucky";
    static constexpr const char* LobotomizerPower = "Lobotomizer";
    static constexpr const char* TiebreakerPower = "Tiebreaker";
    static constexpr const char* ComboMasterPower = "ComboMaster";
    static constexpr const char* MasterHealerPower = "MasterHealer";
    static constexpr const char* MasterElementalistPower = "MasterElementalist";
    static constexpr const char* MasterEnchanterPower = "MasterEnchanter";

    /// A name that the game data lacks gives no power: no name and level 0.
    explicit PVPPower(const std::string& powerName);

    std::string PowerName;
    std::string PowerType;
    std::string Title;
    std::string Description;
    int Level = 0;
    Vantrel::ThaumerType ThaumerType{};
    /// The achievement that unlocks it, by key and by record; empty and null for none.
    std::string AchievementName;
    const AchievementInfo* Achievement = nullptr;
};

}  // namespace Halvery::Vantrel::Models
