#pragma once

#include "battle/rules/battle_fwd.hpp"

// The one way in which every game mode enters and leaves a battle.

namespace Halvery::ThaumerCore::Battle {

/// Shows the versus intro, loads the battle scene behind it and closes every other GUI.
void LoadBattleScene(BattleManagerPtr battleManager);
/// Safe when no battle is loaded. The caller opens the screen that it returns to.
void UnloadBattle();

}  // namespace Halvery::ThaumerCore::Battle
