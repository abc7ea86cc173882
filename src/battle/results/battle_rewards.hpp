#pragma once

#include "battle/rules/battle_fwd.hpp"

namespace Halvery::ThaumerCore::Battle {

/// Grants what a concluded battle has earned, then opens the results screen over the battle scene.
void GrantRewardsAndShowResults(const BattleManagerPtr& battleManager);

}  // namespace Halvery::ThaumerCore::Battle
