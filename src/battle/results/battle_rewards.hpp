#pragma once

#include "battle/results/battle_results_parameters.hpp"
#include "battle/rules/battle_fwd.hpp"

namespace Halvery::ThaumerCore::Battle {

/// Gives the player what a concluded battle has earned. Only a win or a completed event tier saves the game.
BattleResultsScreenParameters GrantBattleRewards(const BattleManagerPtr& battleManager);
/// Grants the rewards, then opens the results screen over the battle scene.
void GrantRewardsAndShowResults(const BattleManagerPtr& battleManager);

/// A card in its saved form, or a card name that may end in ":Onyx". Null for anything else.
CardPtr ParseCardReward(const Json& cardRewardData);

}  // namespace Halvery::ThaumerCore::Battle
