#pragma once

#include "battle/rules/battle_manager.hpp"
#include "battle/rules/battle_views.hpp"

namespace Halvery::Vantrel {

/// How a battle on the adventure map is forfeited: no result is counted and nothing is paid back.
inline void QuitBattle(BattleManager& battle, IBattleScreen& battleScreen) {
    battle.RecordBattleLength();
    battle.TextOutcome = "Quit";
    battle.RewardDict = {};
    battleScreen.LeaveBattle();
}

}  // namespace Halvery::Vantrel
