#pragma once

#include <optional>
#include <string>

#include "adventure/adventure_progress.hpp"
#include "battle/rules/battle_types.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// For the boss selection of the location that `ProgressId` names.
struct PelkSelectOpponentScreenParameters : ScreenParameters {
    static constexpr const char* GUIName = "SelectOpponentScreen";

    ResultTags BattleResult = ResultTags::Lost;
    int RewardMastery = 0;
    std::optional<std::string> CardWon;
    /// The battle's experience has refilled the energy.
    bool XPTargetReached = false;
    PelkAdventureProgressIdentifier ProgressId;
    bool IsOpeningAfterBattle = false;
};

}  // namespace Halvery::Vantrel
